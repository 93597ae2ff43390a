/*
 * Turns word records into two integers each and keeps them in the store, one pair of keys per
 * word. Reads go from word number to id to keys to decode_record, and whatever cannot be decoded
 * becomes a fresh record. Changes read the record, alter it and hand it to write, which encodes it
 * again. Nothing is cached here, so the tallies over a set or the whole catalogue read the store
 * for every word.
 */
#include "memory/word_memory.h"

#include <algorithm>

#include "platform/store.h"
#include "platform/words.h"
#include "state/catalogue.h"

namespace bw::memory {

namespace {

// The schedule's bits.
constexpr std::int32_t kDueBits = 17;  // days from kFirstDay: some 350 years
constexpr std::int32_t kDueMask = (1 << kDueBits) - 1;
// The fields sit side by side above the 17 due bits, so widening one means moving those above it
// and kUsedBits, and values already stored would then decode differently.
constexpr std::int32_t kStepShift = 17;    // 3 bits
constexpr std::int32_t kStreakShift = 20;  // 2 bits
constexpr std::int32_t kSeenBit = 1 << 22;
constexpr std::int32_t kAnsweredBit = 1 << 23;
constexpr std::int32_t kUsedBits = (1 << 24) - 1;

// With misses at most 32767 the shifted value stays below bit 31, so counts is never negative; 5
// answers with 2 misses give 2 * 65536 + 5 = 131077.
constexpr std::int32_t kMissesShift = 16;

std::string prefix(std::string_view set, std::int32_t word_id) {
  return "memory1." + std::string(set) + "." + std::to_string(word_id);
}

}  // namespace

std::string schedule_key(std::string_view set, std::int32_t word_id) {
  return prefix(set, word_id);
}

std::string counts_key(std::string_view set, std::int32_t word_id) {
  return prefix(set, word_id) + ".counts";
}

StoredRecord encode_record(const WordRecord& record) {
  StoredRecord stored;
  if (record.answered) {
    // The clamp keeps a far or early date from spilling into the step bits. Due day 18265 is
    // stored as 3; with step 2, streak 2 and both flags the schedule is 14942211.
    const Day due = std::clamp(record.due - kFirstDay, 0, kDueMask);
    stored.schedule =
        due | (record.step << kStepShift) | (record.streak << kStreakShift) | kAnsweredBit;
  }
  if (record.seen) stored.schedule |= kSeenBit;
  stored.counts = record.answers | (record.misses << kMissesShift);
  return stored;
}

std::optional<WordRecord> decode_record(StoredRecord stored) {
  const std::int32_t s = stored.schedule;
  if (s <= 0 || (s & ~kUsedBits) != 0 || stored.counts < 0) return std::nullopt;
  WordRecord record;
  record.seen = (s & kSeenBit) != 0;
  record.answered = (s & kAnsweredBit) != 0;
  record.step = (s >> kStepShift) & 7;
  record.streak = (s >> kStreakShift) & 3;
  record.answers = stored.counts & 0xFFFF;
  record.misses = stored.counts >> kMissesShift;
  if (record.answered) {
    record.due = kFirstDay + (s & kDueMask);
  } else if ((s & (kDueMask | (7 << kStepShift) | (3 << kStreakShift))) != 0 ||
             stored.counts != 0) {
    return std::nullopt;  // a schedule or answers for a word never answered
  }
  // Each right answer that lengthens the streak also climbs a rung, so a streak above the step
  // marks a damaged value. The 16 answer bits could hold more than kMaxCount, hence the check.
  if (record.step > kTopStep || record.streak > record.step || record.answers > kMaxCount ||
      record.misses > record.answers) {
    return std::nullopt;
  }
  return record;
}

std::int32_t WordMemory::id_of(std::string_view set, std::int32_t word_no) const {
  return ids_.word_id(std::string(set), word_no);
}

WordRecord WordMemory::record(std::string_view set, std::int32_t word_no) const {
  const std::int32_t id = id_of(set, word_no);
  const StoredRecord stored{store_.stored_int(schedule_key(set, id), 0),
                            store_.stored_int(counts_key(set, id), 0)};
  return decode_record(stored).value_or(WordRecord{});
}

bool WordMemory::has_record(std::string_view set, std::int32_t word_no) const {
  return record(set, word_no) != WordRecord{};
}

// A missing key reads as 0, the same as an empty field, so marking a new word as seen writes its
// schedule key alone.
void WordMemory::write(std::string_view set, std::int32_t word_no, const WordRecord& record) {
  const StoredRecord stored = encode_record(record);
  const std::int32_t id = id_of(set, word_no);
  const std::string schedule = schedule_key(set, id);
  const std::string counts = counts_key(set, id);
  // Only what changed is written: a store write rewrites its file.
  if (store_.stored_int(schedule, 0) != stored.schedule)
    store_.store_int(schedule, stored.schedule);
  if (store_.stored_int(counts, 0) != stored.counts) store_.store_int(counts, stored.counts);
}

void WordMemory::note_answer(std::string_view set, std::int32_t word_no, Day today, bool right) {
  write(set, word_no, after_answer(record(set, word_no), today, right));
}

void WordMemory::note_seen(std::string_view set, std::int32_t word_no) {
  WordRecord r = record(set, word_no);
  if (r.seen) return;
  r.seen = true;
  write(set, word_no, r);
}

// A set without a word count gives 0.
std::int32_t WordMemory::known_in(std::string_view set) const {
  const std::int32_t count = word_count_of(set).value_or(0);
  std::int32_t known = 0;
  for (std::int32_t n = 1; n <= count; ++n) known += is_known(record(set, n)) ? 1 : 0;
  return known;
}

std::int32_t WordMemory::due_count(Day today) const {
  std::int32_t due = 0;
  for (const SetInfo& set : catalogue_sets) {
    const std::int32_t count = word_count_of(set.name).value_or(0);
    for (std::int32_t n = 1; n <= count; ++n) due += is_due(record(set.name, n), today) ? 1 : 0;
  }
  return due;
}

void WordMemory::reset() {
  for (const SetInfo& set : catalogue_sets) {
    const std::int32_t count = word_count_of(set.name).value_or(0);
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::int32_t id = id_of(set.name, n);
      // The schedule goes first: once it is 0 the word decodes as having no record, whatever its
      // counts key still holds.
      for (const std::string& key : {schedule_key(set.name, id), counts_key(set.name, id)}) {
        if (store_.stored_int(key, 0) != 0) store_.store_int(key, 0);
      }
    }
  }
}

}  // namespace bw::memory
