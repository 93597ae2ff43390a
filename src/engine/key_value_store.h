#pragma once
// The persistent store of integers, with a view of everything it holds.

#include <cstdint>
#include <map>
#include <string>

#include "platform/store.h"

namespace bw::engine {

class KeyValueStore : public platform::Store {
 public:
  virtual std::map<std::string, std::int32_t> entries() const = 0;
};

// A store that lasts as long as the run: for tests and the headless driver without a
// data folder.
class MemoryStore final : public KeyValueStore {
 public:
  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void store_int(const std::string& key, std::int32_t value) override { values_[key] = value; }
  std::map<std::string, std::int32_t> entries() const override { return values_; }

 private:
  std::map<std::string, std::int32_t> values_;
};

}  // namespace bw::engine
