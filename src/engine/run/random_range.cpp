#include "engine/run/random_range.h"

namespace bw::engine {

std::int32_t random_range(std::mt19937& generator, std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // The width fits in 32 bits unsigned even for the widest range of 32-bit signed numbers.
  const std::uint64_t width =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  constexpr std::uint64_t outcomes = std::uint64_t{1} << 32;
  // Draws at or above the last whole multiple of the width would favour the low values.
  const std::uint64_t limit = outcomes - outcomes % width;
  std::uint64_t draw = 0;
  do {
    draw = static_cast<std::uint32_t>(generator());
  } while (draw >= limit);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) +
                                   static_cast<std::int64_t>(draw % width));
}

}  // namespace bw::engine
