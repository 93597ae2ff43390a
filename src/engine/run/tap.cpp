/*
 * Turns a press and its matching release into at most one tap, with press_ holding the one pointer
 * being followed.
 */
#include "engine/run/tap.h"

#include <cmath>

namespace bw::engine {

void TapTracker::press(std::int64_t pointer, Point at) {
  if (press_ && press_->pointer != pointer) return;
  press_ = Press{pointer, at};
}

std::optional<Point> TapTracker::release(std::int64_t pointer, Point at, Size scene) {
  if (!press_ || press_->pointer != pointer) return std::nullopt;
  const Point from = press_->at;
  press_.reset();
  if (std::hypot(at.x - from.x, at.y - from.y) > tap_slop) return std::nullopt;
  // Only the press point is tested: pressed at x 5 and released at x -10, it still taps at 5.
  if (!(from.x >= 0 && from.y >= 0 && from.x < scene.w && from.y < scene.h)) return std::nullopt;
  return from;
}

std::optional<std::int64_t> TapTracker::pointer() const {
  if (!press_) return std::nullopt;
  return press_->pointer;
}

}  // namespace bw::engine
