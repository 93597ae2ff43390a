#pragma once
// Turns SDL events into the app's own input: taps in scene coordinates, the back key, the
// keys of the keyboard focus, quitting, the window needing a redraw (also when the
// renderer lost its textures; the frontend re-makes them first), and the app going to the
// background and coming back. A tap is a press and
// a release of the left mouse button or one finger that stays in place; one that moves away,
// as a drag, is no tap.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/run/frontend.h"
#include "engine/scene/geometry.h"
#include "look/letterbox.h"

namespace bw::sdl {

class InputMapper {
 public:
  // slop: how far (scene units) a press may move before it is no longer a tap.
  explicit InputMapper(float slop = 40.0f) : slop_(slop) {}

  // The letterbox in force when the event came. Nothing for an event that is no input of the
  // app (a press, a motion, an unknown key) or that only changes the mapper's state.
  std::optional<engine::InputEvent> map(const SDL_Event& event, const look::Letterbox& letterbox);

 private:
  struct Press {
    bool finger = false;
    SDL_FingerID finger_id = 0;
    engine::Point at;
  };
  std::optional<engine::InputEvent> release(const Press& press, engine::Point at,
                                            const look::Letterbox& letterbox);

  float slop_;
  std::optional<Press> press_;
};

}  // namespace bw::sdl
