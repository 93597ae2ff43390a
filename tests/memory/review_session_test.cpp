/*
 * Checks how a review is put together, from choosing the words, through the answers offered beside
 * one, to running the whole session. Word choice is tested on a WordMemory over an in-memory
 * store, so the order comes from real answer records. Question and session tests take a relation
 * function and a seeded random source instead, which makes each run repeatable. A session is
 * driven in a fixed cycle: read the current question, answer it until it is over, then call next,
 * until the session is finished.
 */
#include "memory/review_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "memory/seeded_random.h"
#include "memory/word_memory.h"
#include "state/catalogue.h"
#include "support/table_words.h"

namespace bw::memory {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of WordRef and outside the unnamed one below. Without it a failed comparison of word lists would
// not show the words in readable form.
void PrintTo(const WordRef& word, std::ostream* out) { *out << to_string(word); }

namespace {

// The tests depend only on offsets from this day.
constexpr Day kDay0 = 20454;

// The notes are made out of order on purpose of the check: hard 7 is noted before easy 2 yet
// listed after it, and muscles 2 comes before bones 5 though both fall due on the same day. So
// ties follow the catalogue, not the time of noting. Easy 1 has a record but is not due, so it
// appears nowhere, and the new words start at easy 3 and fill the list up to the limit of 10.
TEST(WordsByNeed, DueFirstOldestFirstThenSeenThenNewInLearningOrder) {
  engine::MemoryStore store;
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  memory.note_answer("bones", 5, kDay0, true);      // due kDay0 + 1
  memory.note_answer("easy", 9, kDay0 - 3, false);  // due kDay0 - 2: the oldest
  memory.note_answer("muscles", 2, kDay0, false);   // due kDay0 + 1, before bones in the catalogue
  memory.note_answer("easy", 1, kDay0, true);
  memory.note_answer("easy", 1, kDay0 + 1, true);  // due kDay0 + 4: not yet
  memory.note_seen("hard", 7);
  memory.note_seen("easy", 2);

  const std::vector<WordRef> words = words_by_need(memory, kDay0 + 1, 10);
  const std::vector<WordRef> expected = {
      {"easy", 9}, {"muscles", 2}, {"bones", 5},  // due
      {"easy", 2}, {"hard", 7},                   // seen in learning, never answered
      {"easy", 3}, {"easy", 4},    {"easy", 5},  {"easy", 6}, {"easy", 7}};  // new
  EXPECT_EQ(words, expected);
  EXPECT_EQ(words_by_need(memory, kDay0 + 1, 2).size(), 2u);
}

// With a record for every word there is nothing new to offer, and a first right answer is due one
// day later. On kDay0 the list is therefore empty rather than padded with words not yet due; a day
// later all are due and the limit cuts them to 10.
TEST(WordsByNeed, NothingWhenEveryWordIsAnsweredAndNoneIsDue) {
  engine::MemoryStore store;
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  for (const SetInfo& set : catalogue_sets) {
    for (std::int32_t n = 1; n <= *word_count_of(set.name); ++n) {
      memory.note_answer(set.name, n, kDay0, true);
    }
  }
  EXPECT_TRUE(words_by_need(memory, kDay0, 10).empty());
  EXPECT_EQ(words_by_need(memory, kDay0 + 1, 10).size(), 10u);
}

// "thumb" (1) contains "nail" (2), which contains "cuticle" (3), in every set.
bool test_related(const std::string&, std::int32_t a, std::int32_t b) {
  // The containment runs one way, so the caller tries both orders to make the relation symmetric.
  // Word 1 is thus related to 2 and 3 whichever is the target.
  auto part_of = [](std::int32_t whole, std::int32_t part) {
    return (whole == 1 && (part == 2 || part == 3)) || (whole == 2 && part == 3);
  };
  return part_of(a, b) || part_of(b, a);
}

// The range of each case is the part of the set that shares a view with the target: muscles 2 may
// only be joined by words from 1 to 6. Words 1 and 3 are related to it, which leaves exactly 4, 5
// and 6 for the three other places. The choice is random, so each target is tried 50 times.
TEST(MakeQuestion, AnswersFromTheTargetsSetAndViewNeverAWholeOrPartOfIt) {
  test::SeededRandom random(7);
  const struct {
    WordRef target;
    std::int32_t first, last;  // the words that may be answers
  } cases[] = {{{"easy", 1}, 1, 26},    {{"easy", 3}, 1, 26},           {{"muscles", 2}, 1, 6},
               {{"muscles", 9}, 7, 30}, {{"reproductive", 17}, 17, 31}, {{"bones", 22}, 1, 22}};
  for (const auto& c : cases) {
    for (int round = 0; round < 50; ++round) {
      const Question q = make_question(c.target, QuestionKind::name_it, test_related, random);
      // target_order counts from 1 while cards is indexed from 0.
      EXPECT_EQ(q.cards[static_cast<std::size_t>(q.target_order - 1)], c.target.word);
      const std::set<std::int32_t> distinct(q.cards.begin(), q.cards.end());
      EXPECT_EQ(distinct.size(), 4u) << c.target.set;
      for (const std::int32_t card : q.cards) {
        EXPECT_GE(card, c.first) << c.target.set;
        EXPECT_LE(card, c.last) << c.target.set;
        if (card != c.target.word) {
          EXPECT_FALSE(test_related(c.target.set, c.target.word, card))
              << c.target.set << " " << c.target.word << " beside " << card;
        }
      }
    }
  }
}

// Words 2, 3 and 4 are related to word 1, so only 5 and 6 may join it. That fills three places,
// and the fourth holds 0, which marks an empty place, rather than a related word or one from
// another view.
TEST(MakeQuestion, FewerAnswersWhenTooFewWordsMayStandBesideTheTarget) {
  test::SeededRandom random(3);
  // Every other word of the first view of muscles (1 ... 6) is related to word 1 but two.
  auto related = [](const std::string&, std::int32_t a, std::int32_t b) {
    return std::min(a, b) == 1 && std::max(a, b) <= 4;
  };
  const Question q = make_question({"muscles", 1}, QuestionKind::find_by_ear, related, random);
  EXPECT_EQ(std::count(q.cards.begin(), q.cards.end(), 0), 1);
  EXPECT_EQ(q.cards[static_cast<std::size_t>(q.target_order - 1)], 1);
}

// Starts at word 4 because test_related ties only words 1 to 3 together. No target here loses a
// possible answer to the relation, so the places wrong_order picks hold a card.
std::vector<WordRef> easy_words(std::int32_t count) {
  std::vector<WordRef> words;
  for (std::int32_t n = 1; n <= count; ++n) words.push_back({"easy", n + 3});
  return words;
}

std::int32_t wrong_order(const Question& q) { return q.target_order == 1 ? 2 : 1; }

// The place where a missed word returns is random, hence the 40 seeds. The miss is at index 1, so
// a return two to four questions later means index 3 to 5. The added question also takes its turn
// in the alternation of kinds, and it counts as answered: 11 answers, of which 10 were right first
// time.
TEST(ReviewSession, KindsTakeTurnsAndAMissComesBackTwoToFourQuestionsLater) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    test::SeededRandom random(seed);
    ReviewSession session(easy_words(10), test_related, random);
    ASSERT_EQ(session.question_count(), 10u);
    // Question 2 is missed; every other question is right.
    std::vector<WordRef> asked;
    std::vector<QuestionKind> kinds;
    while (!session.finished()) {
      const Question q = session.current();
      asked.push_back(q.target);
      kinds.push_back(q.kind);
      const bool miss = asked.size() == 2;
      if (miss) {
        EXPECT_EQ(session.answer(wrong_order(q)), ReviewSession::Outcome::wrong);
        EXPECT_FALSE(session.question_over());
      }
      EXPECT_EQ(session.answer(q.target_order), ReviewSession::Outcome::right);
      EXPECT_EQ(session.answer(q.target_order), ReviewSession::Outcome::ignored);
      session.next();
    }
    ASSERT_EQ(asked.size(), 11u) << "one question more: the missed word again";
    const auto again = std::find(asked.begin() + 2, asked.end(), asked[1]) - asked.begin();
    EXPECT_GE(again, 3) << "seed " << seed;
    EXPECT_LE(again, 5) << "seed " << seed;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      EXPECT_EQ(kinds[i] == QuestionKind::name_it, i % 2 == 1) << "question " << i + 1;
    }
    EXPECT_EQ(session.right_first(), 10);
    EXPECT_EQ(session.answered(), 11);
    EXPECT_EQ(session.missed(), std::vector<WordRef>{asked[1]});
  }
}

// The first question is ended by two different wrong answers; a repeated tap on the same wrong
// place does not count as the second. From then on the same word is missed once and then answered
// right each time it returns, which still earns it another question.
TEST(ReviewSession, TwoWrongAnswersShowTheRightOneAndAWordMissedAgainComesBackAgain) {
  test::SeededRandom random(11);
  ReviewSession session(easy_words(4), test_related, random);
  const WordRef first = session.current().target;
  const Question q = session.current();
  std::vector<std::int32_t> wrong;
  for (std::int32_t order = 1; order <= 4; ++order) {
    if (order != q.target_order) wrong.push_back(order);
  }
  EXPECT_EQ(session.answer(wrong[0]), ReviewSession::Outcome::wrong);
  EXPECT_EQ(session.answer(wrong[0]), ReviewSession::Outcome::ignored) << "tapped already";
  EXPECT_EQ(session.answer(wrong[1]), ReviewSession::Outcome::revealed);
  EXPECT_TRUE(session.question_over());
  EXPECT_EQ(session.answer(q.target_order), ReviewSession::Outcome::ignored);
  session.next();
  // Missed each time it comes back: asked again each time, until the cap.
  int times = 1;
  while (!session.finished()) {
    const Question now = session.current();  // a copy: a miss adds a question
    if (now.target == first) {
      ++times;
      EXPECT_TRUE(now.again);
      session.answer(wrong_order(now));
    }
    session.answer(now.target_order);
    session.next();
  }
  EXPECT_EQ(session.question_count(), kMaxQuestions);
  // The three other words are asked once each, so all remaining questions up to the cap belong to
  // the missed word. It is still listed only once in missed().
  EXPECT_EQ(times, static_cast<int>(kMaxQuestions) - 3);
  EXPECT_EQ(session.right_first(), 3);
  EXPECT_EQ(session.missed().size(), 1u);
}

// Twenty words are cut to the cap when the session is made, and missing every question must not
// add more. The loop ends only because of that: one extra question per miss would keep it running
// forever.
TEST(ReviewSession, NeverMoreThanFifteenQuestions) {
  test::SeededRandom random(5);
  ReviewSession session(easy_words(20), test_related, random);
  EXPECT_EQ(session.question_count(), kMaxQuestions);
  while (!session.finished()) {
    session.answer(wrong_order(session.current()));
    session.answer(session.current().target_order);
    session.next();
  }
  EXPECT_EQ(session.question_count(), kMaxQuestions);
  EXPECT_EQ(session.right_first(), 0);
}

}  // namespace
}  // namespace bw::memory
