// The listen and read quizzes over the picture sets, pinned with seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

const std::string kRoot = "images/words/english/bodyparts/";

// Opens the listen or read scene and reads the turn from the controller. Buttons are numbered 1 to
// 4 by position, while cards and targets are word numbers, so tests tap by right() and check
// pictures and sounds by target().
class PictureQuiz : public test::SessionTest {
 protected:
  // The reset clears what an earlier enter() in the same test left in the globals, so it must come
  // before the new type and set are written. The scene is named after the type here, not after the
  // set.
  void enter(const char* type, const char* set, std::uint32_t seed = 1) {
    GlobalValues::reset_run_state();
    start_session(seed);
    GlobalValues::selected_test_type = type;
    GlobalValues::selected_set_name = set;
    session().open(std::string("test_") + type);
  }
  std::vector<std::int32_t> cards() {
    return {controller().card(1), controller().card(2), controller().card(3), controller().card(4)};
  }
  std::string button(int i) const { return "btn_word" + std::to_string(i); }
  // The position of the target among the four buttons, not its word number.
  int right() { return controller().target_order(); }
  int a_wrong(int skip = 0) {
    for (int i = 1; i <= 4; ++i) {
      if (i != right() && i != skip) return i;
    }
    return 0;
  }
  // The words left to deal, the current four already taken out.
  std::size_t pool_size() { return controller().pool()->size(); }
  // Taps the right button and waits out the second before the next turn.
  void answer_and_wait() {
    ASSERT_TRUE(session().tap(button(right())));
    session().wait(1.1);
  }
};

// Sixteen words make exactly four turns of four. Three groups are played to show that the emptied
// pool is refilled and again deals each word once.
TEST_F(PictureQuiz, HardShowsEverySixteenWordsOncePerFourTurns) {
  for (const std::uint32_t seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE(seed);
    enter("read", "hard", seed);
    for (int group = 0; group < 3; ++group) {
      // A multiset, so that a word dealt twice is seen; a plain set would hide the repeat.
      std::multiset<std::int32_t> shown;
      for (int turn = 0; turn < 4; ++turn) {
        const auto turn_cards = cards();
        shown.insert(turn_cards.begin(), turn_cards.end());
        // 12, 8, 4 and then 0 words are left; the turn after that starts a new group with 12.
        EXPECT_EQ(pool_size(), static_cast<std::size_t>(12 - 4 * turn));
        answer_and_wait();
      }
      std::multiset<std::int32_t> all;
      for (std::int32_t n = 1; n <= 16; ++n) all.insert(n);
      EXPECT_EQ(shown, all) << "group " << group;
    }
  }
}

// Six turns use 24 of the 26 words. The two left over cannot fill four buttons, so they are
// dropped and the seventh turn leaves 26 - 4 = 22.
TEST_F(PictureQuiz, EasyDropsTheLastTwoWordsOnTheSeventhTurn) {
  enter("listen", "easy", 3);
  for (int turn = 1; turn <= 6; ++turn) {
    EXPECT_EQ(pool_size(), static_cast<std::size_t>(26 - 4 * turn));
    answer_and_wait();
  }
  // The seventh turn drew from all 26 words again.
  EXPECT_EQ(pool_size(), 22u);
}

TEST_F(PictureQuiz, FirstTurnAtOnceEveryLaterTurnOneSecondAfterTheRightAnswer) {
  enter("read", "medium");
  EXPECT_NE(controller().card(1), 0);  // prepared in the frame that set the scene up
  const auto first = cards();
  const std::int32_t first_target = controller().target();
  ASSERT_TRUE(session().tap(button(right())));
  session().wait(0.9);
  EXPECT_EQ(cards(), first);
  EXPECT_EQ(controller().target(), first_target);
  EXPECT_EQ(pool_size(), 18u);
  session().wait(0.2);
  // Four more words left the pool, so exactly one turn was dealt in the 1.1 seconds.
  EXPECT_EQ(pool_size(), 14u);
  EXPECT_NE(cards(), first);
}

// The pause hangs on comparing the pool size with the global word count, not on a first-turn flag.
// Forcing the count to 22, the size of the pool at that moment, makes the next turn come at once,
// and a count one off either way brings the pause back.
TEST_F(PictureQuiz, WaitComesExactlyWhenThePoolSizeDiffersFromTheWordCount) {
  struct Case {
    std::int32_t word_count;  // in force when the right answer starts the next turn
    bool waits;
  };
  // After the first turn of "easy" the pool holds 22 words.
  const Case cases[] = {{22, false}, {10, true}, {26, true}, {23, true}, {21, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word_count);
    enter("read", "easy", 6);
    ASSERT_EQ(pool_size(), 22u);
    // Overwritten after the first turn has been dealt, so only the start of the next one sees it.
    GlobalValues::word_count = c.word_count;
    ASSERT_TRUE(session().tap(button(right())));
    EXPECT_EQ(pool_size(), c.waits ? 22u : 18u);
    session().wait(0.9);
    EXPECT_EQ(pool_size(), c.waits ? 22u : 18u);
    session().wait(0.2);
    // Both paths end at 22 - 4 = 18, so the pause delays the turn but never skips or doubles it.
    EXPECT_EQ(pool_size(), 18u);
  }
}

// The count of running routines shows when a turn is in progress: one while it is prepared or
// waiting, none once it has been handed to the player.
TEST_F(PictureQuiz, TurnRoutineEndsOneFrameAfterPreparing) {
  enter("read", "hard");
  EXPECT_EQ(session().routine_count(), 1u);  // prepared, yielding once
  session().frames(1);
  EXPECT_EQ(session().routine_count(), 0u);
  ASSERT_TRUE(session().tap(button(a_wrong())));
  EXPECT_EQ(session().routine_count(), 0u);  // a wrong answer starts nothing
  ASSERT_TRUE(session().tap(button(right())));
  EXPECT_EQ(session().routine_count(), 1u);  // waiting
  session().wait(1.1);
  EXPECT_EQ(session().routine_count(), 0u);
}

TEST_F(PictureQuiz, TurnPutsCardsOnButtonsAndOneHandlerOnEach) {
  enter("read", "hard");
  for (int turn = 0; turn < 3; ++turn) {
    const auto turn_cards = cards();
    EXPECT_EQ(GlobalValues::current_word_no, controller().target());
    EXPECT_EQ(controller().target(), controller().card(right()));
    for (int i = 1; i <= 4; ++i) {
      const auto b = view(button(i));
      // Buttons count from 1 and the card list from 0.
      EXPECT_EQ(b.picture, kRoot + "hard/images/" +
                               std::to_string(turn_cards[static_cast<std::size_t>(i - 1)]));
      // Still one on later turns: a handler added each turn without removing the last would make
      // one tap count several times.
      EXPECT_EQ(b.handlers, 1u);
      EXPECT_EQ(b.enabled, true);
      EXPECT_EQ(b.opacity, 1.0f);
      EXPECT_EQ(opacity("check" + std::to_string(i)), 0.0f);
      EXPECT_EQ(opacity("cross" + std::to_string(i)), 0.0f);
    }
    EXPECT_EQ(picture("img_english"), kRoot + "hard/text/" + std::to_string(controller().target()));
    answer_and_wait();
  }
}

TEST_F(PictureQuiz, WrongTapsMarkTheButtonAndTheTurnGoesOn) {
  enter("listen", "easy");
  take();
  const auto turn_cards = cards();
  const int wrong = a_wrong();
  for (int tap = 0; tap < 2; ++tap) {  // the same wrong button twice
    ASSERT_TRUE(session().tap(button(wrong)));
    EXPECT_EQ(opacity(button(wrong)), 0.0f);
    // A wrong button is hidden but stays enabled, so the second tap reaches it and must leave the
    // same marks.
    EXPECT_EQ(view(button(wrong)).enabled, true);
    EXPECT_EQ(opacity("cross" + std::to_string(wrong)), 1.0f);
  }
  EXPECT_EQ(take({"play", "stop"}), Lines{});
  // Longer than the pause after a right answer, to show that a wrong one starts no new turn.
  session().wait(2.0);
  EXPECT_EQ(cards(), turn_cards);
  EXPECT_EQ(pool_size(), 22u);
}

TEST_F(PictureQuiz, ThreeWrongThenRightShowsAllMarksUntilTheNextTurn) {
  enter("read", "hard", 5);
  // Kept in a variable, because right() gives another position once the next turn is dealt.
  const int target = right();
  for (int i = 1; i <= 4; ++i) {
    if (i != target) {
      ASSERT_TRUE(session().tap(button(i)));
    }
  }
  ASSERT_TRUE(session().tap(button(target)));
  session().wait(0.5);
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(opacity("cross" + n), i == target ? 0.0f : 1.0f) << i;
    EXPECT_EQ(opacity("check" + n), i == target ? 1.0f : 0.0f) << i;
    // The right answer disables all four buttons, including those already marked wrong.
    EXPECT_EQ(view(button(i)).enabled, false) << i;
  }
  // Taps during the wait do nothing: the buttons are disabled.
  ASSERT_TRUE(session().tap(button(target)));
  // The pool still holds 16 - 4 = 12, so the extra tap did not bring the next turn forward.
  EXPECT_EQ(pool_size(), 12u);
  session().wait(0.6);
  EXPECT_EQ(pool_size(), 8u);
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(opacity(button(i)), 1.0f);
    EXPECT_EQ(opacity("cross" + n), 0.0f);
    EXPECT_EQ(opacity("check" + n), 0.0f);
    EXPECT_EQ(view(button(i)).enabled, true);
  }
}

TEST_F(PictureQuiz, ListenSpeaksEveryTargetEvenWithTheSoundOff) {
  GlobalValues::reset_run_state();
  start_session(11);
  GlobalValues::selected_test_type = "listen";
  GlobalValues::selected_set_name = "medium";
  // Written between the session start and open(), because the first word is spoken as the scene
  // opens. enter() leaves no room for that.
  GlobalValues::sound_status = 0;
  session().open("test_listen");
  for (int turn = 0; turn < 4; ++turn) {
    EXPECT_EQ(take({"play"}),
              (Lines{"play sounds/medium/" + std::to_string(controller().target())}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(opacity("img_english" + std::to_string(i)), 0.0f);
    const int target = right();
    // Saved before the tap, so the check compares against the word that was answered.
    const std::int32_t word = controller().target();
    ASSERT_TRUE(session().tap(button(target)));
    // The right answer shows the written word at the tapped button only, and says nothing.
    EXPECT_EQ(take({"play"}), Lines{});
    for (int i = 1; i <= 4; ++i) {
      const std::string text = "img_english" + std::to_string(i);
      EXPECT_EQ(opacity(text), i == target ? 1.0f : 0.0f);
      if (i == target) {
        EXPECT_EQ(picture(text), kRoot + "medium/text/" + std::to_string(word));
      }
    }
    session().wait(1.1);
  }
}

TEST_F(PictureQuiz, ReadSpeaksTheRightAnswerOnlyWithTheSoundOn) {
  for (const int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    enter("read", "easy", 4);
    // Set only after enter(), whose reset comes first; the handler reads it when the answer is
    // tapped.
    GlobalValues::sound_status = sound;
    EXPECT_EQ(take({"play"}), Lines{});  // a read turn asks in writing
    const std::int32_t word = controller().target();
    ASSERT_TRUE(session().tap(button(right())));
    EXPECT_EQ(take({"play"}),
              sound == 1 ? (Lines{"play sounds/easy/" + std::to_string(word)}) : Lines{});
  }
}

TEST_F(PictureQuiz, LeavingDuringTheWaitDropsThePendingTurn) {
  enter("read", "hard");
  ASSERT_TRUE(session().tap(button(right())));
  session().back();
  ASSERT_EQ(session().scene_name(), "test_menu");
  // Outlasts the one-second pause, so a turn that survived leaving the scene would have run by
  // now.
  session().wait(1.5);
  ASSERT_TRUE(session().tap("btn_hard"));
  ASSERT_EQ(session().scene_name(), "test_read");
  // A new visit: a new pool, its own first turn at once.
  EXPECT_EQ(pool_size(), 12u);
  EXPECT_NE(controller().card(1), 0);
}

}  // namespace
}  // namespace bw
