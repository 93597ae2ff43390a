/*
 * Checks the drawing arithmetic as plain numbers, with no window, font or image opened: fitting a
 * picture into an area, the opacity an item is drawn with, border scaling, alignment and the
 * stacking of text lines. Fitting, opacity and line stacking run from tables of cases, while
 * borders and alignment are checked call by call. The checks are EXPECT macros, so one failing row
 * does not hide the rows after it, and the tests share no mutable state and can run in any order.
 */
#include "look/draw_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bw::look {
namespace {

struct FitCase {
  const char* what;
  engine::Rect area;
  float picture_w, picture_h;
  engine::Rect expected;
};

// The smaller of the two side ratios sets the scale. For 400 by 100 in a 200 square that is
// min(0.5, 2) = 0.5, giving 200 by 50, and the spare height is halved: (200 - 50) / 2 = 75. The
// area's own origin is added too, as in 10 + (200 - 50) / 2 = 85.
const FitCase fit_cases[] = {
    {"a wide picture fills the width, centred up and down",
     {0, 0, 200, 200},
     400,
     100,
     {0, 75, 200, 50}},
    {"a tall picture fills the height, centred across",
     {10, 20, 200, 100},
     50,
     100,
     {85, 20, 50, 100}},
    {"a small picture grows to fit", {0, 0, 300, 300}, 30, 10, {0, 100, 300, 100}},
    {"the same shape fills the area", {5, 5, 90, 160}, 9, 16, {5, 5, 90, 160}},
    {"a picture without pixels is an empty point at the centre",
     {0, 0, 100, 50},
     0,
     20,
     {50, 25, 0, 0}},
};

TEST(DrawRules, APictureFitsInsideItsRectangleKeepingItsShapeCentred) {
  for (const FitCase& c : fit_cases) {
    const engine::Rect r = fit_inside(c.area, c.picture_w, c.picture_h);
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.what;
    EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.what;
  }
}

TEST(DrawRules, ADimmedItemKeepsItsShareOfAnOpacityThatStaysWithinRange) {
  struct Case {
    float opacity;
    bool dimmed;
    float drawn;
  };
  // Dimming multiplies the opacity, and the result stays between 0 and 1. NaN needs its own row
  // because it compares false with both bounds and can slip through an ordinary clamp.
  const Case cases[] = {
      {1.0f, false, 1.0f},
      {1.0f, true, dimmed_opacity},
      {0.5f, true, 0.5f * dimmed_opacity},
      {1.7f, false, 1.0f},
      {-0.2f, true, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
  };
  for (const Case& c : cases) {
    engine::DrawItem item;
    item.opacity = c.opacity;
    item.dimmed = c.dimmed;
    EXPECT_FLOAT_EQ(drawn_opacity(item), c.drawn) << c.opacity << (c.dimmed ? " dimmed" : "");
  }
}

TEST(DrawRules, ABoxBorderScalesToWholePixelsAndNeverVanishes) {
  engine::BoxStyle box;
  box.radius = 24;
  box.border = engine::Color{10, 20, 30, 255};
  box.border_width = 4;
  BoxOutline outline = box_outline(box, 0.5f);
  EXPECT_FLOAT_EQ(outline.radius, 12.0f);
  EXPECT_EQ(outline.border, 2);
  // The three channels differ, so a swapped channel would show here.
  EXPECT_EQ(outline.border_colour.b, 30);
  EXPECT_EQ(box_outline(box, 0.05f).border, 1) << "a fifth of a pixel still draws one";
  EXPECT_EQ(box_outline(box, 0.65f).border, 3) << "2.6 pixels round to 3";

  box.border_width = 0;
  EXPECT_EQ(box_outline(box, 1.0f).border, 0) << "a colour with no width is no border";
  box.border_width = 4;
  // The width is set back to 4 first, so only the absent colour can account for the 0.
  box.border.reset();
  EXPECT_EQ(box_outline(box, 1.0f).border, 0) << "a width with no colour is no border";
}

TEST(DrawRules, AlignmentPlacesContentAtTheStartMiddleOrEndOfItsSpan) {
  EXPECT_FLOAT_EQ(aligned_x(10, 100, 40, engine::HAlign::left), 10);
  // The free space is 100 - 40 = 60; half of it added to the start gives 10 + 30 = 40, and all of
  // it gives 70 for the right edge.
  EXPECT_FLOAT_EQ(aligned_x(10, 100, 40, engine::HAlign::center), 40);
  EXPECT_FLOAT_EQ(aligned_x(10, 100, 40, engine::HAlign::right), 70);
  EXPECT_FLOAT_EQ(aligned_y(0, 50, 20, engine::VAlign::top), 0);
  EXPECT_FLOAT_EQ(aligned_y(0, 50, 20, engine::VAlign::middle), 15);
  EXPECT_FLOAT_EQ(aligned_y(0, 50, 20, engine::VAlign::bottom), 30);
  // Content wider than its span overhangs both sides evenly when centred.
  EXPECT_FLOAT_EQ(aligned_x(0, 100, 140, engine::HAlign::center), -20);
}

}  // namespace
}  // namespace bw::look

namespace bw::look {
namespace {

// The window's SDL_ttf and the browser's canvas both stack a text's lines by these measures.
TEST(DrawRules, LinesStackBaselineToBaselineByTheFontsMeasures) {
  struct Case {
    const char* what;
    std::size_t lines;
    FontMetrics font;
    LineStack want;
  };
  // The expected values are line skip, first baseline and height. With a gap of 6 the skip is 40 +
  // 12 + 6 = 58, and three lines take two skips plus one gapless line, 58 * 2 + 52 = 168. Zero
  // lines must be handled apart: the count is unsigned, so subtracting one from it would wrap to a
  // huge number.
  const Case cases[] = {
      {"one line is as tall as the font", 1, {40, 12, 0}, {52, 40, 52}},
      {"three lines, no gap", 3, {40, 12, 0}, {52, 40, 52 * 2 + 52}},
      {"the font's gap parts lines but adds nothing above the first or below the last",
       3,
       {40, 12, 6},
       {58, 40, 58 * 2 + 52}},
      {"no lines take no height", 0, {40, 12, 6}, {58, 40, 0}},
  };
  for (const Case& c : cases) {
    const LineStack got = stack_lines(c.lines, c.font);
    EXPECT_FLOAT_EQ(got.line_skip, c.want.line_skip) << c.what;
    EXPECT_FLOAT_EQ(got.first_baseline, c.want.first_baseline) << c.what;
    EXPECT_FLOAT_EQ(got.height, c.want.height) << c.what;
  }
}

}  // namespace
}  // namespace bw::look
