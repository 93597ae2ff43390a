// The text renderer's layout and drawing on any text at any size and width the loader takes:
// a block is either refused by the measure the window and the check share, or laid out and
// drawn within the pixels a text surface may have. The first two bytes choose the size and
// the width; the rest is the text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/limits.h"
#include "engine/scene/scene.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/text_blocks.h"

namespace limits = bw::engine::limits;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bw::sdl::TextLibrary library;
  static bw::sdl::FontShelf fonts;
  if (size < 2 || !library.ok()) return 0;
  bw::engine::TextStyle style;
  style.value.assign(reinterpret_cast<const char*>(data) + 2,
                     std::min(size - 2, limits::max_text_bytes));
  // Sizes from 2 to the largest, widths from 16 scene units to the largest rectangle.
  style.size =
      2.0f + static_cast<float>(data[0]) * (static_cast<float>(limits::max_text_size) - 2) / 255;
  const float width =
      16.0f + static_cast<float>(data[1]) * (static_cast<float>(limits::max_coordinate) - 16) / 255;
  const bw::sdl::TextBlockKey key =
      bw::sdl::text_block_key(BODYWORDS_FUZZ_FONT, style.size, style, width);
  TTF_Font* font = fonts.font(BODYWORDS_FUZZ_FONT, std::get<1>(key), [](const std::string&) {});
  if (font == nullptr) __builtin_trap();
  const bw::sdl::TextLayout layout = bw::sdl::lay_out_text(font, key);
  if (layout.lines.size() != layout.widths.size()) __builtin_trap();
  if (bw::sdl::text_block_fault(layout, 1.0f)) return 0;  // refused, as the window refuses it
  // What a 1080 x 1920 screen shows of it.
  const SDL_Rect screen{0, 0, 1080, 1920};
  const bw::sdl::SurfacePtr drawn = bw::sdl::render_text_block(font, key, layout, screen);
  if (drawn && std::int64_t{drawn->w} * drawn->h > limits::max_text_surface_pixels)
    __builtin_trap();
  return 0;
}
