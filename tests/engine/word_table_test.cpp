#include "engine/content/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::engine {
namespace {

TEST(WordTable, KeepsEachWordAtItsNumberWhenAnEntryIsBad) {
  std::vector<std::string> faults;
  const WordTable table = read_word_table(
      R"({"set": "muscles", "words": [{"word": "biceps", "say": "bye seps", "view": 1},
          {"say": "no word"}, {"word": "calf", "view": 1}, 7]})",
      "words/muscles.json", "muscles", 2, faults);
  ASSERT_EQ(table.words.size(), 4u);
  EXPECT_EQ(table.words[0].word, "biceps");
  EXPECT_EQ(table.words[0].say, "bye seps");
  EXPECT_EQ(table.words[0].view, 1);
  EXPECT_EQ(table.words[1].word, "");
  EXPECT_EQ(table.words[2].word, "calf");  // word 3 is on the second view
  EXPECT_EQ(table.words[3].word, "");
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0],
            "words/muscles.json: word 2: field \"word\": expected the word as a "
            "non-empty string");
  EXPECT_EQ(faults[1], "words/muscles.json: word 3: field \"view\": expected 2");
  EXPECT_EQ(faults[2].rfind("words/muscles.json: word 4: field \"word\"", 0), 0u);
}

TEST(WordTable, TextThatIsNoTableIsOneFaultNamingTheFile) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {R"({"set": "easy", "words": [1e400]})", "words/easy.json: a number out of range"},
      {R"({"set": "easy", "words": [)", "words/easy.json: not valid JSON"},
      {R"([{"word": "eye"}])", "words/easy.json: expected {\"set\""},
      {R"({"set": "easy", "words": {"word": "eye"}})", "words/easy.json: expected {\"set\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faults;
    const WordTable table = read_word_table(c.text, "words/easy.json", "easy", 0, faults);
    EXPECT_FALSE(table.has_words) << c.text;
    ASSERT_EQ(faults.size(), 1u) << c.text;
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
  }
}

}  // namespace
}  // namespace bw::engine
