#pragma once
// The records of every word the learner met, kept in the app's persistent store of integers
// beside the rating reminder's keys. Each word has two keys of this version of the format:
//   "memory1.<set>.<id>"         its schedule, packed (schedule_value below)
//   "memory1.<set>.<id>.counts"  answers (bits 0-15) and misses (bits 16-30)
// <id> is the word's id in its set's table (its word number unless the table gives it an
// "id"), so a record stays with its word when words are put before it or taken out of the
// set; a record under an id no word has any more is kept and counted nowhere. Everything
// outside this class names words by their number.
// A key per word keeps each write small and lets one unreadable value cost only its own
// word; the version in the key lets a later format live beside this one, untouched by it.
// A value of 0 is no record (a reset writes it: the store has no removal).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "memory/schedule.h"

namespace bw::platform {
class Store;
class Words;
}  // namespace bw::platform

namespace bw::memory {

// The first day a schedule can hold (2020-01-01); earlier clocks count as this day.
inline constexpr Day kFirstDay = 18262;

std::string schedule_key(std::string_view set, std::int32_t word_id);
std::string counts_key(std::string_view set, std::int32_t word_id);

// The two stored values of a record, and back. Reading gives none for no record (0) and for
// a value this version cannot have written (a bit outside the format, a rung or streak out
// of range, counts that disagree).
struct StoredRecord {
  std::int32_t schedule = 0;
  std::int32_t counts = 0;
};
StoredRecord encode_record(const WordRecord& record);
std::optional<WordRecord> decode_record(StoredRecord stored);

class WordMemory {
 public:
  // ids: what gives the id of each word number.
  WordMemory(platform::Store& store, const platform::Words& ids) : store_(store), ids_(ids) {}

  // The word's record; a new one when it has none or its values cannot be read.
  WordRecord record(std::string_view set, std::int32_t word_no) const;
  bool has_record(std::string_view set, std::int32_t word_no) const;
  void note_answer(std::string_view set, std::int32_t word_no, Day today, bool right);
  void note_seen(std::string_view set, std::int32_t word_no);
  // How many of the set's words are known, and how many it has.
  std::int32_t known_in(std::string_view set) const;
  std::int32_t due_count(Day today) const;
  // Forgets every word of every set (this version's records only).
  void reset();

 private:
  std::int32_t id_of(std::string_view set, std::int32_t word_no) const;
  void write(std::string_view set, std::int32_t word_no, const WordRecord& record);
  platform::Store& store_;
  const platform::Words& ids_;
};

}  // namespace bw::memory
