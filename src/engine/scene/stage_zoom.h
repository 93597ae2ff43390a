#pragma once
// The zoom of a scene's stage (a learning scene's diagram and what is drawn on it): a pinch
// scales it about the fingers, a drag pans it once zoomed. The stage is never shown smaller
// than itself nor past its edges, and at most max_stage_zoom times its size. The zoom lives in
// the engine's frame, so every frontend draws and hit-tests the same zoomed stage.

#include "engine/scene/geometry.h"

namespace bw::engine {

inline constexpr float max_stage_zoom = 4.0f;

class StageZoom {
 public:
  // One step of a pinch or a drag on the stage: the stage point shown at `from` comes to be
  // shown at `to`, the zoom times factor (1 for a drag).
  void step(const Rect& stage, Point from, Point to, float factor);
  void reset() { *this = StageZoom(); }

  bool zoomed() const { return scale_ > 1.0f; }
  float scale() const { return scale_; }
  // How far the zoomed stage's top left lies from the stage's (zero or less).
  Point pan() const { return pan_; }

  // Where a point or a rectangle of the stage is shown.
  Point shown(const Rect& stage, Point p) const;
  Rect shown(const Rect& stage, const Rect& r) const;
  // The stage point shown at p.
  Point unshown(const Rect& stage, Point p) const;

 private:
  void keep_within(const Rect& stage);

  float scale_ = 1.0f;
  Point pan_;
};

}  // namespace bw::engine
