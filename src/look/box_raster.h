#pragma once
// Anti-aliased pixels of a rounded rectangle with a border, without SDL so that the shape can
// be checked exactly. Pixels are packed 0xAARRGGBB, not premultiplied, row by row.

#include <cstdint>
#include <vector>

#include "engine/scene/geometry.h"

namespace bw::look {

struct BoxShape {
  int width = 0;  // output pixels
  int height = 0;
  float radius = 0.0f;  // clamped to half the shorter side
  int border = 0;       // output pixels
  engine::Color fill;
  engine::Color border_colour{0, 0, 0, 0};
};

// The pixels of the box's top-left cell_w x cell_h corner (the whole box when the cell is
// the box's size). The box is symmetric, so the other corners are this cell mirrored.
std::vector<std::uint32_t> rasterize_box(const BoxShape& shape, int cell_w, int cell_h);

}  // namespace bw::look
