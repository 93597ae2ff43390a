/*
 * Narrows a double to a 32-bit integer without rounding or wrapping.
 */
#include "engine/store/key_value_store.h"

#include <cmath>
#include <limits>

namespace bw::engine {

std::optional<std::int32_t> stored_int_of(double value) {
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  // Both bounds are exact as doubles, so 2147483647 passes and the cast below cannot overflow.
  if (value < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      value > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace bw::engine
