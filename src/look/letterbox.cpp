/*
 * Fixes the scale and viewport once, in the constructor; the mapping methods only read them.
 * Drawing goes from scene units to output pixels, while input is first turned into output pixels
 * and then has the viewport's origin and scale taken out.
 */
#include "look/letterbox.h"

#include <algorithm>
#include <cmath>

namespace bw::look {

Letterbox::Letterbox(float scene_w, float scene_h, int output_w, int output_h, int window_w,
                     int window_h)
    : scene_w_(scene_w), scene_h_(scene_h) {
  // Raising sizes to at least 1 keeps the scale above zero, which the inverse mappings divide by.
  const auto out_w = static_cast<float>(std::max(output_w, 1));
  const auto out_h = static_cast<float>(std::max(output_h, 1));
  // The tighter side decides: an 800 x 600 scene on 1920 x 1080 gets min(2.4, 1.8) = 1.8, so it is
  // 1440 wide and starts at x = 240.
  if (scene_w_ > 0.0f && scene_h_ > 0.0f) scale_ = std::min(out_w / scene_w_, out_h / scene_h_);
  const float w = scene_w_ * scale_;
  const float h = scene_h_ * scale_;
  // The scene starts on a whole pixel so that its edges and the bars stay crisp.
  viewport_ = {std::floor((out_w - w) / 2.0f), std::floor((out_h - h) / 2.0f), w, h};
  output_w_ = out_w;
  output_h_ = out_h;
  pixels_per_point_x_ = out_w / static_cast<float>(std::max(window_w, 1));
  pixels_per_point_y_ = out_h / static_cast<float>(std::max(window_h, 1));
}

engine::Rect Letterbox::to_output(const engine::Rect& r) const {
  return {viewport_.x + r.x * scale_, viewport_.y + r.y * scale_, r.w * scale_, r.h * scale_};
}

engine::Point Letterbox::window_to_scene(float window_x, float window_y) const {
  const float px = window_x * pixels_per_point_x_;
  const float py = window_y * pixels_per_point_y_;
  return {(px - viewport_.x) / scale_, (py - viewport_.y) / scale_};
}

engine::Point Letterbox::fraction_to_scene(float fx, float fy) const {
  return {(fx * output_w_ - viewport_.x) / scale_, (fy * output_h_ - viewport_.y) / scale_};
}

bool Letterbox::contains_scene_point(engine::Point p) const {
  // The right and bottom edges are excluded, so a point exactly at scene_w_ counts as outside.
  return p.x >= 0.0f && p.y >= 0.0f && p.x < scene_w_ && p.y < scene_h_;
}

}  // namespace bw::look
