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

namespace bw::engine {
namespace {

TEST(WordTable, WholeAndPartAreRelatedBothWaysAndThroughOthers) {
  std::vector<std::string> faults;
  // hand contains finger, finger contains fingernail; foot stands alone; a bad list is dropped.
  const WordTable table = read_word_table(
      R"({"set": "easy", "words": [{"word": "hand", "contains": [2]},
          {"word": "finger", "contains": [3]}, {"word": "fingernail"}, {"word": "foot"},
          {"word": "toe", "contains": [5, 9]}]})",
      "words/easy.json", "easy", 0, faults);
  const struct {
    std::int32_t a, b;
    bool related;
  } cases[] = {{1, 2, true},  {2, 1, true},  {1, 3, true},  {3, 1, true}, {2, 3, true},
               {1, 4, false}, {4, 3, false}, {1, 1, false}, {5, 4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(words_related(table, c.a, c.b), c.related) << c.a << " and " << c.b;
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].rfind("words/easy.json: word 5: field \"contains\"", 0), 0u) << faults[0];
}

}  // namespace
}  // namespace bw::engine
