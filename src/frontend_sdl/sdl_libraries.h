#pragma once
// Keeps SDL2_ttf initialised while any user of it lives (SDL_image and SDL_mixer load their
// decoders on first use). Counted, so every drawing surface can hold one.

namespace bw::sdl {

class TextLibrary {
 public:
  TextLibrary();
  TextLibrary(const TextLibrary&) = delete;
  TextLibrary& operator=(const TextLibrary&) = delete;
  ~TextLibrary();
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace bw::sdl
