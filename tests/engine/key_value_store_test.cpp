/*
 * Table test of stored_int_of: a whole number within the range of std::int32_t comes back as that
 * integer, and everything else, NaN and the infinities included, gives nullopt.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace bw::engine {
namespace {

struct StoredCase {
  double value;
  std::optional<std::int32_t> kept;
};

TEST(StoredIntOf, KeepsWholeNumbersOfTheThirtyTwoBitRangeAndDropsTheRest) {
  // NaN compares false with every number, so a check that only rejects values below or above the
  // range would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const StoredCase cases[] = {
      {0, 0},
      {15, 15},
      {-1, -1},
      {2147483647.0, 2147483647},
      {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {2147483648.0, std::nullopt},  // one past the top: dropped, never -2147483648
      {-2147483649.0, std::nullopt},
      {4294967296.0, std::nullopt},  // wraps to 0 in a cast
      {9007199254740993.0, std::nullopt},
      {1.5, std::nullopt},
      {-0.25, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
  };
  for (const StoredCase& c : cases) {
    EXPECT_EQ(stored_int_of(c.value), c.kept) << c.value;
  }
}

}  // namespace
}  // namespace bw::engine
