#pragma once
// What counts as a tap, for every frontend: a press and a release of one pointer (the
// primary mouse button or one finger) that stays in place; one that moves away, as a drag,
// is no tap, nor is one that went down on the bars beside the scene. A tap lands where the
// pointer went down. While one pointer is down, others are ignored.

#include <cstdint>
#include <optional>

#include "engine/scene/geometry.h"

namespace bw::engine {

// How far (scene units) a press may move before it is no longer a tap.
inline constexpr float tap_slop = 40.0f;

class TapTracker {
 public:
  // The pointer went down at that scene point. A press of the same pointer starts over.
  void press(std::int64_t pointer, Point at);
  // The pointer came up at that scene point on a scene of that size: the tap, at where it
  // went down, or none.
  std::optional<Point> release(std::int64_t pointer, Point at, Size scene);
  // The pointer left or the system took it: what was pressed is no tap.
  void cancel() { press_.reset(); }
  // Which pointer is down, if any.
  std::optional<std::int64_t> pointer() const;

 private:
  struct Press {
    std::int64_t pointer = 0;
    Point at;
  };
  std::optional<Press> press_;
};

}  // namespace bw::engine
