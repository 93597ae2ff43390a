// The visit counter of the start screen and the answers of the rating screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

// Reads the counter and the reminder flag straight from the session's store, so the tests check
// what is kept between runs and not only what the screen shows.
class RatingReminder : public test::SessionTest {
 protected:
  // One visit of the start screen, and the frame in which a requested "rate" opens.
  std::string visit_start() {
    session().open("start");
    session().frames(1);
    return session().scene_name();
  }
  // A missing key reads as -1.
  std::int32_t counter() const {
    const auto store = session_->store();
    const auto it = store.find("Run_Counter");
    return it == store.end() ? -1 : it->second;
  }
  // Here -1 tells a flag that was never written from the 0 that "no" and "yes" leave behind.
  std::int32_t remind() const {
    const auto store = session_->store();
    const auto it = store.find("rate_remind");
    return it == store.end() ? -1 : it->second;
  }
};

TEST_F(RatingReminder, WorkedExampleOverThirtyVisits) {
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    // GlobalValues is static, so the second answer would otherwise start with what the first one
    // left.
    GlobalValues::reset_run_state();
    start_session();

    // The counter and the scene are those expected after the action, once a requested scene has
    // opened.
    struct Step {
      const char* action;  // "visit" or an answer tapped on the rating screen
      std::int32_t counter;
      const char* scene;
    };
    std::vector<Step> steps;
    for (int i = 1; i <= 14; ++i) steps.push_back({"visit", i, "start"});
    steps.push_back({"visit", 15, "rate"});
    // "maybe" counts one and returns to the start screen, whose visit counts the next.
    steps.push_back({"maybe", 17, "start"});
    for (int i = 18; i <= 29; ++i) steps.push_back({"visit", i, "start"});
    steps.push_back({"visit", 30, "rate"});
    steps.push_back({answer, 30, "start"});
    // Turning the reminders off stops the counter as well. Sixteen visits are more than a full
    // period of 15, so a reminder still on would show up here.
    for (int i = 0; i < 16; ++i) steps.push_back({"visit", 30, "start"});

    for (const auto& step : steps) {
      const std::string action = step.action;
      if (action == "visit") {
        visit_start();
      } else {
        ASSERT_EQ(session().scene_name(), "rate");
        ASSERT_TRUE(session().tap("btn_" + action));
      }
      // A mismatch ends the test at once, since each later step builds on the count reached here.
      ASSERT_EQ(counter(), step.counter) << "after " << action;
      ASSERT_EQ(session().scene_name(), step.scene) << "after " << action << " at " << step.counter;
    }
    EXPECT_EQ(remind(), 0);
    // This collects the links of all the steps, so "maybe" must not have opened one either, and
    // "yes" opens just one.
    const Lines links = take({"url"});
    if (std::string(answer) == "yes") {
      EXPECT_EQ(links, (Lines{"url market://details?id=" + GlobalValues::android_app_id}));
    } else {
      EXPECT_EQ(links, Lines{});
    }

    // Off for good, in later runs too.
    restart();
    // Fifteen more counted visits would take 30 to 45, the next multiple of 15, so a reminder that
    // came back on would be seen.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(visit_start(), "start");
    EXPECT_EQ(counter(), 30);
  }
}

TEST_F(RatingReminder, WithoutAnswersTheScreenComesEveryFifteenthVisit) {
  std::vector<int> reminded;
  for (int visit = 1; visit <= 46; ++visit) {
    if (visit_start() == "rate") reminded.push_back(visit);
  }
  // A reminder left unanswered neither stops the counter nor shifts the next one: the start screen
  // is simply opened again.
  EXPECT_EQ(reminded, (std::vector<int>{15, 30, 45}));
  EXPECT_EQ(counter(), 46);
  EXPECT_EQ(remind(), -1);  // never written while the reminders are on
}

TEST_F(RatingReminder, FirstVisitWithAnEmptyStoreCountsOne) {
  EXPECT_EQ(visit_start(), "start");
  EXPECT_EQ(counter(), 1);
}

TEST_F(RatingReminder, FrequencyDecidesWhichVisitsRemind) {
  // A frequency of 0 never reminds and -1 acts like 1. The counter goes up on each visit whatever
  // the frequency is.
  struct Case {
    std::int32_t freq;
    std::vector<int> reminded;
  };
  const Case cases[] = {
      {0, {}},
      {1, {1, 2, 3, 4, 5, 6}},
      {-1, {1, 2, 3, 4, 5, 6}},
      {4, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freq);
    GlobalValues::reset_run_state();
    start_session();
    // This has to follow reset_run_state, which puts the frequency back to 15.
    GlobalValues::rate_reminder_freq = c.freq;
    std::vector<int> reminded;
    for (int visit = 1; visit <= 6; ++visit) {
      if (visit_start() == "rate") reminded.push_back(visit);
    }
    EXPECT_EQ(reminded, c.reminded);
    EXPECT_EQ(counter(), 6);
  }
}

TEST_F(RatingReminder, AnyStoredValueButOneIsOff) {
  for (const std::int32_t stored : {0, 2, -1}) {
    SCOPED_TRACE(stored);
    GlobalValues::reset_run_state();
    start_session();
    session().set_stored("rate_remind", stored);
    // With 14 stored, a counted visit would reach 15 and remind. The counter staying at 14 shows
    // that the visit was not even counted.
    session().set_stored("Run_Counter", 14);
    EXPECT_EQ(visit_start(), "start");
    EXPECT_EQ(counter(), 14);
  }
}

TEST_F(RatingReminder, MaybeBringsTheNextReminderOneVisitSooner) {
  session().set_stored("Run_Counter", 14);
  ASSERT_EQ(visit_start(), "rate");
  ASSERT_TRUE(session().tap("btn_maybe"));
  int visits_to_next = 1;  // the return to the start screen is the first
  // The frame runs before the scene is checked, so a "rate" that was requested gets to open first.
  // The counter is at 17 after "maybe" and 13 more visits bring it to 30, which makes 14 visits in
  // place of the usual 15.
  while (session().frames(1), session().scene_name() != "rate") {
    visit_start();
    ++visits_to_next;
    // Ends the loop if the reminder does not come at all.
    ASSERT_LT(visits_to_next, 20);
  }
  EXPECT_EQ(visits_to_next, 14);
  EXPECT_EQ(counter(), 30);
}

TEST_F(RatingReminder, UnknownAnswersChangeNothing) {
  session().set_stored("Run_Counter", 14);
  ASSERT_EQ(visit_start(), "rate");
  // Empties the record of opening the screen, so that the check below sees only what the answers
  // did.
  take();
  // Answers match by exact text: a capital letter or a trailing blank is enough to make one
  // unknown.
  for (const char* answer : {"", "Yes", "MAYBE", "no ", "later"}) {
    session().call("rate_handler", std::string(answer));
    session().frames(1);
    EXPECT_EQ(session().scene_name(), "rate") << '"' << answer << '"';
  }
  EXPECT_EQ(take({"url", "scene"}), Lines{});
  EXPECT_EQ(counter(), 15);
  EXPECT_EQ(remind(), -1);
}

TEST_F(RatingReminder, StoreLinkOpensWithoutEndingTheReminders) {
  // The visit makes this 4, which is not a multiple of 15, so the start screen stays open and its
  // own link can be tapped.
  session().set_stored("Run_Counter", 3);
  open_quietly("start");
  ASSERT_TRUE(session().tap("btn_rate_link"));
  // The missing scene line shows that the link leaves the start screen where it is.
  EXPECT_EQ(take({"url", "scene"}),
            (Lines{"url market://details?id=" + GlobalValues::android_app_id}));
  EXPECT_EQ(counter(), 4);
  EXPECT_EQ(remind(), -1);
}

TEST_F(RatingReminder, NeitherBackMoveLeavesTheRatingScreen) {
  session().set_stored("Run_Counter", 14);
  ASSERT_EQ(visit_start(), "rate");
  session().back();
  ASSERT_TRUE(session().tap("btn_back"));
  // Gives a scene change time to open, had one of the two moves requested it.
  session().frames(2);
  EXPECT_EQ(session().scene_name(), "rate");
  EXPECT_FALSE(session().quit_requested());
}

}  // namespace
}  // namespace bw
