/*
 * Checks the zoom and pan that a stage gathers from successive steps, each made of a start point,
 * an end point and a scale factor. The pan and scale persist between steps, so the order of steps
 * matters. The tests read the result back by mapping points to where they are shown and back
 * again.
 */
#include "engine/scene/stage_zoom.h"

#include <gtest/gtest.h>

namespace bw::engine {
namespace {

const Rect stage{0, 224, 1080, 1360};

void expect_near(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST(StageZoomTest, APinchKeepsThePointUnderTheFingersAndTapsFindIt) {
  StageZoom zoom;
  const Point fingers{540, 900};
  zoom.step(stage, fingers, fingers, 2.0f);
  EXPECT_TRUE(zoom.zoomed());
  EXPECT_FLOAT_EQ(zoom.scale(), 2.0f);
  expect_near(zoom.shown(stage, fingers), fingers);
  expect_near(zoom.unshown(stage, fingers), fingers);
  // A point beside it is shown twice as far away, and found there again.
  const Point beside{600, 950};
  // With scale 2 about (540, 900) the pan is (-540, -676), so x becomes 600 * 2 - 540 = 660 and y
  // becomes 224 + (950 - 224) * 2 - 676 = 1000.
  expect_near(zoom.shown(stage, beside), {660, 1000});
  expect_near(zoom.unshown(stage, {660, 1000}), beside);
  const Rect shown = zoom.shown(stage, Rect{600, 950, 40, 20});
  EXPECT_EQ(shown, (Rect{660, 1000, 80, 40}));
}

TEST(StageZoomTest, TheStageNeverShowsPastItsEdgesNorBeyondItsLimits) {
  struct Case {
    const char* what;
    Point from, to;
    float factor;
    float scale;
    Point pan;
  };
  const Case cases[] = {
      {"a pinch at the top left corner keeps that corner", {0, 224}, {0, 224}, 2, 2, {0, 0}},
      {"a drag past the top left stops at the edge", {540, 900}, {1540, 1900}, 2, 2, {0, 0}},
      {"a drag past the bottom right stops at the edge",
       {540, 900},
       {-1540, -1900},
       2,
       2,
       {-1080, -1360}},
      {"no smaller than the stage", {540, 900}, {540, 900}, 0.25f, 1, {0, 0}},
      {"no larger than the most",
       {540, 900},
       {540, 900},
       100,
       max_stage_zoom,
       {-540 * (max_stage_zoom - 1), -(900 - 224) * (max_stage_zoom - 1)}},
      {"a step that makes no sense does nothing", {540, 900}, {540, 900}, 0, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageZoom zoom;
    // The pinch stays in place and the drag keeps its factor at 1, so a wrong pan can be traced to
    // one of them. At scale 2 the pan runs from 0 down to -1080 across and -1360 down.
    zoom.step(stage, c.from, c.from, c.factor);
    zoom.step(stage, c.from, c.to, 1.0f);
    EXPECT_FLOAT_EQ(zoom.scale(), c.scale);
    expect_near(zoom.pan(), c.pan);
  }
}

TEST(StageZoomTest, ADragOfAStageNotZoomedMovesNothing) {
  StageZoom zoom;
  zoom.step(stage, {540, 900}, {300, 700}, 1.0f);
  EXPECT_FALSE(zoom.zoomed());
  expect_near(zoom.shown(stage, Point{540, 900}), {540, 900});
  zoom.step(stage, {540, 900}, {540, 900}, 3.0f);
  zoom.reset();
  EXPECT_FALSE(zoom.zoomed());
  expect_near(zoom.pan(), {0, 0});
}

}  // namespace
}  // namespace bw::engine
