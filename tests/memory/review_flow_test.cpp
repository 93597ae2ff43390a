// The learner's memory as the app shows and uses it: review sessions by touch, the
// progress of each set after a quiz, the mark of a known word, leaving a review and
// resetting progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "memory/review_session.h"
#include "memory/review_state.h"
#include "memory/word_memory.h"
#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using memory::QuestionKind;
using memory::ReviewState;
using memory::WordRecord;
using test::Lines;

class ReviewFlow : public test::SessionTest {
 protected:
  const memory::Question& question() const { return ReviewState::session->current(); }
  bool naming() const { return question().kind == QuestionKind::name_it; }
  bool on_diagram() const {
    return question().target.set != "easy" && question().target.set != "medium" &&
           question().target.set != "hard";
  }
  // The first place of a right or wrong answer, after `skip` such places.
  int place_of_answer(bool right, int skip = 0) const {
    for (int i = 0; i < 4; ++i) {
      const std::int32_t card = question().cards[static_cast<std::size_t>(i)];
      if (card != 0 && (card == question().target.word) == right && skip-- == 0) return i + 1;
    }
    return 0;
  }
  // The control that gives the answer at a place: a written word, a picture or a spot.
  std::string control_at(int place) const {
    if (naming()) return "btn_name" + std::to_string(place);
    if (on_diagram()) {
      return "t" + std::to_string(question().cards[static_cast<std::size_t>(place - 1)]);
    }
    return "btn_card" + std::to_string(place);
  }
  bool tap_answer(bool right) { return session().tap(control_at(place_of_answer(right))); }
  std::string text_of(const std::string& name) const { return view(name).text.value_or(""); }
  WordRecord record(const std::string& set, std::int32_t word) {
    std::map<std::string, std::int32_t> stored = session().store();
    const auto value = [&](const std::string& key) {
      const auto it = stored.find(key);
      return it == stored.end() ? 0 : it->second;
    };
    return memory::decode_record(
               {value(memory::schedule_key(set, word)), value(memory::counts_key(set, word))})
        .value_or(WordRecord{});
  }
  void store_record(const std::string& set, std::int32_t word, const WordRecord& record) {
    const memory::StoredRecord stored = memory::encode_record(record);
    session().set_stored(memory::schedule_key(set, word), stored.schedule);
    session().set_stored(memory::counts_key(set, word), stored.counts);
  }
  // A record answered right first time on `day` and at its due review the next day.
  static WordRecord known_record(memory::Day day) {
    return memory::after_answer(memory::after_answer(WordRecord{}, day, true), day + 1, true);
  }
};

TEST_F(ReviewFlow, AWholeSessionByTouchTeachesOnMissesAndEndsWithTheResult) {
  open_quietly("start");
  EXPECT_EQ(text_of("btn_review_caption"), "New words to learn");
  ASSERT_TRUE(session().tap("btn_review"));
  session().frames(1);
  ASSERT_EQ(session().scene_name(), "review");
  // A first session: the first new words of the first set, in learning order.
  EXPECT_EQ(question().target, (memory::WordRef{"easy", 1}));
  const std::size_t count = ReviewState::session->question_count();
  EXPECT_EQ(count, memory::kSessionWords);

  std::vector<memory::WordRef> missed;
  int right_first = 0;
  for (std::size_t n = 1; !ReviewState::session->finished(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_LE(n, memory::kMaxQuestions);
    EXPECT_EQ(text_of("txt_review_progress"),
              "Question " + std::to_string(n) + " of " +
                  std::to_string(ReviewState::session->question_count()));
    EXPECT_EQ(active("find_group"), !naming());
    EXPECT_EQ(active("name_group"), naming());
    const memory::WordRef target = question().target;
    const std::string target_word = "the word " + std::to_string(target.word);
    if (naming()) {
      // The written answers are named by their words.
      for (int i = 1; i <= 4; ++i) {
        const std::int32_t card = question().cards[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(text_of("btn_name" + std::to_string(i)), "word " + std::to_string(card));
      }
    }
    take();
    if (n == 2 || n == 3) {
      // A wrong answer says what was tapped, in writing and aloud, and asks again.
      const int wrong = place_of_answer(false);
      const std::int32_t tapped = question().cards[static_cast<std::size_t>(wrong - 1)];
      ASSERT_TRUE(session().tap(control_at(wrong)));
      const std::string said = text_of("txt_feedback");
      EXPECT_EQ(opacity("feedback_card"), 1.0f);
      EXPECT_NE(said.find("the word " + std::to_string(tapped)), std::string::npos) << said;
      if (!naming()) {
        EXPECT_EQ(said.rfind("That's ", 0), 0u) << said;
      }
      const Lines sounds = take({"play"});
      ASSERT_FALSE(sounds.empty());
      EXPECT_EQ(sounds.back(), "play sounds/easy/" + std::to_string(tapped));
      if (!naming()) {
        // The word to find is said again once the tapped one has been.
        session().wait(1.3);
        EXPECT_EQ(take({"play"}), Lines{"play sounds/easy/" + std::to_string(target.word)});
      }
      EXPECT_FALSE(ReviewState::session->question_over());
      missed.push_back(target);
      if (n == 3) {
        // A second wrong answer shows the right one and ends the question.
        ASSERT_TRUE(session().tap(control_at(place_of_answer(false, 1))));
        EXPECT_TRUE(ReviewState::session->question_over());
        EXPECT_EQ(text_of("txt_feedback"), "This is " + target_word + ".");
        const int right = place_of_answer(true);
        EXPECT_EQ(opacity((naming() ? "name_check" : "card_check") + std::to_string(right)), 1.0f);
        session().wait(2.6);
        continue;
      }
    }
    ASSERT_TRUE(tap_answer(true));
    if (n != 2) ++right_first;
    EXPECT_TRUE(ReviewState::session->question_over());
    EXPECT_EQ(text_of("txt_feedback"), "Right: word " + std::to_string(target.word));
    // Taps in the pause after a right answer do nothing.
    const std::size_t at = ReviewState::session->question_number();
    const int other = place_of_answer(false);
    if (other != 0) session().tap(control_at(other));
    EXPECT_EQ(ReviewState::session->question_number(), at);
    EXPECT_EQ(ReviewState::session->wrong_taps(), 0 + (n == 2 ? 1 : 0));
    session().wait(1.1);
  }
  session().frames(1);
  ASSERT_EQ(session().scene_name(), "review_summary");
  const std::int32_t answered = ReviewState::session->answered();
  EXPECT_EQ(text_of("txt_summary_result"),
            std::to_string(right_first) + " of " + std::to_string(answered) + " right first time");
  EXPECT_GT(answered, static_cast<std::int32_t>(count));  // the missed words came back
  EXPECT_EQ(text_of("txt_summary_missed"), "Words to practice:");
  ASSERT_EQ(ReviewState::session->missed(), missed);
  EXPECT_EQ(text_of("txt_missed1"), "word " + std::to_string(missed[0].word));
  EXPECT_EQ(picture("img_missed2"),
            "images/words/english/bodyparts/easy/images/" + std::to_string(missed[1].word));
  EXPECT_FALSE(active("btn_missed3"));
  take();
  ASSERT_TRUE(session().tap("btn_missed2"));
  EXPECT_EQ(take({"play"}), Lines{"play sounds/easy/" + std::to_string(missed[1].word)});

  // Every first answer is in its word's record; the words missed are due tomorrow.
  for (std::int32_t w = 1; w <= 10; ++w) {
    const WordRecord r = record("easy", w);
    EXPECT_TRUE(r.answered) << w;
    const bool was_missed = std::count(missed.begin(), missed.end(), memory::WordRef{"easy", w});
    EXPECT_EQ(r.misses, was_missed ? 1 : 0) << w;
    EXPECT_EQ(r.due, session().today() + 1) << w;
  }
  EXPECT_FALSE(record("easy", 11).answered);

  // "Practice these": a short session of just the missed words.
  ASSERT_TRUE(session().tap("btn_practice"));
  session().frames(1);
  ASSERT_EQ(session().scene_name(), "review");
  EXPECT_EQ(ReviewState::session->question_count(), missed.size());
  EXPECT_EQ(question().target, missed[0]);
}

TEST_F(ReviewFlow, YesterdaysMissesComeFirstAndADiagramWordIsAskedOnItsDiagram) {
  open_quietly("start");
  // A bones word missed two days ago, an easy word answered right yesterday.
  store_record("bones", 7, memory::after_answer(WordRecord{}, session().today() - 2, false));
  store_record("easy", 4, memory::after_answer(WordRecord{}, session().today() - 1, true));
  open_quietly("start");
  EXPECT_EQ(text_of("btn_review_caption"), "2 words due today");
  ASSERT_TRUE(session().tap("btn_review"));
  session().frames(1);
  ASSERT_EQ(question().target, (memory::WordRef{"bones", 7}));
  ASSERT_EQ(session().scene_name(), "review_bones");
  if (naming()) {
    // The spot to name is shown and takes no taps.
    EXPECT_EQ(opacity("t7"), 1.0f);
    EXPECT_FALSE(session().tap("t7") && ReviewState::session->question_over());
  } else {
    for (std::int32_t card : question().cards) {
      if (card != 0) {
        EXPECT_EQ(opacity("t" + std::to_string(card)), 1.0f);
      }
    }
  }
  ASSERT_TRUE(tap_answer(true));
  // The label names the spot once it is answered.
  if (!naming()) {
    EXPECT_EQ(opacity("7"), 1.0f);
  }
  session().wait(1.1);
  EXPECT_EQ(question().target, (memory::WordRef{"easy", 4}));
  EXPECT_EQ(session().scene_name(), "review");
  EXPECT_EQ(record("bones", 7).step, 1);
}

TEST_F(ReviewFlow, BackLeavesAtAnyTimeKeepingWhatWasAnswered) {
  for (const bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "back key" : "back button");
    GlobalValues::reset_run_state();
    start_session();
    open_quietly("start");
    ASSERT_TRUE(session().tap("btn_review"));
    session().frames(1);
    ASSERT_TRUE(tap_answer(false));
    if (by_key) {
      session().back();
    } else {
      ASSERT_TRUE(session().tap("btn_back"));
    }
    session().frames(1);
    EXPECT_EQ(session().scene_name(), "start");
    EXPECT_EQ(record("easy", 1).misses, 1);
    EXPECT_FALSE(record("easy", 2).answered);
    // The word missed is due tomorrow.
    session().wait_days(1);
    open_quietly("start");
    EXPECT_EQ(text_of("btn_review_caption"), "1 word due today");
  }
}

TEST_F(ReviewFlow, QuizFirstAnswersFillTheProgressOfEachSet) {
  GlobalValues::selected_test_type = "read";
  GlobalValues::selected_set_name = "hard";
  // Two words known from earlier days, one of them in another set.
  store_record("hard", 5, known_record(session().today() - 10));
  store_record("bones", 1, known_record(session().today() - 10));
  session().open("test_read");
  // Four turns: the first answered right first time, the second after a wrong tap.
  std::vector<std::int32_t> targets;
  for (int turn = 1; turn <= 4; ++turn) {
    const std::int32_t target = controller().target();
    targets.push_back(target);
    if (turn == 2) {
      const int wrong = controller().target_order() == 1 ? 2 : 1;
      ASSERT_TRUE(session().tap("btn_word" + std::to_string(wrong)));
    }
    ASSERT_TRUE(session().tap("btn_word" + std::to_string(controller().target_order())));
    session().wait(1.1);
  }
  for (int turn = 1; turn <= 4; ++turn) {
    const WordRecord r = record("hard", targets[static_cast<std::size_t>(turn - 1)]);
    EXPECT_EQ(r.answers, targets[static_cast<std::size_t>(turn - 1)] == 5 ? 3 : 1) << turn;
    EXPECT_EQ(r.misses, turn == 2 ? 1 : 0) << turn;
  }
  ASSERT_TRUE(session().tap("btn_back"));
  session().frames(1);
  ASSERT_EQ(session().scene_name(), "test_menu");
  const bool five_missed = targets[1] == 5;
  const int hard_known = five_missed ? 0 : 1;
  EXPECT_EQ(text_of("known_hard"), std::to_string(hard_known) + " of 16");
  EXPECT_EQ(text_of("known_bones"), "1 of 22");
  EXPECT_EQ(text_of("known_easy"), "0 of 26");
  // A word known shows one piece of the bar at least; none known, none.
  EXPECT_EQ(opacity("known_bones_bar1"), 1.0f);
  EXPECT_EQ(opacity("known_bones_bar2"), 0.0f);
  EXPECT_EQ(opacity("known_easy_bar1"), 0.0f);

  // Tomorrow the words answered right first time are due; right again, they are known.
  session().wait_days(1);
  store_record("easy", 1, memory::after_answer(WordRecord{}, session().today() - 1, true));
  for (std::int32_t w = 2; w <= 26; ++w) store_record("easy", w, known_record(0));
  session().open("learn_menu");
  EXPECT_EQ(text_of("known_easy"), "25 of 26");
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(opacity("known_easy_bar" + std::to_string(i)), i <= 9 ? 1.0f : 0.0f) << i;
  }
}

TEST_F(ReviewFlow, TheLearningScreenMarksAKnownWordAndNotesTheWordsSeen) {
  GlobalValues::selected_set_name = "medium";
  store_record("medium", 1, known_record(session().today() - 1));
  session().open("learn");
  EXPECT_EQ(opacity("known_mark"), 1.0f);
  EXPECT_TRUE(record("medium", 1).seen);
  ASSERT_TRUE(session().tap("btn_next"));
  EXPECT_EQ(opacity("known_mark"), 0.0f);
  EXPECT_TRUE(record("medium", 2).seen);
  EXPECT_FALSE(record("medium", 2).answered);
  // A word seen in learning comes before any new word in a review.
  ASSERT_TRUE(session().tap("btn_back"));
  session().frames(1);
  session().open("start");
  ASSERT_TRUE(session().tap("btn_review"));
  session().frames(1);
  EXPECT_EQ(question().target, (memory::WordRef{"medium", 2}));
}

TEST_F(ReviewFlow, ResetForgetsEveryWordAndLeavesTheReminderAlone) {
  open_quietly("start");
  store_record("easy", 3, known_record(session().today() - 3));
  store_record("nervous", 23, memory::after_answer(WordRecord{}, session().today() - 2, false));
  open_quietly("start");
  EXPECT_EQ(text_of("btn_review_caption"), "1 word due today");
  std::map<std::string, std::int32_t> others = session().store();
  std::erase_if(others, [](const auto& entry) { return entry.first.rfind("memory", 0) == 0; });
  ASSERT_FALSE(others.empty());  // the reminder's keys
  ASSERT_TRUE(session().tap("btn_reset_confirm"));
  EXPECT_EQ(text_of("btn_review_caption"), "New words to learn");
  EXPECT_EQ(record("easy", 3), WordRecord{});
  EXPECT_EQ(record("nervous", 23), WordRecord{});
  for (const auto& [key, value] : others) EXPECT_EQ(session().store().at(key), value) << key;
}

}  // namespace
}  // namespace bw
