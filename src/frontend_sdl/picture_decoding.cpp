#include "frontend_sdl/picture_decoding.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bw::sdl {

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

SDL_Surface* shrink_surface(const SDL_Surface* src, int halvings) {
  const SDL_PixelFormat* format = src->format;
  if (format->BytesPerPixel != 4 || format->Amask == 0) return nullptr;
  halvings = std::clamp(halvings, 0, 6);  // sums of a 64 x 64 block still fit 32 bits
  const int block = 1 << halvings;
  const int w = (src->w + block - 1) >> halvings;
  const int h = (src->h + block - 1) >> halvings;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format->format);
  if (dst == nullptr) return nullptr;

  // Which of the four bytes of a pixel (in memory, little-endian) is alpha.
  const int alpha_byte = format->Ashift / 8;
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(w));
  const auto* base = static_cast<const std::uint8_t*>(src->pixels);
  for (int oy = 0; oy < h; ++oy) {
    std::fill(sums.begin(), sums.end(), 0U);
    std::fill(counts.begin(), counts.end(), 0U);
    const int y_end = std::min(src->h, (oy + 1) * block);
    for (int sy = oy * block; sy < y_end; ++sy) {
      const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(sy) * src->pitch;
      for (int sx = 0; sx < src->w; ++sx, p += 4) {
        const auto ox = static_cast<std::size_t>(sx >> halvings);
        const std::uint32_t a = p[alpha_byte];
        std::uint32_t* s = &sums[ox * 4];
        for (int c = 0; c < 4; ++c) s[c] += c == alpha_byte ? a : p[c] * a;
        ++counts[ox];
      }
    }
    auto* out =
        static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(oy) * dst->pitch;
    for (std::size_t ox = 0; ox < static_cast<std::size_t>(w); ++ox, out += 4) {
      const std::uint32_t* s = &sums[ox * 4];
      const std::uint32_t a = s[alpha_byte];
      for (int c = 0; c < 4; ++c) {
        if (c == alpha_byte) {
          out[c] = static_cast<std::uint8_t>((a + counts[ox] / 2) / counts[ox]);
        } else {
          out[c] = static_cast<std::uint8_t>(a == 0 ? 0 : s[c] / a);
        }
      }
    }
  }
  return dst;
}

DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h) {
  DecodedPicture d;
  SurfacePtr loaded(IMG_Load(file.c_str()));
  if (!loaded) {
    d.error = IMG_GetError();
    return d;
  }
  // PNG pictures come as 32 bits with alpha and are shrunk as they are; anything else is
  // made so first.
  if (loaded->format->BytesPerPixel != 4 || loaded->format->Amask == 0) {
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!loaded) {
      d.error = SDL_GetError();
      return d;
    }
  }
  d.width = loaded->w;
  d.height = loaded->h;
  d.halvings = halvings_for(loaded->w, loaded->h, draw_w, draw_h);
  if (d.halvings == 0) {
    d.pixels = std::move(loaded);
    return d;
  }
  SDL_LockSurface(loaded.get());
  d.pixels.reset(shrink_surface(loaded.get(), d.halvings));
  SDL_UnlockSurface(loaded.get());
  if (!d.pixels) d.error = SDL_GetError();
  return d;
}

}  // namespace bw::sdl
