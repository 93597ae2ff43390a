// Paging through a set in the learning scenes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

// Expected picture names are this prefix, the set, a folder and a file, as in
// images/words/english/bodyparts/hard/images/1.
const std::string kRoot = "images/words/english/bodyparts/";

class LearnBrowser : public test::SessionTest {
 protected:
  // The set name goes in before the scene opens: the picture sets share one scene, so its name
  // alone can't tell them apart.
  void enter(const char* set) {
    GlobalValues::selected_set_name = set;
    // "hard" opens "learn", while a diagram set has a scene of its own: "bones" opens
    // "learn_bones".
    const bool picture_set =
        std::string(set) == "easy" || std::string(set) == "medium" || std::string(set) == "hard";
    session().open(picture_set ? std::string("learn") : "learn_" + std::string(set));
  }
  // A label without text reads as an empty string, so a comparison fails instead of throwing.
  std::string counter() const { return view("txt_current_word_no").text.value_or(""); }
  // The labels at full opacity, as a list of word numbers.
  std::vector<int> shown_labels(int count) const {
    // Label objects are named by their word number. The match with 1.0 is exact, so a half-faded
    // label counts as not shown.
    std::vector<int> shown;
    for (int n = 1; n <= count; ++n) {
      if (opacity(std::to_string(n)) == 1.0f) shown.push_back(n);
    }
    return shown;
  }
  // Each call hands over the lines logged since the last one, so a test can also call it just to
  // drop them.
  Lines spoken() { return take({"play"}); }
};

TEST_F(LearnBrowser, PictureSetOpensOnItsFirstWord) {
  enter("hard");
  EXPECT_EQ(counter(), "1 / 16");
  EXPECT_FALSE(active("btn_prev"));
  EXPECT_TRUE(active("btn_next"));
  EXPECT_TRUE(active("btn_listen"));
  EXPECT_EQ(picture("img_word"), kRoot + "hard/images/1");
  EXPECT_EQ(picture("img_english"), kRoot + "hard/text/1");
  EXPECT_EQ(spoken(), (Lines{"play sounds/hard/1"}));
}

TEST_F(LearnBrowser, DiagramSetOpensWithOnlyTheFirstLabel) {
  enter("bones");
  EXPECT_EQ(counter(), "1 / 22");
  EXPECT_EQ(shown_labels(22), (std::vector<int>{1}));
  // The list above only proves that the other labels are not fully opaque; this holds them to
  // exactly zero.
  for (int n = 2; n <= 22; ++n) EXPECT_EQ(opacity(std::to_string(n)), 0.0f) << n;
  EXPECT_FALSE(active("btn_prev"));
  EXPECT_EQ(spoken(), (Lines{"play sounds/bones/1"}));
}

TEST_F(LearnBrowser, PagingAPictureSetToTheEndAndBack) {
  enter("hard");
  // Drops the opening word's line, so that the first pass sees the line of word 2 alone.
  spoken();
  for (int n = 2; n <= 16; ++n) {
    ASSERT_TRUE(session().tap("btn_next")) << n;
    EXPECT_EQ(counter(), std::to_string(n) + " / 16");
    EXPECT_EQ(picture("img_word"), kRoot + "hard/images/" + std::to_string(n));
    EXPECT_EQ(picture("img_english"), kRoot + "hard/text/" + std::to_string(n));
    EXPECT_EQ(spoken(), (Lines{"play sounds/hard/" + std::to_string(n)}));
    EXPECT_TRUE(active("btn_prev"));
    EXPECT_EQ(active("btn_next"), n < 16) << n;
  }
  // Next on the last word (its button hidden): the word stays and is spoken again.
  session().call("load_next_learn_word");
  EXPECT_EQ(counter(), "16 / 16");
  EXPECT_EQ(GlobalValues::current_word_no, 16);
  EXPECT_EQ(spoken(), (Lines{"play sounds/hard/16"}));

  for (int n = 15; n >= 1; --n) {
    ASSERT_TRUE(session().tap("btn_prev"));
    EXPECT_EQ(counter(), std::to_string(n) + " / 16");
    EXPECT_EQ(picture("img_word"), kRoot + "hard/images/" + std::to_string(n));
    EXPECT_TRUE(active("btn_next"));
    EXPECT_EQ(active("btn_prev"), n > 1) << n;
  }
  // The way back left its lines uncollected; they would otherwise be compared along with the
  // repeated first word.
  spoken();
  session().call("load_prev_learn_word");
  EXPECT_EQ(counter(), "1 / 16");
  EXPECT_EQ(spoken(), (Lines{"play sounds/hard/1"}));
}

TEST_F(LearnBrowser, UrinaryReachesItsEndInFourSteps) {
  enter("urinary");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session().tap("btn_next"));
  EXPECT_EQ(counter(), "5 / 5");
  EXPECT_FALSE(active("btn_next"));
  EXPECT_EQ(shown_labels(5), (std::vector<int>{5}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session().tap("btn_prev"));
  // Three steps back from word 5 is word 2, the last place where the button must still show.
  EXPECT_TRUE(active("btn_prev"));
  ASSERT_TRUE(session().tap("btn_prev"));
  EXPECT_EQ(counter(), "1 / 5");
  EXPECT_FALSE(active("btn_prev"));
  EXPECT_TRUE(active("btn_next"));
  EXPECT_EQ(shown_labels(5), (std::vector<int>{1}));
}

TEST_F(LearnBrowser, TwoViewSetsSwitchViewAtTheSplit) {
  struct Case {
    const char* set;
    int total;
    // The last word on the first view: muscles has words 1 to 6 on the front and 7 to 14 on the
    // back.
    int split;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"muscles", 14, 6, "muscles_front", "muscles_back"},
      {"circulatory", 21, 15, "circulatory1", "circulatory2"},
      {"reproductive", 26, 16, "reproductive_male", "reproductive_female"},
  };
  // Each set gets a fresh session, so the word and view left by the one before can't carry over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    GlobalValues::reset_run_state();
    start_session();
    enter(c.set);
    const std::string first = kRoot + c.set + "/images/" + c.first;
    const std::string second = kRoot + c.set + "/images/" + c.second;
    // The scene opens on the first view; no view is loaded before the split's last word.
    const std::optional<std::string> opening = picture("img_word");
    for (int n = 2; n <= c.total; ++n) {
      ASSERT_TRUE(session().tap("btn_next"));
      EXPECT_EQ(shown_labels(c.total), (std::vector<int>{n}));
      // For muscles, words 2 to 5 keep the opening picture, 6 names the front view and 7 to 14 the
      // back.
      if (n < c.split) {
        EXPECT_EQ(picture("img_word"), opening) << n;
      } else {
        EXPECT_EQ(picture("img_word"), n <= c.split ? first : second) << n;
      }
    }
    // Paging back starts from the last word, already on screen. Both views have been loaded by
    // now, so the picture is checked by name at every step, even below the split.
    for (int n = c.total - 1; n >= 1; --n) {
      ASSERT_TRUE(session().tap("btn_prev"));
      EXPECT_EQ(shown_labels(c.total), (std::vector<int>{n}));
      EXPECT_EQ(picture("img_word"), n <= c.split ? first : second) << n;
    }
  }
}

TEST_F(LearnBrowser, SoundOffHidesListenAndSpeaksNothing) {
  // One set from the shared picture scene and one with its own diagram scene.
  for (const char* set : {"easy", "nervous"}) {
    SCOPED_TRACE(set);
    GlobalValues::reset_run_state();
    start_session();
    // Set after the reset but before entering, because opening a scene already speaks its first
    // word. The log is read once at the end and so covers the opening and both taps.
    GlobalValues::sound_status = 0;
    enter(set);
    EXPECT_FALSE(active("btn_listen"));
    ASSERT_TRUE(session().tap("btn_next"));
    ASSERT_TRUE(session().tap("btn_prev"));
    EXPECT_EQ(take({"play", "stop"}), Lines{});
  }
}

TEST_F(LearnBrowser, EveryVisitStartsAgainAtTheFirstWord) {
  enter("medium");
  ASSERT_TRUE(session().tap("btn_next"));
  ASSERT_TRUE(session().tap("btn_next"));
  EXPECT_EQ(counter(), "3 / 22");
  session().back();
  // The second visit goes through the menu's button rather than the helper, as a player would
  // return.
  ASSERT_TRUE(session().tap("btn_medium"));
  EXPECT_EQ(counter(), "1 / 22");
  EXPECT_EQ(GlobalValues::current_word_no, 1);
  EXPECT_EQ(picture("img_word"), kRoot + "medium/images/1");
}

}  // namespace
}  // namespace bw
