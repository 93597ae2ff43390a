/*
 * Tests the steps that set up a quiz turn: four cards drawn out of a pool of word numbers, the
 * refill of a short pool, the pick of the target card and the pick of a diagram's view.
 * ScriptedRandom feeds in known values and records the ranges asked for, so a case fixes both the
 * result and the way it was drawn. Ranges are half open, so the upper bound itself is never drawn.
 * One test uses a seeded engine instead, to check what must hold for any draw.
 */
#include "quiz/word_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "state/catalogue.h"
#include "support/scripted_random.h"

namespace bw {
namespace {

using test::ScriptedRandom;
using Ranges = std::vector<std::pair<std::int32_t, std::int32_t>>;

WordPool words(std::int32_t first, std::int32_t last) {
  WordPool pool;
  append_words(pool, first, last);
  return pool;
}

TEST(DrawOfFour, TakesEachCardAtTheDrawnIndexOfThePoolAsItStands) {
  WordPool pool = words(1, 5);
  // Index 2 of 1..5 is 3; then index 0 of 1,2,4,5 is 1; index 2 of 2,4,5 is 5; index 1 of 2,4.
  ScriptedRandom random({2, 0, 2, 1});
  const Cards cards = draw_four(pool, random);

  EXPECT_EQ(cards, (Cards{3, 1, 5, 4}));
  EXPECT_EQ(pool, (WordPool{2}));
  // The upper bound is the size of the pool at that moment, so it drops by one with each card and
  // the index stays inside the pool.
  EXPECT_EQ(random.ranges, (Ranges{{0, 5}, {0, 4}, {0, 3}, {0, 2}}));
}

TEST(DrawOfFour, RemovingTheFirstCardKeepsTheRestInOrder) {
  WordPool pool = words(1, 5);
  // After 3 is taken the pool is 1, 2, 4, 5. Moving the last word into the gap would leave 1, 2,
  // 5, 4, and index 3 would then give 4 in place of 5.
  ScriptedRandom random({2, 3, 0, 0});
  const Cards cards = draw_four(pool, random);
  EXPECT_EQ(cards[0], 3);
  EXPECT_EQ(cards[1], 5);  // index 3 of 1, 2, 4, 5
  EXPECT_EQ(pool, (WordPool{4}));
}

TEST(DrawOfFour, APoolOfFourGivesExactlyThoseFourWords) {
  WordPool pool{3, 8, 11, 12};
  ScriptedRandom random({3, 0, 1, 0});
  const Cards cards = draw_four(pool, random);
  EXPECT_EQ(cards, (Cards{12, 3, 11, 8}));
  EXPECT_TRUE(pool.empty());
}

TEST(DrawOfFour, FourDifferentWordsFromAnySeededRun) {
  struct SeededRandom final : platform::Random {
    std::mt19937 engine{20261223};
    std::int32_t random_range(std::int32_t min, std::int32_t max) override {
      // The distribution includes both its ends while random_range leaves out max, hence max - 1.
      return std::uniform_int_distribution<std::int32_t>(min, max - 1)(engine);
    }
  } random;
  for (int turn = 0; turn < 200; ++turn) {
    WordPool pool = words(1, 26);
    const Cards cards = draw_four(pool, random);
    const std::set<std::int32_t> distinct(cards.begin(), cards.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(pool.size(), 22u);
    for (const auto card : cards) EXPECT_EQ(std::count(pool.begin(), pool.end(), card), 0);
    EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
  }
}

TEST(PoolRefill, ComesWhenThreeOrFewerWordsRemain) {
  struct Case {
    WordPool before;
    std::int32_t word_count;
    WordPool after;
  };
  const Case cases[] = {
      {{}, 5, words(1, 5)},
      {{2}, 5, words(1, 5)},
      {{3, 9, 14}, 16, words(1, 16)},    // the leftovers are dropped, all words come back
      {{1, 2, 3, 4}, 16, {1, 2, 3, 4}},  // four words are drawn as they are
      {{5, 6, 7, 8, 9}, 16, {5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    // The pool is handed over as an owning pointer because the refill may have to create it.
    auto pool = std::make_unique<WordPool>(c.before);
    refill_pool(pool, c.word_count);
    ASSERT_TRUE(pool);
    EXPECT_EQ(*pool, c.after) << "pool of " << c.before.size() << " words";
  }
}

TEST(PoolRefill, MakesAPoolWhenThereIsNone) {
  std::unique_ptr<WordPool> pool;
  refill_pool(pool, 4);
  ASSERT_TRUE(pool);
  EXPECT_EQ(*pool, words(1, 4));
}

TEST(TargetPick, IsTheCardAtTheDrawnOrder) {
  const Cards cards{7, 2, 19, 4};
  for (std::int32_t order = 1; order <= 4; ++order) {
    // Orders count from 1 and the array from 0: order 3 gives word 19, at index 2.
    ScriptedRandom random({order});
    const TargetPick target = pick_target(cards, random);
    EXPECT_EQ(target.order, order);
    EXPECT_EQ(target.word, cards[static_cast<std::size_t>(order - 1)]);
    EXPECT_EQ(random.ranges, (Ranges{{1, 5}}));
  }
}

TEST(ViewPick, ZeroIsTheFirstViewAndOneTheSecond) {
  struct Case {
    const char* set;
    std::int32_t pick;
    bool second_view;
    // In the second view word_count is the number of the set's last word, not the size of the
    // view: muscles gives 14 although 7 to 14 are eight words.
    std::int32_t word_count, first_word, last_word;
  };
  const Case cases[] = {
      {"muscles", 0, false, 6, 1, 6},        {"muscles", 1, true, 14, 7, 14},
      {"circulatory", 0, false, 15, 1, 15},  {"circulatory", 1, true, 21, 16, 21},
      {"reproductive", 0, false, 16, 1, 16}, {"reproductive", 1, true, 26, 17, 26},
  };
  for (const auto& c : cases) {
    ScriptedRandom random({c.pick});
    const ViewPick view = pick_view(*view_split_of(c.set), random);
    EXPECT_EQ(view.second_view, c.second_view) << c.set << " pick " << c.pick;
    EXPECT_EQ(view.word_count, c.word_count) << c.set << " pick " << c.pick;
    EXPECT_EQ(view.first_word, c.first_word) << c.set << " pick " << c.pick;
    EXPECT_EQ(view.last_word, c.last_word) << c.set << " pick " << c.pick;
    EXPECT_EQ(random.ranges, (Ranges{{0, 2}}));
  }
}

}  // namespace
}  // namespace bw
