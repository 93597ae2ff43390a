#pragma once
// Draws text with SDL2_ttf at the output's pixel size, so that it is as sharp on a high-DPI
// screen as the screen allows: wrapped at the rectangle's width, each line aligned, the
// block placed by the vertical alignment. Fonts and rendered blocks are kept.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene.h"
#include "frontend_sdl/letterbox.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/texture_lru.h"

namespace bw::sdl {

class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, LogSink log);
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  ~TextPainter();

  // where: the text's rectangle in output pixels; font_file: the font on disk;
  // pixel_size: the font size in output pixels.
  void draw(const RectF& where, const engine::TextStyle& look, const std::string& font_file,
            float pixel_size, float opacity, std::uint64_t frame);
  void trim(std::uint64_t frame) { blocks_.trim(frame); }
  void clear() { blocks_.clear(); }

 private:
  TTF_Font* font(const std::string& file, int pixel_size);

  struct Block {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
  };
  // font file, pixel size, colour, wrap width, horizontal alignment, text
  using Key = std::tuple<std::string, int, std::uint32_t, int, int, std::string>;

  SDL_Renderer* renderer_;
  LogSink log_;
  // Font files are read into memory once: FreeType reads glyphs from memory many times
  // faster than through seeks in the file, and every size shares the one copy.
  std::map<std::string, std::vector<std::uint8_t>> font_files_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  TextureLru<Key> blocks_;
};

}  // namespace bw::sdl
