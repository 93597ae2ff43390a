#include "frontend_sdl/input_mapper.h"

#include <cstdint>

namespace bw::sdl {

namespace {

using engine::InputEvent;
using Kind = InputEvent::Kind;

// Tab (with Shift: backwards) and the arrows move the focus and repeat while
// held; Enter and Space act once per press, so that a held key does not answer
// twice. Tab with Ctrl, Alt or the system key belongs to the desktop.
std::optional<InputEvent> focus_key(const SDL_KeyboardEvent& key) {
  using engine::Key;
  // The two zeros fill the fields in which a tap carries its position; a key has none.
  const auto with = [](Key k) { return std::optional<InputEvent>{InputEvent{Kind::key, 0, 0, k}}; };
  const Uint16 mod = key.keysym.mod;
  // Scancodes name the physical key, so the keyboard layout does not change the mapping.
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_TAB:
      if ((mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
      return with((mod & KMOD_SHIFT) != 0 ? Key::shift_tab : Key::tab);
    case SDL_SCANCODE_LEFT:
      return with(Key::left);
    case SDL_SCANCODE_RIGHT:
      return with(Key::right);
    case SDL_SCANCODE_UP:
      return with(Key::up);
    case SDL_SCANCODE_DOWN:
      return with(Key::down);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return key.repeat == 0 ? with(Key::enter) : std::nullopt;
    case SDL_SCANCODE_SPACE:
      return key.repeat == 0 ? with(Key::space) : std::nullopt;
    default:
      return std::nullopt;
  }
}

// The mouse's pointer among the fingers' ids.
constexpr std::int64_t mouse_pointer = -1;

// How much one notch of the mouse wheel zooms.
constexpr float wheel_zoom = 1.25f;

}  // namespace

std::optional<InputEvent> InputMapper::map(const SDL_Event& e, const look::Letterbox& letterbox) {
  switch (e.type) {
    case SDL_QUIT:
      return InputEvent{Kind::quit};
    case SDL_KEYDOWN:
      if (e.key.repeat == 0 && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        return InputEvent{Kind::back};
      return focus_key(e.key);
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports each touch as a mouse click; those come as finger events below.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return std::nullopt;
      gestures_.press(mouse_pointer, letterbox.window_to_scene(static_cast<float>(e.button.x),
                                                               static_cast<float>(e.button.y)));
      return std::nullopt;
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return std::nullopt;
      return gestures_.release(
          mouse_pointer,
          letterbox.window_to_scene(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
          letterbox.scene_size());
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) == 0)
        return std::nullopt;
      return gestures_.move(mouse_pointer,
                            letterbox.window_to_scene(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)));
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) return std::nullopt;
      const engine::Point at = letterbox.window_to_scene(static_cast<float>(e.wheel.mouseX),
                                                         static_cast<float>(e.wheel.mouseY));
      InputEvent event{Kind::zoom, at.x, at.y};
      event.to = at;
      event.factor = e.wheel.y > 0 ? wheel_zoom : 1.0f / wheel_zoom;
      return event;
    }
    case SDL_FINGERDOWN:
      gestures_.press(e.tfinger.fingerId, letterbox.fraction_to_scene(e.tfinger.x, e.tfinger.y));
      return std::nullopt;
    case SDL_FINGERMOTION:
      return gestures_.move(e.tfinger.fingerId,
                            letterbox.fraction_to_scene(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERUP: {
      return gestures_.release(e.tfinger.fingerId,
                               letterbox.fraction_to_scene(e.tfinger.x, e.tfinger.y),
                               letterbox.scene_size());
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          return InputEvent{Kind::redraw};
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          gestures_.cancel();
          return std::nullopt;
        default:
          return std::nullopt;
      }
    // A phone's system sends the app to the background and brings it back.
    case SDL_APP_WILLENTERBACKGROUND:
      gestures_.cancel();
      return InputEvent{Kind::background};
    case SDL_APP_DIDENTERFOREGROUND:
      return InputEvent{Kind::foreground};
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return InputEvent{Kind::redraw};
    default:
      return std::nullopt;
  }
}

}  // namespace bw::sdl
