/*
 * Checks that a visit count is due for a reminder when it is a multiple of the frequency, with
 * negative numbers counted in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rating/rating_reminder.h"

namespace bw {
namespace {

TEST(ReminderDue, OnMultiplesOfTheFrequency) {
  // The remainder of this value by -1 is undefined in C++, because the quotient does not fit into
  // 32 bits.
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t n, freq;
    bool due;
  };
  const Case cases[] = {
      {1, 15, false},   {14, 15, false}, {15, 15, true},
      {16, 15, false},  {30, 15, true},  {45, 15, true},
      {44, 15, false},  {7, 0, false},   {0, 0, false},  // a frequency of 0 never reminds
      {1, 1, true},     {2, 1, true},    {3, -1, true},
      {kMin, -1, true}, {-15, 15, true},  // truncating division: the remainder is 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_reminder_due(c.n, c.freq), c.due) << c.n << " % " << c.freq;
  }
}

}  // namespace
}  // namespace bw
