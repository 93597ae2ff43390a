/*
 * Checks how a scene's controls, pictured words and plain texts become one ordered layer for a
 * screen reader, and which keys that layer takes. The first tests drive a Scene and a FocusTracker
 * by hand, so a change to the scene needs a focus update before the layer is built from both.
 * Later ones let a Session keep the focus and ask for a new layer after opening a screen or
 * pressing keys. Words and texts carry the number of controls before them, which read_out uses to
 * merge texts and controls into one sequence to compare.
 */
#include "engine/access/access_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/resolver.h"
#include "engine/run/session.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"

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
  // The tracker's controls leave out a faded object even while it keeps the focus. Then
  // focused_control() gives nothing but focused() still gives an id, and the Control is put
  // together by hand so that the layer can list it as dimmed.
  AccessLayer layer() const {
    std::optional<Control> focused;
    if (const Control* control = focus_.focused_control()) {
      focused = *control;
    } else if (focus_.focused()) {
      const SceneObject* object = scene_.by_id(*focus_.focused());
      // The index is the object's offset from the start of the scene's object array, so by_id has
      // to point into that same array.
      const auto index = static_cast<std::size_t>(object - scene_.objects().data());
      focused =
          Control{object->id, index, object->name, focus_.name_of(scene_, index), object->rect};
    }
    return access_layer("quiz", focus_.controls(), focused, focus_.ring_shown(),
                        picture_words(scene_, words_));
  }
  // Dereferences without a check, so call it only while something holds the focus.
  std::string focused_object() const { return scene_.by_id(*focus_.focused())->name; }

  Scene scene_;
  FocusTracker focus_;
  // Declared before words_, which is constructed from it: members are built in declaration order,
  // whatever the initializer list says.
  Resolver no_content_;
  WordBook words_;
};

// The scene lists a4 first, yet the answers are numbered by place: a1 and a2 at y 560, then a3 and
// a4 at 1100. The count is 4 because btn_back, whose label is different, is not counted.
TEST_F(AccessLayerTest, ControlsInFocusOrderWithTheWordOfThePromptInItsReadingPlace) {
  const AccessLayer layer = this->layer();
  EXPECT_EQ(listed(layer),
            (std::vector<std::string>{"btn_back=Back", "a1=Picture 1 of 4", "a2=Picture 2 of 4",
                                      "a3=Picture 3 of 4", "a4=Picture 4 of 4"}));
  ASSERT_EQ(layer.words.size(), 1u);
  EXPECT_EQ(layer.words[0].object, "prompt");
  EXPECT_EQ(layer.words[0].word, "word 3") << "no word table: the word by its number";
  // The number of controls read before the word: btn_back at y 44 precedes the prompt at 250, and
  // the answers start at 560.
  EXPECT_EQ(layer.words[0].after, 1u) << "below the back button, above the answers";
  ASSERT_TRUE(layer.focus);
  EXPECT_EQ(*layer.focus, layer.controls.front().id);
}

TEST_F(AccessLayerTest, AFadedAnswerKeepsTheFocusInItsPlaceButTakesNoEnter) {
  for (int i = 0; i < 3; ++i) focus_.move(scene_, Key::tab);
  ASSERT_EQ(focused_object(), "a3");
  // Enter is taken before the fade, which ties the refusal further down to the fade.
  ASSERT_TRUE(takes_key(layer(), Key::enter));
  // A wrong answer makes the picture transparent.
  scene_.objects()[scene_.index_of("a3").value()].opacity = 0;
  // Lets the tracker see the new opacity; without this the layer would be built from the controls
  // it found before the fade.
  focus_.update(scene_, std::nullopt);
  ASSERT_EQ(focused_object(), "a3");

  const AccessLayer layer = this->layer();
  EXPECT_EQ(listed(layer),
            (std::vector<std::string>{"btn_back=Back", "a1=Picture 1 of 4", "a2=Picture 2 of 4",
                                      "a3=Picture 3 of 4 (dimmed)", "a4=Picture 4 of 4"}));
  EXPECT_EQ(*layer.focus, scene_.objects()[scene_.index_of("a3").value()].id);
  // Of these keys, the dimmed control refuses the two that would press it. The ones that move the
  // focus away, and Escape, still work, so the user is not stuck there.
  const struct {
    Key key;
    bool taken;
  } keys[] = {{Key::enter, false},    {Key::space, false}, {Key::tab, true},
              {Key::shift_tab, true}, {Key::down, true},   {Key::escape, true}};
  for (const auto& key : keys) {
    EXPECT_EQ(takes_key(layer, key.key), key.taken) << key_name(key.key);
  }
}

// A default layer has no controls and no focus, so keys that move or press have nothing to act on
// and are left untaken.
TEST(AccessLayerKeys, ASceneWithoutControlsTakesOnlyTheBackKey) {
  const AccessLayer empty;
  for (Key key : {Key::tab, Key::shift_tab, Key::left, Key::right, Key::up, Key::down, Key::enter,
                  Key::space}) {
    EXPECT_FALSE(takes_key(empty, key)) << key_name(key);
  }
  EXPECT_TRUE(takes_key(empty, Key::escape));
}

TEST_F(AccessLayerTest, TheJsonCarriesPageRectanglesAndTheAnnouncements) {
  // Maps scene units to page units. For btn_back, x is 10 + 36 / 3 = 22, y is 80 + 44 / 3 = 94.67
  // and the sides are 128 / 3 = 42.67; the JSON rounds to one decimal, hence 94.7 and 42.7.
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
  // The layer holds the focus as an id, while the JSON gives the object's name.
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
  // Starting from a3 makes the tab land on a4, the last of five controls, at index 4.
  ASSERT_TRUE(session.focus_object("a3"));
  session.key(Key::tab);
  layer = access_layer(session);
  EXPECT_TRUE(layer.ring);
  ASSERT_TRUE(layer.focus);
  EXPECT_EQ(*layer.focus, layer.controls[4].id) << "a4, after a3";
  EXPECT_EQ(layer.words.size(), 1u);
}

// A start screen: a button that opens the panel, its title and a line under it, a button whose
// label and caption are texts inside it, a dimmed button with its label, a picture of text, and a
// closed panel (a dimmed screen taking taps, a card, a heading, two lines, a close button with its
// label) that covers everything when open.
const char* const panel_scene = R"({
  "scene": "start", "size": [1080, 1920], "objects": [
    {"name": "gm", "controller": {}},
    {"name": "btn_open", "rect": [36, 48, 128, 128], "box": {"fill": "#2878DC"},
     "button": {"click": [{"show": "panel"}], "label": "Credits"}},
    {"name": "title", "rect": [60, 190, 960, 150], "text": {"value": "Body Words"}},
    {"name": "subtitle", "rect": [60, 335, 960, 70], "text": {"value": "Learn the body"}},
    {"name": "hidden_note", "rect": [60, 420, 960, 40], "text": {"value": "Not shown"},
     "opacity": 0},
    {"name": "empty_text", "rect": [60, 470, 960, 40], "text": {"value": ""}},
    {"name": "btn_learn", "rect": [120, 870, 840, 220], "box": {"fill": "#2878DC"},
     "button": {"click": [{"call": "button_sound"}], "label": "Learn"},
     "children": [
       {"name": "btn_learn_label", "rect": [200, 884, 700, 116], "text": {"value": "Learn"}},
       {"name": "btn_learn_caption", "rect": [200, 994, 700, 82],
        "text": {"value": "Pictures and words"}}]},
    {"name": "btn_off", "rect": [120, 1130, 840, 220], "box": {"fill": "#2878DC"},
     "button": {"click": [{"call": "button_sound"}], "label": "Quiz", "enabled": false},
     "children": [
       {"name": "btn_off_label", "rect": [200, 1140, 700, 200], "text": {"value": "Quiz"}}]},
    {"name": "footer", "rect": [60, 1400, 960, 60], "text": {"value": "Made by us"}},
    {"name": "panel", "active": false, "rect": [0, 0, 1080, 1920],
     "box": {"fill": "#00000080"},
     "button": {"click": [{"hide": "panel"}], "label": "Close the panel"},
     "children": [
       {"name": "panel_card", "rect": [50, 50, 980, 1500], "box": {"fill": "#FFFFFF"},
        "button": {"click": [], "label": "Panel"}},
       {"name": "panel_title", "rect": [90, 74, 900, 90], "text": {"value": "Credits"}},
       {"name": "panel_1_title", "rect": [100, 200, 880, 60], "text": {"value": "Pictures"}},
       {"name": "panel_1_source", "rect": [100, 260, 880, 50], "text": {"value": "Our own"}},
       {"name": "btn_close", "rect": [340, 1300, 400, 120], "box": {"fill": "#2878DC"},
        "button": {"click": [{"hide": "panel"}], "label": "Close"},
        "children": [
          {"name": "btn_close_label", "rect": [360, 1300, 360, 120], "text": {"value": "Close"}}]}
    ]}
  ]})";

// Writes a layer as plain lines: "button " for a control, "h1 " and so on for a heading, "text "
// for heading level 0. Pictured words are left out, so tests check layer.words apart.
std::vector<std::string> read_out(const AccessLayer& layer) {
  // Controls, words and texts as a page lays them out: each text before the first control
  // after it, texts between the same two controls by their order.
  std::vector<const LayerText*> texts;
  for (const LayerText& text : layer.texts) texts.push_back(&text);
  // Sorting by after first lets the walk below pass through the texts once; order settles the
  // place of texts between the same two controls, such as the title and subtitle.
  std::sort(texts.begin(), texts.end(), [](const LayerText* a, const LayerText* b) {
    return a->after != b->after ? a->after < b->after : a->order < b->order;
  });
  std::vector<std::string> out;
  // Kept outside the lambda so that each call goes on where the last one stopped and no text is
  // written twice.
  std::size_t t = 0;
  const auto texts_up_to = [&](std::size_t i) {
    for (; t < texts.size() && texts[t]->after <= i; ++t) {
      const ShownText& shown = texts[t]->shown;
      out.push_back((shown.heading ? "h" + std::to_string(shown.heading) + " " : "text ") +
                    shown.text);
    }
  };
  // Before control i come the texts with after up to i: 0 goes ahead of the first button, 1
  // between the first and the second. Texts counted behind the last control are written after the
  // loop.
  for (std::size_t i = 0; i < layer.controls.size(); ++i) {
    texts_up_to(i);
    out.push_back("button " + layer.controls[i].name);
  }
  texts_up_to(layer.controls.size());
  return out;
}

class AccessLayerTextsTest : public ::testing::Test {
 protected:
  AccessLayerTextsTest() {
    SessionOptions options;
    options.any_asset_exists = true;
    session_ = std::make_unique<Session>(options);
    session_->add_scene_json(panel_scene);
    session_->open("start");
  }
  std::unique_ptr<Session> session_;
};

// btn_open comes first at y 48, the title and subtitle follow it with after 1, and Quiz and the
// footer come behind Learn with after 2. The panel is inactive, so its texts are absent.
TEST_F(AccessLayerTextsTest, TitlesAndTextsInReadingOrderAmongTheControlsWithoutTheirLabels) {
  EXPECT_EQ(read_out(access_layer(*session_)),
            (std::vector<std::string>{"button Credits", "h1 Body Words", "text Learn the body",
                                      "button Learn", "text Quiz", "text Made by us"}))
      << "a button's label and caption are its name; a disabled button is no control, and "
         "what it shows is read as text; a transparent or empty text is not read";
}

TEST_F(AccessLayerTextsTest, AnOpenPanelHidesWhatItCoversAndReadsItsOwnTexts) {
  ASSERT_TRUE(session_->focus_object("btn_open"));
  session_->key(Key::enter);
  const AccessLayer layer = access_layer(*session_);
  // The panel and its card are buttons too, but neither is listed; Close is the one control left.
  EXPECT_EQ(read_out(layer),
            (std::vector<std::string>{"h2 Credits", "h3 Pictures", "text Our own", "button Close"}))
      << "the card under the panel's texts is a button of its own: they are no label";

  const std::string json = access_layer_json(layer, {}, [](const Rect& r) { return r; });
  const auto texts = nlohmann::json::parse(json)["texts"];
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]["object"], "panel_title");
  EXPECT_EQ(texts[0]["text"], "Credits");
  EXPECT_EQ(texts[0]["heading"], 2);
  EXPECT_EQ(texts[0]["rect"], nlohmann::json::parse("[90, 74, 900, 90]"));
  // All three texts stand before the single button, so it is order that tells them apart, running
  // from 0 to 2.
  EXPECT_EQ(texts[0]["after"], 0);
  EXPECT_EQ(texts[2]["heading"], 0);
  EXPECT_EQ(texts[2]["order"], 2);

  // Closed again, the screen under it reads as before.
  session_->key(Key::enter);
  // The second Enter pressed Close, the only control of the open panel, and so ran its hide
  // action.
  EXPECT_EQ(read_out(access_layer(*session_)).front(), "button Credits");
  EXPECT_EQ(access_layer(*session_).texts.size(), 4u);
}

// A button drawn over a text hides it from the screen reader as it hides it from the eye;
// a transparent one, which shows nothing, hides nothing.
TEST(AccessLayerTexts, OnlyAButtonThatIsDrawnHidesTheTextUnderIt) {
  // The cover is listed after the note and so drawn over it, and its span from y 0 to 400 takes in
  // the note at 100 to 200. An opacity of 0.5 is written as 0.500000, still a valid JSON number.
  const auto scene_json = [](double opacity) {
    return R"({"scene": "start", "size": [1080, 1920], "objects": [
      {"name": "gm", "controller": {}},
      {"name": "note", "rect": [100, 100, 400, 100], "text": {"value": "Tap a part"}},
      {"name": "cover", "rect": [0, 0, 1080, 400], "opacity": )" +
           std::to_string(opacity) + R"(, "box": {"fill": "#FFFFFF"},
       "button": {"click": [{"call": "button_sound"}], "label": "Cover"}}]})";
  };
  struct Case {
    double opacity;
    bool read;
  };
  // The middle case shows that a half-transparent cover already hides the text.
  for (const Case c : {Case{0.0, true}, Case{0.5, false}, Case{1.0, false}}) {
    const auto definition =
        std::make_shared<const SceneDefinition>(load_scene_definition(scene_json(c.opacity)));
    const Scene scene(definition, 1);
    const std::vector<ShownText> texts = texts_in_view(scene, std::nullopt);
    EXPECT_EQ(texts.size(), c.read ? 1u : 0u) << "a cover of opacity " << c.opacity;
  }
}

TEST(AccessLayerTexts, WordsAndTextsShareOneReadingOrderAndLabelsOfControlsAreLeftToTheirNames) {
  const std::vector<PictureWord> words = {{"prompt", {100, 400, 400, 100}, "femur"}};
  // The last value, where given, is the id of the control that the text labels: 2 is a1, 3 is a2,
  // and 9 matches nothing in the layer. A text whose control is listed is dropped, since the
  // control's name stands for it; one without a match is read, so that it is not lost.
  const std::vector<ShownText> texts = {{"question", "Find the word", {100, 250, 800, 80}, 0},
                                        {"hint", "Tap a picture", {100, 560, 800, 60}, 0},
                                        {"a1_label", "Picture one", {60, 1100, 360, 60}, 0, 2},
                                        {"a2_label", "Picture two", {560, 1100, 360, 60}, 0, 3},
                                        {"a9_label", "Gone", {60, 1300, 360, 60}, 0, 9}};
  const std::vector<Control> controls = {{1, 1, "btn_back", "Back", {20, 20, 128, 128}},
                                         {2, 2, "a1", "Picture 1 of 2", {40, 800, 400, 400}}};
  // a2 is dimmed and keeps the focus: in the layer, though not in the focus order.
  const Control dimmed{3, 3, "a2", "Picture 2 of 2", {540, 800, 400, 400}};
  const AccessLayer layer = access_layer("quiz", controls, dimmed, false, words, texts);
  ASSERT_EQ(layer.words.size(), 1u);
  ASSERT_EQ(layer.texts.size(), 3u) << "the labels of a1 and the dimmed a2 are their names";
  EXPECT_EQ(layer.texts[2].shown.object, "a9_label") << "the label of no control in the layer";
  // btn_back, a1 and a2 all come before y 1300, so the dimmed control is counted too.
  EXPECT_EQ(layer.texts[2].after, 3u);
  // The question at y 250, the word at 400 and the hint at 560 all lie between btn_back and a1 at
  // 800, so each has after 1. One order runs over words and texts together: 0, 1, 2.
  EXPECT_EQ(layer.texts[0].after, 1u);
  EXPECT_EQ(layer.words[0].after, 1u);
  EXPECT_EQ(layer.texts[1].after, 1u);
  EXPECT_EQ(layer.texts[0].order, 0u) << "the question above the prompt";
  EXPECT_EQ(layer.words[0].order, 1u);
  EXPECT_EQ(layer.texts[1].order, 2u) << "the hint below it";
}

// A diagram quiz laid out wide: the diagram with its spots at the left, the title bar, the
// word to find and the listen button in a column at the right, the column's header as high as
// the first spot.
const char* const wide_quiz_scene = R"({
  "scene": "quiz", "size": [1080, 1920], "wide": [1920, 1080], "wide_columns": [850],
  "objects": [
    {"name": "gm", "controller": {}},
    {"name": "btn_back", "rect": [36, 44, 128, 128], "wide": [886, 44, 128, 128],
     "button": {"click": [{"call": "button_sound"}], "label": "Back"}},
    {"name": "title", "rect": [180, 16, 720, 184], "wide": [1025, 16, 720, 184],
     "text": {"value": "Quiz"}},
    {"name": "t1", "rect": [400, 300, 90, 90], "wide": [300, 60, 90, 90],
     "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "t2", "rect": [500, 900, 90, 90], "wide": [400, 500, 90, 90],
     "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "prompt", "rect": [240, 1626, 600, 160], "wide": [1085, 330, 600, 160],
     "image": "images/words/english/bodyparts/easy/read_text/3"},
    {"name": "btn_listen", "rect": [456, 1641, 168, 168], "wide": [1301, 560, 168, 168],
     "button": {"click": [{"call": "button_sound"}], "label": "Hear the word again"}}
  ]})";

// In the wide layout the column edge at x 850 puts the spots, at 300 and 400, ahead of everything
// from 886 on. By height alone the title at y 16 and the back button at 44 would be read before
// the first spot at 60.
TEST(AccessLayerWide, ADiagramLaidOutWideReadsItsSpotsFirstThenTheColumnBesideIt) {
  struct Case {
    const char* screen;
    // Height divided by width: 1920 / 1080 is above 1 for the tall screen, 1080 / 1920 is about
    // 0.56, and 412 / 915, about 0.45, is wider than the scene's own wide size.
    float shape;
    std::vector<std::string> read;
  };
  for (const Case& c : {
           Case{"tall",
                1920.0f / 1080,
                {"button Back", "h1 Quiz", "button Spot 1 of 2", "button Spot 2 of 2",
                 "button Hear the word again"}},
           Case{"wide",
                1080.0f / 1920,
                {"button Spot 1 of 2", "button Spot 2 of 2", "button Back", "h1 Quiz",
                 "button Hear the word again"}},
           Case{"wider, the columns centred apart",
                412.0f / 915,
                {"button Spot 1 of 2", "button Spot 2 of 2", "button Back", "h1 Quiz",
                 "button Hear the word again"}},
       }) {
    SessionOptions options;
    options.any_asset_exists = true;
    Session session(options);
    session.add_scene_json(wide_quiz_scene);
    session.set_screen_shape(c.shape);
    session.open("quiz");
    const AccessLayer layer = access_layer(session);
    EXPECT_EQ(read_out(layer), c.read) << c.screen;
    // The picture of the word to find is read in its column, after the title.
    ASSERT_EQ(layer.words.size(), 1u) << c.screen;
    // Of the five lines read, the title is no control and the listen button comes after the word,
    // so 5 - 2 = 3 controls precede it in both layouts.
    EXPECT_EQ(layer.words[0].after, c.read.size() - 2) << c.screen;
    // Tab walks the same order, the spots first.
    EXPECT_EQ(session.focus()->object, c.read[0] == "button Back" ? "btn_back" : "t1") << c.screen;
    // Two tabs reach the third control: from Back over t1 to t2 when tall, from t1 over t2 to Back
    // when wide.
    session.key(Key::tab);
    session.key(Key::tab);
    EXPECT_EQ(session.focus()->object, c.read[0] == "button Back" ? "t2" : "btn_back") << c.screen;
  }
}

}  // namespace
}  // namespace bw::engine
