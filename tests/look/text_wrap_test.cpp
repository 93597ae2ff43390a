/*
 * Checks line breaking and ligature splitting on plain strings. wrap_text takes the measuring
 * function as an argument, so a fake measure of ten units a character replaces a real font and the
 * widths in the table can be counted by hand.
 */
#include "look/text_wrap.h"

#include <gtest/gtest.h>

#include <ostream>

namespace bw::look {
namespace {

// Ten units a character (a UTF-8 character counts once).
int ten_per_character(std::string_view s) {
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the two bytes C3 A9
  // measure 10, not 20.
  int n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++n;
  return n * 10;
}

struct WrapCase {
  const char* what;
  const char* text;
  int width;
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.what; }

class TextWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksIntoLinesThatFit) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrap_text(c.text, c.width, ten_per_character), c.lines);
}

// A width divided by ten is the number of characters that fit. At 160, "the small" takes 90, but
// adding " intestine" makes 190, so the line ends there. A line exactly as wide as the limit still
// fits.
const WrapCase wrap_cases[] = {
    {"fits on one line", "left lung", 100, {"left lung"}},
    {"exactly the width", "left lung", 90, {"left lung"}},
    {"breaks at the space", "left lung", 80, {"left", "lung"}},
    {"fills each line greedily",
     "the small intestine is long",
     160,
     {"the small", "intestine is", "long"}},
    {"explicit line breaks stay", "Body\nWords", 1000, {"Body", "Words"}},
    {"an empty line between paragraphs", "a\n\nb", 100, {"a", "", "b"}},
    {"runs of spaces are one break", "big   toe", 30, {"big", "toe"}},
    {"a word wider than a line is split",
     "sternocleidomastoid",
     80,
     {"sternocl", "eidomast", "oid"}},
    {"a split word goes on its own line",
     "the sternocleidomastoid",
     100,
     {"the", "sternoclei", "domastoid"}},
    {"never inside a UTF-8 character",
     "\xC3\xA9\xC3\xA9\xC3\xA9",
     20,
     {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
    {"a character wider than the line still shows", "ab", 5, {"a", "b"}},
    {"empty text is one empty line", "", 100, {""}},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextWrapTest, testing::ValuesIn(wrap_cases));

// Only the letters the font joins (ff, fi, fl) are kept apart; every other text is unchanged.
TEST(WithoutLigaturesTest, AJoinerBreaksOnlyTheFontsLigatures) {
  // U+200C, the zero-width non-joiner, goes between the two letters of a pair.
  EXPECT_EQ(without_ligatures("fist and index finger"), "f\u200Cist and index f\u200Cinger");
  // Both pairs are split, fl at the start and ff at the end.
  EXPECT_EQ(without_ligatures("fluff"), "f\u200Cluf\u200Cf");
  // Here f is followed by a, o, a space or nothing, and the capital F does not count.
  EXPECT_EQ(without_ligatures("ofa fo f Fi"), "ofa fo f Fi");
}

}  // namespace
}  // namespace bw::look
