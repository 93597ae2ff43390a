#pragma once
// Draws a frame's draw list onto an SDL renderer: the background over the whole output (the
// letterbox bars take its colour), then every item in order, each box, picture and text.

#include <SDL.h>

#include <cstdint>

#include "frontend_sdl/box_painter.h"
#include "frontend_sdl/draw_list.h"
#include "frontend_sdl/letterbox.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/picture_cache.h"
#include "frontend_sdl/text_painter.h"

namespace bw::sdl {

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, LogSink log);

  // Draws the list into the renderer's current output; the caller presents it.
  void draw(const DrawList& list, const Letterbox& letterbox);
  // Drops every texture (they are lost when the render device is reset).
  void forget_textures();

 private:
  SDL_Renderer* renderer_;
  PictureCache pictures_;
  BoxPainter boxes_;
  TextPainter texts_;
  std::uint64_t frame_ = 0;
};

// The output rectangle covered by a scene rectangle, on whole pixels.
SDL_Rect pixel_rect(const RectF& r);

}  // namespace bw::sdl
