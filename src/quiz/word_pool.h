#pragma once
// The word pool of a quiz and the steps every turn takes from it: the pool refill of the
// picture and single-view quizzes, the view pick of the two-view quizzes, the draw of four
// cards and the pick of the target. The pool never holds a word number twice.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/random.h"

namespace bw {

struct ViewSplit;

using WordPool = std::vector<std::int32_t>;
using Cards = std::array<std::int32_t, 4>;

// Appends first, first + 1, ..., last (nothing when last < first).
void append_words(WordPool& pool, std::int32_t first, std::int32_t last);

// When three or fewer words remain (or there is no pool yet), the pool is replaced by a new
// one holding 1 ... word_count in ascending order; the words left in the old one are
// dropped. Four or more words are left as they are.
void refill_pool(std::unique_ptr<WordPool>& pool, std::int32_t word_count);

// One of the two views of a two-view set, picked with random_range(0, 2).
struct ViewPick {
  bool second_view = false;
  std::int32_t word_count = 0;  // the split on the first view, the total on the second
  std::int32_t first_word = 0;
  std::int32_t last_word = 0;
};
ViewPick pick_view(const ViewSplit& split, platform::Random& random);

// Draws four cards: each is the entry at random_range(0, size) of the pool as it stands,
// and is removed from it, so the rest stay in order. With fewer than four words in the
// pool the cards it cannot fill stay 0.
Cards draw_four(WordPool& pool, platform::Random& random);

// Whether two words may not be cards of one turn: one of them contains the other, so a tap
// on the one asked for could land on the other's structure too.
using Related = std::function<bool(std::int32_t, std::int32_t)>;

// The same draw, keeping related words apart: a word related to a card already drawn is
// put aside and the card drawn again from the pool; the words put aside go back into the
// pool, in order, for later turns. Where the pool has no word left that fits, the card is
// drawn from `shown` (the words the turn may show), first among the words related to no
// card, at the last among any not yet drawn. Without relations it draws exactly as above.
Cards draw_four(WordPool& pool, platform::Random& random, const Related& related,
                const WordPool& shown);

// The target: order is random_range(1, 5), word the card at that position.
struct TargetPick {
  std::int32_t order = 0;
  std::int32_t word = 0;
};
TargetPick pick_target(const Cards& cards, platform::Random& random);

}  // namespace bw
