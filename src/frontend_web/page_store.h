#pragma once
// The store of a browser page: what IndexedDB held when the page opened, read by the page
// before the app starts, and every write handed to the page, which commits it in a
// transaction of its own (a completed transaction outlives the browser being killed).

#include <cstdint>
#include <map>
#include <string>

#include "engine/store/key_value_store.h"

namespace bw::web {

class PageStore final : public engine::KeyValueStore {
 public:
  using Write = void (*)(const std::string& key, std::int32_t value);

  PageStore(std::map<std::string, std::int32_t> stored, Write write)
      : values_(std::move(stored)), write_(write) {}

  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void store_int(const std::string& key, std::int32_t value) override {
    values_[key] = value;
    write_(key, value);
  }
  std::map<std::string, std::int32_t> entries() const override { return values_; }

 private:
  std::map<std::string, std::int32_t> values_;
  Write write_;
};

}  // namespace bw::web
