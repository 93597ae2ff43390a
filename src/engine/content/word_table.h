#pragma once
// A set's word table (words/<set>.json): {"set": name, "words": [{"word": ..., "id": ...,
// "say": ..., "view": ..., "contains": [n, ...]}, ...]}, one entry per word number. Read by the
// content check, which holds it against the catalogue, and by the session, which names the words
// and keeps related words out of one quiz turn.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::engine {

struct WordEntry {
  std::string word;
  // The word's lasting name in its set, which the learner's records are kept under: its
  // "id", or its word number when it has none. A word keeps its id when words are put
  // before it or taken out, so its records stay with it.
  std::int32_t id = 0;
  std::optional<std::string> say;  // how the voice says it, when that differs
  std::optional<int> view;         // the diagram view it is on, in a two-view set
  // The word numbers of the words whose structure lies within this word's (a thumb contains
  // its fingernail), as the file lists them.
  std::vector<std::int32_t> contains;
};

struct WordTable {
  std::string set;
  // One per entry of the file, in order, so that word number n is words[n - 1]; an entry
  // that does not read well (its fault reported) has an empty word.
  std::vector<WordEntry> words;
  bool has_words = false;  // the file held a "words" array at all

  // Whether words a and b are related: one contains the other, directly or through words
  // between them. False for the same word, and for a number outside the table.
  bool related(std::int32_t a, std::int32_t b) const;
  // The id of word n; n itself for a number outside the table.
  std::int32_t id_of(std::int32_t word_no) const;
  bool has_relations() const { return !within_.empty(); }

 private:
  friend WordTable read_word_table(std::string_view, const std::string&, const std::string&,
                                   std::int32_t, std::vector<std::string>&);
  // The transitive closure of the entries' "contains" into within_.
  void close_relations();

  // within_[a - 1][b - 1]: b lies within a. Empty when no word contains another.
  std::vector<std::vector<bool>> within_;
};

// True when one of the two words contains the other, directly or through others.
inline bool words_related(const WordTable& table, std::int32_t a, std::int32_t b) {
  return table.related(a, b);
}

// Reads the table of `set` (file: its name in messages, "words/easy.json"). Each fault is
// appended to faults as "file: where: what". An "id" must be an integer from 1 to
// 2147483647 that no other word of the table has (as its id or, lacking one, its number);
// a word whose id is at fault keeps its number. A "contains" must list other words of the
// table, each once, and no word may contain itself through others (a cycle); a number at
// fault is left out of the relations.
// split: the last word number of the first view, for a two-view set; 0 otherwise.
WordTable read_word_table(std::string_view json_text, const std::string& file,
                          const std::string& set, std::int32_t split,
                          std::vector<std::string>& faults);

}  // namespace bw::engine
