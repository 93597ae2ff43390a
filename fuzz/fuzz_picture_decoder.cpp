// The picture decoders on any bytes: the header read, PNG through stb_image and SVG through
// SDL2_image, at a few drawn sizes. A picture either decodes within the limits or is refused
// with a reason; nothing else may happen.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/limits.h"
#include "frontend_sdl/picture_decoding.h"
#include "sdl_picture_warm_up.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  warm_up_sdl_pictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bw::sdl::PictureHeader header = bw::sdl::read_picture_header(bytes);
  if (!header.size && header.error.empty()) std::abort();  // refused without a reason
  for (const float drawn : {76.0f, 1080.0f}) {
    const bw::sdl::DecodedPicture d = bw::sdl::decode_picture_bytes(bytes, drawn, drawn);
    if (!d.pixels) {
      if (d.error.empty()) std::abort();
      continue;
    }
    if (!header.size) std::abort();  // decoded what the header read refused
    const std::int64_t pixels = std::int64_t{d.pixels->w} * d.pixels->h;
    if (pixels > bw::engine::limits::max_picture_pixels) std::abort();
  }
  SDL_ClearError();
  return 0;
}
