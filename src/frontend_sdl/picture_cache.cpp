#include "frontend_sdl/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>

namespace bw::sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes)
    : renderer_(renderer), log_(std::move(log)), textures_(budget_bytes) {}

void PictureCache::clear() {
  textures_.clear();
  sizes_.clear();
}

int halvings_for(int w, int h, float draw_w, float draw_h) {
  int n = 0;
  while (w >= 2 && h >= 2) {
    const int half_w = (w + 1) / 2;
    const int half_h = (h + 1) / 2;
    if (static_cast<float>(half_w) < draw_w || static_cast<float>(half_h) < draw_h) break;
    w = half_w;
    h = half_h;
    ++n;
  }
  return n;
}

SDL_Surface* halve_surface(SDL_Surface* src) {
  const int w = (src->w + 1) / 2;
  const int h = (src->h + 1) / 2;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (dst == nullptr) return nullptr;
  auto pixel = [src](int x, int y) {
    x = std::min(x, src->w - 1);
    y = std::min(y, src->h - 1);
    const auto* row =
        static_cast<const std::uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(y) * src->pitch;
    std::uint32_t p = 0;
    SDL_memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
  };
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * dst->pitch);
    for (int x = 0; x < w; ++x) {
      // Colours are weighted by alpha so that transparent pixels do not darken the edges.
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (const std::uint32_t p : {pixel(2 * x, 2 * y), pixel(2 * x + 1, 2 * y),
                                    pixel(2 * x, 2 * y + 1), pixel(2 * x + 1, 2 * y + 1)}) {
        const std::uint32_t pa = p >> 24;
        a += pa;
        r += ((p >> 16) & 0xFFU) * pa;
        g += ((p >> 8) & 0xFFU) * pa;
        b += (p & 0xFFU) * pa;
      }
      out[x] = a == 0 ? 0U : (((a + 2) / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
    }
  }
  return dst;
}

PictureTexture PictureCache::get(const std::string& file, float draw_w, float draw_h,
                                 std::uint64_t frame) {
  if (file.empty() || failed_.contains(file)) return {};

  if (auto known = sizes_.find(file); known != sizes_.end()) {
    const int halvings = halvings_for(known->second.w, known->second.h, draw_w, draw_h);
    if (SDL_Texture* t = textures_.find({file, halvings}, frame))
      return {t, known->second.w, known->second.h};
  }

  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) {
    failed_.insert(file);
    log_("picture " + file + " does not load: " + IMG_GetError());
    return {};
  }
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return {};
  const Size size{surface->w, surface->h};
  sizes_[file] = size;

  const int halvings = halvings_for(size.w, size.h, draw_w, draw_h);
  for (int i = 0; i < halvings; ++i) {
    SDL_Surface* half = halve_surface(surface);
    SDL_FreeSurface(surface);
    if (half == nullptr) return {};
    surface = half;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int tw = surface->w;
  const int th = surface->h;
  SDL_FreeSurface(surface);
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_.keep({file, halvings}, texture, texture_bytes(tw, th), frame);
  return {texture, size.w, size.h};
}

}  // namespace bw::sdl
