/*
 * Checks how a 1080 by 1920 scene is fitted into windows of other shapes and how input points are
 * mapped back into it. Three coordinate spaces meet here: window points, output pixels and scene
 * units. The table runs each window both ways, from window to scene and from scene to output, so
 * drawing and tapping cannot drift apart. Separate tests cover the bars, touch fractions and a
 * window of no size.
 */
#include "look/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace bw::look {
namespace {

// The scale is output pixels per scene unit and the viewport is in output pixels, while window_x
// and window_y are in points. The two differ on high-DPI rows.
struct WindowCase {
  const char* what;
  int window_w, window_h;  // points
  int output_w, output_h;  // pixels
  float scale;
  engine::Rect viewport;
  // A window point and the scene point it must land on.
  float window_x, window_y;
  float scene_x, scene_y;
};

// Lets GoogleTest print a failing case by its description.
std::ostream& operator<<(std::ostream& os, const WindowCase& c) { return os << c.what; }

class LetterboxTest : public testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxTest, FitsTheSceneAndMapsWindowPointsBack) {
  const WindowCase& c = GetParam();
  const Letterbox box(1080, 1920, c.output_w, c.output_h, c.window_w, c.window_h);
  EXPECT_FLOAT_EQ(box.scale(), c.scale);
  EXPECT_FLOAT_EQ(box.viewport().x, c.viewport.x);
  EXPECT_FLOAT_EQ(box.viewport().y, c.viewport.y);
  EXPECT_FLOAT_EQ(box.viewport().w, c.viewport.w);
  EXPECT_FLOAT_EQ(box.viewport().h, c.viewport.h);
  const engine::Point p = box.window_to_scene(c.window_x, c.window_y);
  EXPECT_NEAR(p.x, c.scene_x, 0.01f);
  EXPECT_NEAR(p.y, c.scene_y, 0.01f);

  // Drawing and tapping agree: a scene point drawn somewhere maps back to itself.
  const engine::Rect drawn = box.to_output({c.scene_x, c.scene_y, 0, 0});
  // to_output gives pixels, so dividing by pixels per point brings the result back to window
  // points.
  const float ppx = static_cast<float>(c.output_w) / static_cast<float>(c.window_w);
  const float ppy = static_cast<float>(c.output_h) / static_cast<float>(c.window_h);
  EXPECT_NEAR(drawn.x / ppx, c.window_x, 0.01f);
  EXPECT_NEAR(drawn.y / ppy, c.window_y, 0.01f);
}

// The left and top bars are rounded down to whole pixels. For 1280 by 720 the scale is min(1280 /
// 1080, 720 / 1920) = 0.375, the scene is 405 wide, and (1280 - 405) / 2 = 437.5 becomes 437. On
// the 1600 by 1200 row, point 231 is pixel 462, exactly the scene's left edge.
const WindowCase window_cases[] = {
    {"default window, exact fit", 540, 960, 540, 960, 0.5f, {0, 0, 540, 960}, 270, 480, 540, 960},
    {"reference size", 1080, 1920, 1080, 1920, 1.0f, {0, 0, 1080, 1920}, 10, 20, 10, 20},
    {"landscape: bars left and right",
     1280,
     720,
     1280,
     720,
     0.375f,
     {437, 0, 405, 720},
     437 + 202.5f,
     360,
     540,
     960},
    {"taller than the scene: bars top and bottom",
     540,
     1200,
     540,
     1200,
     0.5f,
     {0, 120, 540, 960},
     0,
     120,
     0,
     0},
    {"high-DPI, two pixels a point",
     540,
     960,
     1080,
     1920,
     1.0f,
     {0, 0, 1080, 1920},
     270,
     480,
     540,
     960},
    {"high-DPI landscape", 800, 600, 1600, 1200, 0.625f, {462, 0, 675, 1200}, 231, 300, 0, 960},
    {"odd sizes: the scene starts on a whole pixel",
     601,
     1001,
     601,
     1001,
     1001.0f / 1920.0f,
     {18, 0, 563.0625f, 1001},
     18 + 563.0625f / 2,
     500.5f,
     540,
     960},
};

INSTANTIATE_TEST_SUITE_P(WindowSizes, LetterboxTest, testing::ValuesIn(window_cases));

TEST(Letterbox, PointsOnTheBarsAreOutsideTheScene) {
  const Letterbox box(1080, 1920, 1280, 720, 1280, 720);  // scene spans x 437 … 842
  EXPECT_FALSE(box.contains_scene_point(box.window_to_scene(100, 360)));
  EXPECT_FALSE(box.contains_scene_point(box.window_to_scene(1200, 360)));
  EXPECT_TRUE(box.contains_scene_point(box.window_to_scene(640, 360)));
  EXPECT_TRUE(box.contains_scene_point(box.window_to_scene(437, 0)));
  // The right edge is exclusive: pixel 842 maps to scene x 1080, one past the last unit, while the
  // left edge at 437 is inside.
  EXPECT_FALSE(box.contains_scene_point(box.window_to_scene(437 + 405, 0)));
}

TEST(Letterbox, TouchFractionsMapLikeWindowPoints) {
  const Letterbox box(1080, 1920, 1600, 1200, 800, 600);
  const engine::Point by_point = box.window_to_scene(300, 450);
  // Fractions are of the whole window, bars included: 0.375 and 0.75 name the same spot as point
  // (300, 450).
  const engine::Point by_fraction = box.fraction_to_scene(300.0f / 800.0f, 450.0f / 600.0f);
  EXPECT_NEAR(by_point.x, by_fraction.x, 0.01f);
  EXPECT_NEAR(by_point.y, by_fraction.y, 0.01f);
}

TEST(Letterbox, ADegenerateWindowDoesNotDivideByZero) {
  const Letterbox box(1080, 1920, 0, 0, 0, 0);
  const engine::Point p = box.window_to_scene(0, 0);
  // A division by a zero size would show up here as infinity or NaN.
  EXPECT_TRUE(std::isfinite(p.x));
  EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace
}  // namespace bw::look
