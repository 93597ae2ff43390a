#pragma once

#include <cstdint>

namespace bw::platform {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform integer in [min, max): max is never returned.
  virtual std::int32_t random_range(std::int32_t min, std::int32_t max) = 0;
};

}  // namespace bw::platform
