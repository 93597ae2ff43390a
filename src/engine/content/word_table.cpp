#include "engine/content/word_table.h"

#include <nlohmann/json.hpp>

#include "engine/limits.h"

namespace bw::engine {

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
