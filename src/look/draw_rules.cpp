/*
 * Turns the styles and sizes of a frame's items into the numbers they are drawn with. Each
 * function works from its arguments alone, so the order of calls is free; the height from
 * stack_lines can serve as the content height for aligned_y.
 */
#include "look/draw_rules.h"

#include <algorithm>
#include <cmath>

namespace bw::look {

float drawn_opacity(const engine::DrawItem& item) {
  // NaN is not within 0 ... 1 either: it draws nothing.
  float opacity = std::isnan(item.opacity) ? 0.0f : std::clamp(item.opacity, 0.0f, 1.0f);
  // Fading follows the clamp, so a dimmed item with opacity 2 ends at 0.4, not 0.8.
  if (item.dimmed) opacity *= dimmed_opacity;
  return opacity;
}

engine::Rect fit_inside(const engine::Rect& area, float picture_w, float picture_h) {
  // The negated comparisons also catch NaN, and zero sizes never reach the divisions below.
  if (!(picture_w > 0.0f) || !(picture_h > 0.0f)) {
    return {area.x + area.w / 2.0f, area.y + area.h / 2.0f, 0.0f, 0.0f};
  }
  // The smaller ratio wins: a 100 x 100 picture in a 200 x 100 area gets scale 1 and starts 50
  // from the left.
  const float s = std::min(area.w / picture_w, area.h / picture_h);
  const float w = picture_w * s;
  const float h = picture_h * s;
  return {area.x + (area.w - w) / 2.0f, area.y + (area.h - h) / 2.0f, w, h};
}

BoxOutline box_outline(const engine::BoxStyle& box, float scale) {
  BoxOutline outline;
  outline.radius = std::max(0.0f, box.radius * scale);
  if (box.border && box.border_width > 0.0f) {
    // A thin border still shows on a small screen: never less than a pixel.
    outline.border = std::max(1, static_cast<int>(std::lround(box.border_width * scale)));
    outline.border_colour = *box.border;
  }
  return outline;
}

float aligned_x(float left, float width, float content_width, engine::HAlign align) {
  switch (align) {
    case engine::HAlign::left:
      return left;
    case engine::HAlign::center:
      // Content wider than the span sticks out equally on both sides: 120 in 100 starts 10 before
      // left.
      return left + (width - content_width) / 2.0f;
    case engine::HAlign::right:
      return left + width - content_width;
  }
  return left;
}

float aligned_y(float top, float height, float content_height, engine::VAlign align) {
  switch (align) {
    case engine::VAlign::top:
      return top;
    case engine::VAlign::middle:
      return top + (height - content_height) / 2.0f;
    case engine::VAlign::bottom:
      return top + height - content_height;
  }
  return top;
}

LineStack stack_lines(std::size_t lines, const FontMetrics& font) {
  LineStack stack;
  stack.line_skip = font.ascent + font.descent + font.line_gap;
  stack.first_baseline = font.ascent;
  // The count is unsigned, so 0 - 1 would wrap to a huge number.
  if (lines > 0) {
    stack.height = static_cast<float>(lines - 1) * stack.line_skip + font.ascent + font.descent;
  }
  return stack;
}

}  // namespace bw::look
