/*
 * Draws a box in one of three ways. Without radius or border it is a single filled rectangle;
 * normally it is one corner texture copied four times with mirroring, plus filled bands and a
 * centre; a box too small for separate corners is rasterized whole. draw() first clamps the shape
 * to its rectangle, then texture_for() finds the raster in the cache or makes it. Opacity is
 * applied while drawing and is not part of the cache key, so a fading box keeps using the same
 * texture.
 */
#include "frontend_sdl/box_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/limits.h"

namespace bw::sdl {
namespace {

// Gives 0xAARRGGBB, used here to compare colours in cache keys: opaque red is 0xFFFF0000.
std::uint32_t packed(engine::Color c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) |
         std::uint32_t{c.b};
}

std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

BoxPainter::BoxPainter(SDL_Renderer* renderer)
    : renderer_(renderer), corners_(std::size_t{1} << 20) {}

// A corner's key leaves the box size at 0, so boxes of any size with the same radius, border and
// colours share one texture. cell_h needs no place in the key: it equals cell_w for a corner and
// shape.height for a whole box. Radii 12.2 and 12.3 both round to 49 quarters and share the raster
// made first.
SDL_Texture* BoxPainter::texture_for(const look::BoxShape& shape, int cell_w, int cell_h,
                                     bool whole, std::uint64_t frame) {
  // The radius is kept to a quarter pixel: finer steps would look the same.
  const Key key{whole ? shape.width : 0,
                whole ? shape.height : 0,
                static_cast<int>(std::lround(shape.radius * 4.0f)),
                shape.border,
                cell_w,
                packed(shape.fill),
                packed(shape.border_colour)};
  // A failed creation is handed to keep() as a null texture too, so a hit is told by found and not
  // by the pointer.
  bool found = false;
  if (SDL_Texture* t = corners_.find(key, frame, &found); found) return t;

  const std::vector<std::uint32_t> pixels = look::rasterize_box(shape, cell_w, cell_h);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, cell_w, cell_h);
  if (texture != nullptr) {
    // The pitch is in bytes: four for each pixel, with no padding between rows.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), cell_w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  corners_.keep(key, texture, texture_bytes(cell_w, cell_h), frame);
  return texture;
}

void BoxPainter::fill(const SDL_Rect& r, engine::Color c, float opacity) {
  if (r.w <= 0 || r.h <= 0 || c.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The colour's own alpha and the opacity multiply: alpha 128 at opacity 0.5 gives 64.
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b,
                         alpha_byte(static_cast<float>(c.a) / 255.0f * opacity));
  SDL_RenderFillRect(renderer_, &r);
}

void BoxPainter::draw(const SDL_Rect& where, const look::BoxShape& in, float opacity,
                      std::uint64_t frame) {
  if (where.w <= 0 || where.h <= 0 || opacity <= 0.0f) return;
  look::BoxShape shape = in;
  shape.width = where.w;
  shape.height = where.h;
  // Corner cells are rasterized whole: kept to a size that costs a few megabytes at most.
  constexpr int largest_cell = engine::limits::max_box_corner_pixels;
  // Two arcs on one side must not overlap, so the radius is at most half the shorter side: a 100
  // by 40 box asking for 50 gets 20, or less where the cell limit is lower.
  shape.radius = std::clamp(shape.radius, 0.0f,
                            std::min(static_cast<float>(std::min(where.w, where.h)) / 2.0f,
                                     static_cast<float>(largest_cell)));
  // One more than half, so that the border can close over an odd side: for 5 pixels the most is 3,
  // which reaches the middle row from both sides.
  shape.border =
      std::clamp(shape.border, 0, std::min(std::min(where.w, where.h) / 2 + 1, largest_cell));
  // An invisible border is turned into none, so that the fill reaches the edge and such boxes
  // share a cache key.
  if (shape.border == 0 || shape.border_colour.a == 0) {
    shape.border = 0;
    shape.border_colour = {0, 0, 0, 0};
  }
  const std::uint8_t alpha_mod = alpha_byte(opacity);

  // A corner cell holds the arc and the border's thickness.
  const int cell = std::max(static_cast<int>(std::ceil(shape.radius)), shape.border);
  if (cell == 0) {
    fill(where, shape.fill, opacity);
    return;
  }
  // Here the corners would overlap: a box 5 wide with a border of 3 has a cell of 3, and 6 is more
  // than 5.
  if (2 * cell > where.w || 2 * cell > where.h) {
    // Too small to split into corners: drawn whole, unless that raster would be large (a
    // long thin bar), which is filled plainly instead.
    if (static_cast<std::int64_t>(where.w) * where.h > engine::limits::max_box_raster_pixels) {
      fill(where, shape.border != 0 ? shape.border_colour : shape.fill, opacity);
      return;
    }
    SDL_Texture* t = texture_for(shape, where.w, where.h, true, frame);
    if (t == nullptr) return;
    SDL_SetTextureAlphaMod(t, alpha_mod);
    SDL_RenderCopy(renderer_, t, nullptr, &where);
    return;
  }

  SDL_Texture* corner = texture_for(shape, cell, cell, false, frame);
  if (corner == nullptr) return;
  // The texture is shared between boxes, so the alpha left by the last one has to be replaced
  // before each use.
  SDL_SetTextureAlphaMod(corner, alpha_mod);
  const int x0 = where.x;
  const int y0 = where.y;
  const int x1 = where.x + where.w;
  const int y1 = where.y + where.h;
  // The cached cell is the top left corner; flips, matched by index, mirrors it for the top right,
  // bottom left and bottom right.
  const SDL_Rect corners[4] = {{x0, y0, cell, cell},
                               {x1 - cell, y0, cell, cell},
                               {x0, y1 - cell, cell, cell},
                               {x1 - cell, y1 - cell, cell, cell}};
  const SDL_RendererFlip flips[4] = {
      SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
      static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
  for (int i = 0; i < 4; ++i)
    SDL_RenderCopyEx(renderer_, corner, nullptr, &corners[i], 0.0, nullptr, flips[i]);

  // The four edge bands between the corners: border on the outside, fill within.
  const int b = shape.border;
  // For a 100 by 60 box with cell 12 and border 2, inner is 10, mid_w 76 and mid_h 36. The bands
  // meet without overlapping, since a translucent colour blended twice would show as a seam. Bands
  // with no width or height are dropped by fill().
  const int inner = cell - b;
  const int mid_w = where.w - 2 * cell;
  const int mid_h = where.h - 2 * cell;
  const engine::Color border = shape.border_colour;
  fill({x0 + cell, y0, mid_w, b}, border, opacity);
  fill({x0 + cell, y1 - b, mid_w, b}, border, opacity);
  fill({x0, y0 + cell, b, mid_h}, border, opacity);
  fill({x1 - b, y0 + cell, b, mid_h}, border, opacity);
  fill({x0 + cell, y0 + b, mid_w, inner}, shape.fill, opacity);
  fill({x0 + cell, y1 - cell, mid_w, inner}, shape.fill, opacity);
  fill({x0 + b, y0 + cell, inner, mid_h}, shape.fill, opacity);
  fill({x1 - cell, y0 + cell, inner, mid_h}, shape.fill, opacity);
  fill({x0 + cell, y0 + cell, mid_w, mid_h}, shape.fill, opacity);
}

}  // namespace bw::sdl
