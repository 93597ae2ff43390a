#pragma once
// The words of the sets as the content's word tables write them, and how they relate.

#include <cstdint>
#include <string>

namespace bw::platform {

class Words {
 public:
  virtual ~Words() = default;
  // Word n of the set as it is written ("knee"); "word n" when the table lacks it.
  virtual std::string written_word(const std::string& set, std::int32_t word_no) const = 0;
  // True when one of the two words of the set contains the other (a fingernail drawn on
  // the thumb is part of it), directly or through other words.
  virtual bool related(const std::string& set, std::int32_t a, std::int32_t b) const = 0;
  // The id the learner's records keep word n of the set under: the table's "id" of the word,
  // or n itself when it has none or the table lacks the word.
  virtual std::int32_t word_id(const std::string& set, std::int32_t word_no) const = 0;
};

}  // namespace bw::platform
