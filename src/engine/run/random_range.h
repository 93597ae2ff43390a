#pragma once
// Uniform integers from the seeded generator, mapped by our own rule rather than a standard
// library's distribution (whose mapping differs between libraries), so that one seed gives
// the same session wherever the app is built. std::mt19937's own output is fixed by the
// language standard.

#include <cstdint>
#include <random>

namespace bw::engine {

// A uniform integer in [min, max), max excluded; min when the range is empty. Draws from
// the generator until a value falls below the largest multiple of the range's width, so
// that every value is equally likely.
std::int32_t random_range(std::mt19937& generator, std::int32_t min, std::int32_t max);

}  // namespace bw::engine
