#pragma once
// The pieces of drawing text that run on any one thread: fonts opened from files kept in
// memory, and a text rendered into a block of pixels, wrapped and aligned line by line.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/mapped_file.h"
#include "frontend_sdl/picture_decoding.h"

namespace bw::sdl {

// Fonts by file, each file's font set to the size asked for. A font file is mapped into
// memory once: FreeType reads glyphs from memory many times faster than through seeks in the
// file, and only the pages it reads are resident.
class FontShelf {
 public:
  FontShelf() = default;
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;
  ~FontShelf();

  // The file's font set to pixel_size, or none when the file does not open (said once in the
  // log). It stays at that size until the next call for the same file.
  TTF_Font* font(const std::string& file, int pixel_size, const LogSink& log);

 private:
  std::map<std::string, MappedFile> files_;
  struct SizedFont {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  std::map<std::string, SizedFont> fonts_;
};

// What makes a rendered block: font file, pixel size, colour, wrap width, alignment, text.
using TextBlockKey = std::tuple<std::string, int, std::uint32_t, int, int, std::string>;

// The key for a text drawn in a rectangle `width` output pixels wide at `pixel_size`.
TextBlockKey text_block_key(const std::string& font_file, float pixel_size,
                            const engine::TextStyle& look, float width);

// The key's text wrapped at its width, measured with the font it is drawn with.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> widths;  // of each line
  int line_skip = 0;
  int width = 1;  // of the block: its widest line
  int height = 1;
};
TextLayout lay_out_text(TTF_Font* font, const TextBlockKey& key);

// Why a block so laid out is too large to draw, at `scale` output pixels a scene unit (its
// area at the scene's own size is measured against the text limit); nothing when it fits.
// The window and the content check measure with this one function.
std::optional<std::string> text_block_fault(const TextLayout& layout, float scale);

// The part of the block inside `part` (block coordinates): each line aligned in the block, in
// the key's colour at full alpha, every letter drawn on its own (no ligatures); only the lines
// that reach into the part are rendered. None when nothing can be drawn, or when the part or
// a line would take more than the pixels a text surface may.
SurfacePtr render_text_block(TTF_Font* font, const TextBlockKey& key, const TextLayout& layout,
                             const SDL_Rect& part);
// The whole block.
SurfacePtr render_text_block(TTF_Font* font, const TextBlockKey& key);

}  // namespace bw::sdl
