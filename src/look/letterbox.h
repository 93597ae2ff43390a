#pragma once
// Fits the scene's reference rectangle into the drawable area: uniform scale, centred, the
// rest left as bars in the scene's background colour. It maps both ways: scene rectangles
// to output pixels for drawing, window points to scene coordinates for taps.

#include "engine/scene/geometry.h"

namespace bw::look {

class Letterbox {
 public:
  Letterbox() = default;
  // scene_w x scene_h: reference size of the scene; output_w x output_h: the drawable in
  // physical pixels; window_w x window_h: the window in the points that input events use
  // (smaller than the output on a high-DPI screen).
  Letterbox(float scene_w, float scene_h, int output_w, int output_h, int window_w, int window_h);

  float scale() const { return scale_; }
  engine::Size scene_size() const { return {scene_w_, scene_h_}; }
  // The scene's area in output pixels; outside it are the bars.
  engine::Rect viewport() const { return viewport_; }

  engine::Rect to_output(const engine::Rect& scene_rect) const;
  // A window point to scene coordinates; points on the bars fall outside [0, size).
  engine::Point window_to_scene(float window_x, float window_y) const;
  // A point given as fractions of the window (touch events) to scene coordinates.
  engine::Point fraction_to_scene(float fx, float fy) const;
  bool contains_scene_point(engine::Point p) const;

 private:
  float scene_w_ = 0.0f;
  float scene_h_ = 0.0f;
  float scale_ = 1.0f;
  float output_w_ = 1.0f;
  float output_h_ = 1.0f;
  float pixels_per_point_x_ = 1.0f;
  float pixels_per_point_y_ = 1.0f;
  engine::Rect viewport_;
};

}  // namespace bw::look
