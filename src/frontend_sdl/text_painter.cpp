#include "frontend_sdl/text_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/limits.h"
#include "look/draw_rules.h"

namespace bw::sdl {

// The budget is 2 << 20 = 2,097,152 bytes, which four blocks of 512 by 256 pixels fill at four
// bytes a pixel.
TextPainter::TextPainter(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer), log_(std::move(log)), blocks_(std::size_t{2} << 20) {}

TextPainter::~TextPainter() { blocks_.clear(); }

std::size_t TextPainter::trim(std::uint64_t frame) { return blocks_.trim(frame); }

const TextLayout* TextPainter::layout_of(const TextBlockKey& key, float scale) {
  if (auto it = layouts_.find(key); it != layouts_.end())
    return it->second ? &*it->second : nullptr;
  // Layouts are small (the lines of one text); a scene holds a few dozen texts.
  if (layouts_.size() >= 4096) layouts_.clear();
  std::optional<TextLayout> layout;
  if (TTF_Font* f = fonts_.font(std::get<0>(key), std::get<1>(key), log_)) {
    layout = lay_out_text(f, key);
    if (const auto fault = text_block_fault(*layout, scale)) {
      const std::string& value = std::get<5>(key);
      log_("text \"" + value.substr(0, 40) + (value.size() > 40 ? "...\"" : "\"") +
           " is not drawn: " + *fault);
      layout.reset();
    }
  }
  const auto kept = layouts_.emplace(key, std::move(layout)).first;
  return kept->second ? &*kept->second : nullptr;
}

void TextPainter::draw(const engine::Rect& where, const engine::TextStyle& look,
                       const std::string& font_file, float pixel_size, float opacity,
                       std::uint64_t frame) {
  if (look.value.empty() || font_file.empty() || opacity <= 0.0f || where.w < 1.0f ||
      look.color.a == 0)
    return;
  const TextBlockKey key = text_block_key(font_file, pixel_size, look, where.w);
  // Output pixels a scene unit, as the frame is scaled (a font held to its largest size is
  // drawn smaller than asked, and measured as drawn).
  const float scale = look.size > 0.0f && std::isfinite(pixel_size) ? pixel_size / look.size : 1.0f;
  const TextLayout* layout = layout_of(key, scale);
  if (layout == nullptr) return;

  // Only the part of the block on the screen is rendered: a text far larger than the screen
  // costs no more than the screen.
  const float x = look::aligned_x(where.x, where.w, static_cast<float>(layout->width), look.align);
  const float y =
      look::aligned_y(where.y, where.h, static_cast<float>(layout->height), look.valign);
  // Whole pixels keep the glyphs as sharp as they were rendered.
  const SDL_Rect placed{
      static_cast<int>(std::lround(std::clamp(x, -engine::limits::max_pixel_coordinate,
                                              engine::limits::max_pixel_coordinate))),
      static_cast<int>(std::lround(std::clamp(y, -engine::limits::max_pixel_coordinate,
                                              engine::limits::max_pixel_coordinate))),
      layout->width, layout->height};
  SDL_Rect screen{};
  SDL_RenderGetClipRect(renderer_, &screen);
  if (SDL_RectEmpty(&screen)) {
    screen.x = 0;
    screen.y = 0;
    SDL_GetRendererOutputSize(renderer_, &screen.w, &screen.h);
  }
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&placed, &screen, &shown)) return;
  const SDL_Rect part{shown.x - placed.x, shown.y - placed.y, shown.w, shown.h};

  const PartKey part_key{key, {part.x, part.y, part.w, part.h}};
  bool found = false;
  SDL_Texture* texture = blocks_.find(part_key, frame, &found);
  if (!found) {
    TTF_Font* f = fonts_.font(font_file, std::get<1>(key), log_);
    if (f == nullptr) return;
    const SurfacePtr block = render_text_block(f, key, *layout, part);
    if (block) {
      texture = SDL_CreateTextureFromSurface(renderer_, block.get());
      if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    blocks_.keep(part_key, texture, texture != nullptr ? texture_bytes(block->w, block->h) : 0,
                 frame);
  }
  if (texture == nullptr) return;

  const float alpha = std::clamp(opacity * static_cast<float>(look.color.a) / 255.0f, 0.0f, 1.0f);
  SDL_SetTextureAlphaMod(texture, static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
  SDL_RenderCopy(renderer_, texture, nullptr, &shown);
}

}  // namespace bw::sdl
