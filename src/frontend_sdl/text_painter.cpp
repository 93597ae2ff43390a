/*
 * Each draw looks its text up in a texture cache, renders and uploads the block on a miss, then
 * places and fades the finished texture. Opacity is not part of the key, so a fading text reuses
 * one texture. The budget is applied only in trim, so the cache can grow past it while a frame is
 * drawn.
 */
#include "frontend_sdl/text_painter.h"

#include <algorithm>
#include <cmath>

#include "look/draw_rules.h"

namespace bw::sdl {

// The budget is 2 << 20 = 2,097,152 bytes, which four blocks of 512 by 256 pixels fill at four
// bytes a pixel.
TextPainter::TextPainter(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer), log_(std::move(log)), blocks_(std::size_t{2} << 20) {}

TextPainter::~TextPainter() { blocks_.clear(); }

std::size_t TextPainter::trim(std::uint64_t frame) { return blocks_.trim(frame); }

void TextPainter::draw(const engine::Rect& where, const engine::TextStyle& look,
                       const std::string& font_file, float pixel_size, float opacity,
                       std::uint64_t frame) {
  if (look.value.empty() || font_file.empty() || opacity <= 0.0f || where.w < 1.0f ||
      look.color.a == 0)
    return;
  const TextBlockKey key = text_block_key(font_file, pixel_size, look, where.w);

  bool found = false;
  SDL_Texture* texture = blocks_.find(key, frame, &found);
  if (!found) {
    TTF_Font* f = fonts_.font(font_file, std::get<1>(key), log_);
    if (f == nullptr) return;
    const SurfacePtr block = render_text_block(f, key);
    if (block) {
      texture = SDL_CreateTextureFromSurface(renderer_, block.get());
      if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A block that fails to render or upload is kept as null with zero bytes, so later draws
    // return early instead of trying again.
    blocks_.keep(key, texture, texture != nullptr ? texture_bytes(block->w, block->h) : 0, frame);
  }
  if (texture == nullptr) return;

  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const float x = look::aligned_x(where.x, where.w, static_cast<float>(w), look.align);
  const float y = look::aligned_y(where.y, where.h, static_cast<float>(h), look.valign);
  // Whole pixels keep the glyphs as sharp as they were rendered.
  const SDL_Rect to{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
  // Opacity 0.5 with colour alpha 128 gives about 0.251, sent as 64.
  const float alpha = std::clamp(opacity * static_cast<float>(look.color.a) / 255.0f, 0.0f, 1.0f);
  SDL_SetTextureAlphaMod(texture, static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
  SDL_RenderCopy(renderer_, texture, nullptr, &to);
}

}  // namespace bw::sdl
