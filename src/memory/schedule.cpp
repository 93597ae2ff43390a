#include "memory/schedule.h"

#include <algorithm>

namespace bw::memory {

WordRecord after_answer(WordRecord record, Day today, bool right) {
  // A word never answered is due at once: its first answer is its first review.
  const bool review = !record.answered || today >= record.due;
  record.answered = true;
  record.answers = std::min(record.answers + 1, kMaxCount);
  if (!right) {
    record.misses = std::min(record.misses + 1, kMaxCount);
    record.step = 0;
    record.streak = 0;
    record.due = today + 1;
  } else if (review) {
    record.step = std::min(record.step + 1, kTopStep);
    record.streak = std::min(record.streak + 1, 3);
    record.due = today + kIntervals[static_cast<std::size_t>(record.step - 1)];
  }
  // A right answer before the word is due: the schedule stands. Answering a word many times
  // in one day does not make it known.
  return record;
}

bool is_due(const WordRecord& record, Day today) { return record.answered && today >= record.due; }

bool is_known(const WordRecord& record) { return record.streak >= kKnownStreak; }

}  // namespace bw::memory
