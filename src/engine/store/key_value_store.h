#pragma once
// The persistent store of integers, with a view of everything it holds.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store.h"

namespace bw::engine {

// A value read back from any store's medium (a JSON number, a browser's number) as the
// store's integer: only a whole number within the 32-bit range; anything else (2147483648, a
// fraction, infinity) is no value, and its key is dropped, never wrapped around.
std::optional<std::int32_t> stored_int_of(double value);

class KeyValueStore : public platform::Store {
 public:
  virtual std::map<std::string, std::int32_t> entries() const = 0;
  // Saves what store_int kept for later, in a store that writes behind; the app calls it
  // once the frame the change belongs to is on the screen.
  virtual void flush() {}
};

// How a frontend hands its store to a session: the session opens it when it starts,
// giving it the session's log for what it finds on opening (a damaged file set aside).
// The desktop's is a file in its data folder (file_store_in), the browser's lives in
// IndexedDB; none gives an in-memory store.
using StoreLog = std::function<void(const std::string&)>;
using StoreOpener = std::function<std::unique_ptr<KeyValueStore>(StoreLog log)>;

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
