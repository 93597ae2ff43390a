#pragma once
// A learner's memory of one word: a Leitner ladder of growing intervals. Each right first
// answer at a due review climbs one rung (next due 1, 3, 7, 16, 35, 75, then every 150
// days); a miss goes back to the foot of the ladder, due again the next day. A right answer
// before the word is due changes no date. A word is known once its last two due reviews
// were answered right first time.

#include <array>
#include <cstdint>

namespace bw::memory {

// A local calendar day: days since 1970-01-01 in the learner's time zone.
using Day = std::int32_t;

// The days until the next review after the first, second, ... right answer in a row.
inline constexpr std::array<Day, 7> kIntervals = {1, 3, 7, 16, 35, 75, 150};
inline constexpr std::int32_t kTopStep = static_cast<std::int32_t>(kIntervals.size());
// Right first answers in a row at due reviews that make a word known.
inline constexpr std::int32_t kKnownStreak = 2;
// Counts stop here (they are for display and never wrap).
inline constexpr std::int32_t kMaxCount = 32767;

struct WordRecord {
  bool seen = false;         // shown in learning
  bool answered = false;     // answered in a quiz or review at least once
  std::int32_t step = 0;     // rungs climbed: 0 (new, or missed last) ... kTopStep
  std::int32_t streak = 0;   // right first answers in a row at due reviews, up to 3
  Day due = 0;               // when next due; meaningful once answered
  std::int32_t answers = 0;  // first answers given, right or not
  std::int32_t misses = 0;   // of which not right first time
  friend bool operator==(const WordRecord&, const WordRecord&) = default;
};

// The record after a first answer on the given day: right first time or not.
WordRecord after_answer(WordRecord record, Day today, bool right);

// Due for review on that day: answered before and its date reached.
bool is_due(const WordRecord& record, Day today);
bool is_known(const WordRecord& record);

}  // namespace bw::memory
