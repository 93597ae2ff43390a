#include "frontend_sdl/text_blocks.h"

#include <algorithm>
#include <cmath>

#include "engine/limits.h"
#include "look/draw_rules.h"
#include "look/text_wrap.h"

namespace bw::sdl {

FontShelf::~FontShelf() {
  for (auto& [file, open] : fonts_)
    if (open.font != nullptr) TTF_CloseFont(open.font);
}

TTF_Font* FontShelf::font(const std::string& file, int pixel_size, const LogSink& log) {
  auto [it, inserted] = fonts_.try_emplace(file);
  SizedFont& open = it->second;
  if (!inserted) {
    // One font for each file, set to the size asked: every size of its own would hold its
    // own copy of the font's tables, about 200 KB each.
    if (open.font != nullptr && open.size != pixel_size) {
      if (TTF_SetFontSize(open.font, pixel_size) != 0) return nullptr;
      open.size = pixel_size;
    }
    return open.font;
  }
  std::string why;
  auto data =
      files_.emplace(file, MappedFile(file, engine::limits::max_font_file_bytes, why)).first;
  if (data->second.empty()) {
    log("font " + file + " does not open: " + why);
    return nullptr;
  }
  // At SDL_ttf's 72 dots per inch a point is a pixel, so the size opens as pixels.
  const std::span<const std::uint8_t> bytes = data->second.bytes();
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  open.font = memory != nullptr ? TTF_OpenFontRW(memory, 1, pixel_size) : nullptr;
  if (open.font == nullptr) {
    log("font " + file + " does not open: " + TTF_GetError());
  } else {
    TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
    open.size = pixel_size;
  }
  return open.font;
}

TextBlockKey text_block_key(const std::string& font_file, float pixel_size,
                            const engine::TextStyle& look, float width) {
  // The loader keeps text sizes and lengths small; held to them here too, since a font opened
  // at thousands of pixels, or a text of megabytes, renders into gigabytes.
  pixel_size =
      std::isfinite(pixel_size)
          ? std::clamp(pixel_size, 1.0f, static_cast<float>(engine::limits::max_text_pixel_size))
          : 1.0f;
  const int size = std::max(1, static_cast<int>(std::lround(pixel_size)));
  // The font opens at a whole pixel size, a little larger or smaller than the text is drawn
  // at; the wrap width follows that rounding, so lines break where they do at the scene's
  // own size instead of where the rounding happens to push a word over the edge.
  const float rounding = pixel_size > 0.0f ? static_cast<float>(size) / pixel_size : 1.0f;
  const int wrap_width = static_cast<int>(std::floor(std::clamp(
      width * rounding, 0.0f, static_cast<float>(engine::limits::max_pixel_coordinate))));
  const std::uint32_t rgb =
      (std::uint32_t{look.color.r} << 16) | (std::uint32_t{look.color.g} << 8) | look.color.b;
  std::string value = look.value.size() <= engine::limits::max_text_bytes
                          ? look.value
                          : look.value.substr(0, engine::limits::max_text_bytes);
  return {font_file, size, rgb, wrap_width, static_cast<int>(look.align), std::move(value)};
}

TextLayout lay_out_text(TTF_Font* font, const TextBlockKey& key) {
  const auto& [file, size, rgb, wrap_width, align_value, value] = key;
  TextLayout layout;
  const auto width_of = [font](std::string_view piece) {
    int w = 0;
    const std::string s(piece);
    TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
    return w;
  };
  // Lines are measured as they are drawn, letters apart.
  layout.lines = look::wrap_text(look::without_ligatures(value), wrap_width, width_of);
  for (const std::string& line : layout.lines) {
    layout.widths.push_back(line.empty() ? 0 : width_of(line));
    layout.width = std::max(layout.width, layout.widths.back());
  }
  // SDL_ttf's measures are whole pixels, so the stack's are too.
  const int ascent = TTF_FontAscent(font);
  const int height = TTF_FontHeight(font);
  const look::LineStack stack = look::stack_lines(
      layout.lines.size(), {static_cast<float>(ascent), static_cast<float>(height - ascent),
                            static_cast<float>(TTF_FontLineSkip(font) - height)});
  layout.line_skip = static_cast<int>(stack.line_skip);
  layout.height = std::max(1, static_cast<int>(stack.height));
  return layout;
}

std::optional<std::string> text_block_fault(const TextLayout& layout, float scale) {
  if (!(scale > 0.0f)) scale = 1.0f;
  const double w = static_cast<double>(layout.width) / static_cast<double>(scale);
  const double h = static_cast<double>(layout.height) / static_cast<double>(scale);
  if (w * h <= engine::limits::max_text_block_area) return std::nullopt;
  return "its " + std::to_string(layout.lines.size()) + " lines make a block of " +
         std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h)) +
         " scene units, more than the " +
         std::to_string(std::lround(engine::limits::max_text_block_area)) +
         " square units a text may cover";
}

SurfacePtr render_text_block(TTF_Font* font, const TextBlockKey& key, const TextLayout& layout,
                             const SDL_Rect& part) {
  const auto& [file, size, rgb, wrap_width, align_value, value] = key;
  const auto align = static_cast<engine::HAlign>(align_value);
  if (part.w <= 0 || part.h <= 0 ||
      std::int64_t{part.w} * part.h > engine::limits::max_text_surface_pixels) {
    return nullptr;
  }
  const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), 255};
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return block;
  SDL_FillRect(block.get(), nullptr, 0);
  const int height = TTF_FontHeight(font);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const int y = static_cast<int>(i) * layout.line_skip;
    const int w = layout.widths[i];
    if (layout.lines[i].empty() || y + height <= part.y || y >= part.y + part.h) continue;
    // Whole pixels, the odd one to the right of a centred line.
    const int x = static_cast<int>(
        look::aligned_x(0.0f, static_cast<float>(layout.width), static_cast<float>(w), align));
    if (x + w <= part.x || x >= part.x + part.w) continue;
    if (std::int64_t{w} * height > engine::limits::max_text_surface_pixels) continue;
    const SurfacePtr line(TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), colour));
    if (!line) continue;
    SDL_Rect to{x - part.x, y - part.y, line->w, line->h};
    // Lines never overlap, so each is copied as it is, glyph alpha included.
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(line.get(), nullptr, block.get(), &to);
  }
  return block;
}

SurfacePtr render_text_block(TTF_Font* font, const TextBlockKey& key) {
  const TextLayout layout = lay_out_text(font, key);
  return render_text_block(font, key, layout, SDL_Rect{0, 0, layout.width, layout.height});
}

}  // namespace bw::sdl
