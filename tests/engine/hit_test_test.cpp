#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"

namespace bw::engine {
namespace {

// Three buttons stacked over one point, and a plain picture on top of them all.
std::shared_ptr<const SceneDefinition> stack() {
  return std::make_shared<const SceneDefinition>(load_scene_definition(R"({
    "scene": "stack", "size": [1080, 1920], "objects": [
      {"name": "gm", "controller": {}},
      {"name": "bottom", "rect": [0, 0, 1000, 1000], "button": {}},
      {"name": "middle", "rect": [100, 100, 500, 500], "button": {}},
      {"name": "group", "children": [
        {"name": "top", "rect": [200, 200, 200, 200], "button": {}}]},
      {"name": "cover", "rect": [0, 0, 1080, 1920], "image": "ui/cover"}
    ]})"));
}

std::string hit(const Scene& scene, float x, float y) {
  const auto index = scene.button_at(x, y);
  return index ? scene.objects()[*index].name : "none";
}

TEST(HitTest, TheTopmostButtonTakesTheTapAndPicturesDoNotCatchIt) {
  const Scene scene(stack(), 1);
  // This point lies in all three buttons: bottom reaches 1000, middle spans 100 to 600 and top 200
  // to 400. The next point misses top, the third misses middle too, and 1050 is past them all.
  EXPECT_EQ(hit(scene, 300, 300), "top");
  EXPECT_EQ(hit(scene, 150, 150), "middle");
  EXPECT_EQ(hit(scene, 50, 50), "bottom");
  EXPECT_EQ(hit(scene, 1050, 1050), "none");
}

TEST(HitTest, InactiveAndDisabledButtonsDoNotTakeTaps) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so a change can work only
    // on the scene it is given.
    void (*change)(Scene&);
    const char* expected;
  };
  const Case cases[] = {
      {"inactive", [](Scene& s) { s.objects()[4].active = false; }, "middle"},
      {"inactive parent", [](Scene& s) { s.objects()[3].active = false; }, "middle"},
      {"disabled", [](Scene& s) { s.objects()[4].button->enabled = false; }, "middle"},
      {"all but the bottom disabled",
       [](Scene& s) {
         s.objects()[4].button->enabled = false;
         s.objects()[2].button->enabled = false;
       },
       "bottom"},
  };
  for (const Case& c : cases) {
    Scene scene(stack(), 1);
    // The changes go by index, so this stops the test if the numbering shifts and 4 is some other
    // object.
    ASSERT_EQ(scene.objects()[4].name, "top");
    c.change(scene);
    EXPECT_EQ(hit(scene, 300, 300), c.expected) << c.what;
  }
}

// Hidden buttons under a tap give way to a drawn one at any depth; alone, they still take it.
TEST(HitTest, ADrawnButtonTakesTheTapFromHiddenOnesAboveIt) {
  struct Case {
    const char* what;
    std::vector<std::size_t> hidden;  // objects at opacity 0
    const char* expected;
  };
  // 1 bottom, 2 middle, 3 group (holding 4 top).
  const Case cases[] = {
      {"top hidden", {4}, "middle"},
      {"top's group hidden", {3}, "middle"},
      {"top and middle hidden", {4, 2}, "bottom"},
      {"all hidden: the topmost still takes it", {4, 2, 1}, "top"},
      {"all hidden through the group", {3, 2, 1}, "top"},
      {"a hidden button under a drawn one changes nothing", {2}, "top"},
  };
  for (const Case& c : cases) {
    Scene scene(stack(), 1);
    ASSERT_EQ(scene.objects()[4].name, "top");
    // Opacity multiplies down, so a 0 on the group (3) hides top (4) as well. With {4, 2} only
    // bottom is drawn and wins; with 1 hidden too, no button is drawn and the topmost takes the
    // tap.
    for (const std::size_t i : c.hidden) scene.objects()[i].opacity = 0;
    EXPECT_EQ(hit(scene, 300, 300), c.expected) << c.what;
  }
}

// An answer spot with a reach takes taps on the disc about its rectangle's centre, past its
// drawn ring and not in the rectangle's corners; the neighbour's disc begins where its ends.
TEST(HitTest, ARoundButtonTakesTapsWithinItsReach) {
  const Scene scene(std::make_shared<const SceneDefinition>(load_scene_definition(R"({
    "scene": "spots", "size": [1080, 1920], "objects": [
      {"name": "gm", "controller": {}},
      {"name": "t1", "rect": [55, 55, 90, 90], "button": {"reach": 60}},
      {"name": "t2", "rect": [175, 55, 90, 90], "button": {"reach": 60}},
      {"name": "square", "rect": [55, 255, 90, 90], "button": {}}
    ]})")),
                    1);
  struct Case {
    float x, y;
    const char* expected;
  };
  const Case cases[] = {
      {100, 100, "t1"},    // the centre
      {100, 45, "t1"},     // above the ring, within reach
      {100, 41, "t1"},     // 59 px out
      {100, 40, "none"},   // 60 px out: the reach is the disc's open edge
      {56, 56, "none"},    // the rectangle's corner lies beyond the reach
      {159, 100, "t1"},    // just short of half-way to t2
      {161, 100, "t2"},    // past half-way
      {146, 300, "none"},  // a button without a reach keeps its rectangle
      {144, 300, "square"},
  };
  for (const Case& c : cases) {
    const auto index = scene.button_at(c.x, c.y);
    EXPECT_EQ(index ? scene.objects()[*index].name : "none", c.expected) << c.x << "," << c.y;
  }
}

// A hand over [0, 400) x [0, 400), drawn on a grid of 4 x 4 cells of 100 px: the hand covers
// all but the top right cell; a nail covers one cell inside it; a group word ("knuckles")
// two cells apart; and a button over the bottom left.
std::shared_ptr<const SceneDefinition> hand() {
  return std::make_shared<const SceneDefinition>(load_scene_definition(R"({
    "scene": "hand", "size": [1080, 1920], "objects": [
      {"name": "gm", "controller": {}},
      {"name": "areas", "children": [
        {"name": "hand", "rect": [0, 0, 400, 400], "area": {"grid": [4, 4],
         "rows": [[0, 3], [0, 4], [0, 4], [0, 4]], "click": []}},
        {"name": "knuckles", "rect": [0, 100, 400, 100], "area": {"grid": [4, 1],
         "rows": [[0, 1, 2, 1]], "click": []}},
        {"name": "nail", "rect": [200, 100, 200, 100], "area": {"grid": [2, 1],
         "rows": [[0, 1]], "click": []}}]},
      {"name": "btn", "rect": [0, 300, 100, 100], "button": {}}
    ]})"));
}

std::string area_hit(const Scene& scene, float x, float y) {
  const auto index = scene.area_at(x, y);
  return index ? scene.objects()[*index].name : "none";
}

TEST(HitTest, TheSmallestAreaUnderATapTakesItWhateverItsOpacity) {
  struct Case {
    float x, y;
    const char* expected;
  };
  const Case cases[] = {
      {50, 50, "hand"},          // the hand alone
      {350, 50, "none"},         // the cell the hand leaves out, inside its rect
      {250, 150, "nail"},        // the nail inside the hand and among the knuckles' rows
      {50, 150, "knuckles"},     // one part of the group word
      {150, 150, "hand"},        // between the group's parts
      {399.9f, 399.9f, "hand"},  // the last cell's far corner
      {400, 200, "none"},        // the rect's right edge is outside
      {-1, 50, "none"},
  };
  Scene scene(hand(), 1);
  for (const Case& c : cases) EXPECT_EQ(area_hit(scene, c.x, c.y), c.expected) << c.x << "," << c.y;
  // Opacity does not matter (the learning screen shows one structure lit, and every one of
  // them takes taps); an inactive area, or one in an inactive group, does not take them.
  scene.objects()[4].opacity = 0;
  EXPECT_EQ(area_hit(scene, 250, 150), "nail");
  scene.objects()[3].active = false;
  EXPECT_EQ(area_hit(scene, 50, 150), "hand");
  scene.objects()[1].active = false;
  EXPECT_EQ(area_hit(scene, 50, 50), "none");
}

TEST(HitTest, AButtonTakesATapBeforeAnyArea) {
  const Scene scene(hand(), 1);
  EXPECT_EQ(hit(scene, 50, 350), "btn");
  EXPECT_EQ(area_hit(scene, 50, 350), "hand");
}

TEST(HitTest, AnAreaStretchesWithItsRectangle) {
  Scene scene(hand(), 1);
  scene.objects()[4].rect = {400, 200, 400, 200};  // the nail's rect twice as large
  EXPECT_EQ(area_hit(scene, 500, 300), "nail");
  EXPECT_EQ(area_hit(scene, 700, 300), "none");
}

TEST(SceneModel, OpacityMultipliesDownAndActivityNeedsEveryAncestor) {
  auto definition = std::make_shared<const SceneDefinition>(load_scene_definition(R"({
    "scene": "nest", "size": [100, 100], "objects": [
      {"name": "gm", "controller": {}},
      {"name": "outer", "opacity": 0.5, "children": [
        {"name": "inner", "opacity": 0.5, "children": [
          {"name": "leaf", "opacity": 0.8}]}]}]})"));
  // Ids start at 10, so the four objects have 10 to 13, and 9 and 14 lie just outside.
  Scene scene(definition, 10);
  // Index 3 is leaf: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(scene.drawn_opacity(3), 0.2f);
  EXPECT_TRUE(scene.active_in_scene(3));
  // Switches off inner only: leaf below it goes inactive with it, outer above it does not.
  scene.objects()[2].active = false;
  EXPECT_FALSE(scene.active_in_scene(3));
  EXPECT_TRUE(scene.active_in_scene(1));
  // Ids number the objects of this visit; another visit's ids find nothing.
  EXPECT_EQ(scene.by_id(13)->name, "leaf");
  EXPECT_EQ(scene.by_id(9), nullptr);
  EXPECT_EQ(scene.by_id(14), nullptr);
}

}  // namespace
}  // namespace bw::engine
