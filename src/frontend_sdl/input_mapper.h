#pragma once
// Turns SDL events into the app's own input: taps in scene coordinates, the back key, the
// keys of the keyboard focus, quitting, the window needing a redraw (also when the
// renderer lost its textures; the frontend re-makes them first), and the app going to the
// background and coming back. Taps are the left mouse button and fingers, as the engine's
// tap rule (engine/run/tap.h) counts them; two fingers pinch and a finger or the mouse drags
// (engine/run/pinch.h), and the mouse wheel zooms about the pointer.

#include <SDL.h>

#include <optional>

#include "engine/run/frontend.h"
#include "engine/run/pinch.h"
#include "engine/scene/geometry.h"
#include "look/letterbox.h"

namespace bw::sdl {

class InputMapper {
 public:
  // The letterbox in force when the event came. Nothing for an event that is no input of the
  // app (a press, a motion, an unknown key) or that only changes the mapper's state.
  std::optional<engine::InputEvent> map(const SDL_Event& event, const look::Letterbox& letterbox);

 private:
  engine::PointerGestures gestures_;
};

}  // namespace bw::sdl
