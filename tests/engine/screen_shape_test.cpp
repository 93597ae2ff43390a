#include "engine/scene/screen_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/run/session.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"

namespace bw::engine {
namespace {

// A title bar with an icon in it and a button over it, a title whose rectangle reaches a
// little below the bar, a body, a box that reaches below the bar, a text whose rectangle
// starts in the bar but is drawn at its bottom, a footer with a button in it and one beside
// it, a box mostly in the footer, a panel over all with a card.
constexpr const char* scene_json = R"({
  "scene": "s", "size": [1080, 1920], "objects": [
    {"name": "gm", "controller": {}},
    {"name": "bar", "rect": [0, -90, 1080, 290], "box": {"fill": "#2F7DE1"},
     "children": [{"name": "bar_icon", "rect": [40, 40, 100, 100], "box": {"fill": "#FFFFFF"}}]},
    {"name": "in_bar", "rect": [900, 40, 128, 128], "button": {}},
    {"name": "title", "rect": [180, 8, 720, 208], "text": {"value": "Learn", "size": 64}},
    {"name": "low_text", "rect": [100, 100, 880, 400],
     "text": {"value": "Tap a word", "size": 44, "valign": "bottom"}},
    {"name": "body", "rect": [100, 600, 880, 400], "box": {"fill": "#FFFFFF"}},
    {"name": "under_bar", "rect": [100, 150, 880, 100], "box": {"fill": "#FFFFFF"}},
    {"name": "nav", "rect": [0, 1800, 1080, 120], "box": {"fill": "#FFFFFF"},
     "children": [{"name": "nav_next", "rect": [900, 1810, 100, 100], "button": {}}]},
    {"name": "in_nav", "rect": [40, 1810, 100, 100], "button": {}},
    {"name": "over_nav", "rect": [300, 1760, 200, 120], "box": {"fill": "#FFFFFF"}},
    {"name": "panel", "rect": [0, 0, 1080, 1920], "box": {"fill": "#FFFFFF"},
     "children": [{"name": "card", "rect": [100, 700, 880, 500], "box": {"fill": "#FFFFFF"}}]}
  ]})";

std::map<std::string, Rect> grown(float height) {
  const SceneDefinition definition = load_scene_definition(scene_json, {});
  const std::vector<Rect> rects = grown_rects(definition, height);
  std::map<std::string, Rect> by_name;
  for (std::size_t i = 0; i < rects.size(); ++i) by_name[definition.objects[i].name] = rects[i];
  return by_name;
}

TEST(ScreenShape, HeightFollowsATallerScreenUpToTheTallestShape) {
  const Size scene{1080, 1920};
  EXPECT_EQ(grown_height(scene, 16.0f / 9.0f), 1920);
  EXPECT_EQ(grown_height(scene, 9.0f / 16.0f), 1920);     // landscape: letterboxed as it is
  EXPECT_EQ(grown_height(scene, 915.0f / 412.0f), 2399);  // 2398.5 rounded
  EXPECT_EQ(grown_height(scene, 4.0f), std::round(1080 * tallest_screen_shape));
  EXPECT_EQ(grown_height(scene, std::numeric_limits<float>::quiet_NaN()), 1920);
  EXPECT_EQ(grown_height({0, 0}, 2.0f), 0);
}

TEST(ScreenShape, HeaderKeepsToTheTopFooterToTheBottomBodyCentredPanelsGrow) {
  const float extra = 480;
  const auto before = grown(1920);
  const auto after = grown(1920 + extra);
  struct Case {
    const char* name;
    float dy, dh;
  };
  const Case cases[] = {
      {"bar", 0, 0},
      {"bar_icon", 0, 0},
      {"in_bar", 0, 0},
      {"body", extra / 2, 0},
      {"under_bar", extra / 2, 0},
      {"nav", extra, 0},
      {"nav_next", extra, 0},
      {"in_nav", extra, 0},
      {"panel", 0, extra},
      {"card", extra / 2, 0},
      {"title", 0, 0},
      {"low_text", extra / 2, 0},
      {"over_nav", extra, 0},
  };
  for (const Case& c : cases) {
    const Rect& was = before.at(c.name);
    const Rect& is = after.at(c.name);
    EXPECT_EQ(is.y, was.y + c.dy) << c.name;
    EXPECT_EQ(is.h, was.h + c.dh) << c.name;
    EXPECT_EQ(is.x, was.x) << c.name;
    EXPECT_EQ(is.w, was.w) << c.name;
  }
}

TEST(ScreenShape, ASessionDrawsAndHitTestsTheGrownScene) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(scene_json);
  session.set_screen_shape(2400.0f / 1080.0f);
  session.open("s");
  EXPECT_EQ(session.scene_size(), (Size{1080, 2400}));
  EXPECT_EQ(session.draw_list().size, (Size{1080, 2400}));
  EXPECT_EQ(session.object("nav_next")->rect.y, 1810 + 480);
  // The button is hit where it is drawn, not where the definition has it.
  EXPECT_TRUE(session.tap_at(950, 1810 + 480 + 50));
  EXPECT_FALSE(session.tap_at(950, 1810 + 50));
  // Back to the scene's own shape: the definition's places again.
  session.set_screen_shape(16.0f / 9.0f);
  EXPECT_EQ(session.scene_size(), (Size{1080, 1920}));
  EXPECT_EQ(session.object("nav_next")->rect.y, 1810);
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

// A phone with a notch (100 scene units) and a home indicator (60), 2400 tall in all: the
// grown layout lies between them; the bands touching an edge reach under the insets, and
// nothing else does.
TEST(ScreenShape, BetweenSafeInsetsTheBandsReachTheEdgesAndTheirContentStaysClear) {
  const SceneDefinition definition = load_scene_definition(scene_json, {});
  const SafeInsets insets{100, 60};
  const std::vector<Rect> rects = grown_rects(definition, 2400, insets);
  const float extra = 2400 - 100 - 60 - 1920;
  struct Case {
    const char* name;
    float dy, dh;
  };
  const Case cases[] = {
      {"bar", 0, 100},       // its colour up to the screen's top edge
      {"bar_icon", 100, 0},  // what the bar holds, below the notch
      {"in_bar", 100, 0},
      {"title", 100, 0},
      {"body", extra / 2 + 100, 0},
      {"card", extra / 2 + 100, 0},
      {"nav", extra + 100, 60},      // down to the bottom edge, under the indicator
      {"nav_next", extra + 100, 0},  // above the indicator
      {"in_nav", extra + 100, 0},
      {"panel", 0, extra + 160},  // covers the whole screen
  };
  for (const Case& c : cases) {
    const auto it = std::find_if(definition.objects.begin(), definition.objects.end(),
                                 [&](const SceneObject& o) { return o.name == c.name; });
    ASSERT_NE(it, definition.objects.end()) << c.name;
    const Rect& was = it->rect;
    const auto i = static_cast<std::size_t>(it - definition.objects.begin());
    EXPECT_EQ(rects[i].y, was.y + c.dy) << c.name;
    EXPECT_EQ(rects[i].h, was.h + c.dh) << c.name;
  }
  // Nothing but the bands lies under an inset.
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const std::string& name = definition.objects[i].name;
    if (name == "bar" || name == "nav" || name == "panel" || !(rects[i].h > 0)) continue;
    EXPECT_GE(rects[i].y, 100) << name;
    EXPECT_LE(rects[i].y + rects[i].h, 2400 - 60) << name;
  }
  // The banner sits above the indicator.
  EXPECT_EQ(banner_rect({1080, 2400}, 60), (Rect{0, 2400 - 60 - 168.75f, 1080, 168.75f}));
  // A screen of the scene's own shape with insets: the scene grows by the insets alone.
  EXPECT_EQ(grown_height({1080, 1920}, 16.0f / 9.0f, insets), 1920 + 160);
}

TEST(ScreenShape, ASessionKeepsControlsClearOfTheInsetsOnlyWhereTheSceneFillsTheWidth) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(scene_json);
  session.open("s");
  // Insets in screen widths: 100 and 60 scene units on a 1080 wide scene.
  const SafeInsets insets{100.0f / 1080.0f, 60.0f / 1080.0f};
  session.set_screen_shape(2400.0f / 1080.0f, insets);
  EXPECT_EQ(session.scene_size(), (Size{1080, 2400}));
  EXPECT_EQ(session.object("nav_next")->rect.y, 1810 + (2400 - 160 - 1920) + 100);
  EXPECT_EQ(session.object("in_bar")->rect.y, 40 + 100);
  // Landscape: the scene keeps its shape between bars at its sides, which lie under any inset.
  session.set_screen_shape(9.0f / 16.0f, insets);
  EXPECT_EQ(session.scene_size(), (Size{1080, 1920}));
  EXPECT_EQ(session.object("in_bar")->rect.y, 40);
}

}  // namespace
}  // namespace bw::engine
