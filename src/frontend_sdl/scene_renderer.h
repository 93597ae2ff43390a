#pragma once
// Draws a frame's draw list onto an SDL renderer: the background over the whole output (the
// letterbox bars take its colour), every item in order (its box, picture, then text), a
// disabled button dimmed, and the banner on top.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/draw/draw_list.h"
#include "frontend_sdl/box_painter.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/picture_cache.h"
#include "frontend_sdl/text_painter.h"
#include "look/letterbox.h"

namespace bw::sdl {

class SceneRenderer {
 public:
  // default_font: the font file for texts whose scene names none; content_root: the folder
  // the frames' asset files lie in (their files are relative to it).
  SceneRenderer(SDL_Renderer* renderer, LogSink log, std::string default_font,
                std::filesystem::path content_root = {});

  // Draws the list into the renderer's current output; the caller presents it.
  void draw(const engine::DrawList& list, const look::Letterbox& letterbox);
  // Drops every texture (they are lost when the render device is reset).
  void forget_textures();

 private:
  // `out` in output pixels, `in_scene` the same rectangle in scene units. A tint draws the
  // picture as a mask in that colour (its alpha multiplied in).
  void draw_picture(const std::string& file, const engine::Rect& out, const engine::Rect& in_scene,
                    float opacity, const std::optional<engine::Color>& tint = std::nullopt);
  // The file of a frame's asset on the disk; empty for no asset.
  std::string file_of(const engine::Asset& asset) const;

  SDL_Renderer* renderer_;
  std::string default_font_;
  std::filesystem::path content_root_;
  PictureCache pictures_;
  BoxPainter boxes_;
  TextPainter texts_;
  std::uint64_t frame_ = 0;
};

// The output rectangle covered by a rectangle, on whole pixels.
SDL_Rect pixel_rect(const engine::Rect& r);

// A font for texts that name none: the content's fonts/default.ttf, else a system font the
// app's packages install; empty when there is none.
std::string default_font_file(const std::string& content_dir);

}  // namespace bw::sdl
