/*
 * Checks how a quiz turn is dealt: a pool of word numbers is refilled when it runs low, four cards
 * are drawn out of it, one card becomes the target, and for two-view sets a view fixes the range
 * of words. Scripted sources supply the drawn numbers in order and record the range asked for each
 * time, so a test can pin both the result and the number of draws. Seeded sources instead run many
 * turns, to check properties that must hold whatever is drawn. Pools are expected to stay in
 * ascending order, since a drawn index only means something against a known order.
 */
#include "quiz/word_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "state/catalogue.h"
#include "support/scripted_random.h"

namespace bw {
namespace {

using test::ScriptedRandom;
using Ranges = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Both ends are included: words(1, 5) is 1, 2, 3, 4, 5. It serves as a starting pool, as an
// expected result and as the whole set given to the draw with relations.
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
  // The upper bound is exclusive and follows the pool size, so it falls by one with each card
  // taken.
  EXPECT_EQ(random.ranges, (Ranges{{0, 5}, {0, 4}, {0, 3}, {0, 2}}));
}

// Index 3 tells the ways of removing apart: closing the gap leaves 1, 2, 4, 5 and gives 5, while
// moving the last word into the gap would leave 1, 2, 5, 4 and give 4.
TEST(DrawOfFour, RemovingTheFirstCardKeepsTheRestInOrder) {
  WordPool pool = words(1, 5);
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
      // The distribution includes both its ends but max is exclusive here, hence max - 1;
      // otherwise an index could equal the pool size.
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

// Relations as a table of pairs, for the draw that keeps related words apart.
Related relation(std::vector<std::pair<std::int32_t, std::int32_t>> pairs) {
  // The pairs are moved into the closure, so the relation stays valid after this call returns. A
  // pair matches either way round: {3, 5} also answers for 5 and 3.
  return [pairs = std::move(pairs)](std::int32_t a, std::int32_t b) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
      return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
  };
}

TEST(DrawOfFourApart, ARelatedWordIsPutAsideAndTheCardDrawnAgain) {
  WordPool pool = words(1, 8);
  // 3 first; then 5, related to 3, is put aside and the second card drawn again: index 0 of
  // 1, 2, 4, 6, 7, 8 is 1; then 2; then 4, related to 1, is put aside and index 2 of 6, 7, 8
  // drawn: 8.
  ScriptedRandom random({2, 3, 0, 0, 0, 2});
  // Six numbers are used for four cards, one extra for each word put aside. Such a word stays out
  // until the turn is complete, so the range shrinks on every draw, from 8 down to 3.
  const Cards cards = draw_four(pool, random, relation({{3, 5}, {1, 4}}), words(1, 8));
  EXPECT_EQ(cards, (Cards{3, 1, 2, 8}));
  EXPECT_EQ(pool, (WordPool{4, 5, 6, 7})) << "the words put aside go back, in order";
  EXPECT_EQ(random.ranges, (Ranges{{0, 8}, {0, 7}, {0, 6}, {0, 5}, {0, 4}, {0, 3}}));
}

TEST(DrawOfFourApart, WithoutRelationsDrawsExactlyAsTheDrawOfFour) {
  struct SeededRandom final : platform::Random {
    explicit SeededRandom(std::uint32_t seed) : engine(seed) {}
    std::mt19937 engine;
    std::int32_t random_range(std::int32_t min, std::int32_t max) override {
      return std::uniform_int_distribution<std::int32_t>(min, max - 1)(engine);
    }
  };
  // Equal seeds keep the two runs in step only while both use the same number of draws; a single
  // extra one would shift the turns after it.
  SeededRandom plain_random(77), apart_random(77);
  const Related none = [](std::int32_t, std::int32_t) { return false; };
  WordPool plain = words(1, 26), apart = words(1, 26);
  for (int turn = 0; turn < 60; ++turn) {
    // Both pools are refilled together. From 26 words, six turns leave 2, and the seventh starts
    // on a full pool again.
    if (plain.size() < 4) plain = apart = words(1, 26);
    const Cards expected = draw_four(plain, plain_random);
    EXPECT_EQ(draw_four(apart, apart_random, none, words(1, 26)), expected) << "turn " << turn;
    EXPECT_EQ(apart, plain);
  }
}

TEST(DrawOfFourApart, NoTwoCardsOfATurnAreRelated) {
  struct SeededRandom final : platform::Random {
    std::mt19937 engine{4242};
    std::int32_t random_range(std::int32_t min, std::int32_t max) override {
      return std::uniform_int_distribution<std::int32_t>(min, max - 1)(engine);
    }
  } random;
  // The digestive set: small intestine (10) holds the duodenum (9); the large intestine
  // (11) the cecum, appendix and rectum (12 to 14).
  const Related related = relation({{10, 9}, {11, 12}, {11, 13}, {11, 14}});
  auto pool = std::make_unique<WordPool>();
  std::map<std::int32_t, int> seen;
  for (int turn = 0; turn < 400; ++turn) {
    refill_pool(pool, 14);
    // Measured after the refill, so the bounds below compare the pool just before and just after
    // the draw.
    const std::size_t before = pool->size();
    const Cards cards = draw_four(*pool, random, related, words(1, 14));
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_GE(cards[i], 1);
      ++seen[cards[i]];
      for (std::size_t j = i + 1; j < 4; ++j) {
        ASSERT_NE(cards[i], cards[j]);
        ASSERT_FALSE(related(cards[i], cards[j])) << cards[i] << " and " << cards[j];
      }
    }
    EXPECT_TRUE(std::is_sorted(pool->begin(), pool->end()));
    EXPECT_LE(pool->size(), before);
    // The pool may lose fewer than four words, because a card can come from the whole set when
    // nothing in the pool fits. Adding 4 on the left avoids an unsigned subtraction that could
    // wrap.
    EXPECT_GE(pool->size() + 4, before) << "no more than the four cards leave the pool";
  }
  EXPECT_EQ(seen.size(), 14u) << "every word still comes as a card";
}

TEST(DrawOfFourApart, WhenThePoolHasNoFittingWordTheCardComesFromTheSet) {
  // The pool's last four: 11 holds 12, 13 and 14, so after 11 nothing in it fits.
  WordPool pool{11, 12, 13, 14};
  const Related related = relation({{11, 12}, {11, 13}, {11, 14}});
  // 11; 12, 13 and 14 put aside (index 0 each time); then drawn from the words of the set
  // that fit: 1 ... 10 (indexes 4, 0, 6 of what still fits).
  ScriptedRandom random({0, 0, 0, 0, 4, 0, 6});
  // Of the 14 words, 11 is already a card and 12 to 14 are related to it, which leaves ten: index
  // 4 is 5, index 0 of the remaining nine is 1, and index 6 of 2, 3, 4, 6, 7, 8, 9, 10 is 9.
  const Cards cards = draw_four(pool, random, related, words(1, 14));
  EXPECT_EQ(cards, (Cards{11, 5, 1, 9}));
  // Only 11 has left the pool; the cards 5, 1 and 9 were not in it, and the three words put aside
  // are back.
  EXPECT_EQ(pool, (WordPool{12, 13, 14}));
  EXPECT_EQ(random.ranges, (Ranges{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 10}, {0, 9}, {0, 8}}));
}

// Three is the limit because a turn needs four cards. The pools of four and five words have a word
// count of 16, so a needless refill would show as a different pool.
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
    auto pool = std::make_unique<WordPool>(c.before);
    refill_pool(pool, c.word_count);
    ASSERT_TRUE(pool);
    EXPECT_EQ(*pool, c.after) << "pool of " << c.before.size() << " words";
  }
}

// A null pointer is accepted and ends up owning a full new pool.
TEST(PoolRefill, MakesAPoolWhenThereIsNone) {
  std::unique_ptr<WordPool> pool;
  refill_pool(pool, 4);
  ASSERT_TRUE(pool);
  EXPECT_EQ(*pool, words(1, 4));
}

// The order counts from 1, so the range is 1 to 5 with 5 excluded, and the word is at order - 1:
// order 3 gives 19.
TEST(TargetPick, IsTheCardAtTheDrawnOrder) {
  const Cards cards{7, 2, 19, 4};
  for (std::int32_t order = 1; order <= 4; ++order) {
    ScriptedRandom random({order});
    const TargetPick target = pick_target(cards, random);
    EXPECT_EQ(target.order, order);
    EXPECT_EQ(target.word, cards[static_cast<std::size_t>(order - 1)]);
    EXPECT_EQ(random.ranges, (Ranges{{1, 5}}));
  }
}

// The word count is the number of the view's last word, not how many words the view has: the
// second view of "muscles" holds the eight words 7 to 14, yet its count is 14. Each pick uses
// exactly one draw.
TEST(ViewPick, ZeroIsTheFirstViewAndOneTheSecond) {
  struct Case {
    const char* set;
    std::int32_t pick;
    bool second_view;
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
