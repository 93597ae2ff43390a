/*
 * Checks how make_draw_list flattens a scene's tree of objects into a list in drawing order, and
 * when it adds a banner. Each test loads a scene from inline JSON, wraps the definition in a Scene
 * and reads the resulting list. Opacity and dimming pass from parent to child, so each item
 * carries its final values.
 */
#include "engine/draw/draw_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/resolver.h"
#include "engine/content_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

TEST(DrawList, ListsWhatIsVisibleWithOpacityAndDimmingCarriedDown) {
  auto definition = std::make_shared<const SceneDefinition>(load_scene_definition(R"({
    "scene": "s", "size": [1080, 1920], "background": "#102030", "objects": [
      {"name": "gm", "controller": {}},
      {"name": "panel", "rect": [0, 0, 1080, 900], "opacity": 0.5, "box": {"fill": "#FFFFFF"},
       "children": [
         {"name": "off", "rect": [0, 0, 10, 10], "box": {"fill": "#000000"},
          "button": {"enabled": false},
          "children": [{"name": "off_label", "rect": [0, 0, 10, 10], "text": {"value": "x"}}]},
         {"name": "half", "rect": [20, 0, 10, 10], "opacity": 0.5, "box": {"fill": "#000000"}}]},
      {"name": "hidden", "rect": [0, 0, 10, 10], "active": false, "box": {"fill": "#000000"},
       "children": [{"name": "under_hidden", "rect": [0, 0, 10, 10], "box": {"fill": "#000000"}}]},
      {"name": "invisible", "rect": [0, 0, 10, 10], "opacity": 0, "box": {"fill": "#000000"}},
      {"name": "no_rect", "box": {"fill": "#000000"}},
      {"name": "empty_text", "rect": [0, 0, 10, 10], "text": {"value": ""}},
      {"name": "group_only", "rect": [0, 0, 10, 10]}
    ]})"));
  const Scene scene(definition, 1);
  // None of the objects names a picture, so an empty resolver is enough.
  const Resolver no_content;
  const DrawList list = make_draw_list(scene, no_content, std::nullopt);
  EXPECT_EQ(list.size, (Size{1080, 1920}));
  EXPECT_EQ(list.background, (Color{0x10, 0x20, 0x30, 0xFF}));
  std::map<std::string, DrawItem> items;
  std::vector<std::string> order;
  for (const auto& item : list.items) {
    order.push_back(item.name);
    items[item.name] = item;
  }
  // Parents come before their children. The rest is left out for being inactive or under an
  // inactive parent, fully transparent, without a rectangle, or with nothing to draw.
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "off", "off_label", "half"}));
  EXPECT_FLOAT_EQ(items["panel"].opacity, 0.5f);
  // The panel's 0.5 times the object's own 0.5.
  EXPECT_FLOAT_EQ(items["half"].opacity, 0.25f);
  EXPECT_FALSE(items["panel"].dimmed);
  EXPECT_TRUE(items["off"].dimmed);
  EXPECT_TRUE(items["off_label"].dimmed) << "a disabled button's label dims with it";
  EXPECT_FALSE(list.banner);
}

TEST(DrawList, TheBannerSpansTheWidthAtTheBottomWhenItsPictureExists) {
  const auto root = bw::testing::scratch_folder("draw");
  std::filesystem::create_directories(root / "ads");
  std::ofstream(root / "ads" / "house.png") << "png";
  // The index must be written after the picture and before the Resolver is made, so that it lists
  // ads/house.png.
  bw::testing::index_content(root);
  auto definition = std::make_shared<const SceneDefinition>(load_scene_definition(
      R"({"scene": "s", "size": [1000, 2000], "objects": [{"name": "gm", "controller": {}}]})"));
  const Scene scene(definition, 1);
  const Resolver content(root);
  const DrawList list = make_draw_list(scene, content, std::string("ads/house"));
  ASSERT_TRUE(list.banner);
  // The height is 1000 / 6.4, so the banner's top is at 1843.75 and its bottom on the scene's edge
  // at 2000.
  EXPECT_EQ(list.banner->rect, (Rect{0, 2000 - 156.25f, 1000, 156.25f}));
  EXPECT_EQ(list.banner->picture, (Asset{AssetKind::picture, "ads/house", "ads/house.png"}));
  EXPECT_FALSE(make_draw_list(scene, content, std::string("ads/none")).banner);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace bw::engine
