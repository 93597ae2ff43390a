/*
 * Feeds hand-written scene JSON to load_scene_definition and checks either the SceneDefinition it
 * returns or the text of the ContentError it throws. Small helpers at the top build the JSON
 * around a ready-made controller, so that most cases spell out just the objects they are about.
 * The accepting tests cover drawing order, defaults, wide layouts and limits, while one table of
 * broken scenes runs through a single parameterised test that searches the message for expected
 * parts. The last two tests look up assets in a scratch folder on disk, once with the first
 * missing asset thrown and once with the faults gathered into a vector.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/resolver.h"
#include "engine/content_index.h"
#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

// A scene without a controller is rejected, so scene_with puts this object first in every scene it
// builds. It takes index 0, which is why the objects a test adds itself begin at index 1.
const char* const controller_object = R"({"name": "controller", "controller": {}})";

// `objects` is the text of one or more JSON objects with commas between them and no brackets
// around them. When it is empty the separating comma is dropped too, since a trailing comma would
// make the array invalid JSON. The scene is named "menu", the name the broken-scene test expects.
std::string scene_with(const std::string& objects) {
  return R"({"scene": "menu", "size": [1080, 1920], "objects": [)" +
         std::string(controller_object) + (objects.empty() ? "" : ", ") + objects + "]}";
}

// An object with `levels` of children below it, one in each.
std::string nested(int levels) {
  std::string text;
  // Each turn opens an object and its children array and leaves both open for the next one. With
  // levels = 2 the text is n0 holding n1 holding leaf, so the result has levels + 1 objects in
  // all, named n0 to n(levels - 1) and then leaf.
  for (int i = 0; i < levels; ++i)
    text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
  text += R"({"name": "leaf"})";
  // Closes one array and one object for each one opened above; the two loops must run equally
  // often or the text is no longer valid JSON.
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// The path serves as the start of error messages: the scene itself comes from the string handed to
// the loader, so no file of this name has to exist.
SceneLoadOptions in_file(const char* file) {
  SceneLoadOptions options;
  options.file = file;
  return options;
}

TEST(SceneLoader, ReadsTheObjectTreeInDrawingOrder) {
  const auto scene = load_scene_definition(scene_with(R"(
      {"name": "panel", "rect": [0, 0, 1080, 600], "active": false, "opacity": 0.5,
       "box": {"fill": "#102030", "radius": 12, "border": "#FFFFFF80", "border_width": 3},
       "children": [
         {"name": "label", "rect": [10, 10, 500, 80],
          "text": {"value": "Hello", "size": 40, "color": "#FF0000", "align": "left",
                   "valign": "top"}},
         {"name": "close", "rect": [900, 10, 100, 100], "image": "ui/close",
          "button": {"enabled": false, "click": [{"hide": "panel"}, {"call": "button_sound"}]}}
       ]},
      {"name": "go", "rect": [0, 700, 100, 100],
       "button": {"click": [{"call": "load_test_menu", "arg": "listen"},
                            {"call": "play_word", "arg": 7}]}})"),
                                           in_file("scenes/menu.json"));
  EXPECT_EQ(scene.name, "menu");
  EXPECT_EQ(scene.size, (Size{1080, 1920}));
  ASSERT_EQ(scene.objects.size(), 5u);
  // The tree is flattened depth first, a parent before its children and the children before the
  // parent's next sibling: label and close come between panel and go.
  const char* order[] = {"controller", "panel", "label", "close", "go"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(scene.objects[i].name, order[i]);
  // The controller and each parent are indices into scene.objects. The parent of label and close
  // is 1, the place of panel, and -1 marks an object at the top level.
  EXPECT_EQ(scene.controller, 0);
  EXPECT_EQ(scene.objects[2].parent, 1);
  EXPECT_EQ(scene.objects[3].parent, 1);
  EXPECT_EQ(scene.objects[4].parent, -1);

  const SceneObject& panel = scene.objects[1];
  EXPECT_FALSE(panel.active);
  EXPECT_FLOAT_EQ(panel.opacity, 0.5f);
  // Box, text and button are present only where the JSON has them. The ASSERT ends the test here
  // if one is absent, before the lines below reach through it.
  ASSERT_TRUE(panel.box);
  // Six hex digits give an opaque colour, with alpha filled in as 0xFF. Eight digits carry their
  // own alpha at the end, so "#FFFFFF80" becomes white with alpha 0x80.
  EXPECT_EQ(panel.box->fill, (Color{0x10, 0x20, 0x30, 0xFF}));
  EXPECT_EQ(panel.box->border, (Color{0xFF, 0xFF, 0xFF, 0x80}));

  const SceneObject& label = scene.objects[2];
  ASSERT_TRUE(label.text);
  EXPECT_EQ(label.text->value, "Hello");
  EXPECT_EQ(label.text->align, HAlign::left);
  EXPECT_EQ(label.text->valign, VAlign::top);

  const SceneObject& close = scene.objects[3];
  EXPECT_EQ(close.picture, "ui/close");
  ASSERT_TRUE(close.button);
  EXPECT_FALSE(close.button->enabled);
  // The bindings keep the order of the click array, which the two indexed checks below rely on;
  // the size is asserted first so that neither reads past the end.
  ASSERT_EQ(close.button->bindings.size(), 2u);
  // describe() writes a binding as its action with the argument in brackets. A call without an
  // argument gets empty brackets, as button_sound() shows.
  EXPECT_EQ(close.button->bindings[0].describe(), "hide(panel)");
  EXPECT_EQ(close.button->bindings[1].describe(), "button_sound()");

  const SceneObject& go = scene.objects[4];
  ASSERT_TRUE(go.button);
  EXPECT_TRUE(go.button->enabled);
  EXPECT_EQ(go.button->bindings[0].describe(), "load_test_menu(listen)");
  EXPECT_EQ(go.button->bindings[1].describe(), "play_word(7)");
  // The described text shows a string argument without quotes, so "play_word(7)" alone would not
  // tell the number 7 from the string "7". Comparing the stored Argument settles its type as well.
  EXPECT_EQ(go.button->bindings[1].arg, (std::optional<Argument>(std::int32_t{7})));
}

// An integer argument takes the whole 32-bit range, its ends included.
TEST(SceneLoader, AnIntegerArgumentTakesThe32BitRangeToItsEnds) {
  // The ends are -2147483648 and 2147483647. One below the lower end, -2147483649, is a row of the
  // broken-scene table, so the two tests together pin that boundary from both sides.
  for (const std::int64_t end : {std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX}}) {
    const auto scene = load_scene_definition(
        scene_with(R"({"name": "t3", "button": {"click": [{"call": "play_word", "arg": )" +
                   std::to_string(end) + "}]}}"),
        in_file("scenes/menu.json"));
    // index_of gives an optional index, empty when no object has the name, so it is checked before
    // it is used to reach into objects.
    const auto index = scene.index_of("t3");
    ASSERT_TRUE(index);
    EXPECT_EQ(scene.objects[*index].button->bindings[0].arg,
              (std::optional<Argument>(static_cast<std::int32_t>(end))));
  }
}

// The content build leaves out every field at one of these values (tools/content/scenes/ui_kit.py,
// LOADER_DEFAULTS): the loader must take each of them for the field left out.
TEST(SceneLoader, AFieldLeftOutTakesTheValueTheContentBuildLeavesOut) {
  const auto scene = load_scene_definition(
      scene_with(R"({"name": "card", "rect": [0, 0, 100, 100], "text": {"value": "knee"},
                     "box": {"fill": "#FFFFFF"}, "button": {}})"),
      in_file("scenes/menu.json"));
  // Index 1, because scene_with has put the controller at 0.
  const SceneObject& card = scene.objects[1];
  EXPECT_TRUE(card.active);
  EXPECT_FLOAT_EQ(card.opacity, 1.0f);
  // The empty "button": {} still has to produce a button: its presence makes the object one, and a
  // missing "enabled" counts as true.
  ASSERT_TRUE(card.text && card.box && card.button);
  // Left-out alignment means centred both ways. The values "left" and "top" in the drawing-order
  // test show that a written value replaces these defaults.
  EXPECT_EQ(card.text->align, HAlign::center);
  EXPECT_EQ(card.text->valign, VAlign::middle);
  EXPECT_FLOAT_EQ(card.box->radius, 0.0f);
  EXPECT_FLOAT_EQ(card.box->border_width, 0.0f);
  EXPECT_TRUE(card.button->enabled);
}

TEST(SceneLoader, TakesTheControllerClickSoundAndBannerComponent) {
  // Written out in full instead of through scene_with, because here the controller has a field of
  // its own and a second controller would be refused.
  const auto scene = load_scene_definition(
      R"({"scene": "start", "size": [1080, 1920], "background": "#F7F3EA", "objects": [
            {"name": "gm", "controller": {"click_sound": "sounds/ui/click"}},
            {"name": "ads", "ad_manager": {}}]})");
  EXPECT_EQ(scene.background, (Color{0xF7, 0xF3, 0xEA, 0xFF}));
  EXPECT_EQ(scene.objects[0].click_sound, "sounds/ui/click");
  EXPECT_EQ(scene.controller, 0);
  // Like the controller, this is the index of the object carrying the component: "ads" is second
  // in the list, so 1.
  EXPECT_EQ(scene.ad_manager, 1);
}

// The five numbers of wide_rest are from x, from y, to x, to y and scale. A rect with no wide
// place of its own is measured from the "from" point, scaled, and set down at the "to" point; its
// size is scaled by the same factor.
TEST(SceneLoader, ObjectsWithoutAWidePlaceOfTheirOwnTakeTheScenesRest) {
  const SceneDefinition scene = load_scene_definition(
      R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
          "wide_rest": [0, 200, 10, 20, 0.5], "objects": [
            {"name": "gm", "controller": {}},
            {"name": "own", "rect": [0, 0, 100, 100], "wide": [900, 10, 50, 60]},
            {"name": "group", "children": [
              {"name": "spot", "rect": [100, 400, 90, 90], "button": {"reach": 40}}]}]})",
      {});
  EXPECT_EQ(scene.wide_size, (Size{1920, 1080}));
  EXPECT_EQ(scene.objects[*scene.index_of("own")].wide->rect, (Rect{900, 10, 50, 60}));
  // A wide place of four numbers has no scale written, which means 1: the object is drawn at its
  // full measures.
  EXPECT_EQ(scene.objects[*scene.index_of("own")].wide->scale, 1);
  // The group around spot has no rect and so no place to pass down, which leaves spot to the
  // scene's rest: x is 10 + (100 - 0) * 0.5 = 60, y is 20 + (400 - 200) * 0.5 = 120, and both
  // sides are 90 * 0.5 = 45.
  const auto& spot = *scene.objects[*scene.index_of("spot")].wide;
  EXPECT_EQ(spot.rect, (Rect{10 + 50, 20 + 100, 45, 45}));
  EXPECT_EQ(spot.scale, 0.5f);
  EXPECT_FALSE(scene.objects[*scene.index_of("group")].wide);  // no rect: nothing to place
}

// A child follows the nearest ancestor that has a place. The holder has no rect, so icon goes by
// the card two levels up: x is 1000 + (140 - 100) * 0.5 = 1020 and y is 100 + (440 - 400) * 0.5 =
// 120. The scene has no wide_rest, so without the card's place icon would be rejected as missing
// one.
TEST(SceneLoader, AChildWithoutAWidePlaceGoesAsItsParentWent) {
  const SceneDefinition scene = load_scene_definition(
      R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080], "objects": [
            {"name": "gm", "controller": {}},
            {"name": "card", "rect": [100, 400, 400, 200], "wide": [1000, 100, 200, 100, 0.5],
             "children": [
               {"name": "holder", "children": [
                 {"name": "icon", "rect": [140, 440, 100, 100]}]},
               {"name": "label", "rect": [260, 400, 200, 200], "wide": [1500, 900, 60, 60]}]}]})",
      {});
  // 40 right of and below the card's corner, half as far and half as large in the wide one.
  EXPECT_EQ(scene.objects[*scene.index_of("icon")].wide->rect, (Rect{1020, 120, 50, 50}));
  // The scale comes down along with the place, although icon itself never mentions one.
  EXPECT_EQ(scene.objects[*scene.index_of("icon")].wide->scale, 0.5f);
  // A written wide place wins over the parent's move. Following the card, label would have ended
  // at x = 1000 + 160 * 0.5 = 1080 and y = 100, with sides of 100.
  EXPECT_EQ(scene.objects[*scene.index_of("label")].wide->rect, (Rect{1500, 900, 60, 60}));
}

TEST(SceneLoader, TakesWhatLiesJustWithinItsLimits) {
  // nested(31) is 31 objects and a leaf, 32 levels in all, the deepest nest accepted; the
  // broken-scene table has nested(32), one level more. The text of 4096 characters and the text
  // size of 512 match the limits that the messages in that table name.
  const SceneDefinition scene = load_scene_definition(
      scene_with(nested(31) + R"(, {"name": "edge", "rect": [-16384, 16384, 16384, 0],
         "box": {"fill": "#FFFFFF", "radius": 16384, "border_width": 1024},
         "text": {"value": ")" +
                 std::string(4096, 'a') + R"(", "size": 512}})"));
  EXPECT_EQ(scene.objects.size(), 1u + 31 + 1 + 1);  // controller, the nest and its leaf, edge
  // Positions may be negative and a height may be 0, whereas a negative width is refused. The last
  // element is "edge" because it stands after the nest in the JSON.
  EXPECT_EQ(scene.objects.back().rect, (Rect{-16384, 16384, 16384, 0}));
}

// One row of the table below: a scene that must fail to load, with what its message has to say.
struct BrokenScene {
  // Becomes the name of the row's test by way of test_name. gtest refuses two tests of one name in
  // a suite, so two rows may not differ in punctuation alone.
  const char* what;
  std::string json;
  // Each part has to occur somewhere in the message, in no fixed order, so the wording between the
  // parts can change without breaking the row.
  std::vector<std::string> message_parts;
};

// gtest accepts just letters, digits and underscores in the name of a parameterised test, so every
// other character becomes an underscore: "duplicate name, nested" turns into
// duplicate_name__nested.
std::string test_name(const std::string& what) {
  std::string name;
  // The cast matters because std::isalnum is undefined for a negative value, which a plain char
  // may hold for bytes outside ASCII.
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Holds no state; it ties the parameter type to the suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P must share.
class BrokenScenes : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenScenes, AreRejectedWithAMessageNamingFileObjectAndField) {
  const BrokenScene& broken = GetParam();
  // Only ContentError is caught. An exception of another type leaves the test body, and gtest then
  // reports it as a failure, so a row also pins the type of the error.
  try {
    SceneLoadOptions options = in_file("scenes/menu.json");
    // Makes the loader compare the scene's name with this one. Rows that aim at a later check
    // therefore call their scene "menu", and the row named "other" is the one that trips over it.
    options.expected_name = "menu";
    load_scene_definition(broken.json, options);
    // Reached only when the load returned normally; it marks the row as failed and leaves the
    // test.
    FAIL() << broken.what << ": loaded without an error";
  } catch (const ContentError& e) {
    const std::string message = e.what();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's path.
    EXPECT_EQ(message.rfind("scenes/menu.json: ", 0), 0u) << message;
    for (const auto& part : broken.message_parts) {
      // EXPECT rather than ASSERT, so that one run lists all the parts a message lacks.
      EXPECT_NE(message.find(part), std::string::npos)
          << broken.what << ": \"" << part << "\" missing from: " << message;
    }
  }
}

// A new row should be valid apart from its one fault, or the loader may stop at something else
// first. Nested fields are named by a dotted path such as button.click.arg, and a nameless object
// by its parent, as in object 1 under "a". Some values are picked with care: 4294967296 is 2 to
// the 32nd and would become 0 if narrowed before the range check, and the text of 3 MiB fails on
// the size of the whole file, where the one of 1 MiB gets as far as the limit on text.value.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BrokenScene{"not JSON", "{\"scene\": ", {"not valid JSON"}},
        BrokenScene{"top level not an object", "[]", {"JSON object"}},
        BrokenScene{"unknown scene field",
                    R"({"scene": "menu", "size": [1, 1], "objects": [], "colour": "#FFFFFF"})",
                    {"field \"colour\"", "unknown field"}},
        BrokenScene{"name differs from the file",
                    R"({"scene": "other", "size": [1, 1], "objects": []})",
                    {"field \"scene\"", "\"menu\"", "\"other\""}},
        BrokenScene{"size not two numbers",
                    R"({"scene": "menu", "size": [1080], "objects": []})",
                    {"field \"size\""}},
        BrokenScene{
            "no controller", R"({"scene": "menu", "size": [1, 1], "objects": []})", {"controller"}},
        BrokenScene{"two controllers",
                    scene_with(R"({"name": "second", "controller": {}})"),
                    {"object \"second\"", "second controller", "\"controller\""}},
        BrokenScene{"inactive controller",
                    R"({"scene": "menu", "size": [1, 1], "objects": [
                         {"name": "holder", "active": false, "children": [
                           {"name": "gm", "controller": {}}]}]})",
                    {"object \"gm\"", "active"}},
        BrokenScene{"unknown operation",
                    scene_with(R"({"name": "btn", "button": {"click": [{"call": "fly_away"}]}})"),
                    {"object \"btn\"", "button.click.call", "unknown operation \"fly_away\""}},
        BrokenScene{"wide layout not wider than tall",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1080, 1920],
                        "objects": []})",
                    {"field \"wide\"", "wider than tall"}},
        BrokenScene{"a wide place in a scene without a wide layout",
                    scene_with(R"({"name": "card", "rect": [0, 0, 9, 9], "wide": [0, 0, 9, 9]})"),
                    {"object \"card\"", "field \"wide\"", "the scene has none"}},
        BrokenScene{"an object with a rect but no wide place",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
                        "objects": [{"name": "gm", "controller": {}},
                                    {"name": "card", "rect": [0, 0, 9, 9], "wide": [0, 0, 9, 9]},
                                    {"name": "group", "children": [
                                      {"name": "icon", "rect": [1, 1, 4, 4]}]}]})",
                    {"object \"icon\"", "field \"wide\"", "missing"}},
        BrokenScene{"a wide place of three numbers",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
                        "objects": [{"name": "gm", "controller": {}},
                                    {"name": "card", "rect": [0, 0, 9, 9], "wide": [0, 0, 9]}]})",
                    {"object \"card\"", "field \"wide\"", "[x, y, width, height]"}},
        BrokenScene{"a wide scale of 0",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
                        "objects": [{"name": "gm", "controller": {}},
                                    {"name": "card", "rect": [0, 0, 9, 9],
                                     "wide": [0, 0, 9, 9, 0]}]})",
                    {"object \"card\"", "field \"wide\"", "a scale above 0"}},
        BrokenScene{"a rest for the wide layout in a scene without one",
                    R"({"scene": "menu", "size": [1080, 1920], "wide_rest": [0, 0, 0, 0, 1],
                        "objects": [{"name": "gm", "controller": {}}]})",
                    {"field \"wide_rest\"", "[from x, from y, to x, to y, scale]"}},
        BrokenScene{"reading columns in a scene without a wide layout",
                    R"({"scene": "menu", "size": [1080, 1920], "wide_columns": [500],
                        "objects": [{"name": "gm", "controller": {}}]})",
                    {"field \"wide_columns\"", "where the scene has a wide layout"}},
        BrokenScene{"reading columns out of order or outside the wide layout",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
                        "wide_columns": [900, 600],
                        "objects": [{"name": "gm", "controller": {}}]})",
                    {"field \"wide_columns\"", "ascending"}},
        BrokenScene{"a reading column at the layout's right edge",
                    R"({"scene": "menu", "size": [1080, 1920], "wide": [1920, 1080],
                        "wide_columns": [1920],
                        "objects": [{"name": "gm", "controller": {}}]})",
                    {"field \"wide_columns\"", "inside its width"}},
        BrokenScene{"tint without a picture",
                    scene_with(R"({"name": "lit", "rect": [0, 0, 9, 9], "tint": "#FFD21F"})"),
                    {"object \"lit\"", "field \"tint\"", "no \"image\""}},
        BrokenScene{"area grid not two whole numbers",
                    scene_with(R"({"name": "a", "area": {"grid": [2.5, 1], "rows": [[0, 1]],
                                   "click": []}})"),
                    {"object \"a\"", "area.grid", "[columns, rows]"}},
        BrokenScene{"area rows fewer than the grid's",
                    scene_with(R"({"name": "a", "area": {"grid": [4, 2], "rows": [[0, 1]],
                                   "click": []}})"),
                    {"object \"a\"", "area.rows", "2 in all"}},
        BrokenScene{"area run beyond the grid",
                    scene_with(R"({"name": "a", "area": {"grid": [4, 1], "rows": [[2, 3]],
                                   "click": []}})"),
                    {"object \"a\"", "area.rows[0]", "within the grid's 4 columns"}},
        BrokenScene{"area runs overlapping",
                    scene_with(R"({"name": "a", "area": {"grid": [9, 1], "rows": [[0, 3, 2, 2]],
                                   "click": []}})"),
                    {"object \"a\"", "area.rows[0]", "ascending, apart"}},
        BrokenScene{"area covering nothing",
                    scene_with(R"({"name": "a", "area": {"grid": [4, 1], "rows": [[]],
                                   "click": []}})"),
                    {"object \"a\"", "area.rows", "covers no cell"}},
        BrokenScene{"area showing an object",
                    scene_with(R"({"name": "a", "area": {"grid": [4, 1], "rows": [[0, 1]],
                                   "click": [{"show": "gm"}]}})"),
                    {"object \"a\"", "area.click", "calls an operation"}},
        BrokenScene{"area calling an unknown operation",
                    scene_with(R"({"name": "a", "area": {"grid": [4, 1], "rows": [[0, 1]],
                                   "click": [{"call": "fly_away"}]}})"),
                    {"object \"a\"", "area.click.call", "unknown operation"}},
        BrokenScene{"argument where none is taken",
                    scene_with(R"({"name": "btn", "button": {"click": [
                                   {"call": "load_learn_menu", "arg": "x"}]}})"),
                    {"object \"btn\"", "button.click.arg", "no argument"}},
        BrokenScene{"missing string argument",
                    scene_with(R"({"name": "btn", "button": {"click": [
                                   {"call": "load_test_menu"}]}})"),
                    {"object \"btn\"", "button.click.arg", "a string argument"}},
        BrokenScene{"integer where a string is taken",
                    scene_with(R"({"name": "btn", "button": {"click": [
                                   {"call": "rate_handler", "arg": 1}]}})"),
                    {"object \"btn\"", "\"rate_handler\" takes a string argument"}},
        BrokenScene{"string where an integer is taken",
                    scene_with(R"({"name": "t3", "button": {"click": [
                                   {"call": "advanced_test_result", "arg": "3"}]}})"),
                    {"object \"t3\"", "an integer argument"}},
        BrokenScene{"fractional integer",
                    scene_with(R"({"name": "t3", "button": {"click": [
                                   {"call": "play_word", "arg": 2.5}]}})"),
                    {"object \"t3\"", "an integer argument"}},
        BrokenScene{"integer out of range",
                    scene_with(R"({"name": "t3", "button": {"click": [
                                   {"call": "play_word", "arg": 4294967296}]}})"),
                    {"object \"t3\"", "32-bit"}},
        BrokenScene{"integer below the 32-bit range",
                    scene_with(R"({"name": "t3", "button": {"click": [
                                   {"call": "play_word", "arg": -2147483649}]}})"),
                    {"object \"t3\"", "button.click.arg", "32-bit"}},
        BrokenScene{"misspelt button field",
                    scene_with(R"({"name": "btn", "button": {"lable": "Back",
                                   "click": [{"call": "quit_app"}]}})"),
                    {"object \"btn\"", "field \"button.lable\"", "unknown field"}},
        BrokenScene{"unknown object field",
                    scene_with(R"({"name": "pic", "imgae": "ui/x"})"),
                    {"object \"pic\"", "field \"imgae\"", "unknown field"}},
        BrokenScene{"unknown text field",
                    scene_with(R"({"name": "label", "text": {"value": "a", "weight": 3}})"),
                    {"object \"label\"", "text.weight", "unknown field"}},
        BrokenScene{"unknown binding field",
                    scene_with(R"({"name": "btn", "button": {"click": [
                                   {"call": "quit_app", "when": "now"}]}})"),
                    {"object \"btn\"", "button.click.when"}},
        BrokenScene{"duplicate name, nested",
                    scene_with(R"({"name": "a", "children": [{"name": "b"}]}, {"name": "b"})"),
                    {"object \"b\"", "duplicate name"}},
        BrokenScene{"object without a name",
                    scene_with(R"({"name": "a", "children": [{"rect": [0, 0, 1, 1]}]})"),
                    {"object 1 under \"a\"", "field \"name\""}},
        BrokenScene{"bad colour",
                    scene_with(R"({"name": "box", "box": {"fill": "blue"}})"),
                    {"object \"box\"", "box.fill", "#RRGGBB"}},
        BrokenScene{"box without fill",
                    scene_with(R"({"name": "box", "box": {"radius": 3}})"),
                    {"object \"box\"", "box.fill", "missing"}},
        BrokenScene{"opacity above one",
                    scene_with(R"({"name": "o", "opacity": 1.5})"),
                    {"object \"o\"", "field \"opacity\""}},
        BrokenScene{"rect with three numbers",
                    scene_with(R"({"name": "r", "rect": [1, 2, 3]})"),
                    {"object \"r\"", "field \"rect\""}},
        BrokenScene{"negative size",
                    scene_with(R"({"name": "r", "rect": [1, 2, -3, 4]})"),
                    {"object \"r\"", "field \"rect\""}},
        BrokenScene{"active not a bool",
                    scene_with(R"({"name": "r", "active": 1})"),
                    {"object \"r\"", "field \"active\""}},
        BrokenScene{"bad alignment",
                    scene_with(R"({"name": "t", "text": {"value": "x", "align": "middle"}})"),
                    {"object \"t\"", "text.align"}},
        BrokenScene{"binding with two actions",
                    scene_with(R"({"name": "b", "button": {"click": [
                                   {"call": "quit_app", "show": "x"}]}})"),
                    {"object \"b\"", "exactly one"}},
        BrokenScene{"show of a missing object",
                    scene_with(R"({"name": "b", "button": {"click": [{"show": "credits"}]}})"),
                    {"object \"b\"", "no object \"credits\""}},
        BrokenScene{"escaping asset path",
                    scene_with(R"({"name": "pic", "image": "../x"})"),
                    {"object \"pic\"", "field \"image\"", "\"../x\""}},
        BrokenScene{"number beyond a double",
                    scene_with(R"({"name": "o", "opacity": 1e400})"),
                    {"number out of range"}},
        BrokenScene{"larger than a content file may be",
                    scene_with(R"({"name": "t", "text": {"value": ")" + std::string(3u << 20, 'a') +
                               R"("}})"),
                    {"bytes, more than the"}},
        BrokenScene{"children nested 20,000 deep",
                    scene_with(nested(20000)),
                    {"object \"n31\"", "field \"children\"", "nested more than 32"}},
        BrokenScene{"children one level too deep",
                    scene_with(nested(32)),
                    {"object \"n31\"", "nested more than 32"}},
        BrokenScene{"scene size beyond the limit",
                    R"({"scene": "menu", "size": [1080, 1e9], "objects": []})",
                    {"field \"size\"", "16384"}},
        BrokenScene{"rect beyond an int in pixels",
                    scene_with(R"({"name": "r", "rect": [-2e9, -2e9, 4e9, 4e9]})"),
                    {"object \"r\"", "field \"rect\"", "16384"}},
        BrokenScene{"huge box radius",
                    scene_with(R"({"name": "b", "rect": [0, 0, 100, 100],
                                   "box": {"fill": "#FFFFFF", "radius": 1e9}})"),
                    {"object \"b\"", "box.radius"}},
        BrokenScene{"huge border",
                    scene_with(R"({"name": "b", "box": {"fill": "#FFFFFF", "border": "#000000",
                                   "border_width": 1e7}})"),
                    {"object \"b\"", "box.border_width"}},
        BrokenScene{"button reach of 0",
                    scene_with(R"({"name": "b", "button": {"reach": 0}})"),
                    {"object \"b\"", "button.reach", "above 0"}},
        BrokenScene{"button reach not a number",
                    scene_with(R"({"name": "b", "button": {"reach": "wide"}})"),
                    {"object \"b\"", "button.reach"}},
        BrokenScene{"text of a megabyte",
                    scene_with(R"({"name": "t", "text": {"value": ")" + std::string(1u << 20, 'a') +
                               R"("}})"),
                    {"object \"t\"", "text.value", "more than the 4096"}},
        BrokenScene{"text size 5000",
                    scene_with(R"({"name": "t", "text": {"value": "x", "size": 5000}})"),
                    {"object \"t\"", "text.size", "512"}},
        BrokenScene{
            "second banner component",
            scene_with(R"({"name": "a1", "ad_manager": {}}, {"name": "a2", "ad_manager": {}})"),
            {"object \"a2\"", "second banner component"}}),
    [](const ::testing::TestParamInfo<BrokenScene>& param) { return test_name(param.param.what); });

// Gives each test a real folder holding one picture, ui/here.png, so that a lookup can both
// succeed and fail.
class LoaderAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's name contains the running test's name and the process id, so tests running side
    // by side do not delete each other's files.
    root_ = bw::testing::scratch_folder_of_test("loader");
    // The folder must exist before the next line, since std::ofstream creates a file but not the
    // directories above it.
    std::filesystem::create_directories(root_ / "ui");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the folder is indexed. Its content is no real image, yet the scene using it has to
    // load: finding the file is enough, and no picture is decoded.
    std::ofstream(root_ / "ui" / "here.png") << "png";
    // Has to come after the picture is written, so that the file is there when the folder is
    // indexed.
    bw::testing::index_content(root_);
  }
  // gtest runs this even when an ASSERT or FAIL has ended the test body early, so the folder goes
  // away after a failed test too.
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(LoaderAssets, AMissingAssetNamesTheObjectFieldAndFilesLookedFor) {
  const Resolver resolver(root_);
  SceneLoadOptions options = in_file("scenes/menu.json");
  // A pointer to a local, so the resolver has to outlive each load made with these options. Tests
  // that leave it unset can name pictures that exist nowhere, as the drawing-order test does with
  // ui/close.
  options.assets = &resolver;
  // Loading the good picture first shows that the resolver does find files in this folder; the
  // failure below can then be put down to ui/gone alone.
  EXPECT_NO_THROW(
      load_scene_definition(scene_with(R"({"name": "ok", "image": "ui/here"})"), options));
  try {
    // The good object comes first again, so the message has to pick out the second one and not
    // simply the first with a picture.
    load_scene_definition(scene_with(R"({"name": "ok", "image": "ui/here"},
                                        {"name": "pic", "image": "ui/gone"})"),
                          options);
    FAIL() << "a missing picture loaded";
  } catch (const ContentError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("object \"pic\""), std::string::npos) << message;
    // A picture is named without its extension, and the message lists each file that was tried,
    // .png before .svg.
    EXPECT_NE(message.find("ui/gone.png or ui/gone.svg"), std::string::npos) << message;
  }
}

// With asset_faults set, a missing asset adds a message to the vector and the load goes on. The
// call stands outside any try block, so a throw would fail the test.
TEST_F(LoaderAssets, CollectsEveryMissingAssetWhenAskedTo) {
  const Resolver resolver(root_);
  std::vector<std::string> faults;
  SceneLoadOptions options = in_file("scenes/menu.json");
  options.assets = &resolver;
  options.asset_faults = &faults;
  // One missing asset of each kind: a click sound on the controller, a picture and a font.
  load_scene_definition(
      R"({"scene": "menu", "size": [1, 1], "objects": [
           {"name": "gm", "controller": {"click_sound": "sounds/ui/click"}},
           {"name": "pic", "image": "ui/gone"},
           {"name": "label", "text": {"value": "x", "font": "fonts/none"}}]})",
      options);
  // One fault for each asset, in the order of the objects, which is what the fixed indices below
  // depend on. The ASSERT keeps them within the vector.
  ASSERT_EQ(faults.size(), 3u);
  // The kind of asset decides which extensions are tried: three for a sound, in this order, and
  // .ttf then .otf for the font further down.
  EXPECT_NE(faults[0].find("sounds/ui/click.mp3 or sounds/ui/click.ogg or sounds/ui/click.wav"),
            std::string::npos);
  EXPECT_NE(faults[1].find("object \"pic\""), std::string::npos);
  EXPECT_NE(faults[2].find("fonts/none.ttf or fonts/none.otf"), std::string::npos);
}

}  // namespace
}  // namespace bw::engine
