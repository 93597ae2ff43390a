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
  Cards cards{};
  for (auto& card : cards) {
    // No set or view of the catalogue holds fewer than four words; should one ever do,
    // the missing cards stay 0 rather than reading past the pool.
    if (pool.empty()) break;
    const auto index = random.random_range(0, static_cast<std::int32_t>(pool.size()));
    assert(index >= 0 && static_cast<std::size_t>(index) < pool.size());
    card = pool[static_cast<std::size_t>(index)];
    pool.erase(std::find(pool.begin(), pool.end(), card));
  }
  return cards;
}

TargetPick pick_target(const Cards& cards, platform::Random& random) {
  const std::int32_t order = random.random_range(1, 5);
  assert(order >= 1 && order <= 4);
  return {order, cards[static_cast<std::size_t>(order - 1)]};
}

}  // namespace bw
