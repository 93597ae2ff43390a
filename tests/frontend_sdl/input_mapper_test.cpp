/*
 * Feeds hand-made SDL events through an input mapper and checks the engine input events that come
 * out. Small builders fill in the fields that matter for one kind of SDL event, a table pairs each
 * list of events with the expected output, and one parameterised test runs every row against the
 * same letterbox. Order within a row matters, because the mapper carries a press or a finger that
 * is down from one event to the next.
 */
#include "frontend_sdl/input_mapper.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace bw::sdl {
namespace {

// Positions are window points, not output pixels; the letterbox accounts for the difference.
// Passing SDL_TOUCH_MOUSEID as which makes the event look like one SDL synthesised from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}
SDL_Event down(int x, int y) { return mouse(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event up(int x, int y) { return mouse(SDL_MOUSEBUTTONUP, x, y); }

// Touch positions are fractions of the window: 0.5 of 2560 output pixels is pixel 1280, the same
// place as mouse point 640. The id tells fingers apart, so a finger keeps its id from down to up.
SDL_Event finger(Uint32 type, float fx, float fy, SDL_FingerID id = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  e.tfinger.fingerId = id;
  return e;
}

// state is the mask of buttons held during the motion; 0 is a pointer moving with nothing pressed.
SDL_Event motion(int x, int y, Uint32 state = SDL_BUTTON_LMASK) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// The pointer's position travels in the event itself, so a zoom can be placed without an earlier
// motion event.
SDL_Event wheel(int notches, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

// A nonzero repeat marks the events sent while a key is held: Tab and the arrows act on them,
// Escape, Enter and Space do not.
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event of_type(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  return e;
}

using Kind = engine::InputEvent::Kind;

// x and y are compared for taps and zooms, key for Kind::key; elsewhere the defaults are ignored.
// A zoom is checked for its place, not its strength.
struct Expected {
  Kind kind;
  float x = 0, y = 0;
  engine::Key key = engine::Key::tab;
};

Expected focus_key(engine::Key k) { return {Kind::key, 0, 0, k}; }

struct InputCase {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<Expected> out;  // the events the mapper reports, in order
};

// GoogleTest prints a failing parameter with this, so the report shows the case's sentence instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const InputCase& c) { return os << c.what; }

class InputMapperTest : public testing::TestWithParam<InputCase> {};

// A landscape window of 1280 x 720 on a screen of two pixels a point: the scene sits in the
// middle, scale 0.75, from output pixel x 875 (window point 437.5).
const look::Letterbox letterbox(1080, 1920, 2560, 1440, 1280, 720);

TEST_P(InputMapperTest, MapsEventsToTheAppsInput) {
  const InputCase& c = GetParam();
  // A fresh mapper for each row, so a press or finger left down cannot leak into the next case.
  InputMapper mapper;
  std::vector<engine::InputEvent> got;
  for (const SDL_Event& e : c.events) {
    if (const auto in = mapper.map(e, letterbox)) got.push_back(*in);
  }
  // Ends the test on a wrong count, since the loop below indexes both lists with the same i.
  ASSERT_EQ(got.size(), c.out.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, c.out[i].kind) << "event " << i;
    if (c.out[i].kind == Kind::tap || c.out[i].kind == Kind::zoom) {
      EXPECT_NEAR(got[i].x, c.out[i].x, 0.5f) << "event " << i;
      EXPECT_NEAR(got[i].y, c.out[i].y, 0.5f) << "event " << i;
    }
    if (c.out[i].kind == Kind::key) {
      EXPECT_EQ(engine::key_name(got[i].key), engine::key_name(c.out[i].key)) << "event " << i;
    }
  }
}

// Window point (640, 360) is output pixel (1280, 720), which gives (1280 - 875) / 0.75 = 540 and
// 720 / 0.75 = 960. In the row of fingers moving apart, they start at 0.45 and 0.55 and one moves
// to 0.6; the zoom is expected at the centre before the move (0.5, x 540), not after it (0.525, x
// about 625). The drag row likewise expects the point pressed, although the pointer has reached
// 700 by then.
const InputCase input_cases[] = {
    {"a click is a tap in scene coordinates",
     {down(640, 360), up(640, 360)},
     {{Kind::tap, 540, 960}}},
    {"the tap is where the press went down",
     {down(438, 0), up(441, 3)},
     {{Kind::tap, (876 - 875) / 0.75f, 0}}},
    {"a press that moves away is no tap", {down(640, 360), up(700, 360)}, {}},
    {"a release without a press is no tap", {up(640, 360)}, {}},
    {"a click on the bars is no tap", {down(100, 360), up(100, 360)}, {}},
    {"the right button does not tap",
     {mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT),
      mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_RIGHT)},
     {}},
    {"mouse events made from touches are not counted twice",
     {finger(SDL_FINGERDOWN, 0.5f, 0.5f),
      mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERUP, 0.5f, 0.5f)},
     {{Kind::tap, 540, 960}}},
    {"a touch is a tap, from fractions of the window",
     {finger(SDL_FINGERDOWN, 0.5f, 0.25f), finger(SDL_FINGERUP, 0.5f, 0.25f)},
     {{Kind::tap, 540, 480}}},
    {"a second finger makes a pinch, and the first finger's press no tap",
     {finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.45f, 0.5f, 2),
      finger(SDL_FINGERUP, 0.45f, 0.5f, 2), finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
     {}},
    {"two fingers moving apart zoom about their centre",
     {finger(SDL_FINGERDOWN, 0.45f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.55f, 0.5f, 2),
      finger(SDL_FINGERMOTION, 0.6f, 0.5f, 2), finger(SDL_FINGERUP, 0.6f, 0.5f, 2),
      finger(SDL_FINGERUP, 0.45f, 0.5f, 1)},
     {{Kind::zoom, 540, 960}}},
    {"the mouse dragged past the tap's slop pans, and is no tap",
     {down(640, 360), motion(650, 360), motion(700, 360), up(700, 360), motion(720, 360, 0)},
     {{Kind::zoom, 540, 960}}},
    {"the mouse wheel zooms about the pointer",
     {wheel(1, 640, 360), wheel(-2, 640, 720), wheel(0, 640, 360)},
     {{Kind::zoom, 540, 960}, {Kind::zoom, 540, 1920}}},
    {"Escape and the device back key are the back key",
     {key(SDL_SCANCODE_ESCAPE), key(SDL_SCANCODE_AC_BACK)},
     {{Kind::back}, {Kind::back}}},
    {"a held key repeating is one back",
     {key(SDL_SCANCODE_ESCAPE), key(SDL_SCANCODE_ESCAPE, 1)},
     {{Kind::back}}},
    {"Tab, Shift+Tab and the arrows move the focus, also while held down",
     {key(SDL_SCANCODE_TAB), key(SDL_SCANCODE_TAB, 1), key(SDL_SCANCODE_TAB, 0, KMOD_LSHIFT),
      key(SDL_SCANCODE_LEFT), key(SDL_SCANCODE_RIGHT), key(SDL_SCANCODE_UP),
      key(SDL_SCANCODE_DOWN, 1)},
     {focus_key(engine::Key::tab), focus_key(engine::Key::tab), focus_key(engine::Key::shift_tab),
      focus_key(engine::Key::left), focus_key(engine::Key::right), focus_key(engine::Key::up),
      focus_key(engine::Key::down)}},
    {"Enter, the keypad's Enter and Space act once a press",
     {key(SDL_SCANCODE_RETURN), key(SDL_SCANCODE_RETURN, 1), key(SDL_SCANCODE_KP_ENTER),
      key(SDL_SCANCODE_SPACE), key(SDL_SCANCODE_SPACE, 1)},
     {focus_key(engine::Key::enter), focus_key(engine::Key::enter), focus_key(engine::Key::space)}},
    {"Tab with Alt or Ctrl belongs to the desktop",
     {key(SDL_SCANCODE_TAB, 0, KMOD_LALT), key(SDL_SCANCODE_TAB, 0, KMOD_RCTRL)},
     {}},
    {"other keys do nothing", {key(SDL_SCANCODE_A), key(SDL_SCANCODE_F1)}, {}},
    {"closing the window quits",
     {[] {
       SDL_Event e{};
       e.type = SDL_QUIT;
       return e;
     }()},
     {{Kind::quit}}},
    {"a resized or uncovered window is redrawn",
     {window(SDL_WINDOWEVENT_SIZE_CHANGED), window(SDL_WINDOWEVENT_EXPOSED),
      window(SDL_WINDOWEVENT_MOVED)},
     {{Kind::redraw}, {Kind::redraw}}},
    {"lost render targets or a lost device redraw the window",
     {[] {
        SDL_Event e{};
        e.type = SDL_RENDER_TARGETS_RESET;
        return e;
      }(),
      [] {
        SDL_Event e{};
        e.type = SDL_RENDER_DEVICE_RESET;
        return e;
      }()},
     {{Kind::redraw}, {Kind::redraw}}},
    {"a press dropped when the pointer leaves the window",
     {down(640, 360), window(SDL_WINDOWEVENT_LEAVE), up(640, 360)},
     {}},
    {"the system sending the app to the background and back; a press across it is no tap",
     {down(640, 360), of_type(SDL_APP_WILLENTERBACKGROUND), of_type(SDL_APP_DIDENTERBACKGROUND),
      of_type(SDL_APP_WILLENTERFOREGROUND), of_type(SDL_APP_DIDENTERFOREGROUND), up(640, 360)},
     {{Kind::background}, {Kind::foreground}}},
};

// Tests are numbered by place in the table, so a row inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Events, InputMapperTest, testing::ValuesIn(input_cases));

}  // namespace
}  // namespace bw::sdl
