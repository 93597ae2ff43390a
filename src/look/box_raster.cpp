#include "look/box_raster.h"

#include <algorithm>
#include <cmath>

namespace bw::look {
namespace {

// Signed distance from a point to a rounded rectangle's outline, negative inside; fx and fy
// are the point's distances from the nearest vertical and horizontal edge of the rectangle
// whose corners have radius r and whose edges sit at distance `inset` from the box's edges.
float rounded_distance(float fx, float fy, float inset, float r) {
  const float qx = inset + r - fx;
  const float qy = inset + r - fy;
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A pixel's share inside the outline, from the distance at its centre.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::uint8_t to_byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

std::vector<std::uint32_t> rasterize_box(const BoxShape& shape, int cell_w, int cell_h) {
  const auto w = static_cast<float>(shape.width);
  const auto h = static_cast<float>(shape.height);
  const float radius = std::clamp(shape.radius, 0.0f, std::min(w, h) / 2.0f);
  const auto border = static_cast<float>(std::max(shape.border, 0));
  const float inner_radius = std::max(radius - border, 0.0f);
  const float fill_a = static_cast<float>(shape.fill.a) / 255.0f;
  const float border_a = static_cast<float>(shape.border_colour.a) / 255.0f;

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(cell_w, 0)) *
                                    static_cast<std::size_t>(std::max(cell_h, 0)));
  std::size_t i = 0;
  for (int y = 0; y < cell_h; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const float fy = std::min(py, h - py);
    for (int x = 0; x < cell_w; ++x, ++i) {
      const float px = static_cast<float>(x) + 0.5f;
      const float fx = std::min(px, w - px);
      const float outer = coverage(rounded_distance(fx, fy, 0.0f, radius));
      const float inner =
          border > 0.0f ? coverage(rounded_distance(fx, fy, border, inner_radius)) : outer;
      // The fill covers the inner shape, the border the ring between the two outlines.
      const float a_fill = fill_a * inner;
      const float a_border = border_a * std::max(outer - inner, 0.0f);
      const float alpha = a_fill + a_border;
      if (alpha <= 0.0f) {
        pixels[i] = 0;
        continue;
      }
      auto channel = [&](std::uint8_t f, std::uint8_t b) {
        return to_byte((static_cast<float>(f) * a_fill + static_cast<float>(b) * a_border) / alpha);
      };
      pixels[i] = (std::uint32_t{to_byte(alpha * 255.0f)} << 24) |
                  (std::uint32_t{channel(shape.fill.r, shape.border_colour.r)} << 16) |
                  (std::uint32_t{channel(shape.fill.g, shape.border_colour.g)} << 8) |
                  std::uint32_t{channel(shape.fill.b, shape.border_colour.b)};
    }
  }
  return pixels;
}

}  // namespace bw::look
