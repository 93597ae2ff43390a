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

namespace bw::engine {
namespace {

// A scene with a wide layout: a title bar with a back button, a title and a sound switch; a
// rail down the left with an item in it; a card in the body, drawn at half size wide, with a
// note drawn away from it in a dock at the right; a footer with a button at its right; a panel
// over all with a card.
constexpr const char* wide_json = R"({
  "scene": "w", "size": [1080, 1920], "wide": [1920, 1080], "objects": [
    {"name": "gm", "controller": {}},
    {"name": "bar", "rect": [0, 0, 1080, 200], "wide": [0, 0, 1920, 200], "box": {"fill": "#FFFFFF"}},
    {"name": "back", "rect": [36, 36, 128, 128], "wide": [36, 36, 128, 128], "button": {}},
    {"name": "title", "rect": [180, 16, 720, 184], "wide": [600, 16, 720, 184],
     "text": {"value": "Learn", "size": 64}},
    {"name": "sound", "rect": [916, 36, 128, 128], "wide": [1756, 36, 128, 128], "button": {}},
    {"name": "rail", "rect": [0, 1200, 300, 500], "wide": [0, 200, 300, 700], "box": {"fill": "#FFFFFF"},
     "children": [{"name": "rail_item", "rect": [40, 1300, 200, 100],
                   "wide": [40, 300, 200, 100], "button": {}}]},
    {"name": "dock", "rect": [700, 1200, 380, 500], "wide": [1600, 300, 320, 600], "box": {"fill": "#FFFFFF"}},
    {"name": "card", "rect": [100, 300, 800, 800], "wide": [800, 300, 400, 400, 0.5],
     "box": {"fill": "#FFFFFF", "radius": 40, "border_width": 4},
     "text": {"value": "heart", "size": 80}, "button": {"reach": 60},
     "children": [{"name": "note", "rect": [100, 1120, 400, 80],
                   "wide": [1650, 400, 200, 80, 0.5], "text": {"value": "a note", "size": 40}}]},
    {"name": "nav", "rect": [0, 1800, 1080, 120], "wide": [0, 960, 1920, 120], "box": {"fill": "#FFFFFF"}},
    {"name": "next", "rect": [900, 1810, 100, 100], "wide": [1780, 970, 100, 100],
     "button": {}},
    {"name": "panel", "rect": [0, 0, 1080, 1920], "wide": [0, 0, 1920, 1080], "active": false,
     "box": {"fill": "#FFFFFF"}, "children": [{"name": "panel_card", "rect": [100, 700, 880, 500],
                              "wide": [520, 290, 880, 500], "box": {"fill": "#FFFFFF"}}]}
  ]})";

TEST(WideLayout, TheScreensShapeSetsTheSizeWithinTheWidestAndTallestShapes) {
  struct Case {
    float shape;  // height over width
    Size size;
  };
  const Case cases[] = {
      {9.0f / 16.0f, {1920, 1080}},  // its own shape
      {0.75f, {1920, 1440}},         // a tablet: taller
      {1.0f, {1920, 1920}},          // square
      {0.5f, {2160, 1080}},          // a phone held sideways: wider
      {1.0f / 3.0f, {2592, 1080}},   // wider than the widest: bars beside it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wide_screen_size({1920, 1080}, c.shape), c.size) << c.shape;
  }
  EXPECT_EQ(wide_screen_size({1920, 1080}, 0.5f, {20, 40}), (Size{2280, 1140}));
  // Insets at the sides: at least its own width between them.
  EXPECT_EQ(wide_screen_size({1920, 1080}, 0.75f, {0, 0, 40, 40}), (Size{2000, 1500}));
  EXPECT_EQ(wide_screen_size({1920, 1080}, 0.5f, {0, 0, 200, 100}), (Size{2220, 1080}));
  EXPECT_EQ(wide_screen_size({1920, 1080}, 0.5f, {0, 0, 100, 100}), (Size{2160, 1080}))
      << "the width the screen gives beyond the layout's holds the insets";
}

TEST(WideLayout, GrowsWiderAndTallerByItsBandsColumnsAndBody) {
  const SceneDefinition definition = load_scene_definition(wide_json, {});
  const std::vector<Rect> own = wide_rects(definition, {1920, 1080});
  const std::vector<Rect> wider = wide_rects(definition, {2400, 1080});
  const std::vector<Rect> taller = wide_rects(definition, {1920, 1440});
  struct Case {
    const char* name;
    float dx, dw;  // 480 wider
    float dy, dh;  // 360 taller
  };
  const Case cases[] = {
      {"bar", 0, 480, 0, 0},           // stretches across; stays at the top
      {"back", 0, 0, 0, 0},            // the header's left
      {"title", 240, 0, 0, 0},         // the header's middle
      {"sound", 480, 0, 0, 0},         // the header's right
      {"rail", 0, 0, 180, 0},          // a column at the left side
      {"rail_item", 0, 0, 180, 0},     // in it
      {"dock", 480, 0, 180, 0},        // a column at the right side
      {"card", 240, 0, 180, 0},        // the body, centred
      {"note", 480, 0, 180, 0},        // drawn in the dock, away from its card: with the dock
      {"nav", 0, 480, 360, 0},         // the footer
      {"next", 480, 0, 360, 0},        // the footer's right
      {"panel", 0, 480, 0, 360},       // over all: grows both ways
      {"panel_card", 240, 0, 180, 0},  // centred in it
  };
  for (const Case& c : cases) {
    const auto i = *definition.index_of(c.name);
    EXPECT_EQ(own[i], definition.objects[i].wide->rect) << c.name;
    EXPECT_EQ(wider[i].x, own[i].x + c.dx) << c.name;
    EXPECT_EQ(wider[i].w, own[i].w + c.dw) << c.name;
    EXPECT_EQ(wider[i].y, own[i].y) << c.name;
    EXPECT_EQ(taller[i].y, own[i].y + c.dy) << c.name;
    EXPECT_EQ(taller[i].h, own[i].h + c.dh) << c.name;
    EXPECT_EQ(taller[i].x, own[i].x) << c.name;
  }
}

// The card as the session draws it.
DrawItem drawn_card(Session& session) {
  const DrawList frame = session.draw_list();
  const auto it = std::find_if(frame.items.begin(), frame.items.end(),
                               [](const DrawItem& item) { return item.name == "card"; });
  return it == frame.items.end() ? DrawItem{} : *it;
}

TEST(WideLayout, ASessionFollowsTheScreenBetweenTheTallAndTheWideLayouts) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(wide_json);
  session.open("w");
  // A phone held sideways, 915 x 412: the wide layout, grown wider.
  session.set_screen_shape(412.0f / 915.0f);
  const Size size = session.scene_size();
  EXPECT_EQ(size.h, 1080);
  EXPECT_NEAR(size.w, 1080 * 915.0f / 412.0f, 1);
  EXPECT_EQ(session.draw_list().size, size);
  const float extra = size.w - 1920;
  EXPECT_EQ(session.object("card")->rect, (Rect{800 + extra / 2, 300, 400, 400}));
  // Drawn at half size: its text, corners and border with it...
  DrawItem card = drawn_card(session);
  ASSERT_TRUE(card.text && card.box);
  EXPECT_EQ(card.text->size, 40);
  EXPECT_EQ(card.box->radius, 20);
  EXPECT_EQ(card.box->border_width, 2);
  // ...and its tap reach, 30 from its centre.
  const float cx = 1000 + extra / 2;
  EXPECT_FALSE(session.tap_at(cx + 45, 500));
  EXPECT_TRUE(session.tap_at(cx + 25, 500));
  // Taps land where the buttons are drawn.
  EXPECT_EQ(session.object("next")->rect.x, 1780 + extra);
  EXPECT_TRUE(session.tap_at(1780 + extra + 50, 1020));
  EXPECT_FALSE(session.tap_at(950, 1060));  // where the tall layout has it, scaled
  // Turned upright again: the tall layout, at its own measures.
  session.set_screen_shape(16.0f / 9.0f);
  EXPECT_EQ(session.scene_size(), (Size{1080, 1920}));
  EXPECT_EQ(session.object("card")->rect, (Rect{100, 300, 800, 800}));
  card = drawn_card(session);
  ASSERT_TRUE(card.text && card.box);
  EXPECT_EQ(card.text->size, 80);
  EXPECT_EQ(card.box->radius, 40);
  EXPECT_TRUE(session.tap_at(500 + 45, 700));  // its reach of 60 again
  EXPECT_TRUE(session.tap_at(950, 1860));
}

// A phone held sideways with its notch at the left (100 scene units) and rounded corners at
// the right (60): the wide layout grows to the width between them; what touches a side reaches
// under its inset, and nothing else lies under one.
TEST(WideLayout, BetweenSideInsetsTheBandsReachTheSidesAndTheirContentStaysClear) {
  const SceneDefinition definition = load_scene_definition(wide_json, {});
  const SafeInsets insets{0, 0, 100, 60};
  const Size size{2400, 1080};
  const std::vector<Rect> own = wide_rects(definition, size);
  const std::vector<Rect> rects = wide_rects(definition, size, insets);
  // 160 of the 480 the screen is wider go under the insets: each move across is what it was
  // on a screen 160 less wide, and 100 to the right.
  const std::vector<Rect> narrower = wide_rects(definition, {2240, 1080});
  struct Case {
    const char* name;
    float dx, dw;  // against the layout on the narrower screen
  };
  const Case cases[] = {
      {"bar", -100, 160},                    // across the screen: from edge to edge
      {"back", 0, 0},                        // the header's left, clear of the notch
      {"title", 0, 0},     {"sound", 0, 0},  // the header's right, clear of the corners
      {"rail", -100, 100},                   // a column at the left side: under the notch
      {"rail_item", 0, 0},                   // in it, clear of the notch
      {"dock", 0, 60},                       // a column at the right side: under the corners
      {"card", 0, 0},      {"note", 0, 0},       {"nav", -100, 160},
      {"next", 0, 0},      {"panel", -100, 160}, {"panel_card", 0, 0},
  };
  for (const Case& c : cases) {
    const auto i = *definition.index_of(c.name);
    EXPECT_EQ(rects[i].x, narrower[i].x + 100 + c.dx) << c.name;
    EXPECT_EQ(rects[i].w, narrower[i].w + c.dw) << c.name;
    EXPECT_EQ(rects[i].y, own[i].y) << c.name;
    EXPECT_EQ(rects[i].h, own[i].h) << c.name;
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const std::string& name = definition.objects[i].name;
    if (name == "bar" || name == "rail" || name == "dock" || name == "nav" || name == "panel" ||
        !(rects[i].w > 0)) {
      continue;
    }
    EXPECT_GE(rects[i].x, 100) << name;
    EXPECT_LE(rects[i].x + rects[i].w, 2400 - 60) << name;
  }
  // A layout that splits into columns splits between the insets too.
  SceneDefinition columned = definition;
  columned.wide_columns = {900};
  EXPECT_EQ(wide_columns(columned, size, insets), (std::vector<float>{900 + 100 + 160}));
  EXPECT_EQ(wide_columns(columned, size), (std::vector<float>{900 + 240}));
}

TEST(WideLayout, ASessionKeepsTheWideLayoutClearOfASideNotchAndTheTallOneAsItWas) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(wide_json);
  session.open("w");
  // 915 x 412 with a notch of 40 at the left, in screen widths.
  const SafeInsets insets{0, 0, 40.0f / 915.0f, 0};
  session.set_screen_shape(412.0f / 915.0f, insets);
  const float notch = 40.0f / 915.0f * session.scene_size().w;
  EXPECT_NEAR(session.object("back")->rect.x, 36 + notch, 0.5);
  EXPECT_EQ(session.object("bar")->rect.x, 0);
  EXPECT_TRUE(session.tap_at(36 + notch + 64, 100)) << "taps land on the moved button";
  // Upright, a side inset changes nothing: the tall layout spans the phone's free width.
  session.set_screen_shape(915.0f / 412.0f, SafeInsets{0, 0, 40.0f / 412.0f, 20.0f / 412.0f});
  EXPECT_EQ(session.object("back")->rect, (Rect{36, 36, 128, 128}));
  EXPECT_EQ(session.object("bar")->rect.w, 1080);
}

TEST(WideLayout, ASceneWithoutOneStaysLetterboxedOnAWideScreen) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(scene_json);
  session.open("s");
  session.set_screen_shape(412.0f / 915.0f);
  EXPECT_EQ(session.scene_size(), (Size{1080, 1920}));
  EXPECT_EQ(session.object("nav_next")->rect.y, 1810);
}

}  // namespace
}  // namespace bw::engine
