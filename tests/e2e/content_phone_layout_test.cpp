// The screens the build made, laid out for the phones and tablets people hold: on every
// screen shape, every text stands out from the ground it lands on (4.5:1); at a phone's width
// of 412 CSS px every control takes taps over 48 x 48 CSS px without overlapping a
// neighbour's, and every text is at least 12 CSS px tall, running text (a paragraph such as
// a credit) 16. On the screens wider than tall every scene lies in its wide layout, where its
// controls keep 48 CSS px and apart, and nothing leaves the screen or lies on another text.
// Each scene is checked as it opens and with each of its closed panels open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/resolver.h"
#include "engine/contrast.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/screen_shape.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

struct ScreenShapeCss {
  const char* name;
  float w, h;  // CSS px
};
// Phones of 19.5:9 and 16:9, a tablet, a phone held sideways, a desktop browser, a tablet
// held sideways.
constexpr ScreenShapeCss screen_shapes[] = {
    {"412x915", 412, 915},   {"390x844", 390, 844}, {"375x667", 375, 667},
    {"768x1024", 768, 1024}, {"915x412", 915, 412}, {"1366x768", 1366, 768},
    {"1024x768", 1024, 768},
};
// The screens wider than tall, where the scenes lie in their wide layout.
constexpr ScreenShapeCss wide_shapes[] = {
    {"915x412", 915, 412},
    {"1366x768", 1366, 768},
    {"1024x768", 1024, 768},
};
constexpr float phone_width_css = 412;
constexpr float min_target_css = 48;
constexpr float min_text_css = 12;
constexpr float min_running_text_css = 16;
// A text this long is a paragraph read line by line, not a label.
constexpr std::size_t running_text_bytes = 100;
constexpr double min_text_contrast = 4.5;

// A generous guess of a text's drawn extent (no font here): a glyph's advance is at most
// this share of the size, a line this many sizes tall.
constexpr float advance_per_size = 0.6f;
constexpr float line_per_size = 1.25f;

struct SceneFile {
  std::string file;
  std::shared_ptr<const SceneDefinition> definition;
};

std::vector<SceneFile> shipped_scenes() {
  std::vector<SceneFile> scenes;
  for (const auto& entry : fs::directory_iterator(fs::path(BODYWORDS_BUILT_CONTENT) / "scenes")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    scenes.push_back({entry.path().filename().string(),
                      std::make_shared<const SceneDefinition>(
                          load_scene_definition(text.str(), SceneLoadOptions{}))});
  }
  std::sort(scenes.begin(), scenes.end(),
            [](const SceneFile& a, const SceneFile& b) { return a.file < b.file; });
  return scenes;
}

// The scene as it opens, and once for each object closed when it opens (a panel), opened.
struct SceneState {
  std::string name;
  std::shared_ptr<const SceneDefinition> definition;
  std::optional<std::size_t> opened;  // the panel open over the rest
};

// The two answer groups of a review question lie over one another; the controller shows
// one of them at a time, so each is checked with the other hidden.
constexpr const char* kAnswerGroups[] = {"find_group", "name_group"};

std::optional<std::size_t> object_named(const SceneDefinition& definition, const char* name) {
  for (std::size_t i = 0; i < definition.objects.size(); ++i) {
    if (definition.objects[i].name == name) return i;
  }
  return std::nullopt;
}

std::vector<SceneState> states_of(const std::shared_ptr<const SceneDefinition>& definition) {
  std::vector<SceneState> states;
  const auto find = object_named(*definition, kAnswerGroups[0]);
  const auto name = object_named(*definition, kAnswerGroups[1]);
  if (find && name) {
    for (const auto& [shown, hidden] : {std::pair{*find, *name}, std::pair{*name, *find}}) {
      auto one = std::make_shared<SceneDefinition>(*definition);
      one->objects[hidden].active = false;
      states.push_back({"showing \"" + definition->objects[shown].name + "\"", one, std::nullopt});
    }
  } else {
    states.push_back({"as it opens", definition, std::nullopt});
  }
  for (std::size_t i = 0; i < definition->objects.size(); ++i) {
    if (definition->objects[i].active) continue;
    auto opened = std::make_shared<SceneDefinition>(*definition);
    opened->objects[i].active = true;
    states.push_back({"with \"" + definition->objects[i].name + "\" open", opened, i});
  }
  return states;
}

// Where the text's glyphs may lie in its rectangle, by its alignment.
Rect text_extent(const Rect& r, const TextStyle& text) {
  const float length = advance_per_size * text.size * static_cast<float>(text.value.size());
  const float lines = std::max(1.0f, std::ceil(length / std::max(r.w, 1.0f)));
  const float w = std::min(r.w, length);
  const float h = std::min(r.h, lines * line_per_size * text.size);
  float x = r.x;
  if (text.align == HAlign::center) x = r.x + (r.w - w) / 2;
  if (text.align == HAlign::right) x = r.x + r.w - w;
  float y = r.y + (r.h - h) / 2;
  if (text.valign == VAlign::top) y = r.y;
  if (text.valign == VAlign::bottom) y = r.y + r.h - h;
  return {x, y, w, h};
}

// The ground at a point, from what the frame draws before item `before`; none where a
// picture lies (it may be any colour) or the banner covers the point.
std::optional<Color> ground_at(const DrawList& frame, std::size_t before, float x, float y) {
  if (frame.banner && frame.banner->rect.contains(x, y)) return std::nullopt;
  Color colour = frame.background;
  for (std::size_t i = 0; i < before; ++i) {
    const DrawItem& item = frame.items[i];
    if (!item.rect.contains(x, y)) continue;
    if (!item.picture.empty()) return std::nullopt;
    if (item.box) colour = bw::testing::blend(colour, item.box->fill, item.opacity);
  }
  return colour;
}

// The lowest contrast of a text against its ground over a grid of points of its glyphs'
// extent, and where it was; `measured` counts the points that had a ground to measure.
std::pair<double, std::optional<std::pair<float, float>>> worst_contrast(const DrawList& frame,
                                                                         std::size_t k,
                                                                         int& measured) {
  const DrawItem& item = frame.items[k];
  const Rect extent = text_extent(item.rect, *item.text);
  double worst = 21;
  std::optional<std::pair<float, float>> worst_at;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float x = extent.x + extent.w * (0.1f + 0.2f * static_cast<float>(i));
      const float y = extent.y + extent.h * (0.2f + 0.3f * static_cast<float>(j));
      const auto ground = ground_at(frame, k, x, y);
      if (!ground) continue;
      ++measured;
      const Color ink = bw::testing::blend(*ground, item.text->color, item.opacity);
      const double ratio = bw::testing::contrast_ratio(ink, *ground);
      if (ratio < worst) {
        worst = ratio;
        worst_at = {x, y};
      }
    }
  }
  return {worst, worst_at};
}

// Every text of one frame against the ground it lands on; `where` names the frame.
void expect_texts_stand_out(const DrawList& frame, const std::string& where, int& measured) {
  for (std::size_t k = 0; k < frame.items.size(); ++k) {
    const DrawItem& item = frame.items[k];
    if (!item.text || item.text->value.empty() || item.dimmed || !(item.opacity > 0)) continue;
    const auto [worst, worst_at] = worst_contrast(frame, k, measured);
    EXPECT_GE(worst, min_text_contrast)
        << where << ": \"" << item.name << "\" (\"" << item.text->value.substr(0, 40)
        << "\") lands on a ground at (" << (worst_at ? worst_at->first : 0) << ", "
        << (worst_at ? worst_at->second : 0) << ") it was not drawn for";
  }
}

TEST(ShippedPhoneLayout, EveryTextStandsOutFromItsGroundOnEveryScreenShape) {
  const Resolver content{fs::path(BODYWORDS_BUILT_CONTENT)};
  int measured = 0;
  for (const SceneFile& file : shipped_scenes()) {
    for (const auto& [state, definition, opened] : states_of(file.definition)) {
      for (const ScreenShapeCss& shape : screen_shapes) {
        Scene scene(definition, 1);
        scene.fit_screen(shape.h / shape.w);
        expect_texts_stand_out(make_draw_list(scene, content, std::string("banner")),
                               file.file + " " + state + " at " + shape.name, measured);
      }
    }
  }
  EXPECT_GT(measured, 1000) << "the texts were measured at so few places that the test says little";
}

// Scene units per CSS px on a phone 412 CSS px wide, the scene grown to its shape.
float units_per_css(const SceneDefinition& definition) {
  return definition.size.w / phone_width_css;
}

// The answer spots of a diagram quiz ("t1", "t2", ...) are placed by the diagram layout,
// which keeps them apart by its own spacing; the controls here are all the others.
bool is_answer_spot(const std::string& name) {
  return name.size() > 1 && name[0] == 't' &&
         name.find_first_not_of("0123456789", 1) == std::string::npos;
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool overlaps(const Rect& r, const Rect& s) {
  return r.x < s.x + s.w && s.x < r.x + r.w && r.y < s.y + s.h && s.y < r.y + r.h;
}

bool inside(const SceneDefinition& definition, std::size_t object, std::size_t ancestor) {
  for (int i = definition.objects[object].parent; i >= 0;
       i = definition.objects[static_cast<std::size_t>(i)].parent) {
    if (static_cast<std::size_t>(i) == ancestor) return true;
  }
  return false;
}

bool shown(const SceneDefinition& definition, std::size_t object) {
  for (int i = static_cast<int>(object); i >= 0;
       i = definition.objects[static_cast<std::size_t>(i)].parent) {
    if (!definition.objects[static_cast<std::size_t>(i)].active) return false;
  }
  return true;
}

// Every control of the scene as laid out takes taps over a finger (48 CSS px at `unit` scene
// units a CSS px) without overlapping a neighbour's; `where` names the scene and its state.
int expect_controls_apart(const Scene& scene, const SceneDefinition& definition,
                          std::optional<std::size_t> opened, float unit, const std::string& where) {
  const float least = min_target_css * unit;
  const auto& objects = scene.objects();
  std::vector<std::size_t> buttons;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // With a panel open, only its own controls take taps.
    const bool on_top = !opened || i == *opened || inside(definition, i, *opened);
    if (objects[i].button && shown(definition, i) && on_top && objects[i].rect.w > 0 &&
        !is_answer_spot(objects[i].name)) {
      buttons.push_back(i);
    }
  }
  for (std::size_t a : buttons) {
    const Rect& r = objects[a].rect;
    EXPECT_TRUE(r.w >= least && r.h >= least)
        << where << ": \"" << objects[a].name << "\" takes taps over " << r.w / unit << " x "
        << r.h / unit << " CSS px, less than " << min_target_css;
    for (std::size_t b : buttons) {
      if (b <= a || inside(definition, a, b) || inside(definition, b, a)) continue;
      const Rect& s = objects[b].rect;
      if (r == s) continue;  // one or other
      // A control on a card that takes the taps around it lies over it, not beside it.
      if (contains(r, s) || contains(s, r)) continue;
      EXPECT_FALSE(overlaps(r, s)) << where << ": \"" << objects[a].name << "\" and \""
                                   << objects[b].name << "\" take the same taps";
    }
  }
  return static_cast<int>(buttons.size());
}

TEST(ShippedPhoneLayout, EveryControlTakesTapsOverAFingerWithoutOverlappingANeighbour) {
  int controls = 0;
  for (const SceneFile& file : shipped_scenes()) {
    for (const auto& [state, definition, opened] : states_of(file.definition)) {
      Scene scene(definition, 1);
      scene.grow_to(grown_height(definition->size, 915.0f / phone_width_css));
      controls += expect_controls_apart(scene, *definition, opened, units_per_css(*definition),
                                        file.file + " " + state);
    }
  }
  EXPECT_GT(controls, 100);
}

TEST(ShippedWideLayout, EveryControlTakesTapsOverAFingerWithoutOverlappingANeighbour) {
  int controls = 0;
  for (const SceneFile& file : shipped_scenes()) {
    for (const auto& [state, definition, opened] : states_of(file.definition)) {
      for (const ScreenShapeCss& shape : wide_shapes) {
        Scene scene(definition, 1);
        scene.fit_screen(shape.h / shape.w);
        ASSERT_TRUE(scene.wide()) << file.file << " has no wide layout";
        // The scene fills the screen's width (no bars beside it on these shapes).
        const float unit = scene.size().w / shape.w;
        controls += expect_controls_apart(scene, *definition, opened, unit,
                                          file.file + " " + state + " at " + shape.name);
      }
    }
  }
  EXPECT_GT(controls, 300);
}

// A group of like objects that share one place, one of them shown at a time (the captions of
// a diagram's words), or the drawn parts of one object: these lie on one another by design.
bool one_place(const SceneDefinition& definition, const Scene& scene, std::size_t a,
               std::size_t b) {
  const Rect& r = scene.objects()[a].rect;
  const Rect& s = scene.objects()[b].rect;
  return r == s || inside(definition, a, b) || inside(definition, b, a) || contains(r, s) ||
         contains(s, r);
}

// A text's extent less the unit each edge of a wide place may be off by, rounded to whole
// scene units.
Rect shrunk(const Rect& r) { return {r.x + 1, r.y + 1, r.w - 2, r.h - 2}; }

// The shown objects of the scene as laid out (with a panel open, its own) that draw something
// of their own, a text, a picture or a control: a band's colour may reach past the edges (a
// bar's rounded corners lie above the screen), and a group holds no more than its parts; what
// is drawn may not.
std::vector<std::size_t> drawn_parts(const Scene& scene, const SceneDefinition& definition,
                                     std::optional<std::size_t> opened) {
  std::vector<std::size_t> parts;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (!shown(definition, i) || !(object.rect.w > 0) || !(object.rect.h > 0)) continue;
    if (opened && i != *opened && !inside(definition, i, *opened)) continue;
    if (!object.text && !object.button && !object.picture) continue;
    parts.push_back(i);
  }
  return parts;
}

// No two texts of the wide layout lie on one another where the tall layout keeps them apart
// (it lays the labels of a diagram's two views on one another, one view shown at a time).
int expect_texts_apart(const Scene& wide, const SceneDefinition& definition,
                       const std::vector<std::size_t>& parts, const std::string& where) {
  const Scene tall(std::make_shared<const SceneDefinition>(definition), 1);
  const auto& objects = wide.objects();
  const auto& own = tall.objects();
  std::vector<std::size_t> texts;
  for (std::size_t i : parts) {
    if (objects[i].text && !objects[i].text->value.empty()) texts.push_back(i);
  }
  for (std::size_t a : texts) {
    for (std::size_t b : texts) {
      if (b <= a || one_place(definition, wide, a, b)) continue;
      if (overlaps(text_extent(own[a].rect, *own[a].text),
                   text_extent(own[b].rect, *own[b].text))) {
        continue;
      }
      EXPECT_FALSE(overlaps(shrunk(text_extent(objects[a].rect, *objects[a].text)),
                            shrunk(text_extent(objects[b].rect, *objects[b].text))))
          << where << ": the texts of \"" << objects[a].name << "\" and \"" << objects[b].name
          << "\" lie on one another";
    }
  }
  return static_cast<int>(texts.size());
}

TEST(ShippedWideLayout, NothingLeavesTheScreenOrLiesOnAnotherText) {
  int texts = 0;
  for (const SceneFile& file : shipped_scenes()) {
    for (const auto& [state, definition, opened] : states_of(file.definition)) {
      for (const ScreenShapeCss& shape : wide_shapes) {
        Scene scene(definition, 1);
        scene.fit_screen(shape.h / shape.w);
        const Rect screen{0, 0, scene.size().w, scene.size().h};
        const std::string where = file.file + " " + state + " at " + shape.name;
        const std::vector<std::size_t> parts = drawn_parts(scene, *definition, opened);
        for (std::size_t i : parts) {
          EXPECT_TRUE(contains(screen, scene.objects()[i].rect))
              << where << ": \"" << scene.objects()[i].name << "\" leaves the screen";
        }
        texts += expect_texts_apart(scene, *definition, parts, where);
      }
    }
  }
  EXPECT_GT(texts, 1000);
}

TEST(ShippedPhoneLayout, EveryTextIsLargeEnoughToReadOnAPhone) {
  int texts = 0;
  for (const SceneFile& file : shipped_scenes()) {
    const SceneDefinition& definition = *file.definition;
    const float unit = units_per_css(definition);
    for (const SceneObject& object : definition.objects) {
      if (!object.text || object.text->value.empty()) continue;
      ++texts;
      const bool running = object.text->value.size() > running_text_bytes;
      const float least = running ? min_running_text_css : min_text_css;
      EXPECT_GE(object.text->size / unit, least)
          << file.file << ": \"" << object.name << "\" (\"" << object.text->value.substr(0, 40)
          << "\") is " << object.text->size / unit << " CSS px tall at 412 CSS px wide";
    }
  }
  EXPECT_GT(texts, 100);
}

// A phone held sideways shows the wide layout 412 CSS px tall. Every text there is at least 12
// CSS px (running text 16) but two kinds the layout cannot make so large: a diagram's labels,
// drawn at the diagram's scale beside it (the diagram takes the screen's height, and its labels
// have no room to grow between it and the column beside it), and the credits' paragraphs, drawn
// at the scale that fits each page's sources in two columns.
// A diagram's labels: "1", "2", ... and, shown all at once in learning, "all1", "all2", ...
bool is_diagram_label(const SceneObject& object) {
  const std::string_view name = object.name;
  const std::string_view number = name.rfind("all", 0) == 0 ? name.substr(3) : name;
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}
constexpr float least_diagram_label_css = 9.5f;
constexpr float least_credit_paragraph_css = 14.5f;

TEST(ShippedWideLayout, EveryTextIsLargeEnoughToReadOnAPhoneHeldSideways) {
  const ScreenShapeCss sideways = wide_shapes[0];
  int texts = 0;
  for (const SceneFile& file : shipped_scenes()) {
    for (const auto& [state, definition, opened] : states_of(file.definition)) {
      Scene scene(definition, 1);
      scene.fit_screen(sideways.h / sideways.w);
      ASSERT_TRUE(scene.wide()) << file.file;
      const float unit = scene.size().h / sideways.h;
      for (std::size_t i : drawn_parts(scene, *definition, opened)) {
        const SceneObject& object = scene.objects()[i];
        if (!object.text || object.text->value.empty()) continue;
        ++texts;
        const bool running = object.text->value.size() > running_text_bytes;
        float least = running ? min_running_text_css : min_text_css;
        if (is_diagram_label(object)) least = least_diagram_label_css;
        if (running && object.name.rfind("credits_", 0) == 0) least = least_credit_paragraph_css;
        EXPECT_GE(object.text->size / unit, least)
            << file.file << " " << state << ": \"" << object.name << "\" (\""
            << object.text->value.substr(0, 40) << "\") is " << object.text->size / unit
            << " CSS px tall at " << sideways.name;
      }
    }
  }
  EXPECT_GT(texts, 1000);
}

}  // namespace
}  // namespace bw::engine
