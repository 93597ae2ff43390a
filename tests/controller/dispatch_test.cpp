// setup_scene: which of its steps each scene name selects, and in which order they run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "state/catalogue.h"
#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

// The kind of set-up a scene should get; it selects the checks in the switch of the table test.
// The two learning modes share their checks, and so do the two quiz modes, but only diagram_quiz
// may leave a word count below the set's total.
enum class Mode { none, learn, diagram_learn, picture_quiz, diagram_quiz };

// One scene, the selections made before it opens and the steps expected of it. The set must be a
// catalogue name, because the test dereferences word_count_of(set) without testing it.
struct DispatchCase {
  const char* scene;
  const char* set;        // selected before the scene opens
  const char* test_type;  // likewise
  bool start_duties;      // banner and rating reminder
  bool sound_check;       // the sound buttons brought into line with the switch
  Mode mode;
};

// Only "start" has the start duties; "rate" and "test_listen" are the two rows without the sound
// check.
const DispatchCase kDispatch[] = {
    {"start", "urinary", "", true, true, Mode::none},
    {"rate", "urinary", "", false, false, Mode::none},
    {"learn_menu", "urinary", "", false, true, Mode::none},
    {"test_type", "urinary", "", false, true, Mode::none},
    {"test_menu", "urinary", "read", false, true, Mode::none},
    {"learn", "hard", "", false, true, Mode::learn},
    {"learn_bones", "bones", "", false, true, Mode::diagram_learn},
    {"learn_muscles", "muscles", "", false, true, Mode::diagram_learn},
    {"learn_handfoot", "handfoot", "", false, true, Mode::diagram_learn},
    {"test_listen", "easy", "listen", false, false, Mode::picture_quiz},
    {"test_read", "medium", "read", false, true, Mode::picture_quiz},
    {"test_bones", "bones", "read", false, true, Mode::diagram_quiz},
    {"test_urinary", "urinary", "listen", false, true, Mode::diagram_quiz},
    {"test_muscles", "muscles", "read", false, true, Mode::diagram_quiz},
    {"test_circulatory", "circulatory", "read", false, true, Mode::diagram_quiz},
    {"test_reproductive", "reproductive", "listen", false, true, Mode::diagram_quiz},
};

class Dispatch : public test::SessionTest {};

TEST_F(Dispatch, EachSceneRunsTheStepsItsNameSelects) {
  for (const auto& c : kDispatch) {
    SCOPED_TRACE(c.scene);
    // The run state is static and outlives a session, so without this a case would inherit what
    // the scene before it left behind.
    GlobalValues::reset_run_state();
    start_session();
    GlobalValues::selected_set_name = c.set;
    GlobalValues::selected_test_type = c.test_type;
    GlobalValues::sound_status = 0;
    // Both numbers are markers. 99 must give way to a count taken from the set, while 7 may
    // survive only in scenes that neither teach nor quiz.
    GlobalValues::word_count = 99;
    GlobalValues::current_word_no = 7;
    session().open(c.scene);
    ASSERT_EQ(session().scene_name(), c.scene);
    EXPECT_EQ(controller().scene_name(), c.scene);

    const Lines logs = take({"log"});
    const bool banner_loaded =
        std::find(logs.begin(), logs.end(), "log Loading banner ad.") != logs.end();
    EXPECT_EQ(banner_loaded, c.start_duties);
    // count() tells whether the key is present, so this checks that the visit was written to the
    // store at all, not which number it has.
    EXPECT_EQ(session().store().count("Run_Counter"), c.start_duties ? 1u : 0u);

    // With the switch off the check hides btn_sound_on; unchecked, both stay as opened.
    EXPECT_EQ(active("btn_sound_on"), !c.sound_check);
    EXPECT_TRUE(active("btn_sound_off"));

    const std::int32_t count = *word_count_of(c.set);
    const ViewSplit* split = view_split_of(c.set);
    if (c.mode == Mode::diagram_quiz && split != nullptr) {
      // The quiz replaces the set's count with that of the view it picked: the split for the first
      // view, the total for the second. The seed decides which, so both are accepted; for
      // "reproductive" that is 16 or 26.
      EXPECT_TRUE(GlobalValues::word_count == split->split || GlobalValues::word_count == count);
    } else {
      EXPECT_EQ(GlobalValues::word_count, count);
    }

    switch (c.mode) {
      case Mode::none:
        // With no pool, no quiz was set up, and the untouched 7 shows that no learning scene was
        // either.
        EXPECT_EQ(controller().pool(), nullptr);
        EXPECT_EQ(GlobalValues::current_word_no, 7);
        break;
      case Mode::learn:
      case Mode::diagram_learn:
        // Learning starts over at the first word, so the marker 7 has become 1 and the label
        // counts from there.
        EXPECT_EQ(GlobalValues::current_word_no, 1);
        EXPECT_EQ(view("txt_current_word_no").text, "1 / " + std::to_string(count));
        EXPECT_EQ(controller().pool(), nullptr);
        break;
      case Mode::picture_quiz:
      case Mode::diagram_quiz:
        ASSERT_NE(controller().pool(), nullptr);
        if (split != nullptr && GlobalValues::word_count == count) {
          // The seed picked the second view: its first turn comes after the second's wait.
          EXPECT_EQ(controller().target(), 0);
          // Lets the delayed first turn happen, so that the two checks below hold whichever view
          // was picked.
          session().wait(1.0);
        }
        // The word asked for is also the current word, which is the one listen_current_word
        // speaks.
        EXPECT_EQ(GlobalValues::current_word_no, controller().target());
        EXPECT_NE(controller().target(), 0);
        break;
    }
  }
}

// "credits" matches no scene the set-up knows, yet the sound check and the word count still run.
// The word number 3, the empty store and the missing pool show that nothing else did.
TEST_F(Dispatch, AnUnlistedSceneRunsOnlyTheCommonSteps) {
  add_scene(test::bare_scene_json("credits", {"btn_sound_on", "btn_sound_off", "btn_muscular"}));
  GlobalValues::selected_set_name = "lymphatic";
  GlobalValues::sound_status = 0;
  GlobalValues::current_word_no = 3;
  session().open("credits");

  EXPECT_EQ(controller().scene_name(), "credits");
  EXPECT_EQ(take({"log"}), Lines{});
  EXPECT_TRUE(session().store().empty());
  EXPECT_FALSE(active("btn_sound_on"));
  EXPECT_TRUE(active("btn_sound_off"));
  EXPECT_EQ(GlobalValues::word_count, 12);
  EXPECT_EQ(GlobalValues::current_word_no, 3);
  EXPECT_EQ(controller().pool(), nullptr);
}

// No set has been selected at launch, so nothing replaces the initial count of 0, and the switch
// starts on.
TEST_F(Dispatch, StartAtLaunchLeavesTheWordCountAtZero) {
  session().open("start");
  EXPECT_EQ(GlobalValues::word_count, 0);
  EXPECT_TRUE(active("btn_sound_on"));
  EXPECT_FALSE(active("btn_sound_off"));
}

TEST_F(Dispatch, ASetOutsideTheCatalogueKeepsTheCountLeftBefore) {
  GlobalValues::selected_set_name = "hard";
  open_quietly("learn_menu");
  EXPECT_EQ(GlobalValues::word_count, 16);
  // "Hard" differs from "hard" only in case, but set names are matched exactly. The lookup finds
  // nothing, so the 16 set by the menu before stays and also shows in the label.
  session().call("load_learn_scene", std::string("Hard"));
  EXPECT_EQ(session().scene_name(), "learn");
  EXPECT_EQ(GlobalValues::word_count, 16);
  EXPECT_EQ(view("txt_current_word_no").text, "1 / 16");
}

TEST_F(Dispatch, StartStillRunsItsLaterStepsWhenTheReminderIsDue) {
  // The visit adds one to the stored 14, and 15 is a multiple of the reminder frequency of 15, so
  // the reminder is due.
  session().set_stored("Run_Counter", 14);
  GlobalValues::selected_set_name = "digestive";
  GlobalValues::sound_status = 0;
  session().open("start");
  // "rate" is requested, but the set-up runs to its end on "start" first.
  EXPECT_EQ(take({"log"}), (Lines{"log Creating banner view", "log Loading banner ad."}));
  EXPECT_EQ(session().store().at("Run_Counter"), 15);
  EXPECT_FALSE(active("btn_sound_on"));
  // The hidden button and the count for "digestive" come from steps that run after the reminder
  // has already asked for "rate".
  EXPECT_EQ(GlobalValues::word_count, 14);
  // The requested scene takes over only once a frame has run.
  session().frames(1);
  EXPECT_EQ(session().scene_name(), "rate");
}

TEST_F(Dispatch, ATwoViewQuizOverwritesTheCatalogueCountAndTheNextSceneRestoresIt) {
  // Find a seed whose quiz shows the first view last: word_count is left at the split.
  for (std::uint32_t seed = 1; seed < 50; ++seed) {
    start_session(seed);
    GlobalValues::selected_set_name = "reproductive";
    GlobalValues::selected_test_type = "read";
    session().open("test_reproductive");
    session().wait(1.0);
    if (GlobalValues::word_count == 16) break;
  }
  // The loop also ends when none of the seeds 1 to 49 gave the first view; this stops the test
  // then, since a count of 26 would prove nothing below.
  ASSERT_EQ(GlobalValues::word_count, 16);
  session().back();  // the key does nothing in a diagram quiz
  EXPECT_EQ(session().scene_name(), "test_reproductive");
  session().call("back_button_click");
  EXPECT_EQ(session().scene_name(), "test_menu");
  // Opening the menu reads the count from the catalogue again, so the 16 of the first view goes
  // back to the full 26.
  EXPECT_EQ(GlobalValues::word_count, 26);
}

}  // namespace
}  // namespace bw
