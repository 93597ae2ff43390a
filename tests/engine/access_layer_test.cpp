#include "engine/access_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resolver.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/session.h"

namespace bw::engine {
namespace {

// A reading quiz's screen: the back button, the word to find as a picture of
// text, four answers in a two by two grid (listed out of reading order).
const char* const quiz_scene = R"({
  "scene": "quiz", "size": [1080, 1920], "objects": [
    {"name": "gm", "controller": {}},
    {"name": "btn_back", "rect": [36, 44, 128, 128],
     "button": {"click": [{"call": "button_sound"}], "label": "Back"}},
    {"name": "prompt", "rect": [240, 250, 600, 200],
     "image": "images/words/english/bodyparts/easy/read_text/3"},
    {"name": "a4", "rect": [560, 1100, 480, 480],
     "button": {"click": [{"call": "button_sound"}], "label": "Picture {position} of {count}"}},
    {"name": "a1", "rect": [40, 560, 480, 480],
     "button": {"click": [{"call": "button_sound"}], "label": "Picture {position} of {count}"}},
    {"name": "a2", "rect": [560, 560, 480, 480],
     "button": {"click": [{"call": "button_sound"}], "label": "Picture {position} of {count}"}},
    {"name": "a3", "rect": [40, 1100, 480, 480],
     "button": {"click": [{"call": "button_sound"}], "label": "Picture {position} of {count}"}}
  ]})";

std::vector<std::string> listed(const AccessLayer& layer) {
  std::vector<std::string> out;
  for (const LayerControl& control : layer.controls) {
    out.push_back(control.object + "=" + control.name + (control.available ? "" : " (dimmed)"));
  }
  return out;
}

class AccessLayerTest : public ::testing::Test {
 protected:
  AccessLayerTest()
      : scene_(std::make_shared<const SceneDefinition>(load_scene_definition(quiz_scene)), 1),
        words_(no_content_) {
    focus_.enter_scene();
    focus_.update(scene_, std::nullopt);
  }
  AccessLayer layer() const {
    std::optional<Control> focused;
    if (const Control* control = focus_.focused_control()) {
      focused = *control;
    } else if (focus_.focused()) {
      const SceneObject* object = scene_.by_id(*focus_.focused());
      const auto index = static_cast<std::size_t>(object - scene_.objects().data());
      focused =
          Control{object->id, index, object->name, focus_.name_of(scene_, index), object->rect};
    }
    return access_layer("quiz", focus_.controls(), focused, focus_.ring_shown(),
                        picture_words(scene_, words_));
  }
  std::string focused_object() const { return scene_.by_id(*focus_.focused())->name; }

  Scene scene_;
  FocusTracker focus_;
  Resolver no_content_;
  WordBook words_;
};

TEST_F(AccessLayerTest, ControlsInFocusOrderWithTheWordOfThePromptInItsReadingPlace) {
  const AccessLayer layer = this->layer();
  EXPECT_EQ(listed(layer),
            (std::vector<std::string>{"btn_back=Back", "a1=Picture 1 of 4", "a2=Picture 2 of 4",
                                      "a3=Picture 3 of 4", "a4=Picture 4 of 4"}));
  ASSERT_EQ(layer.words.size(), 1u);
  EXPECT_EQ(layer.words[0].object, "prompt");
  EXPECT_EQ(layer.words[0].word, "word 3") << "no word table: the word by its number";
  EXPECT_EQ(layer.words[0].after, 1u) << "below the back button, above the answers";
  ASSERT_TRUE(layer.focus);
  EXPECT_EQ(*layer.focus, layer.controls.front().id);
}

TEST_F(AccessLayerTest, AFadedAnswerKeepsTheFocusInItsPlaceButTakesNoEnter) {
  for (int i = 0; i < 3; ++i) focus_.move(scene_, Key::tab);
  ASSERT_EQ(focused_object(), "a3");
  ASSERT_TRUE(takes_key(layer(), Key::enter));
  // A wrong answer makes the picture transparent.
  scene_.objects()[scene_.index_of("a3").value()].opacity = 0;
  focus_.update(scene_, std::nullopt);
  ASSERT_EQ(focused_object(), "a3");

  const AccessLayer layer = this->layer();
  EXPECT_EQ(listed(layer),
            (std::vector<std::string>{"btn_back=Back", "a1=Picture 1 of 4", "a2=Picture 2 of 4",
                                      "a3=Picture 3 of 4 (dimmed)", "a4=Picture 4 of 4"}));
  EXPECT_EQ(*layer.focus, scene_.objects()[scene_.index_of("a3").value()].id);
  const struct {
    Key key;
    bool taken;
  } keys[] = {{Key::enter, false},    {Key::space, false}, {Key::tab, true},
              {Key::shift_tab, true}, {Key::down, true},   {Key::escape, true}};
  for (const auto& key : keys) {
    EXPECT_EQ(takes_key(layer, key.key), key.taken) << key_name(key.key);
  }
}

TEST(AccessLayerKeys, ASceneWithoutControlsTakesOnlyTheBackKey) {
  const AccessLayer empty;
  for (Key key : {Key::tab, Key::shift_tab, Key::left, Key::right, Key::up, Key::down, Key::enter,
                  Key::space}) {
    EXPECT_FALSE(takes_key(empty, key)) << key_name(key);
  }
  EXPECT_TRUE(takes_key(empty, Key::escape));
}

TEST_F(AccessLayerTest, TheJsonCarriesPageRectanglesAndTheAnnouncements) {
  const std::string json = access_layer_json(layer(), {"Right: femur"}, [](const Rect& r) {
    return Rect{10 + r.x / 3, 80 + r.y / 3, r.w / 3, r.h / 3};
  });
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["scene"], "quiz");
  ASSERT_EQ(parsed["controls"].size(), 5u);
  const auto& back = parsed["controls"][0];
  EXPECT_EQ(back["object"], "btn_back");
  EXPECT_EQ(back["name"], "Back");
  EXPECT_EQ(back["available"], true);
  EXPECT_EQ(back["rect"], nlohmann::json::parse("[22, 94.7, 42.7, 42.7]"));
  EXPECT_EQ(parsed["focus"], "btn_back");
  EXPECT_EQ(parsed["ring"], false);
  EXPECT_EQ(parsed["words"][0]["word"], "word 3");
  EXPECT_EQ(parsed["words"][0]["after"], 1);
  EXPECT_EQ(parsed["words"][0]["rect"], nlohmann::json::parse("[90, 163.3, 200, 66.7]"));
  EXPECT_EQ(parsed["announcements"], nlohmann::json::parse(R"(["Right: femur"])"));
}

TEST(AccessLayerSession, TheLayerFollowsTheSessionsFocusAndRing) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(quiz_scene);
  session.open("quiz");
  AccessLayer layer = access_layer(session);
  EXPECT_EQ(listed(layer).size(), 5u);
  EXPECT_FALSE(layer.ring);
  ASSERT_TRUE(session.focus_object("a3"));
  session.key(Key::tab);
  layer = access_layer(session);
  EXPECT_TRUE(layer.ring);
  ASSERT_TRUE(layer.focus);
  EXPECT_EQ(*layer.focus, layer.controls[4].id) << "a4, after a3";
  EXPECT_EQ(layer.words.size(), 1u);
}

}  // namespace
}  // namespace bw::engine
