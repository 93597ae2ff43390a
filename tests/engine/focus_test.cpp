/*
 * Tests how on-screen controls are ordered, named and focused from the keyboard, from plain
 * geometry up to a running session. The first tests call `reading_order` on bare rectangles; the
 * next load small JSON scenes into a `Scene` and drive a `FocusTracker` by hand, with
 * `enter_scene` first and `update` after each change to the scene. The later ones go through
 * `Session`, which takes keys and taps and reports focus, controls, events and draw items. A
 * session gets its scenes before `open`, and the tests run a frame before they check a scene
 * change or the banner.
 */
#include "engine/access/focus.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/access/access_layer.h"
#include "engine/contrast.h"
#include "engine/run/session.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"

namespace bw::engine {
namespace {

// --- reading order
// ------------------------------------------------------------------------

struct OrderCase {
  // States the rule the row stands for. It is printed when the check fails, because the generated
  // test name holds just a number.
  const char* what;
  std::vector<Rect> rects;
  // Indices into `rects` in the order they should be read, so {1, 2, 0} means the second rectangle
  // listed comes first and the first comes last.
  std::vector<std::size_t> order;
};

class ReadingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrder, RowsFromTheTopLeftToRightWithinARow) {
  EXPECT_EQ(reading_order(GetParam().rects), GetParam().order) << GetParam().what;
}

// A wide screen split into columns: each column whole, the leftmost first.
TEST(ReadingOrderInColumns, EachColumnIsReadWholeBeforeTheNext) {
  // `columns` holds the x positions where the screen is split: n splits make n + 1 columns, and an
  // empty list leaves the whole screen as one.
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    std::vector<float> columns;
    std::vector<std::size_t> order;
  };
  // A diagram's spots at the left, the header and a listen button in a column at the right,
  // the header as high as the first spot.
  const std::vector<Rect> quiz = {{886, 44, 128, 128}, {400, 60, 90, 90},    {1300, 560, 168, 168},
                                  {300, 500, 90, 90},  {1756, 44, 128, 128}, {500, 900, 90, 90}};
  // With the split at 850, the quiz's spots have their centres at x 445, 345 and 545 and are read
  // downwards as 1, 3, 5. The header (centre 950) and the button at 1756 then make one row, and
  // the large button at y 560 comes last. In the next case the first rectangle starts at 800, left
  // of the split, but its centre is exactly 850, which counts as the right column; so it is read
  // after rectangle 1 although it lies higher.
  for (const Case& c : {
           Case{"rows across the screen without columns", quiz, {}, {1, 0, 4, 3, 2, 5}},
           Case{"the spots, then the column beside them", quiz, {850}, {1, 3, 5, 0, 4, 2}},
           Case{"a rectangle goes with the column its centre lies in",
                {{800, 100, 100, 100}, {100, 500, 100, 100}, {860, 600, 100, 100}},
                {850},
                {1, 0, 2}},
           Case{"three columns, listed from the right",
                {{1500, 100, 10, 10}, {900, 100, 10, 10}, {100, 100, 10, 10}, {100, 400, 10, 10}},
                {600, 1200},
                {2, 3, 1, 0}},
       }) {
    EXPECT_EQ(reading_order(c.rects, c.columns), c.order) << c.what;
  }
}

// The two row cases fix how far out of line a rectangle may be. Tops of 470, 500 and 520 with
// height 100 still make one row: the lowest centre, 570, just reaches the bottom edge of the
// highest. A rectangle at 260 beside one that spans 200 to 300 overlaps it by 40, yet its centre
// at 310 is past that edge, so it starts a new row. Tests are named by index because GoogleTest
// accepts only letters, digits and underscores there, and the descriptions have spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadingOrder,
    ::testing::Values(OrderCase{"a title bar: back, title button, sound, listed right to left",
                                {{916, 44, 128, 128}, {36, 44, 128, 128}, {400, 60, 200, 100}},
                                {1, 2, 0}},
                      OrderCase{"a two by two grid listed by columns",
                                {{40, 560, 480, 480},
                                 {40, 1100, 480, 480},
                                 {560, 560, 480, 480},
                                 {560, 1100, 480, 480}},
                                {0, 2, 1, 3}},
                      OrderCase{"a row a little out of line is still one row",
                                {{700, 520, 100, 100}, {100, 470, 100, 100}, {400, 500, 100, 100}},
                                {1, 2, 0}},
                      OrderCase{"what lies below the first one's height starts the next row",
                                {{900, 200, 100, 100}, {100, 260, 100, 100}},
                                {0, 1}},
                      OrderCase{"nothing", {}, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return std::to_string(param.index); });

// --- which controls take the focus
// ---------------------------------------------------------

std::shared_ptr<const SceneDefinition> definition(const std::string& objects) {
  // `objects` is pasted after the "gm" entry and its comma, so it must hold at least one object
  // and no trailing comma, or the text is not valid JSON.
  return std::make_shared<const SceneDefinition>(load_scene_definition(
      R"({"scene": "s", "size": [1080, 1920], "objects": [{"name": "gm", "controller": {}}, )" +
      objects + "]}"));
}

// Joins object and spoken name as "first=One", so one comparison checks which controls are in the
// list, their order and their labels, and a failure prints all three.
std::vector<std::string> names(const std::vector<Control>& controls) {
  std::vector<std::string> out;
  out.reserve(controls.size());
  for (const auto& control : controls) out.push_back(control.object + "=" + control.name);
  return out;
}

// Each object left out fails for one reason of its own, so a broken rule shows up as one extra
// name. "under" has its centre at (250, 1150), inside "over", which is listed later and spans 50
// to 450 by 1050 to 1250. "first" is listed after "second" to show that the order comes from
// position, not from the file.
TEST(Focus, OnlyWhatASightedUserCouldSeeAndTapTakesTheFocus) {
  const Scene scene(definition(R"(
    {"name": "second", "rect": [600, 100, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "Two"}},
    {"name": "first", "rect": [100, 100, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "One"}},
    {"name": "disabled", "rect": [100, 300, 300, 100], "button": {"enabled": false, "click": [{"call": "button_sound"}], "label": "x"}},
    {"name": "hidden_marker", "rect": [100, 500, 100, 100], "opacity": 0, "button": {"click": [{"call": "button_sound"}], "label": "x"}},
    {"name": "inactive", "rect": [100, 700, 300, 100], "active": false, "button": {"click": [{"call": "button_sound"}], "label": "x"}},
    {"name": "does_nothing", "rect": [100, 900, 300, 100], "button": {"label": "x"}},
    {"name": "no_rect", "button": {"click": [{"call": "button_sound"}], "label": "x"}},
    {"name": "under", "rect": [100, 1100, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "x"}},
    {"name": "over", "rect": [50, 1050, 400, 200], "button": {"click": [{"call": "button_sound"}], "label": "Over"}},
    {"name": "in_banner", "rect": [100, 1800, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "x"}})"),
                    1);
  FocusTracker focus;
  focus.enter_scene();
  // The second argument is the area the banner covers, here y 1750 to 1920. It takes in the centre
  // of "in_banner" at y 1850, so that button drops out like one covered by another object.
  focus.update(scene, Rect{0, 1750, 1080, 170});
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"first=One", "second=Two", "over=Over"}));
  ASSERT_TRUE(focus.focused());
  EXPECT_EQ(*focus.focused(), focus.controls().front().id) << "a new scene focuses its first";
  EXPECT_FALSE(focus.ring_shown());
  EXPECT_TRUE(focus.ring(scene).empty()) << "no ring before a key asks for it";
}

TEST(Focus, TabAndTheArrowsWalkTheOrderAndWrapAtBothEnds) {
  const Scene scene(definition(R"(
    {"name": "a", "rect": [100, 100, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "A"}},
    {"name": "b", "rect": [100, 300, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "B"}},
    {"name": "c", "rect": [100, 500, 300, 100], "button": {"click": [{"call": "button_sound"}], "label": "C"}})"),
                    1);
  FocusTracker focus;
  focus.enter_scene();
  focus.update(scene, std::nullopt);
  // Looks the focus up afresh at each call, since both objects are captured by reference. It
  // dereferences without a check, so it needs a scene that has at least one control.
  const auto at = [&] { return scene.by_id(*focus.focused())->name; };
  const struct {
    Key key;
    const char* then;
  } steps[] = {{Key::tab, "b"},   {Key::tab, "c"},   {Key::tab, "a"},  {Key::shift_tab, "c"},
               {Key::up, "b"},    {Key::left, "a"},  {Key::down, "b"}, {Key::right, "c"},
               {Key::enter, "c"}, {Key::escape, "c"}};
  // The steps run on from one another, starting at "a", so their order matters: the third tab
  // wraps from "c" to "a" and shift+tab wraps straight back. Up and left go backwards, down and
  // right forwards, whatever the layout. Enter and escape must leave the focus where it is.
  for (const auto& step : steps) {
    focus.move(scene, step.key);
    EXPECT_EQ(at(), step.then) << "after " << key_name(step.key);
  }
}

TEST(Focus, PlacesInANameFollowTheReadingOrderAndHoldWhileMembersLeave) {
  // Four answer spots listed out of reading order; the fifth opens hidden.
  Scene scene(definition(R"(
    {"name": "t1", "rect": [600, 600, 100, 100], "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "t2", "rect": [100, 100, 100, 100], "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "t3", "rect": [100, 600, 100, 100], "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "t4", "rect": [600, 100, 100, 100], "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}},
    {"name": "t5", "rect": [300, 900, 100, 100], "opacity": 0, "button": {"click": [{"call": "button_sound"}], "label": "Spot {position} of {count}"}})"),
              1);
  FocusTracker focus;
  focus.enter_scene();
  focus.update(scene, std::nullopt);
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"t2=Spot 1 of 4", "t4=Spot 2 of 4", "t3=Spot 3 of 4",
                                      "t1=Spot 4 of 4"}));
  // A wrong answer hides its spot: the others keep their names.
  scene.objects()[scene.index_of("t4").value()].opacity = 0;
  // "t4" is gone but "t3" stays "3 of 4" instead of becoming "2 of 3": as long as members only
  // leave, both the place and the count are kept, so a spot doesn't change its name while the user
  // is choosing.
  focus.update(scene, std::nullopt);
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"t2=Spot 1 of 4", "t3=Spot 3 of 4", "t1=Spot 4 of 4"}));
  // A new turn shows another set of spots: numbered afresh.
  scene.objects()[scene.index_of("t5").value()].opacity = 1;
  scene.objects()[scene.index_of("t1").value()].opacity = 0;
  // Both opacity changes are made before this one update, so the tracker sees a single new set.
  // "t5" was not in the earlier set, and its arrival makes the numbering start again over the
  // three spots now visible.
  focus.update(scene, std::nullopt);
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"t2=Spot 1 of 3", "t3=Spot 2 of 3", "t5=Spot 3 of 3"}));
}

// `label_fault` gives a value when the label is wrong and nothing when it is usable, so
// EXPECT_FALSE marks the good labels. Faults are empty text, an unknown placeholder, a brace left
// open, and a `{text:...}` whose object name is empty or contains a space.
TEST(Focus, ControlNamesAreCheckedForMissingTextAndUnknownPlaces) {
  EXPECT_FALSE(label_fault("Back"));
  EXPECT_FALSE(label_fault("Picture {position} of {count}"));
  EXPECT_TRUE(label_fault(""));
  EXPECT_TRUE(label_fault("Picture {place}"));
  EXPECT_TRUE(label_fault("Picture {position"));
  EXPECT_FALSE(label_fault("{text}"));
  EXPECT_FALSE(label_fault("Review, {text:btn_review_caption}"));
  EXPECT_TRUE(label_fault("Review, {text:}"));
  EXPECT_TRUE(label_fault("Review, {text:caption"));
  EXPECT_TRUE(label_fault("Review, {text:a b}"));
}

// "btn_row" has no text of its own, so the search goes on to its children and passes over
// "row_picture", which has none either. "caption" lends its words to "btn_review" but is not a
// button, so it must not appear as a control itself.
TEST(Focus, ANameMayHoldTheControlsOwnWordsOrThoseOfANamedText) {
  // A written answer is named by its word, a row by its child's, a menu entry by the words
  // written beside it; the names follow the texts as they change.
  Scene scene(definition(R"(
    {"name": "btn_name1", "rect": [0, 0, 400, 100], "text": {"value": "knee"}, "button": {"click": [{"call": "button_sound"}], "label": "{text}"}},
    {"name": "btn_row", "rect": [0, 200, 400, 100], "button": {"click": [{"call": "button_sound"}], "label": "{text}"},
     "children": [{"name": "row_picture", "rect": [0, 200, 100, 100]},
                  {"name": "row_word", "rect": [100, 200, 300, 100], "text": {"value": "elbow"}}]},
    {"name": "btn_review", "rect": [0, 400, 400, 100], "button": {"click": [{"call": "button_sound"}], "label": "Review, {text:caption}"}},
    {"name": "caption", "rect": [500, 400, 400, 100], "text": {"value": "3 words due today"}})"),
              1);
  FocusTracker focus;
  focus.enter_scene();
  focus.update(scene, std::nullopt);
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"btn_name1=knee", "btn_row=elbow",
                                      "btn_review=Review, 3 words due today"}));
  scene.objects()[scene.index_of("caption").value()].text->value = "1 word due today";
  scene.objects()[scene.index_of("btn_name1").value()].text->value = "ankle";
  // The words are read again at each `update`; without this call the list would still hold the
  // names made from the old texts.
  focus.update(scene, std::nullopt);
  EXPECT_EQ(names(focus.controls()),
            (std::vector<std::string>{"btn_name1=ankle", "btn_row=elbow",
                                      "btn_review=Review, 1 word due today"}));
}

// A picture may lie under the ring, so any colour can: of its light and dark bands, one
// must stand out at least 3:1 from whatever is there.
TEST(FocusRing, OneOfItsBandsStandsOutThreeToOneFromAnyColourUnderIt) {
  // 21 is the highest contrast ratio there can be, black against white, so it is a starting point
  // that any real minimum falls below.
  double worst = 21;
  Color worst_colour;
  // Steps of 5 include both 0 and 255, giving 52 values per channel and 140,608 colours in all.
  // The corners of the colour cube are therefore tested exactly, the rest as a grid.
  for (int r = 0; r <= 255; r += 5) {
    for (int g = 0; g <= 255; g += 5) {
      for (int b = 0; b <= 255; b += 5) {
        const Color under{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                          static_cast<std::uint8_t>(b), 255};
        // The larger of the two ratios counts, because one visible band is enough. The loop then
        // keeps the smallest of these, so the check below holds for the hardest colour found.
        // Changing either ring colour can move that worst case somewhere else.
        const double best = std::max(bw::testing::contrast_ratio(focus_ring_light, under),
                                     bw::testing::contrast_ratio(focus_ring_dark, under));
        if (best < worst) {
          worst = best;
          worst_colour = under;
        }
      }
    }
  }
  // The channels are widened to int because a stream would print an 8-bit value as a character.
  EXPECT_GE(worst, 3.0) << "under rgb(" << int{worst_colour.r} << ", " << int{worst_colour.g}
                        << ", " << int{worst_colour.b} << ")";
}

// --- the keyboard in a session
// ---------------------------------------------------------------

const char* const panel_scene = R"({
  "scene": "start", "size": [1080, 1920], "objects": [
    {"name": "controller", "controller": {"click_sound": "sounds/ui/click"}},
    {"name": "btn_credits", "rect": [36, 48, 128, 128], "box": {"fill": "#1F5FB5", "radius": 64},
     "button": {"click": [{"call": "button_sound"}, {"show": "panel"}], "label": "Credits"}},
    {"name": "btn_learn", "rect": [120, 870, 840, 220], "box": {"fill": "#2F7DE1", "radius": 40},
     "button": {"click": [{"call": "load_learn_menu"}], "label": "Learn"}},
    {"name": "btn_quit", "rect": [330, 1420, 420, 130],
     "button": {"click": [{"call": "quit_app"}], "label": "Quit"}},
    {"name": "panel", "rect": [0, 0, 1080, 1920], "active": false, "box": {"fill": "#23324ACC"},
     "button": {"click": [{"hide": "panel"}], "label": "Close credits"}, "children": [
       {"name": "card", "rect": [50, 50, 980, 1600], "button": {"label": "Credits"}},
       {"name": "btn_close", "rect": [340, 1500, 400, 120],
        "button": {"click": [{"hide": "panel"}], "label": "Close"}}]}
  ]})";

// Both sound buttons have the same rectangle, so the switch looks like one control whose label
// changes. The back button and the switch make up the first row, which puts the switch one tab
// after the scene's first focus.
const char* const menu_scene = R"({
  "scene": "learn_menu", "size": [1080, 1920], "objects": [
    {"name": "controller", "controller": {}},
    {"name": "btn_back", "rect": [36, 44, 128, 128],
     "button": {"click": [{"call": "back_button_click"}], "label": "Back"}},
    {"name": "btn_sound_on", "rect": [916, 44, 128, 128],
     "button": {"click": [{"call": "sound_on_off"}], "label": "Sound on"}},
    {"name": "btn_sound_off", "rect": [916, 44, 128, 128],
     "button": {"click": [{"call": "sound_on_off"}], "label": "Sound off"}},
    {"name": "btn_easy", "rect": [56, 300, 300, 250],
     "button": {"click": [{"call": "load_learn_scene", "arg": "easy"}], "label": "Easy"}}
  ]})";

// Starts each test on the "start" scene with the focus on Credits and no ring. Reading order there
// is Credits, Learn, Quit, and the key presses in the tests are counted from it: one tab reaches
// Learn, two reach Quit.
class KeyboardSession : public ::testing::Test {
 protected:
  KeyboardSession() : session_(options()) {
    session_.add_scene_json(panel_scene);
    session_.add_scene_json(menu_scene);
    session_.open("start");
    // Throws away the events recorded while opening, so that a later `take_events` returns just
    // what the test itself caused.
    session_.take_events();
  }
  // Static because the constructor calls it while `session_` is still being built, and because a
  // test that needs a second session must give it the same options for the two to be comparable.
  static SessionOptions options() {
    SessionOptions o;
    o.any_asset_exists = true;
    return o;
  }
  // Returns "(none)" when nothing has the focus, so a failed comparison prints a readable value
  // instead of dereferencing an empty result.
  std::string focused() const {
    const auto focus = session_.focus();
    return focus ? focus->object : "(none)";
  }
  std::vector<std::string> ring_items() const {
    std::vector<std::string> out;
    for (const auto& item : session_.draw_list().items) {
      // `rfind` with position 0 can match at the start only, which makes this a prefix test. It
      // catches both "focus_ring" and "focus_ring_dark", in the order they are drawn.
      if (item.name.rfind("focus_ring", 0) == 0) out.push_back(item.name);
    }
    return out;
  }
  Session session_;
};

TEST_F(KeyboardSession, EnterAndSpaceDoWhatATapOnTheFocusedControlDoes) {
  EXPECT_EQ(focused(), "btn_credits");
  session_.key(Key::tab);
  session_.key(Key::tab);
  EXPECT_EQ(focused(), "btn_quit");
  session_.key(Key::space);
  EXPECT_TRUE(session_.quit_requested());

  // A second session does the same thing by tap. Its event list must equal the first one's, which
  // also covers the two tabs pressed there, so the comparison holds only if moving the focus
  // records no event.
  Session tapped(options());
  tapped.add_scene_json(panel_scene);
  tapped.add_scene_json(menu_scene);
  tapped.open("start");
  tapped.take_events();
  ASSERT_TRUE(tapped.tap("btn_quit"));
  EXPECT_EQ(session_.take_events(), tapped.take_events());
}

// "card" has a label but no click action, so it blocks the backdrop without being a control. With
// Close as the one entry, tab wraps back to it, and the focus can't slip out to the buttons
// beneath.
TEST_F(KeyboardSession, APanelHoldsTheFocusAndGivesItBackToItsOpener) {
  session_.key(Key::enter);  // Credits
  ASSERT_TRUE(session_.object("panel")->active);
  // The controls under the panel are out of reach, and so is the panel's
  // backdrop, which the card covers where its centre is: Close is the only
  // control.
  ASSERT_EQ(session_.controls().size(), 1u);
  EXPECT_EQ(focused(), "btn_close");
  session_.key(Key::tab);
  EXPECT_EQ(focused(), "btn_close");
  session_.key(Key::enter);
  EXPECT_FALSE(session_.object("panel")->active);
  EXPECT_EQ(focused(), "btn_credits");
  EXPECT_EQ(session_.controls().size(), 3u);
}

TEST_F(KeyboardSession, EscapeClosesAnOpenPanelBeforeItIsTheBackKey) {
  session_.key(Key::enter);  // Credits
  ASSERT_TRUE(session_.object("panel")->active);
  session_.key(Key::escape);
  EXPECT_FALSE(session_.object("panel")->active);
  EXPECT_FALSE(session_.quit_requested()) << "the back key on the start screen would quit";
  EXPECT_EQ(focused(), "btn_credits");
  // With the panel closed, the same back action now quits, which shows that the escape above was
  // used up by the panel.
  session_.back();
  EXPECT_TRUE(session_.quit_requested());
}

TEST_F(KeyboardSession, TheRingShowsAfterAKeyHidesOnATapAndANewSceneFocusesItsFirst) {
  EXPECT_TRUE(ring_items().empty());
  session_.key(Key::tab);
  EXPECT_EQ(ring_items(), (std::vector<std::string>{"focus_ring", "focus_ring_dark"}));
  EXPECT_TRUE(session_.take_redraw());

  // Held in a local so that the two references below stay valid. The ring is expected as the last
  // two items, drawn over everything else, with the dark band after the light one.
  const DrawList frame = session_.draw_list();
  const DrawItem& light = frame.items[frame.items.size() - 2];
  const DrawItem& dark = frame.items.back();
  // Around the Learn button, outside it: light, dark and light bands, rounded
  // like it.
  EXPECT_EQ(light.rect, (Rect{100, 850, 880, 260}));
  EXPECT_EQ(dark.rect, (Rect{106, 856, 868, 248}));
  EXPECT_EQ(light.box->border, focus_ring_light);
  EXPECT_EQ(dark.box->border, focus_ring_dark);
  // The fills must be fully transparent, or the ring, drawn last, would tint or hide the button it
  // surrounds.
  EXPECT_EQ(light.box->fill.a, 0);
  EXPECT_EQ(dark.box->fill.a, 0);
  // The corner grows by the same 20 as the rectangle, from the button's 40 to 60, which keeps the
  // curve parallel to the button's own.
  EXPECT_FLOAT_EQ(light.box->radius, 60);

  session_.key(Key::enter);
  session_.frames(1);
  EXPECT_EQ(session_.scene_name(), "learn_menu");
  EXPECT_EQ(focused(), "btn_back");
  EXPECT_EQ(ring_items().size(), 2u) << "a keyboard user keeps the ring on the next scene";

  // No control of the menu scene lies at this point, so the tap returns false, and hiding the ring
  // can't depend on hitting something.
  EXPECT_FALSE(session_.tap_at(5, 1900));
  EXPECT_TRUE(ring_items().empty()) << "a tap hides it, even one that hits nothing";
}

// The two halves are separate objects, so the focus has to pass from the one pressed to the one
// that replaces it. If it fell back to the scene's first control, the second key press would
// activate Back instead.
TEST_F(KeyboardSession, TheSoundSwitchKeepsTheFocusAsItsHalvesTakeTurns) {
  session_.key(Key::tab);
  session_.key(Key::enter);
  session_.frames(1);
  ASSERT_EQ(session_.scene_name(), "learn_menu");
  session_.key(Key::tab);
  ASSERT_EQ(session_.focus()->name, "Sound on");
  session_.key(Key::enter);
  EXPECT_EQ(session_.focus()->name, "Sound off");
  session_.key(Key::space);
  EXPECT_EQ(session_.focus()->name, "Sound on");
}

// The counterpart of the panel test: with no panel open, escape leaves the learn menu for the
// start scene.
TEST_F(KeyboardSession, EscapeIsTheBackKey) {
  session_.key(Key::tab);
  session_.key(Key::enter);
  session_.frames(1);
  ASSERT_EQ(session_.scene_name(), "learn_menu");
  session_.key(Key::escape);
  session_.frames(1);
  EXPECT_EQ(session_.scene_name(), "start");
}

// What a browser's screen-reader layer reads, and its own focus handed back to the engine.
TEST_F(KeyboardSession, AScreenReaderLayerReadsTheControlsAndMovesTheFocus) {
  AccessLayer layer = access_layer(session_);
  std::vector<std::tuple<std::string, std::string, Rect>> controls;
  for (const LayerControl& control : layer.controls)
    controls.emplace_back(control.object, control.name, control.rect);
  EXPECT_EQ(controls, (std::vector<std::tuple<std::string, std::string, Rect>>{
                          {"btn_credits", "Credits", {36, 48, 128, 128}},
                          {"btn_learn", "Learn", {120, 870, 840, 220}},
                          {"btn_quit", "Quit", {330, 1420, 420, 130}}}));
  ASSERT_TRUE(layer.focus.has_value());
  EXPECT_EQ(*layer.focus, layer.controls[0].id);
  EXPECT_FALSE(layer.ring);

  // Focus set from outside turns the ring on just as a key does. The two refused calls come after
  // the accepted one on purpose: the focus must still be on Quit afterwards, so a refusal changes
  // nothing.
  EXPECT_TRUE(session_.focus_object("btn_quit"));
  EXPECT_FALSE(session_.focus_object("card")) << "not a control of the order";
  EXPECT_FALSE(session_.focus_object("nothing"));
  // The layer is a snapshot of the session, so it has to be built again to see the moved focus.
  layer = access_layer(session_);
  ASSERT_TRUE(layer.focus.has_value());
  EXPECT_EQ(*layer.focus, layer.controls[2].id);
  EXPECT_TRUE(layer.ring);
  session_.key(Key::enter);
  EXPECT_TRUE(session_.quit_requested());
}

TEST(FocusBanner, OnATallScreenTheBannerCoversTheFootOfTheGrownSceneOnly) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  // Set before `open`, so the scene is laid out for this shape from the start. The ratio is height
  // over width, about 2.22, against 1.78 for the scene's own 1920 by 1080.
  session.set_screen_shape(2398.0f / 1080.0f);
  session.add_scene_json(R"({
    "scene": "start", "size": [1080, 1920], "objects": [
      {"name": "controller", "controller": {}},
      {"name": "ad_manager", "ad_manager": {}},
      {"name": "btn_top", "rect": [340, 700, 400, 120],
       "button": {"click": [{"call": "button_sound"}], "label": "Top"}},
      {"name": "btn_low", "rect": [340, 1540, 400, 120],
       "button": {"click": [{"call": "button_sound"}], "label": "Low"}}]})");
  session.open("start");
  session.frames(10);  // the banner has been fetched and is shown
  const float grown = session.scene_size().h;
  // These assertions check the setup rather than the result. If the scene didn't grow, or the low
  // button missed the band the banner would cover at height 1920, the test would pass without
  // telling the two heights apart.
  ASSERT_GT(grown, 1920);
  const Rect low = session.object("btn_low")->rect;
  // The body moved down with the growth: the low button lies where the banner would be in
  // the scene's own size, well above where it is drawn.
  ASSERT_GT(low.centre_y(), 1920 - banner_height(1080));
  ASSERT_LT(low.y + low.h, grown - banner_height(1080));
  // Had the banner been placed by the scene's own height, "btn_low" would count as covered and be
  // missing here.
  EXPECT_EQ(names(session.controls()), (std::vector<std::string>{"btn_top=Top", "btn_low=Low"}));
  EXPECT_TRUE(session.tap_at(low.centre_x(), low.centre_y())) << "and a finger reaches it";
}

// "btn_low" and "btn_close" share one rectangle with its centre at (540, 1855), so the same tap
// shows who owns that spot at each stage: first the banner, then the panel's button, then the
// banner again. The panel's own click list is empty, which keeps its backdrop out of the controls.
TEST(FocusBanner, AnOpenPanelHidesTheBannerAndTakesTapsWhereItWas) {
  SessionOptions options;
  options.any_asset_exists = true;
  Session session(options);
  session.add_scene_json(R"({
    "scene": "start", "size": [1080, 1920], "objects": [
      {"name": "controller", "controller": {}},
      {"name": "ad_manager", "ad_manager": {}},
      {"name": "btn_credits", "rect": [36, 48, 128, 128],
       "button": {"click": [{"show": "panel"}, {"show": "page1"}], "label": "Credits"}},
      {"name": "btn_low", "rect": [340, 1800, 400, 110],
       "button": {"click": [{"call": "button_sound"}], "label": "Low"}},
      {"name": "panel", "rect": [0, 0, 1080, 1920], "active": false,
       "button": {"click": [], "label": "Close credits"}, "children": [
         {"name": "page1", "rect": [0, 0, 1080, 1920], "children": [
           {"name": "btn_close", "rect": [340, 1800, 400, 110],
            "button": {"click": [{"hide": "panel"}], "label": "Close"}}]}]}]})");
  session.open("start");
  session.frames(10);  // the banner has been fetched and is shown
  // Over the scene, the banner takes the taps at the foot.
  ASSERT_FALSE(session.tap_at(540, 1855));
  ASSERT_TRUE(session.tap("btn_credits"));
  // Gives the session a frame to react to the opened panel before the controls are read and the
  // spot is tapped again.
  session.frames(1);
  // The panel's Close button lies where the banner was: shown, and taken by the tap.
  EXPECT_EQ(names(session.controls()), (std::vector<std::string>{"btn_close=Close"}));
  EXPECT_TRUE(session.tap_at(540, 1855));
  session.frames(1);
  EXPECT_FALSE(session.object("panel")->active);
  // Closed, the banner is back, though the page inside the panel stays shown for next time.
  EXPECT_FALSE(session.tap_at(540, 1855));
  // "btn_low" is absent because the returned banner covers it. "page1" is still active within the
  // inactive panel, so whether a panel counts as open must depend on its parents too.
  EXPECT_EQ(names(session.controls()), (std::vector<std::string>{"btn_credits=Credits"}));
}

// Checks the round trip from name to key and back. The list is written by hand, so a new key needs
// its name added here to be covered. Matching is exact: "Tab" fails on its capital, and "return"
// is not accepted for "enter".
TEST(KeyNames, EveryKeyHasTheNameTheDriverReads) {
  for (const char* name :
       {"tab", "shift+tab", "left", "right", "up", "down", "enter", "space", "escape"}) {
    const auto key = key_named(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key_name(*key), name);
  }
  EXPECT_FALSE(key_named("Tab"));
  EXPECT_FALSE(key_named("return"));
}

}  // namespace
}  // namespace bw::engine
