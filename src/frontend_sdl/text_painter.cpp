#include "frontend_sdl/text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend_sdl/text_wrap.h"

namespace bw::sdl {

TextPainter::TextPainter(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer), log_(std::move(log)), blocks_(std::size_t{8} << 20) {}

TextPainter::~TextPainter() {
  blocks_.clear();
  for (auto& [key, f] : fonts_)
    if (f != nullptr) TTF_CloseFont(f);
}

TTF_Font* TextPainter::font(const std::string& file, int pixel_size) {
  auto [it, inserted] = fonts_.try_emplace({file, pixel_size}, nullptr);
  if (!inserted) return it->second;
  auto data = font_files_.find(file);
  if (data == font_files_.end()) {
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    if (void* loaded = SDL_LoadFile(file.c_str(), &size)) {
      const auto* begin = static_cast<const std::uint8_t*>(loaded);
      bytes.assign(begin, begin + size);
      SDL_free(loaded);
    }
    data = font_files_.emplace(file, std::move(bytes)).first;
  }
  if (data->second.empty()) {
    log_("font " + file + " does not open: it cannot be read");
    return nullptr;
  }
  // At SDL_ttf's 72 dots per inch a point is a pixel, so the size opens as pixels.
  SDL_RWops* memory =
      SDL_RWFromConstMem(data->second.data(), static_cast<int>(data->second.size()));
  it->second = memory != nullptr ? TTF_OpenFontRW(memory, 1, pixel_size) : nullptr;
  if (it->second == nullptr) {
    log_("font " + file + " does not open: " + TTF_GetError());
  } else {
    TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
  }
  return it->second;
}

void TextPainter::draw(const RectF& where, const engine::TextStyle& look,
                       const std::string& font_file, float pixel_size, float opacity,
                       std::uint64_t frame) {
  using engine::HAlign;
  using engine::VAlign;
  if (look.value.empty() || font_file.empty() || opacity <= 0.0f || where.w < 1.0f ||
      look.color.a == 0)
    return;
  const int size = std::max(1, static_cast<int>(std::lround(pixel_size)));
  const int wrap_width = static_cast<int>(std::floor(where.w));
  const std::uint32_t rgb =
      (std::uint32_t{look.color.r} << 16) | (std::uint32_t{look.color.g} << 8) | look.color.b;
  const Key key{font_file, size, rgb, wrap_width, static_cast<int>(look.align), look.value};

  bool found = false;
  SDL_Texture* texture = blocks_.find(key, frame, &found);
  if (!found) {
    TTF_Font* f = font(font_file, size);
    if (f == nullptr) return;
    const std::vector<std::string> lines =
        wrap_text(look.value, wrap_width, [f](std::string_view piece) {
          int w = 0;
          const std::string s(piece);
          TTF_SizeUTF8(f, s.c_str(), &w, nullptr);
          return w;
        });
    std::vector<SDL_Surface*> rendered;
    int block_w = 1;
    const SDL_Color colour{look.color.r, look.color.g, look.color.b, 255};
    for (const std::string& line : lines) {
      SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), colour);
      if (s != nullptr) block_w = std::max(block_w, s->w);
      rendered.push_back(s);
    }
    const int skip = TTF_FontLineSkip(f);
    const int block_h =
        std::max(1, static_cast<int>(rendered.size() - 1) * skip + TTF_FontHeight(f));
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, block_w, block_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block != nullptr) {
      SDL_FillRect(block, nullptr, 0);
      int y = 0;
      for (SDL_Surface* s : rendered) {
        if (s != nullptr) {
          int x = 0;
          if (look.align == HAlign::center) x = (block_w - s->w) / 2;
          if (look.align == HAlign::right) x = block_w - s->w;
          SDL_Rect to{x, y, s->w, s->h};
          // Lines never overlap, so each is copied as it is, glyph alpha included.
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(s, nullptr, block, &to);
        }
        y += skip;
      }
      texture = SDL_CreateTextureFromSurface(renderer_, block);
      SDL_FreeSurface(block);
      if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    for (SDL_Surface* s : rendered)
      if (s != nullptr) SDL_FreeSurface(s);
    blocks_.keep(key, texture, texture != nullptr ? texture_bytes(block_w, block_h) : 0, frame);
  }
  if (texture == nullptr) return;

  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  float x = where.x;
  if (look.align == HAlign::center) x = where.x + (where.w - static_cast<float>(w)) / 2.0f;
  if (look.align == HAlign::right) x = where.x + where.w - static_cast<float>(w);
  float y = where.y + (where.h - static_cast<float>(h)) / 2.0f;
  if (look.valign == VAlign::top) y = where.y;
  if (look.valign == VAlign::bottom) y = where.y + where.h - static_cast<float>(h);
  // Whole pixels keep the glyphs as sharp as they were rendered.
  const SDL_Rect to{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
  SDL_SetTextureAlphaMod(
      texture, static_cast<std::uint8_t>(
                   std::lround(std::clamp(opacity * look.color.a / 255.0f, 0.0f, 1.0f) * 255.0f)));
  SDL_RenderCopy(renderer_, texture, nullptr, &to);
}

}  // namespace bw::sdl
