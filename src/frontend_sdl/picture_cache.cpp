#include "frontend_sdl/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <future>
#include <thread>

namespace bw::sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes)
    : renderer_(renderer), log_(std::move(log)), textures_(budget_bytes) {
  // The PNG decoder is loaded here, once, before worker threads use it.
  IMG_Init(IMG_INIT_PNG);
}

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

PictureCache::Decoded PictureCache::decode(const std::string& file, float draw_w, float draw_h) {
  Decoded d;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) {
    d.error = IMG_GetError();
    return d;
  }
  // PNG pictures come as 32 bits with alpha and are shrunk as they are; anything else is
  // made so first.
  if (loaded->format->BytesPerPixel != 4 || loaded->format->Amask == 0) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    loaded = converted;
    if (loaded == nullptr) {
      d.error = SDL_GetError();
      return d;
    }
  }
  d.size = {loaded->w, loaded->h};
  d.halvings = halvings_for(loaded->w, loaded->h, draw_w, draw_h);
  if (d.halvings == 0) {
    d.surface = loaded;
    return d;
  }
  SDL_LockSurface(loaded);
  d.surface = shrink_surface(loaded, d.halvings);
  SDL_UnlockSurface(loaded);
  SDL_FreeSurface(loaded);
  if (d.surface == nullptr) d.error = SDL_GetError();
  return d;
}

PictureTexture PictureCache::keep(const std::string& file, Decoded decoded, std::uint64_t frame) {
  if (decoded.surface == nullptr) {
    failed_.insert(file);
    log_("picture " + file + " does not load: " + decoded.error);
    return {};
  }
  sizes_[file] = decoded.size;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
  const int tw = decoded.surface->w;
  const int th = decoded.surface->h;
  SDL_FreeSurface(decoded.surface);
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_.keep({file, decoded.halvings}, texture, texture_bytes(tw, th), frame);
  return {texture, decoded.size.w, decoded.size.h};
}

bool PictureCache::is_kept(const std::string& file, float draw_w, float draw_h) const {
  if (failed_.contains(file)) return true;
  const auto known = sizes_.find(file);
  if (known == sizes_.end()) return false;
  return textures_.contains({file, halvings_for(known->second.w, known->second.h, draw_w, draw_h)});
}

void PictureCache::prefetch(const std::vector<PictureRequest>& pictures, std::uint64_t frame) {
  std::vector<const PictureRequest*> missing;
  for (const PictureRequest& p : pictures) {
    if (p.file.empty() || is_kept(p.file, p.draw_w, p.draw_h)) continue;
    const bool repeated = std::any_of(missing.begin(), missing.end(),
                                      [&](const PictureRequest* m) { return m->file == p.file; });
    if (!repeated) missing.push_back(&p);
  }
  if (missing.size() < 2) return;  // one picture decodes as fast where it is drawn

  // Decoding (PNG inflate, shrinking) runs on worker threads; textures are made here, on
  // the renderer's thread.
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                      std::min<std::size_t>(missing.size(), 8));
  std::vector<Decoded> decoded(missing.size());
  std::vector<std::future<void>> running;
  for (std::size_t w = 0; w < workers; ++w) {
    running.push_back(std::async(std::launch::async, [&, w] {
      for (std::size_t i = w; i < missing.size(); i += workers)
        decoded[i] = decode(missing[i]->file, missing[i]->draw_w, missing[i]->draw_h);
    }));
  }
  for (auto& r : running) r.wait();
  for (std::size_t i = 0; i < missing.size(); ++i)
    keep(missing[i]->file, std::move(decoded[i]), frame);
}

PictureTexture PictureCache::get(const std::string& file, float draw_w, float draw_h,
                                 std::uint64_t frame) {
  if (file.empty() || failed_.contains(file)) return {};
  if (auto known = sizes_.find(file); known != sizes_.end()) {
    const int halvings = halvings_for(known->second.w, known->second.h, draw_w, draw_h);
    if (SDL_Texture* t = textures_.find({file, halvings}, frame))
      return {t, known->second.w, known->second.h};
  }
  return keep(file, decode(file, draw_w, draw_h), frame);
}

}  // namespace bw::sdl
