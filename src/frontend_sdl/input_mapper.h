#pragma once
// Turns SDL events into the app's own input: taps in scene coordinates, the back key, the
// keys of the keyboard focus, quitting, and the window needing a redraw. A tap is a press and
// a release of the left mouse button or one finger that stays in place; one that moves away,
// as a drag, is no tap.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/focus.h"
#include "look/letterbox.h"

namespace bw::sdl {

struct InputEvent {
  enum class Kind { none, tap, back, key, quit, redraw, textures_lost };
  Kind kind = Kind::none;
  look::PointF at;  // for a tap: where it went down, in scene coordinates
  engine::Key key = engine::Key::tab;
};

class InputMapper {
 public:
  // slop: how far (scene units) a press may move before it is no longer a tap.
  explicit InputMapper(float slop = 40.0f) : slop_(slop) {}

  // The letterbox in force when the event came.
  InputEvent map(const SDL_Event& event, const look::Letterbox& letterbox);

 private:
  struct Press {
    bool finger = false;
    SDL_FingerID finger_id = 0;
    look::PointF at;
  };
  InputEvent release(const Press& press, look::PointF at, const look::Letterbox& letterbox);

  float slop_;
  std::optional<Press> press_;
};

}  // namespace bw::sdl
