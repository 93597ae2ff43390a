#pragma once
// The words of the sets for tests of the logic: the word tables given, read as the app reads
// them; a set without one has word ids equal to its word numbers and words named "word n".

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/word_table.h"
#include "platform/words.h"

namespace bw::testing {

class TableWords final : public platform::Words {
 public:
  // Reads `json_text` as the table of `set`; a fault in it fails the test.
  void set_table(const std::string& set, const std::string& json_text) {
    std::vector<std::string> faults;
    tables_[set] = engine::read_word_table(json_text, "words/" + set + ".json", set, 0, faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }

  std::string written_word(const std::string& set, std::int32_t word_no) const override {
    const auto it = tables_.find(set);
    if (it == tables_.end() || word_no < 1 ||
        static_cast<std::size_t>(word_no) > it->second.words.size()) {
      return "word " + std::to_string(word_no);
    }
    return it->second.words[static_cast<std::size_t>(word_no - 1)].word;
  }
  bool related(const std::string& set, std::int32_t a, std::int32_t b) const override {
    const auto it = tables_.find(set);
    return it != tables_.end() && it->second.related(a, b);
  }
  std::int32_t word_id(const std::string& set, std::int32_t word_no) const override {
    const auto it = tables_.find(set);
    return it == tables_.end() ? word_no : it->second.id_of(word_no);
  }

 private:
  std::map<std::string, engine::WordTable> tables_;
};

}  // namespace bw::testing
