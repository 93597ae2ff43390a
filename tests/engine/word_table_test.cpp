/*
 * Feeds small JSON texts to the word table reader and checks both the table it returns and the
 * faults it appends to the caller's list. Reading carries on past a bad entry, so table and faults
 * have to be judged together. Words are numbered from 1 in the JSON, in the faults and in the
 * lookups, while the vector of words starts at 0. Ids and containment are then queried through the
 * finished table.
 */
#include "engine/content/word_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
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
  // Four entries give four slots although two are unusable. Dropping a bad one would shift the
  // later words, and word 3 would be found under number 2.
  ASSERT_EQ(table.words.size(), 4u);
  EXPECT_EQ(table.words[0].word, "biceps");
  EXPECT_EQ(table.words[0].say, "bye seps");
  EXPECT_EQ(table.words[0].view, 1);
  EXPECT_EQ(table.words[1].word, "");
  // The wrong view is reported as a fault, but the word itself is kept.
  EXPECT_EQ(table.words[2].word, "calf");  // word 3 is on the second view
  EXPECT_EQ(table.words[3].word, "");
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0],
            "words/muscles.json: word 2: field \"word\": expected the word as a "
            "non-empty string");
  EXPECT_EQ(faults[1], "words/muscles.json: word 3: field \"view\": expected 2");
  // Calling rfind with position 0 can only match at the start, so this tests a prefix and leaves
  // the rest of the message open.
  EXPECT_EQ(faults[2].rfind("words/muscles.json: word 4: field \"word\"", 0), 0u);
}

TEST(WordTable, IdsAreReadAsTheContentToolsReadThem) {
  // The cases are shared with the content tools' tests: both readers keep one rule.
  std::ifstream file(BODYWORDS_WORD_ID_CASES);
  // The macro has to expand to the path of the case file at build time; asserting here names that
  // path instead of failing later in the parser.
  ASSERT_TRUE(file) << BODYWORDS_WORD_ID_CASES;
  const auto cases = nlohmann::json::parse(file).at("cases");
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    const std::string what = c.at("what").get<std::string>();
    nlohmann::json document = {{"set", "easy"}, {"words", nlohmann::json::array()}};
    for (const auto& id : c.at("ids")) {
      // The words get distinct, non-empty names (\"word 1\", \"word 2\" and so on), so the faults
      // that appear come from the ids alone.
      nlohmann::json entry = {{"word", "word " + std::to_string(document["words"].size() + 1)}};
      // A null in the case file stands for an entry with no id field at all, not for an id of
      // null.
      if (!id.is_null()) entry["id"] = id;
      document["words"].push_back(entry);
    }
    std::vector<std::string> faults;
    const WordTable table = read_word_table(document.dump(), "words/easy.json", "easy", 0, faults);
    std::vector<std::int32_t> read;
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(table.words.size()); ++n) {
      read.push_back(table.id_of(n));
    }
    EXPECT_EQ(read, c.at("read").get<std::vector<std::int32_t>>()) << what;
    std::vector<std::string> expected;
    for (const auto& fault : c.at("faults")) {
      expected.push_back("words/easy.json: " + fault.get<std::string>());
    }
    // The whole list is compared, so a missing fault, an extra one or a changed order fails the
    // case.
    EXPECT_EQ(faults, expected) << what;
  }
}

TEST(WordTable, AWordOutsideTheTableIsItsOwnId) {
  std::vector<std::string> faults;
  const WordTable table =
      read_word_table(R"({"set": "easy", "words": [{"word": "eye", "id": 4}, {"word": "ear"}]})",
                      "words/easy.json", "easy", 0, faults);
  // Word 1 carries id 4. Word 2 has no id and falls back to its number, and 3 and 0 lie outside
  // the two-word table and come back unchanged.
  EXPECT_EQ(table.id_of(1), 4);
  EXPECT_EQ(table.id_of(2), 2);
  EXPECT_EQ(table.id_of(3), 3);
  EXPECT_EQ(table.id_of(0), 0);
}

TEST(WordTable, TextThatIsNoTableIsOneFaultNamingTheFile) {
  // The number 1e400 is well-formed JSON but too large for a double, so it gets a message other
  // than the one for broken syntax. The last two texts parse but have the wrong shape.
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

TEST(WordTable, RelationsHoldBothWaysAndThroughWordsBetween) {
  std::vector<std::string> faults;
  // large intestine contains colon, colon contains rectum; word 4 stands apart.
  const WordTable table = read_word_table(
      R"({"set": "digestive", "words": [{"word": "large intestine", "contains": [2]},
          {"word": "colon", "contains": [3]}, {"word": "rectum"}, {"word": "liver"}]})",
      "words/digestive.json", "digestive", 0, faults);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(table.has_relations());
  EXPECT_EQ(table.words[0].contains, (std::vector<std::int32_t>{2}));
  // Word 1 reaches 3 through 2, and the answer is the same in either order. A word is not related
  // to itself, and numbers outside 1 to 4 give false instead of indexing past the words.
  const struct {
    std::int32_t a, b;
    bool related;
  } pairs[] = {
      {1, 2, true},  {2, 1, true},  {2, 3, true},  {1, 3, true},  {3, 1, true},   {1, 4, false},
      {4, 3, false}, {1, 1, false}, {0, 1, false}, {1, 5, false}, {-1, 2, false},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(table.related(p.a, p.b), p.related) << p.a << " and " << p.b;
  }

  const WordTable plain = read_word_table(R"({"set": "easy", "words": [{"word": "eye"},
      {"word": "ear"}]})",
                                          "words/easy.json", "easy", 0, faults);
  EXPECT_FALSE(plain.has_relations());
  EXPECT_FALSE(plain.related(1, 2));
}

TEST(WordTable, AContainsThatDoesNotFitIsAFaultNamingTheWordAndTheField) {
  // Each fragment defines three words, which is why the range in the messages reads 1 to 3 and the
  // size check below holds for all the cases.
  const struct {
    const char* words;
    const char* fault;
  } cases[] = {
      {R"({"word": "a", "contains": 2}, {"word": "b"}, {"word": "c"})",
       "word 1: field \"contains\": expected a list of word numbers"},
      {R"({"word": "a", "contains": ["b"]}, {"word": "b"}, {"word": "c"})",
       "word 1: field \"contains\": expected word numbers, found \"b\""},
      {R"({"word": "a"}, {"word": "b", "contains": [4]}, {"word": "c"})",
       "word 2: field \"contains\": word 4 is not in the table (1 to 3)"},
      {R"({"word": "a"}, {"word": "b", "contains": [0]}, {"word": "c"})",
       "word 2: field \"contains\": word 0 is not in the table (1 to 3)"},
      {R"({"word": "a"}, {"word": "b"}, {"word": "c", "contains": [3]})",
       "word 3: field \"contains\": a word cannot contain itself"},
      {R"({"word": "a", "contains": [2, 2]}, {"word": "b"}, {"word": "c"})",
       "word 1: field \"contains\": word 2 is listed twice"},
      {R"({"word": "a", "contains": [2]}, {"word": "b", "contains": [3]},
          {"word": "c", "contains": [1]})",
       "word 1: field \"contains\": the word would lie within itself (1, 2, 3, 1)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faults;
    const WordTable table =
        read_word_table(std::string(R"({"set": "nervous", "words": [)") + c.words + "]}",
                        "words/nervous.json", "nervous", 0, faults);
    // Only the first fault is compared, because a cycle yields one for each word on it: the last
    // case has three such words.
    ASSERT_FALSE(faults.empty()) << c.words;
    EXPECT_EQ(faults[0], std::string("words/nervous.json: ") + c.fault);
    EXPECT_EQ(table.words.size(), 3u) << "a bad relation keeps the words";
  }
}

TEST(WordTable, EveryWordOfACycleIsNamed) {
  std::vector<std::string> faults;
  read_word_table(R"({"set": "bones", "words": [{"word": "a", "contains": [2]},
      {"word": "b", "contains": [1]}, {"word": "c", "contains": [1]}]})",
                  "words/bones.json", "bones", 0, faults);
  // c contains the cycle but lies on none.
  ASSERT_EQ(faults.size(), 2u);
  // The path in the message starts and ends at the word it names, so word 2 reads (2, 1, 2). Word
  // 3 leads into the cycle, but nothing leads back to it, so it gets no fault.
  EXPECT_NE(faults[0].find("word 1: field \"contains\""), std::string::npos) << faults[0];
  EXPECT_NE(
      faults[1].find("word 2: field \"contains\": the word would lie within itself (2, 1, 2)"),
      std::string::npos)
      << faults[1];
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

// Asks the same kind of question through the free function words_related, on a table that also has
// a faulty list. Word 5 names itself and the absent word 9, which gives two faults, while the
// links among words 1 to 3 still hold.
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
  ASSERT_EQ(faults.size(), 2u);  // itself, and a word the table does not have
  EXPECT_EQ(faults[0].rfind("words/easy.json: word 5: field \"contains\"", 0), 0u) << faults[0];
  EXPECT_EQ(faults[1].rfind("words/easy.json: word 5: field \"contains\"", 0), 0u) << faults[1];
}

}  // namespace
}  // namespace bw::engine
