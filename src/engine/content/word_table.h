#pragma once
// A set's word table (words/<set>.json): {"set": name, "words": [{"word": ..., "say": ...,
// "view": ...}, ...]}, one entry per word number. Read by the content check, which holds it
// against the catalogue.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::engine {

struct WordEntry {
  std::string word;
  std::optional<std::string> say;  // how the voice says it, when that differs
  std::optional<int> view;         // the diagram view it is on, in a two-view set
  // The word numbers (same set) of the words whose structure lies within this one's.
  std::vector<std::int32_t> contains;
};

struct WordTable {
  std::string set;
  // One per entry of the file, in order, so that word number n is words[n - 1]; an entry
  // that does not read well (its fault reported) has an empty word.
  std::vector<WordEntry> words;
  bool has_words = false;  // the file held a "words" array at all
};

// True when one of the two words contains the other, directly or through others.
bool words_related(const WordTable& table, std::int32_t a, std::int32_t b);

// Reads the table of `set` (file: its name in messages, "words/easy.json"). Each fault is
// appended to faults as "file: where: what".
// split: the last word number of the first view, for a two-view set; 0 otherwise.
WordTable read_word_table(std::string_view json_text, const std::string& file,
                          const std::string& set, std::int32_t split,
                          std::vector<std::string>& faults);

}  // namespace bw::engine
