/*
 * Reads a word table from JSON and collects what is wrong with it as messages instead of throwing,
 * so one pass can report several faults. Each entry becomes a WordEntry in the same position,
 * which makes word number n the element words[n - 1] throughout. Once all entries are in, the ids
 * are compared, the "contains" lists are searched for cycles, and close_relations() builds the
 * matrix that related() reads. Changing a "contains" list later leaves that matrix out of date.
 */
#include "engine/content/word_table.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/limits.h"

namespace bw::engine {

namespace {

std::string word_list(const std::vector<std::int32_t>& numbers) {
  std::string text;
  for (const auto n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// The numbers of one entry's "contains", each a word of the table other than the entry's
// own, listed once; the faults name the entry and the field.
std::vector<std::int32_t> read_contains(const nlohmann::json& field, std::int32_t own,
                                        std::size_t count, const std::string& where,
                                        std::vector<std::string>& faults) {
  const std::string at = where + ": field \"contains\": ";
  std::vector<std::int32_t> numbers;
  if (!field.is_array()) {
    faults.push_back(at + "expected a list of word numbers");
    return numbers;
  }
  for (const auto& item : field) {
    if (!item.is_number_integer()) {
      faults.push_back(at + "expected word numbers, found " + item.dump());
      // A bad item is dropped and the rest of the list is still read.
      continue;
    }
    const std::int64_t n = item.get<std::int64_t>();
    // Checked in 64 bits before narrowing, so 4294967297 is refused instead of wrapping to 1. The
    // later walks index by these numbers without a check of their own and rely on this range.
    if (n < 1 || n > static_cast<std::int64_t>(count)) {
      faults.push_back(at + "word " + std::to_string(n) + " is not in the table (1 to " +
                       std::to_string(count) + ")");
    } else if (n == own) {
      faults.push_back(at + "a word cannot contain itself");
    } else if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
      faults.push_back(at + "word " + std::to_string(n) + " is listed twice");
    } else {
      numbers.push_back(static_cast<std::int32_t>(n));
    }
  }
  return numbers;
}

// The cycle through word `from` of the "contains" graph, as the word numbers along it
// (from ... from), or nothing.
std::vector<std::int32_t> cycle_through(const std::vector<WordEntry>& words, std::int32_t from) {
  // A depth-first walk that keeps its path; the tables are a few dozen words.
  std::vector<std::int32_t> path{from};
  // next[i] is the position in path[i]'s list to try next, so the two vectors must grow and shrink
  // together.
  std::vector<std::size_t> next{0};
  std::vector<bool> seen(words.size() + 1, false);
  while (!path.empty()) {
    const auto& contains = words[static_cast<std::size_t>(path.back() - 1)].contains;
    if (next.back() == contains.size()) {
      path.pop_back();
      next.pop_back();
      continue;
    }
    const std::int32_t n = contains[next.back()++];
    // Tested before seen, in which the start is not marked. If 1 contains 2 and 2 contains 1, the
    // path grows from 1 to 1, 2 and returns as 1, 2, 1.
    if (n == from) {
      path.push_back(from);
      return path;
    }
    // Entering each word once is what ends the walk when it meets a cycle that does not pass
    // through the start.
    if (seen[static_cast<std::size_t>(n)]) continue;
    seen[static_cast<std::size_t>(n)] = true;
    path.push_back(n);
    next.push_back(0);
  }
  return {};
}

// The entry's "id" (its number when it has none); a fault names the entry and the field.
std::int32_t read_id(const nlohmann::json& entry, std::int32_t own, const std::string& where,
                     std::vector<std::string>& faults) {
  const auto field = entry.find("id");
  if (field == entry.end()) return own;
  constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
  // A bad id is reported and replaced by the word's own number, so the entry still has a usable
  // id.
  if (!field->is_number_integer() || field->get<std::int64_t>() < 1 ||
      field->get<std::int64_t>() > top) {
    faults.push_back(where + ": field \"id\": expected an integer from 1 to " +
                     std::to_string(top) + ", found " + field->dump());
    return own;
  }
  return static_cast<std::int32_t>(field->get<std::int64_t>());
}

// A fault for each id a word shares with an earlier word of the table.
void check_ids_unique(const std::vector<WordEntry>& words, const std::string& file,
                      std::vector<std::string>& faults) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Default ids take part too: if word 1 has id 2 and word 2 has none, they clash. Stopping at
    // the first match gives a word at most one fault, so ids 5, 5, 5 report words 2 and 3, both
    // against word 1.
    for (std::size_t j = 0; j < i; ++j) {
      if (words[j].id != words[i].id) continue;
      faults.push_back(file + ": word " + std::to_string(i + 1) +
                       ": field \"id\": " + std::to_string(words[i].id) +
                       " is already the id of word " + std::to_string(j + 1));
      break;
    }
  }
}

}  // namespace

std::int32_t WordTable::id_of(std::int32_t word_no) const {
  // A number outside the table comes back unchanged.
  if (word_no < 1 || static_cast<std::size_t>(word_no) > words.size()) return word_no;
  return words[static_cast<std::size_t>(word_no - 1)].id;
}

bool WordTable::related(std::int32_t a, std::int32_t b) const {
  if (a == b || a < 1 || b < 1) return false;
  const auto ia = static_cast<std::size_t>(a - 1);
  const auto ib = static_cast<std::size_t>(b - 1);
  // The matrix stays empty when no word contains another, and then this test answers false for
  // every pair.
  if (ia >= within_.size() || ib >= within_.size()) return false;
  return within_[ia][ib] || within_[ib][ia];
}

void WordTable::close_relations() {
  const std::size_t count = words.size();
  const bool any = std::any_of(words.begin(), words.end(),
                               [](const WordEntry& entry) { return !entry.contains.empty(); });
  if (!any) return;
  // Warshall's closure: b within a and c within b, so c within a.
  within_.assign(count, std::vector<bool>(count, false));
  for (std::size_t a = 0; a < count; ++a) {
    for (const auto b : words[a].contains) within_[a][static_cast<std::size_t>(b - 1)] = true;
  }
  // The middle word k must be the outer loop. With 1 containing 2 and 2 containing 3, the pass for
  // word 2 marks 3 as within 1; longer chains build on the passes before.
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t a = 0; a < count; ++a) {
      if (!within_[a][k]) continue;
      for (std::size_t b = 0; b < count; ++b) {
        if (within_[k][b]) within_[a][b] = true;
      }
    }
  }
}

WordTable read_word_table(std::string_view json_text, const std::string& file,
                          const std::string& set, std::int32_t split,
                          std::vector<std::string>& faults) {
  using nlohmann::json;
  WordTable table;
  // Checked before parsing, so an oversized text costs no parse.
  if (json_text.size() > limits::max_content_file_bytes) {
    faults.push_back(file + ": " + std::to_string(json_text.size()) + " bytes, more than the " +
                     std::to_string(limits::max_content_file_bytes) + " a word table may have");
    return table;
  }
  json document;
  try {
    document = json::parse(json_text);
  } catch (const json::out_of_range& e) {
    faults.push_back(file + ": a number out of range: " + e.what());
    return table;
  } catch (const json::exception& e) {
    faults.push_back(file + ": not valid JSON: " + e.what());
    return table;
  }
  const auto words = document.is_object() ? document.find("words") : document.end();
  if (words == document.end() || !words->is_array()) {
    faults.push_back(file + ": expected {\"set\": ..., \"words\": [...]}");
    return table;
  }
  const auto name = document.find("set");
  if (name == document.end() || !name->is_string() || name->get<std::string>() != set) {
    // A wrong set name does not stop the reading; table.set is left unfilled and the words are
    // still checked.
    faults.push_back(file + ": field \"set\": expected \"" + set + "\"");
  } else {
    table.set = name->get<std::string>();
  }
  table.has_words = true;
  table.words.reserve(words->size());
  for (std::size_t i = 0; i < words->size(); ++i) {
    const json& entry = (*words)[i];
    const std::string where = file + ": word " + std::to_string(i + 1);
    // Added before the checks, so a faulty entry keeps its place with an empty word and later
    // words keep their numbers.
    WordEntry& read = table.words.emplace_back();
    const auto own = static_cast<std::int32_t>(i + 1);
    read.id = entry.is_object() ? read_id(entry, own, where, faults) : own;
    const auto word = entry.is_object() ? entry.find("word") : entry.end();
    if (word == entry.end() || !word->is_string() || word->get<std::string>().empty()) {
      faults.push_back(where + ": field \"word\": expected the word as a non-empty string");
      continue;
    }
    if (word->get<std::string>().size() > limits::max_text_bytes) {
      faults.push_back(where + ": field \"word\": more than " +
                       std::to_string(limits::max_text_bytes) + " bytes");
      continue;
    }
    read.word = word->get<std::string>();
    if (const auto say = entry.find("say"); say != entry.end()) {
      if (say->is_string()) {
        read.say = say->get<std::string>();
      } else {
        faults.push_back(where + ": field \"say\": expected a string");
      }
    }
    if (const auto view = entry.find("view"); view != entry.end() && split > 0) {
      // With a split of 5, words 1 to 5 expect view 1 and word 6 onwards view 2. An entry without
      // the field is no fault.
      const int expected = static_cast<std::int64_t>(i) + 1 <= split ? 1 : 2;
      if (!view->is_number_integer() || view->get<std::int64_t>() != expected) {
        faults.push_back(where + ": field \"view\": expected " + std::to_string(expected));
      } else {
        read.view = expected;
      }
    }
    if (const auto contains = entry.find("contains"); contains != entry.end()) {
      // The count comes from the JSON list, not from the entries read so far, so a word may
      // contain a later one.
      read.contains =
          read_contains(*contains, static_cast<std::int32_t>(i + 1), words->size(), where, faults);
    }
  }
  check_ids_unique(table.words, file, faults);
  // Waits until every entry is read, since lists can point forward. Each word on a cycle gets its
  // own fault: 1 and 2 containing each other give "1, 2, 1" and "2, 1, 2".
  for (std::size_t i = 0; i < table.words.size(); ++i) {
    const auto cycle = cycle_through(table.words, static_cast<std::int32_t>(i + 1));
    if (!cycle.empty()) {
      faults.push_back(file + ": word " + std::to_string(i + 1) +
                       ": field \"contains\": the word would lie within itself (" +
                       word_list(cycle) + ")");
    }
  }
  table.close_relations();
  return table;
}

}  // namespace bw::engine
