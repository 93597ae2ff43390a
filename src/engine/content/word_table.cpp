#include "engine/content/word_table.h"

#include <nlohmann/json.hpp>

#include "engine/limits.h"

namespace bw::engine {

namespace {

// Whether `part` lies within `whole`, following "contains" through the table; each word is
// visited once, so a cycle in a damaged table ends.
bool contains_word(const WordTable& table, std::int32_t whole, std::int32_t part) {
  const auto size = static_cast<std::int32_t>(table.words.size());
  std::vector<bool> visited(table.words.size(), false);
  std::vector<std::int32_t> pending = {whole};
  while (!pending.empty()) {
    const std::int32_t n = pending.back();
    pending.pop_back();
    if (n < 1 || n > size || visited[static_cast<std::size_t>(n - 1)]) continue;
    visited[static_cast<std::size_t>(n - 1)] = true;
    for (const std::int32_t inner : table.words[static_cast<std::size_t>(n - 1)].contains) {
      if (inner == part) return true;
      pending.push_back(inner);
    }
  }
  return false;
}

}  // namespace

bool words_related(const WordTable& table, std::int32_t a, std::int32_t b) {
  return a != b && (contains_word(table, a, b) || contains_word(table, b, a));
}

WordTable read_word_table(std::string_view json_text, const std::string& file,
                          const std::string& set, std::int32_t split,
                          std::vector<std::string>& faults) {
  using nlohmann::json;
  WordTable table;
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
    faults.push_back(file + ": field \"set\": expected \"" + set + "\"");
  } else {
    table.set = name->get<std::string>();
  }
  table.has_words = true;
  table.words.reserve(words->size());
  for (std::size_t i = 0; i < words->size(); ++i) {
    const json& entry = (*words)[i];
    const std::string where = file + ": word " + std::to_string(i + 1);
    WordEntry& read = table.words.emplace_back();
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
    if (const auto contains = entry.find("contains"); contains != entry.end()) {
      const auto count = static_cast<std::int64_t>(words->size());
      bool good = contains->is_array();
      for (std::size_t k = 0; good && k < contains->size(); ++k) {
        const json& n = (*contains)[k];
        good = n.is_number_integer() && n.get<std::int64_t>() >= 1 &&
               n.get<std::int64_t>() <= count &&
               n.get<std::int64_t>() != static_cast<std::int64_t>(i) + 1;
        if (good) read.contains.push_back(static_cast<std::int32_t>(n.get<std::int64_t>()));
      }
      if (!good) {
        read.contains.clear();
        faults.push_back(where + ": field \"contains\": expected an array of other word " +
                         "numbers of the set, 1 ... " + std::to_string(count));
      }
    }
    if (const auto view = entry.find("view"); view != entry.end() && split > 0) {
      const int expected = static_cast<std::int64_t>(i) + 1 <= split ? 1 : 2;
      if (!view->is_number_integer() || view->get<std::int64_t>() != expected) {
        faults.push_back(where + ": field \"view\": expected " + std::to_string(expected));
      } else {
        read.view = expected;
      }
    }
  }
  return table;
}

}  // namespace bw::engine
