#pragma once
// Draws rounded boxes. Only the corners are rasterized (kept as textures, mirrored into
// place); the straight edges and the inside are filled rectangles, so a large panel costs
// no more memory than a small button.

#include <SDL.h>

#include <cstdint>
#include <tuple>

#include "frontend_sdl/texture_lru.h"
#include "look/box_raster.h"

namespace bw::sdl {

class BoxPainter {
 public:
  explicit BoxPainter(SDL_Renderer* renderer);

  // Draws the box in the given output pixels: the shape's radius and border are in output
  // pixels too.
  void draw(const SDL_Rect& where, const look::BoxShape& shape, float opacity, std::uint64_t frame);
  std::size_t trim(std::uint64_t frame) { return corners_.trim(frame); }
  void clear() { corners_.clear(); }

 private:
  // width and height are 0 for a corner cell, the box's size for a box drawn whole.
  using Key = std::tuple<int, int, int, int, int, std::uint32_t, std::uint32_t>;
  SDL_Texture* texture_for(const look::BoxShape& shape, int cell_w, int cell_h, bool whole,
                           std::uint64_t frame);
  void fill(const SDL_Rect& r, engine::Color c, float opacity);

  SDL_Renderer* renderer_;
  TextureLru<Key> corners_;
};

}  // namespace bw::sdl
