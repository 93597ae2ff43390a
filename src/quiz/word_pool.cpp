#include "quiz/word_pool.h"

#include <algorithm>
#include <cassert>

#include "state/catalogue.h"

namespace bw {

void append_words(WordPool& pool, std::int32_t first, std::int32_t last) {
  for (std::int32_t n = first; n <= last; ++n) pool.push_back(n);
}

void refill_pool(std::unique_ptr<WordPool>& pool, std::int32_t word_count) {
  if (pool && pool->size() >= 4) return;
  auto fresh = std::make_unique<WordPool>();
  append_words(*fresh, 1, word_count);
  pool = std::move(fresh);
}

ViewPick pick_view(const ViewSplit& split, platform::Random& random) {
  if (random.random_range(0, 2) == 1) return {true, split.total, split.split + 1, split.total};
  return {false, split.split, 1, split.split};
}

Cards draw_four(WordPool& pool, platform::Random& random) {
  // No set or view of the catalogue holds fewer than four words; should one ever do, the
  // missing cards stay 0 rather than reading past the pool.
  return draw_four(pool, random, [](std::int32_t, std::int32_t) { return false; }, {});
}

Cards draw_four(WordPool& pool, platform::Random& random, const Related& related,
                const WordPool& shown) {
  Cards cards{};
  WordPool aside;
  std::size_t drawn = 0;
  const auto fits = [&](std::int32_t word) {
    return std::none_of(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(drawn),
                        [&](std::int32_t card) { return card == word || related(card, word); });
  };
  const auto draw_from = [&](const WordPool& words) {
    const auto index = random.random_range(0, static_cast<std::int32_t>(words.size()));
    return words[static_cast<std::size_t>(index)];
  };
  for (auto& card : cards) {
    while (!pool.empty()) {
      const std::int32_t word = draw_from(pool);
      pool.erase(std::find(pool.begin(), pool.end(), word));
      if (fits(word)) {
        card = word;
        break;
      }
      aside.push_back(word);
    }
    if (card == 0) {
      // The pool ran out of words that fit: a word of the turn's set or view that was drawn
      // in an earlier turn, related to no card; at the last, one that is.
      WordPool free;
      WordPool unused;
      for (const std::int32_t word : shown) {
        if (std::find(cards.begin(), cards.end(), word) != cards.end()) continue;
        unused.push_back(word);
        if (fits(word)) free.push_back(word);
      }
      if (!free.empty()) {
        card = draw_from(free);
      } else if (!unused.empty()) {
        card = draw_from(unused);
      } else {
        break;
      }
    }
    ++drawn;
  }
  if (!aside.empty()) {
    std::sort(aside.begin(), aside.end());
    const auto middle = pool.insert(pool.end(), aside.begin(), aside.end());
    std::inplace_merge(pool.begin(), middle, pool.end());
  }
  return cards;
}

TargetPick pick_target(const Cards& cards, platform::Random& random) {
  const std::int32_t order = random.random_range(1, 5);
  assert(order >= 1 && order <= 4);
  return {order, cards[static_cast<std::size_t>(order - 1)]};
}

}  // namespace bw
