#pragma once
// A persistent key-value store of integers that outlives the run.

#include <cstdint>
#include <string>

namespace bw::platform {

class Store {
 public:
  virtual ~Store() = default;
  virtual std::int32_t stored_int(const std::string& key, std::int32_t fallback) const = 0;
  virtual void store_int(const std::string& key, std::int32_t value) = 0;
};

}  // namespace bw::platform
