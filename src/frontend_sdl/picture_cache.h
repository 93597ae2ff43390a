#pragma once
// Picture textures by file path. A picture drawn at less than half its size is kept shrunk
// (by halves, box-filtered) so that it stays smooth when drawn small and takes less memory.
// Pictures are decoded where they are first drawn: at the size the content ships them (the
// size the scenes draw them at), one decodes in about a millisecond.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/picture_decoding.h"
#include "frontend_sdl/texture_lru.h"

namespace bw::sdl {

struct PictureTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // the picture's own size, before any shrinking
  int height = 0;
};

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes);

  // The texture to draw `file` at about draw_w x draw_h output pixels; none when the file
  // does not load (said once in the log).
  // Its size is judged against the rectangle it fills in scene units, scene_w x scene_h
  // (decode_picture); without one, against the drawn size.
  PictureTexture get(const std::string& file, float draw_w, float draw_h, float scene_w,
                     float scene_h, std::uint64_t frame);
  PictureTexture get(const std::string& file, float draw_w, float draw_h, std::uint64_t frame) {
    return get(file, draw_w, draw_h, draw_w, draw_h, frame);
  }
  // Pictures decoded from their files so far: a picture drawn again at a size already kept
  // is not decoded again.
  std::size_t decodes() const { return decodes_; }
  std::size_t trim(std::uint64_t frame) { return textures_.trim(frame); }
  void clear();
  std::size_t kept_bytes() const { return textures_.bytes(); }

 private:
  struct Size {
    int w = 0;
    int h = 0;
  };
  PictureTexture keep(const std::string& file, DecodedPicture decoded, std::uint64_t frame);

  SDL_Renderer* renderer_;
  LogSink log_;
  TextureLru<std::pair<std::string, int>> textures_;  // by file and number of halvings
  std::map<std::string, Size> sizes_;
  std::set<std::string> failed_;
  std::size_t decodes_ = 0;
};

}  // namespace bw::sdl
