/*
 * Pins down which color strings parse and which points a rectangle claims at its edges.
 */
#include "engine/scene/geometry.h"

#include <gtest/gtest.h>

namespace bw::engine {
namespace {

TEST(ParseColor, ReadsSixAndEightDigitForms) {
  // Without alpha digits the color comes out opaque, 0xFF.
  EXPECT_EQ(parse_color("#3A86FF"), (Color{0x3A, 0x86, 0xFF, 0xFF}));
  EXPECT_EQ(parse_color("#3a86ff80"), (Color{0x3A, 0x86, 0xFF, 0x80}));
}

TEST(ParseColor, RejectsOtherForms) {
  for (const char* text :
       {"", "#", "3A86FF", "#3A86F", "#3A86FFF", "#GG0000", "red", "#3A86FF800"}) {
    EXPECT_FALSE(parse_color(text).has_value()) << text;
  }
}

TEST(Rect, HoldsPointsOnTheTopLeftEdgesOnly) {
  const Rect r{10, 20, 100, 50};
  EXPECT_TRUE(r.contains(10, 20));
  EXPECT_TRUE(r.contains(109.9f, 69.9f));
  // Right edge 10 + 100 = 110 is already outside.
  EXPECT_FALSE(r.contains(110, 30));
  EXPECT_FALSE(r.contains(50, 70));
  EXPECT_FALSE(r.contains(9.9f, 30));
  // At zero width even the left edge x = 10 is outside.
  EXPECT_FALSE((Rect{10, 20, 0, 50}.contains(10, 30)));
}

}  // namespace
}  // namespace bw::engine
