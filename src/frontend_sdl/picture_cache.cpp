#include "frontend_sdl/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

namespace bw::sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes,
                           PicturePreloader* preloader)
    : renderer_(renderer), log_(std::move(log)), preloader_(preloader), textures_(budget_bytes) {}

void PictureCache::clear() {
  textures_.clear();
  sizes_.clear();
}

std::optional<DecodedPicture> PictureCache::preloaded(const std::string& file, float draw_w,
                                                      float draw_h) {
  if (preloader_ == nullptr) return std::nullopt;
  std::optional<DecodedPicture> picture = preloader_->take(file);
  if (!picture || !picture->pixels) return picture;  // none, or a file that failed
  const int wanted = halvings_for(picture->width, picture->height, draw_w, draw_h);
  if (wanted == picture->halvings) return picture;
  if (wanted > picture->halvings) {
    // Drawn smaller than foreseen (a smaller window): shrunk further from what is there.
    SDL_Surface* smaller = shrink_surface(picture->pixels.get(), wanted - picture->halvings);
    if (smaller == nullptr) return std::nullopt;
    picture->pixels.reset(smaller);
    picture->halvings = wanted;
    return picture;
  }
  return std::nullopt;  // drawn larger than foreseen: decoded again at full detail
}

PictureTexture PictureCache::keep(const std::string& file, DecodedPicture decoded,
                                  std::uint64_t frame) {
  if (!decoded.pixels) {
    failed_.insert(file);
    log_("picture " + file + " does not load: " + decoded.error);
    return {};
  }
  sizes_[file] = {decoded.width, decoded.height};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, decoded.pixels.get());
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_.keep({file, decoded.halvings}, texture,
                 texture_bytes(decoded.pixels->w, decoded.pixels->h), frame);
  return {texture, decoded.width, decoded.height};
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
    if (repeated) continue;
    if (std::optional<DecodedPicture> ready = preloaded(p.file, p.draw_w, p.draw_h)) {
      keep(p.file, std::move(*ready), frame);
      continue;
    }
    missing.push_back(&p);
  }
  if (missing.size() < 2) return;  // one picture decodes as fast where it is drawn

  // Decoding (PNG inflate, shrinking) runs on worker threads; textures are made here, on
  // the renderer's thread.
  largest_first(missing);
  const unsigned workers = decoding_threads(missing.size());
  std::vector<DecodedPicture> decoded(missing.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::future<void>> running;
  for (unsigned w = 0; w < workers; ++w) {
    running.push_back(std::async(std::launch::async, [&] {
      for (std::size_t i = 0; (i = next++) < missing.size();)
        decoded[i] = decode_picture(missing[i]->file, missing[i]->draw_w, missing[i]->draw_h);
      SDL_TLSCleanup();  // SDL keeps this thread's error text until told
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
  if (std::optional<DecodedPicture> ready = preloaded(file, draw_w, draw_h))
    return keep(file, std::move(*ready), frame);
  return keep(file, decode_picture(file, draw_w, draw_h), frame);
}

}  // namespace bw::sdl
