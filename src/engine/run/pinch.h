#pragma once
// Pinches and drags, for every frontend, beside the taps of tap.h: with two pointers down,
// each move is a step of a pinch (the point under the fingers' old centre goes under their
// new one, the zoom times the change of their spread); with one, a move past the tap slop
// from where it went down begins a drag, whose moves are steps that only pan. A third pointer
// is ignored. The frontend hands each step to the session as a zoom step.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/run/frontend.h"
#include "engine/run/tap.h"
#include "engine/scene/geometry.h"

namespace bw::engine {

struct ZoomStep {
  Point from, to;
  float factor = 1.0f;
};

class PinchTracker {
 public:
  // The pointer went down at that scene point. True when two are down: a pinch began, so
  // what the first pressed is no tap.
  bool press(std::int64_t pointer, Point at);
  // The pointer moved there: the step it makes, if any.
  std::optional<ZoomStep> move(std::int64_t pointer, Point at);
  void release(std::int64_t pointer);
  // The system took the pointers: none is down.
  void cancel() { fingers_ = {}; }

 private:
  struct Finger {
    std::int64_t pointer = 0;
    Point at;
    Point pressed_at;
    bool dragging = false;
  };
  std::optional<Finger>* find(std::int64_t pointer);
  int down() const;

  std::array<std::optional<Finger>, 2> fingers_;
};

// Taps, pinches and drags from one stream of pointer events (scene coordinates), as every
// frontend turns them into the app's input: a second pointer down makes what the first
// pressed no tap.
class PointerGestures {
 public:
  void press(std::int64_t pointer, Point at) {
    if (pinch_.press(pointer, at)) {
      taps_.cancel();
      return;
    }
    taps_.press(pointer, at);
  }
  std::optional<InputEvent> move(std::int64_t pointer, Point at) {
    const auto step = pinch_.move(pointer, at);
    if (!step) return std::nullopt;
    InputEvent event{InputEvent::Kind::zoom, step->from.x, step->from.y};
    event.to = step->to;
    event.factor = step->factor;
    return event;
  }
  std::optional<InputEvent> release(std::int64_t pointer, Point at, Size scene) {
    pinch_.release(pointer);
    const auto tap = taps_.release(pointer, at, scene);
    if (!tap) return std::nullopt;
    return InputEvent{InputEvent::Kind::tap, tap->x, tap->y};
  }
  void cancel() {
    taps_.cancel();
    pinch_.cancel();
  }

 private:
  TapTracker taps_;
  PinchTracker pinch_;
};

}  // namespace bw::engine
