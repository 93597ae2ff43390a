#pragma once
// How the items of a frame look, the same in every frontend: a picture fitted inside its
// rectangle and centred, a disabled button faded, a box's outline at the screen's scale, a
// text's lines stacked by its font's measures and placed in its rectangle by its alignment.

#include <cstddef>

#include "engine/draw/draw_list.h"
#include "engine/scene/scene.h"
#include "look/letterbox.h"

namespace bw::look {

// The share of its opacity that a disabled button, and everything inside it, keeps.
inline constexpr float dimmed_opacity = 0.4f;

// The opacity the item is drawn at: its own, within 0 ... 1, faded when it is dimmed.
float drawn_opacity(const engine::DrawItem& item);

// A picture of that size scaled to fit inside the area, keeping its shape, centred; an
// empty rectangle at the area's centre for a picture without pixels.
engine::Rect fit_inside(const engine::Rect& area, float picture_w, float picture_h);

// A box's outline at a scale (output pixels per scene unit).
struct BoxOutline {
  float radius = 0;  // output pixels
  int border = 0;    // whole output pixels, at least one when the box has a border; 0: none
  engine::Color border_colour{0, 0, 0, 0};
};
BoxOutline box_outline(const engine::BoxStyle& box, float scale);

// Where something of that width starts in a span from left, by the alignment.
float aligned_x(float left, float width, float content_width, engine::HAlign align);
// Where something of that height starts in a span from top, by the alignment.
float aligned_y(float top, float height, float content_height, engine::VAlign align);

// A font's vertical measures at the size a text is drawn, in output pixels: above the
// baseline, below it (positive), and the gap the font asks for between one line's bottom and
// the next line's top (none where the platform does not report it: the content's fonts have
// none).
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float line_gap = 0;
};

// The lines of a wrapped text stacked: baselines line_skip apart, the first one ascent below
// the block's top, the block reaching from the first line's top to the last one's bottom.
struct LineStack {
  float line_skip = 0;
  float first_baseline = 0;
  float height = 0;  // 0 for no lines
};
LineStack stack_lines(std::size_t lines, const FontMetrics& font);

}  // namespace bw::look
