/*
 * Finds or makes the texture for a picture file, keyed by path and number of halvings, so one file
 * may hold several textures. A request passes failed_, then sizes_, then textures_; a miss is
 * decoded and handed to keep, which updates these for later requests.
 */
#include "frontend_sdl/picture_cache.h"

namespace bw::sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes)
    : renderer_(renderer), log_(std::move(log)), textures_(budget_bytes) {}

// failed_ stays, so a file that did not load is neither retried nor logged again.
void PictureCache::clear() {
  textures_.clear();
  sizes_.clear();
}

PictureTexture PictureCache::keep(const std::string& file, DecodedPicture decoded,
                                  std::uint64_t frame) {
  if (!decoded.pixels) {
    failed_.insert(file);
    log_("picture " + file + " does not load: " + decoded.error);
    return {};
  }
  // The size before shrinking, from which get works out the halvings without opening the file.
  sizes_[file] = {decoded.width, decoded.height};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, decoded.pixels.get());
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_.keep({file, decoded.halvings}, texture,
                 texture_bytes(decoded.pixels->w, decoded.pixels->h), frame);
  return {texture, decoded.width, decoded.height};
}

PictureTexture PictureCache::get(const std::string& file, float draw_w, float draw_h, float scene_w,
                                 float scene_h, std::uint64_t frame) {
  if (file.empty() || failed_.contains(file)) return {};
  if (auto known = sizes_.find(file); known != sizes_.end()) {
    // A 400x300 picture drawn at 150x100 is halved once, to 200x150; a second halving would give
    // 100, under 150.
    const int halvings = halvings_for(known->second.w, known->second.h, draw_w, draw_h);
    if (SDL_Texture* t = textures_.find({file, halvings}, frame))
      return {t, known->second.w, known->second.h};
  }
  ++decodes_;
  return keep(file, decode_picture(file, draw_w, draw_h, scene_w, scene_h), frame);
}

}  // namespace bw::sdl
