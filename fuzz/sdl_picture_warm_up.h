// SDL allocates some storage once and keeps it (each thread's error text, the pixel formats
// in use): made here, by one error and one picture, so that the first input to need it does
// not look like a leak to the fuzzer.
#pragma once

#include <SDL.h>

#include "frontend_sdl/picture_decoding.h"

inline void warm_up_sdl_pictures() {
  SDL_SetError("none yet");
  bw::sdl::decode_picture_bytes(
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'><rect width='2' "
      "height='2'/></svg>",
      4, 2);
}
