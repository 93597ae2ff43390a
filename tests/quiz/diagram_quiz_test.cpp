// The quizzes over the diagram sets, pinned with seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/content_index.h"
#include "engine/run/random_range.h"
#include "engine/scratch_folder.h"
#include "state/catalogue.h"
#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;
using Words = std::vector<std::int32_t>;

const std::string kRoot = "images/words/english/bodyparts/";

class DiagramQuiz : public test::SessionTest {
 protected:
  void enter(const char* type, const char* set, std::uint32_t seed = 1, int sound = 1,
             const std::string& content_root = {}) {
    start_session(seed, true, content_root);
    GlobalValues::selected_test_type = type;
    GlobalValues::selected_set_name = set;
    GlobalValues::sound_status = sound;
    total_ = *word_count_of(set);
    session().open(std::string("test_") + set);
  }
  // The words whose objects of the given kind ("t", "check", "cross" or "" for the label)
  // are at full opacity.
  Words shown(const std::string& kind) const {
    Words words;
    for (std::int32_t n = 1; n <= total_; ++n) {
      if (opacity(kind + std::to_string(n)) == 1.0f) words.push_back(n);
    }
    return words;
  }
  Words cards() {
    Words words{controller().card(1), controller().card(2), controller().card(3),
                controller().card(4)};
    std::sort(words.begin(), words.end());
    return words;
  }
  std::string marker(std::int32_t n) const { return "t" + std::to_string(n); }
  std::int32_t target() { return controller().target(); }
  std::int32_t a_wrong_card() {
    for (std::int32_t card : cards()) {
      if (card != target()) return card;
    }
    return 0;
  }
  void answer_and_wait() {
    ASSERT_TRUE(session().tap(marker(target())));
    session().wait(1.1);
  }

  std::int32_t total_ = 0;
};

TEST_F(DiagramQuiz, UrinaryRefillsEveryTurnAfterTheFirst) {
  enter("read", "urinary", 9);
  for (int turn = 1; turn <= 8; ++turn) {
    SCOPED_TRACE(turn);
    // Five words less four cards leave one. One word cannot fill the next turn, so the pool has to
    // be refilled from the whole set each time.
    ASSERT_EQ(controller().pool()->size(), 1u);
    // Cards and leftover make up the whole set: the turn drew from all five words.
    Words all = cards();
    all.push_back(controller().pool()->front());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Words{1, 2, 3, 4, 5}));
    EXPECT_EQ(shown("t"), cards());
    answer_and_wait();
  }
}

// The cards in the order drawn, and the target's place among them.
struct Turn {
  std::array<std::int32_t, 4> cards;
  std::int32_t order;
  friend bool operator==(const Turn&, const Turn&) = default;
};

// Pinned from the draw as it was before relations: a table that relates no words (here the
// session has none at all) leaves every seeded session as it was.
TEST_F(DiagramQuiz, ASetWithoutRelationsDrawsItsTurnsAsItAlwaysHas) {
  struct Case {
    const char* set;
    std::uint32_t seed;
    std::vector<Turn> turns;
  };
  const Case cases[] = {
      {"bones",
       5,
       {{{10, 14, 8, 1}, 3},
        {{21, 2, 15, 6}, 1},
        {{13, 4, 22, 17}, 3},
        {{19, 16, 11, 20}, 2},
        {{9, 7, 3, 5}, 1},
        {{16, 2, 11, 13}, 3}}},
      {"circulatory",
       31,
       {{{16, 19, 20, 17}, 3},
        {{14, 15, 1, 2}, 3},
        {{15, 3, 6, 9}, 3},
        {{17, 21, 20, 18}, 2},
        {{15, 9, 6, 1}, 4},
        {{20, 18, 21, 17}, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    enter("read", c.set, c.seed);
    session().wait(1.1);
    std::vector<Turn> turns;
    for (std::size_t turn = 0; turn < 6; ++turn) {
      turns.push_back(
          {{controller().card(1), controller().card(2), controller().card(3), controller().card(4)},
           controller().target_order()});
      answer_and_wait();
    }
    EXPECT_EQ(turns, c.turns);
  }
}

TEST_F(DiagramQuiz, RelatedWordsNeverShareATurn) {
  const auto root = bw::testing::scratch_folder("related_words");
  std::filesystem::create_directories(root / "words");
  // The digestive set: the small intestine holds the duodenum; the large intestine the
  // cecum, the appendix and the rectum.
  std::ofstream(root / "words" / "digestive.json") << R"({"set": "digestive", "words": [
      {"word": "mouth"}, {"word": "salivary gland"}, {"word": "pharynx"}, {"word": "esophagus"},
      {"word": "stomach"}, {"word": "liver"}, {"word": "gallbladder"}, {"word": "pancreas"},
      {"word": "duodenum"}, {"word": "small intestine", "contains": [9]},
      {"word": "large intestine", "contains": [12, 13, 14]}, {"word": "cecum"},
      {"word": "appendix"}, {"word": "rectum"}]})";
  bw::testing::index_content(root);
  enter("read", "digestive", 3, 1, root.string());
  const std::set<std::pair<std::int32_t, std::int32_t>> related = {
      {9, 10}, {11, 12}, {11, 13}, {11, 14}};
  int with_a_whole = 0;
  for (int turn = 0; turn < 120; ++turn) {
    const Words turn_cards = cards();
    ASSERT_EQ(std::set<std::int32_t>(turn_cards.begin(), turn_cards.end()).size(), 4u);
    for (const auto a : turn_cards) {
      for (const auto b : turn_cards) EXPECT_FALSE(related.count({a, b})) << a << " with " << b;
    }
    for (const auto card : turn_cards) with_a_whole += card == 10 || card == 11 ? 1 : 0;
    EXPECT_EQ(shown("t"), turn_cards);
    answer_and_wait();
  }
  EXPECT_GT(with_a_whole, 20) << "the wholes still come as cards";
  std::filesystem::remove_all(root);
}

TEST_F(DiagramQuiz, ReadTurnShowsFourMarkersAndThePromptOfTheTarget) {
  enter("read", "bones", 2);
  EXPECT_FALSE(active("btn_listen"));
  EXPECT_TRUE(active("img_read"));
  EXPECT_TRUE(active("sound_group"));
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_EQ(take({"play"}), Lines{});  // a read turn asks in writing
    EXPECT_EQ(shown("t"), cards());
    EXPECT_EQ(shown(""), Words{});
    EXPECT_EQ(shown("check"), Words{});
    EXPECT_EQ(shown("cross"), Words{});
    EXPECT_EQ(GlobalValues::current_word_no, target());
    // The written prompt is a picture named by the target's number, so the path alone shows which
    // word is asked.
    EXPECT_EQ(picture("img_read"), kRoot + "bones/read_text/" + std::to_string(target()));
    ASSERT_TRUE(session().tap(marker(target())));
    // take() also empties the log; otherwise the next pass would find this word and fail its check
    // for silence.
    take();  // the right answer is spoken, the sound being on
    session().wait(1.1);
  }
}

TEST_F(DiagramQuiz, ListenModeTurnsTheSoundOnForGood) {
  enter("listen", "bones", 3, /*sound=*/0);
  // The session was entered with the sound off, so the 1 can only come from opening the scene in
  // listen mode.
  EXPECT_EQ(GlobalValues::sound_status, 1);
  EXPECT_FALSE(active("img_read"));
  EXPECT_FALSE(active("sound_group"));
  EXPECT_TRUE(active("btn_listen"));
  for (int turn = 0; turn < 3; ++turn) {
    const std::string word = "play sounds/bones/" + std::to_string(target());
    EXPECT_EQ(take({"play"}), (Lines{word}));
    ASSERT_TRUE(session().tap(marker(target())));
    EXPECT_EQ(take({"play"}), (Lines{word}));  // the right answer is spoken too
    session().wait(1.1);
  }
  ASSERT_TRUE(session().tap("btn_back"));
  ASSERT_EQ(session().scene_name(), "test_menu");
  // Leaving the quiz does not restore the old value, and the menu shows the button for sound on.
  EXPECT_EQ(GlobalValues::sound_status, 1);
  EXPECT_TRUE(active("btn_sound_on"));
}

// The scene is built without the prompt picture, the sound group and the listen button. The turn
// must still be dealt and spoken, so set-up may not depend on finding them.
TEST_F(DiagramQuiz, OptionalObjectsMayBeMissingInListenMode) {
  start_session(4);
  test::SceneOptions bare;
  bare.img_read = false;
  bare.sound_group = false;
  bare.listen_button = false;
  // enter() cannot be used here, because the bare scene has to be added between starting the
  // session and opening it.
  add_scene(test::scene_json("test_lymphatic", bare));
  GlobalValues::selected_test_type = "listen";
  GlobalValues::selected_set_name = "lymphatic";
  // Set by hand in place of enter(); left at 0, shown() would return an empty list.
  total_ = 12;
  session().open("test_lymphatic");
  EXPECT_EQ(shown("t"), cards());
  EXPECT_EQ(take({"play"}), (Lines{"play sounds/lymphatic/" + std::to_string(target())}));
}

TEST_F(DiagramQuiz, ReadModeSpeaksTheRightAnswerOnlyWithTheSoundOn) {
  for (const int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    enter("read", "digestive", 5, sound);
    // Drops what opening the scene logged, so only the answer is checked below.
    take();
    const std::int32_t word = target();
    ASSERT_TRUE(session().tap(marker(word)));
    EXPECT_EQ(take({"play"}),
              sound == 1 ? (Lines{"play sounds/digestive/" + std::to_string(word)}) : Lines{});
  }
}

TEST_F(DiagramQuiz, WrongTapHidesTheMarkerAndShowsItsCross) {
  enter("read", "nervous", 6);
  const std::int32_t wrong = a_wrong_card();
  ASSERT_TRUE(session().tap(marker(wrong)));
  EXPECT_EQ(opacity(marker(wrong)), 0.0f);
  EXPECT_EQ(shown("cross"), (Words{wrong}));
  EXPECT_EQ(session().routine_count(), 0u);  // the turn goes on; nothing new is started
  // The hidden marker still takes the tap, and the handler ignores it.
  ASSERT_TRUE(session().tap(marker(wrong)));
  EXPECT_EQ(shown("cross"), (Words{wrong}));
  EXPECT_EQ(shown("check"), Words{});
  session().wait(2.0);
  EXPECT_EQ(opacity(marker(target())), 1.0f);
}

TEST_F(DiagramQuiz, MarksOfTheAnsweredTurnStayForTheSecondThenAllAreHidden) {
  enter("read", "endocrine", 8);
  const std::int32_t word = target();
  const std::int32_t wrong = a_wrong_card();
  ASSERT_TRUE(session().tap(marker(word)));
  EXPECT_EQ(shown("check"), (Words{word}));
  EXPECT_EQ(shown(""), (Words{word}));
  EXPECT_EQ(opacity(marker(word)), 0.0f);
  // The target is still the old one: another shown marker counts as wrong.
  ASSERT_TRUE(session().tap(marker(wrong)));
  EXPECT_EQ(shown("cross"), (Words{wrong}));
  // So is a second tap on the answered spot: ignored, as its marker is hidden.
  ASSERT_TRUE(session().tap(marker(word)));
  EXPECT_EQ(shown("check"), (Words{word}));
  // The two waits bracket the one-second mark: at 0.8 the marks are still up, at 1.1 the next turn
  // has cleared them.
  session().wait(0.8);
  EXPECT_EQ(shown(""), (Words{word}));
  session().wait(0.3);
  EXPECT_EQ(shown(""), Words{});
  EXPECT_EQ(shown("check"), Words{});
  EXPECT_EQ(shown("cross"), Words{});
  EXPECT_EQ(shown("t"), cards());
}

// Taps a hidden marker, a wrong one twice and then the target. In the sets that log, only a tap on
// a marker still showing leaves a line, so four taps give two lines.
TEST_F(DiagramQuiz, TwoOfTheHandlersLogEveryShownMarkerTapped) {
  struct Case {
    const char* set;
    bool logs;
  };
  const Case cases[] = {
      {"muscles", true}, {"reproductive", true}, {"circulatory", false}, {"bones", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    enter("read", c.set, 10);
    session().wait(1.1);  // past a first-turn wait, if any
    take();
    const std::int32_t wrong = a_wrong_card();
    // Finds the lowest-numbered marker that is not part of this turn.
    std::int32_t hidden = 1;
    while (opacity(marker(hidden)) != 0.0f) ++hidden;
    ASSERT_TRUE(session().tap(marker(hidden)));
    ASSERT_TRUE(session().tap(marker(wrong)));
    ASSERT_TRUE(session().tap(marker(wrong)));  // hidden now
    ASSERT_TRUE(session().tap(marker(target())));
    // current_word_no is read before the pause ends, so it still holds the word just answered.
    const Lines expected = c.logs ? Lines{"log sb " + std::to_string(wrong),
                                          "log sb " + std::to_string(GlobalValues::current_word_no)}
                                  : Lines{};
    EXPECT_EQ(take({"log"}), expected);
  }
}

// Plays 24 turns on each two-view set and checks that picture, word count, pool and markers all
// belong to the same view. The split is the last word of the first view, so muscles 1 to 6 are on
// the front and 7 onwards on the back.
TEST_F(DiagramQuiz, TwoViewTurnsAskOnOneViewAtATime) {
  struct Case {
    const char* set;
    std::int32_t split;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"muscles", 6, "muscles_front", "muscles_back"},
      {"circulatory", 15, "circulatory1", "circulatory2"},
      {"reproductive", 16, "reproductive_male", "reproductive_female"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    enter("listen", c.set, 12);
    session().wait(1.1);
    int first_views = 0, second_views = 0, changes = 0;
    bool last_second = false;
    for (int turn = 0; turn < 24; ++turn) {
      const Words turn_cards = cards();
      // The cards are sorted, so the first is the lowest: if it lies above the split, they all do.
      const bool second = turn_cards.front() > c.split;
      const std::string view = second ? c.second : c.first;
      EXPECT_EQ(picture("img_word"), kRoot + c.set + "/images/" + view);
      // word_count is the highest word number of the view, not its size: for circulatory it is 15
      // or 21, never 6.
      EXPECT_EQ(GlobalValues::word_count, second ? total_ : c.split);
      // Each turn draws from a full view. Circulatory leaves 15 - 4 = 11 words on the first view
      // and 21 - 15 - 4 = 2 on the second.
      EXPECT_EQ(controller().pool()->size(),
                static_cast<std::size_t>((second ? total_ - c.split : c.split) - 4));
      for (const std::int32_t card : turn_cards) {
        EXPECT_EQ(card > c.split, second) << "card " << card << " off the view";
      }
      EXPECT_EQ(shown("t"), turn_cards);
      (second ? second_views : first_views)++;
      if (turn > 0 && second != last_second) ++changes;
      last_second = second;
      answer_and_wait();
    }
    // Without these three checks the test would also pass if every turn stayed on one view.
    EXPECT_GT(first_views, 0);
    EXPECT_GT(second_views, 0);
    EXPECT_GT(changes, 0);
  }
}

// The first turn waits a second exactly when the set-up picked the second view. That second
// shows the view the first question is then asked on, and no reading prompt: the scene's own
// picture in "img_read" names a word that is not asked. The first turn's view is the second
// draw of the seeded source, as when it was picked after the wait, so a seed gives the same
// session as before.
TEST_F(DiagramQuiz, TwoViewFirstTurnWaitsOnItsOwnViewWithNoPrompt) {
  nlohmann::json scene = nlohmann::json::parse(test::scene_json("test_circulatory"));
  for (auto& object : scene["objects"]) {
    if (object["name"] == "img_read") object["image"] = kRoot + "circulatory/read_text/1";
  }
  int waited = 0, at_once = 0, on_first_view = 0;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    start_session(seed);
    add_scene(scene.dump());
    GlobalValues::selected_test_type = "read";
    GlobalValues::selected_set_name = "circulatory";
    total_ = 21;
    std::mt19937 source(seed);
    const bool setup_second = engine::random_range(source, 0, 2) == 1;
    const bool turn_second = engine::random_range(source, 0, 2) == 1;
    session().open("test_circulatory");
    if (!setup_second) {
      ++at_once;
      EXPECT_NE(controller().card(1), 0);
      continue;
    }
    ++waited;
    if (!turn_second) ++on_first_view;
    const std::string view = turn_second ? "circulatory2" : "circulatory1";
    EXPECT_EQ(controller().card(1), 0);
    EXPECT_EQ(controller().pool()->size(), 6u);
    EXPECT_EQ(GlobalValues::word_count, 21);
    EXPECT_EQ(picture("img_word"), kRoot + "circulatory/images/" + view);
    EXPECT_EQ(picture("img_read"), std::nullopt);
    EXPECT_EQ(shown("t"), Words{});
    EXPECT_EQ(shown(""), Words{});
    session().wait(0.9);
    EXPECT_EQ(controller().card(1), 0);
    EXPECT_EQ(picture("img_read"), std::nullopt);
    session().wait(0.2);
    ASSERT_NE(controller().card(1), 0);
    EXPECT_EQ(picture("img_word"), kRoot + "circulatory/images/" + view);
    EXPECT_EQ(GlobalValues::word_count, turn_second ? 21 : 15);
    for (const std::int32_t card : cards()) EXPECT_EQ(card > 15, turn_second) << card;
    EXPECT_EQ(shown("t"), cards());
    EXPECT_EQ(picture("img_read"), kRoot + "circulatory/read_text/" + std::to_string(target()));
    // Later turns pick their views again.
    answer_and_wait();
    EXPECT_NE(controller().card(1), 0);
  }
  EXPECT_GT(waited, 0);
  EXPECT_GT(at_once, 0);
  EXPECT_GT(on_first_view, 0);
}

TEST_F(DiagramQuiz, EveryTurnAfterARightAnswerWaitsOneSecond) {
  for (const char* set : {"handfoot", "muscles"}) {
    SCOPED_TRACE(set);
    enter("read", set, 13);
    // A two-view set may begin with a pause, so this gets past it before the turns are timed.
    session().wait(1.1);
    for (int turn = 0; turn < 4; ++turn) {
      const Words before = cards();
      const std::size_t pool = controller().pool()->size();
      ASSERT_TRUE(session().tap(marker(target())));
      session().wait(0.9);
      // At 0.9 seconds neither the cards nor the pool may have changed: the next turn is dealt
      // after the pause, not dealt early and shown late.
      EXPECT_EQ(cards(), before);
      EXPECT_EQ(controller().pool()->size(), pool);
      session().wait(0.2);
      EXPECT_EQ(shown("t"), cards());
      EXPECT_EQ(shown("check"), Words{});
    }
  }
}

// The markers of a two-view diagram may lie over each other, the second view's drawn on top:
// only one view's markers are shown at a time, and a hidden one never takes a tap meant for
// a shown one beneath it.
TEST_F(DiagramQuiz, HiddenMarkersOfTheOtherViewLetTapsThrough) {
  const ViewSplit& view = *view_split_of("reproductive");
  nlohmann::json scene = nlohmann::json::parse(test::scene_json("test_reproductive"));
  std::map<std::string, nlohmann::json> rects;
  // The rectangles are copied before any is moved, so the loop below reads original positions.
  for (const auto& object : scene["objects"]) rects[object["name"]] = object["rect"];
  for (auto& object : scene["objects"]) {
    const std::string name = object["name"];
    // Keeps only names made of t and digits; other objects starting with t stay where they are.
    if (name.size() < 2 || name[0] != 't' || name.find_first_not_of("0123456789", 1) != name.npos)
      continue;
    // Each marker of the second view over one of the first.
    const std::int32_t n = std::stoi(name.substr(1));
    // With a split of 16, t17 lands on t1 and t18 on t2. The remainder wraps round, so a second
    // view larger than the first would still find a marker to cover.
    if (n > view.split) object["rect"] = rects[marker((n - view.split - 1) % view.split + 1)];
  }
  start_session(21);
  add_scene(scene.dump());
  GlobalValues::selected_test_type = "read";
  GlobalValues::selected_set_name = "reproductive";
  total_ = view.total;
  session().open("test_reproductive");
  session().wait(1.1);
  int covered_turns = 0;
  for (int turn = 0; turn < 16; ++turn) {
    SCOPED_TRACE(turn);
    const std::int32_t word = target();
    // Only turns on the first view test the overlap, as their markers lie beneath hidden ones.
    if (word <= view.split) {
      ++covered_turns;
      // A wrong tap on a covered shown marker reaches it too.
      const std::int32_t wrong = a_wrong_card();
      ASSERT_TRUE(session().tap(marker(wrong)));
      EXPECT_EQ(shown("cross"), (Words{wrong}));
    }
    ASSERT_TRUE(session().tap(marker(word)));
    EXPECT_EQ(shown("check"), (Words{word}));
    EXPECT_EQ(shown(""), (Words{word}));
    session().wait(1.1);
  }
  // Makes sure that at least one turn really had covered markers.
  EXPECT_GT(covered_turns, 0);
}

}  // namespace
}  // namespace bw
