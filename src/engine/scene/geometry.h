#pragma once
// Plain values of the scene model: points, rectangles and sizes (in scene coordinates, or in
// output pixels once a letterbox has mapped them), colours.

#include <cstdint>
#include <optional>
#include <string_view>

namespace bw::engine {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // A point on the left or top edge is inside, one on the right or bottom edge is not;
  // an empty rectangle holds no point.
  bool contains(float px, float py) const {
    return w > 0 && h > 0 && px >= x && py >= y && px < x + w && py < y + h;
  }
  float centre_x() const { return x + w / 2; }
  float centre_y() const { return y + h / 2; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  float w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// "#RRGGBB" or "#RRGGBBAA"; anything else gives nothing.
std::optional<Color> parse_color(std::string_view text);

}  // namespace bw::engine
