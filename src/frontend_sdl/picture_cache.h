#pragma once
// Picture textures by file path. A picture drawn at less than half its size is kept halved
// (box-filtered, once or more) so that it stays smooth when shrunk and takes less memory.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/texture_lru.h"

namespace bw::sdl {

struct PictureTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // the picture's own size, before any halving
  int height = 0;
};

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, LogSink log, std::size_t budget_bytes);

  // The texture to draw `file` at about draw_w x draw_h output pixels; none when the file
  // does not load (said once in the log).
  PictureTexture get(const std::string& file, float draw_w, float draw_h, std::uint64_t frame);
  void trim(std::uint64_t frame) { textures_.trim(frame); }
  void clear();
  std::size_t kept_bytes() const { return textures_.bytes(); }

 private:
  struct Size {
    int w = 0;
    int h = 0;
  };
  SDL_Renderer* renderer_;
  LogSink log_;
  TextureLru<std::pair<std::string, int>> textures_;  // by file and number of halvings
  std::map<std::string, Size> sizes_;
  std::set<std::string> failed_;
};

// How many times a w x h picture can be halved (rounding up) and stay at least as large as
// draw_w x draw_h.
int halvings_for(int w, int h, float draw_w, float draw_h);

// A copy of an ARGB8888 surface at half the size (rounded up), each pixel the alpha-weighted
// mean of the 2 x 2 pixels it covers.
SDL_Surface* halve_surface(SDL_Surface* argb);

}  // namespace bw::sdl
