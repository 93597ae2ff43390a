#include "engine/run/random_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace bw::engine {
namespace {

TEST(RandomRange, TheGeneratorIsTheStandardsMersenneTwister) {
  // The language standard fixes the 10000th output of a default-seeded std::mt19937.
  std::mt19937 generator;
  generator.discard(9999);
  EXPECT_EQ(generator(), 4123659995u);
}

// The first draws for a seed and a range, computed apart from this code (a Python version
// of the generator and of the mapping). A change of the mapping changes every seeded
// session, on the desktop and in the browser alike.
struct Pinned {
  std::uint32_t seed;
  std::int32_t min, max;
  std::vector<std::int32_t> draws;
};

const Pinned pinned[] = {
    {1, 1, 27, {20, 10, 17, 15, 20, 2, 8, 16}},
    {1, 0, 4, {1, 3, 0, 0, 3, 1, 3, 1}},
    {42, 1, 5, {3, 4, 1, 3, 3, 4, 1, 1}},
    {7, -3, 3, {0, 1, -2, -1, -2, 0, 2, 2}},
    {2026, 0, 1000000, {82305, 560774, 871898, 273336, 617421, 491917, 818397, 691060}},
    // The widest range there is: its width does not fit in a signed 32-bit number.
    {123456789,
     std::numeric_limits<std::int32_t>::min(),
     std::numeric_limits<std::int32_t>::max(),
     {141016760, 2107322012, 146615602, -2090985511, 41029978, 961495837, 917250540, -1567177977}},
    // A width of three quarters of the generator's outputs: a quarter of the draws are
    // thrown away (three in these eight), so the rejection rule is pinned too.
    {99,
     std::numeric_limits<std::int32_t>::min(),
     1073741824,
     {739930753, 955800611, -51202887, 1005291240, -2012422446, 863327300, -1317210188, 281824641}},
};

TEST(RandomRange, OneSeedGivesTheSameDrawsEverywhere) {
  for (const Pinned& p : pinned) {
    std::mt19937 generator(p.seed);
    std::vector<std::int32_t> draws;
    for (std::size_t i = 0; i < p.draws.size(); ++i) {
      draws.push_back(random_range(generator, p.min, p.max));
    }
    EXPECT_EQ(draws, p.draws) << "seed " << p.seed << ", range [" << p.min << ", " << p.max << ")";
  }
}

TEST(RandomRange, AnEmptyRangeGivesItsLowerEndWithoutDrawing) {
  for (const auto& [min, max] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {5, 5}, {5, 4}, {std::numeric_limits<std::int32_t>::max(), 0}}) {
    std::mt19937 generator(3);
    const std::mt19937 before = generator;
    EXPECT_EQ(random_range(generator, min, max), min);
    EXPECT_TRUE(generator == before) << "[" << min << ", " << max << ") drew from the generator";
  }
}

TEST(RandomRange, EveryValueOfASmallRangeComesAboutEquallyOftenAndNoneOutsideIt) {
  std::mt19937 generator(11);
  std::map<std::int32_t, int> counts;
  constexpr int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[random_range(generator, -1, 5)];
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts.begin()->first, -1);
  EXPECT_EQ(counts.rbegin()->first, 4);
  for (const auto& [value, count] : counts) {
    // 10000 expected; a fair die is within 5 % of it here with near certainty.
    EXPECT_NEAR(count, draws / 6.0, 500) << value;
  }
}

}  // namespace
}  // namespace bw::engine
