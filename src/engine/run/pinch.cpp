/*
 * Turns the presses, moves and releases of pointers into zoom steps. One finger gives drags with
 * factor 1 once it has left the tap slop; two give a shift of their midpoint together with a
 * scale.
 */
#include "engine/run/pinch.h"

#include <cmath>

#include "engine/run/tap.h"

namespace bw::engine {

namespace {

Point centre(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
float spread(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::optional<PinchTracker::Finger>* PinchTracker::find(std::int64_t pointer) {
  for (auto& finger : fingers_) {
    if (finger && finger->pointer == pointer) return &finger;
  }
  return nullptr;
}

int PinchTracker::down() const {
  int n = 0;
  for (const auto& finger : fingers_) n += finger ? 1 : 0;
  return n;
}

// A pointer pressed again restarts in its own slot; a new one is ignored when no slot is free.
bool PinchTracker::press(std::int64_t pointer, Point at) {
  if (auto* finger = find(pointer)) {
    **finger = Finger{pointer, at, at, false};
  } else {
    for (auto& free : fingers_) {
      if (!free) {
        free = Finger{pointer, at, at, false};
        break;
      }
    }
  }
  return down() == 2;
}

std::optional<ZoomStep> PinchTracker::move(std::int64_t pointer, Point at) {
  auto* moved = find(pointer);
  if (moved == nullptr) return std::nullopt;
  Finger& finger = **moved;
  if (down() == 2) {
    const Finger& other = *fingers_[moved == &fingers_[0] ? 1 : 0];
    const float before = spread(finger.at, other.at);
    const float after = spread(at, other.at);
    // With fingers at (0, 0) and (100, 0), moving the second to (200, 0) shifts the centre from
    // (50, 0) to (100, 0) with factor 2. Spreads of 1 or less give factor 1, which avoids dividing
    // by almost nothing.
    ZoomStep step{centre(finger.at, other.at), centre(at, other.at),
                  before > 1.0f && after > 1.0f ? after / before : 1.0f};
    finger.at = at;
    return step;
  }
  // Within the slop finger.at stays put, so the first drag step covers the whole way from the
  // press.
  if (!finger.dragging &&
      std::hypot(at.x - finger.pressed_at.x, at.y - finger.pressed_at.y) <= tap_slop) {
    return std::nullopt;
  }
  finger.dragging = true;
  ZoomStep step{finger.at, at, 1.0f};
  finger.at = at;
  return step;
}

void PinchTracker::release(std::int64_t pointer) {
  auto* finger = find(pointer);
  if (finger == nullptr) return;
  // Must be read before the reset, which lowers the count.
  const bool pinching = down() == 2;
  finger->reset();
  // The finger left on the screen after a pinch drags from where it is, with no slop.
  for (auto& other : fingers_) {
    if (other && pinching) other->dragging = true;
  }
}

}  // namespace bw::engine
