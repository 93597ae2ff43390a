#pragma once
// Draws text with SDL2_ttf at the output's pixel size, so that it is as sharp on a high-DPI
// screen as the screen allows: wrapped at the rectangle's width, each line aligned, the
// block placed by the vertical alignment. Fonts and rendered blocks are kept.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/scene/scene.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/text_blocks.h"
#include "frontend_sdl/texture_lru.h"
#include "look/letterbox.h"

namespace bw::sdl {

class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, LogSink log);
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  ~TextPainter();

  // where: the text's rectangle in output pixels; font_file: the font on disk;
  // pixel_size: the font size in output pixels.
  void draw(const engine::Rect& where, const engine::TextStyle& look, const std::string& font_file,
            float pixel_size, float opacity, std::uint64_t frame);
  // After a frame: keeps the blocks within budget.
  std::size_t trim(std::uint64_t frame);
  void clear() {
    blocks_.clear();
    layouts_.clear();
  }

 private:
  // A block and the part of it drawn (x, y, w, h in the block).
  using PartKey = std::pair<TextBlockKey, std::array<int, 4>>;
  // The key's layout, or none when it does not draw (no font, too large: said once).
  const TextLayout* layout_of(const TextBlockKey& key, float scale);

  SDL_Renderer* renderer_;
  LogSink log_;
  FontShelf fonts_;
  std::map<TextBlockKey, std::optional<TextLayout>> layouts_;
  TextureLru<PartKey> blocks_;
};

}  // namespace bw::sdl
