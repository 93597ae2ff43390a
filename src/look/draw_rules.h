#pragma once
// How the items of a frame look, the same in every frontend: a picture fitted inside its
// rectangle and centred, a disabled button faded, a box's outline at the screen's scale, a
// text placed in its rectangle by its alignment.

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

}  // namespace bw::look
