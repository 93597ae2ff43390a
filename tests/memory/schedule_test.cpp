/*
 * Checks the rules that turn an answer and its day into the next review date, the step on the
 * ladder and the known state. The table tests replay a list of answers on a blank record, passing
 * the result of each into the next, and compare only the final state. The remaining tests cover
 * when a record counts as due and what happens to its counts at their limit.
 */
#include "memory/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::memory {
namespace {

constexpr Day kDay0 = 20454;  // 2026-01-01

struct Answer {
  Day day;  // after kDay0
  bool right;
};

// The days of the answers and the due day are offsets from kDay0. The answers must be in time
// order, since they are applied as listed.
struct ScheduleCase {
  const char* what;
  std::vector<Answer> answers;
  Day due;  // after kDay0
  std::int32_t step;
  bool known;
};

class ScheduleTable : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTable, AnswersAndDaysGiveTheDueDate) {
  const ScheduleCase& c = GetParam();
  WordRecord record;
  for (const Answer& a : c.answers) record = after_answer(record, kDay0 + a.day, a.right);
  EXPECT_EQ(record.due, kDay0 + c.due) << c.what;
  EXPECT_EQ(record.step, c.step) << c.what;
  EXPECT_EQ(is_known(record), c.known) << c.what;
  // Every answer is counted, including those given too early to move the date.
  EXPECT_EQ(record.answers, static_cast<std::int32_t>(c.answers.size())) << c.what;
}

// The on-time cases spell out the intervals: 1, 3, 7, 16, 35, 75 and then 150 days, the last
// repeating at step 7. An interval runs from the day of the answer, not from the due date, so a
// review due on day 1 but taken on day 10 is next due on day 13. A right answer before the due
// date moves nothing, while a miss on any day sets step 0 and makes the word due the next day.
INSTANTIATE_TEST_SUITE_P(
    Ladder, ScheduleTable,
    ::testing::Values(
        ScheduleCase{"a first right answer: tomorrow", {{0, true}}, 1, 1, false},
        ScheduleCase{"a first miss: tomorrow, at the foot", {{0, false}}, 1, 0, false},
        ScheduleCase{
            "right at two due reviews: known, due in 3 days", {{0, true}, {1, true}}, 4, 2, true},
        ScheduleCase{"the whole ladder on time",
                     {{0, true}, {1, true}, {4, true}, {11, true}, {27, true}, {62, true}},
                     137,
                     6,
                     true},
        ScheduleCase{"the top rung repeats its interval",
                     {{0, true},
                      {1, true},
                      {4, true},
                      {11, true},
                      {27, true},
                      {62, true},
                      {137, true},
                      {287, true}},
                     437,
                     7,
                     true},
        ScheduleCase{"a miss high on the ladder starts again",
                     {{0, true}, {1, true}, {4, true}, {11, false}},
                     12,
                     0,
                     false},
        ScheduleCase{"right again after a miss: climbing again, not yet known",
                     {{0, true}, {1, true}, {4, false}, {5, true}},
                     6,
                     1,
                     false},
        ScheduleCase{"many right answers in one day climb one rung",
                     {{0, true}, {0, true}, {0, true}, {0, true}},
                     1,
                     1,
                     false},
        ScheduleCase{"a right answer before it is due changes no date",
                     {{0, true}, {1, true}, {2, true}},
                     4,
                     2,
                     true},
        ScheduleCase{"a miss before it is due still resets",
                     {{0, true}, {1, true}, {2, false}},
                     3,
                     0,
                     false},
        ScheduleCase{"a late review climbs from the day it was taken",
                     {{0, true}, {10, true}},
                     13,
                     2,
                     true}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The due day itself counts, and a word stays due until it is answered, here still on the ninth
// day. A miss does not make the word due again on the same day.
TEST(Schedule, DueOnlyOnceAnsweredAndItsDayReached) {
  WordRecord record;
  EXPECT_FALSE(is_due(record, kDay0));
  record.seen = true;
  EXPECT_FALSE(is_due(record, kDay0)) << "seen in learning is not yet a review";
  record = after_answer(record, kDay0, false);
  EXPECT_FALSE(is_due(record, kDay0));
  EXPECT_TRUE(is_due(record, kDay0 + 1));
  EXPECT_TRUE(is_due(record, kDay0 + 9));
  EXPECT_EQ(record.misses, 1);
}

// Both counts start at the limit and the answer is a miss, so one call tries to raise both.
// Stopping at the same value also keeps misses from exceeding answers, a state the record decoder
// rejects.
TEST(Schedule, CountsStopAtTheirLimit) {
  WordRecord record;
  record.answered = true;
  record.answers = kMaxCount;
  record.misses = kMaxCount;
  record = after_answer(record, kDay0, false);
  EXPECT_EQ(record.answers, kMaxCount);
  EXPECT_EQ(record.misses, kMaxCount);
}

}  // namespace
}  // namespace bw::memory
