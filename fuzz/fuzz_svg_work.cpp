// The measure of an SVG's work on any bytes, and the rasteriser on every SVG it lets through:
// the measure never fails, and what it accepts rasterises within the fuzzer's timeout.
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend_sdl/picture_decoding.h"
#include "sdl_picture_warm_up.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  warm_up_sdl_pictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bw::sdl::SvgWork work = bw::sdl::measure_svg_work(bytes);
  if (work.segments < 0 || !(work.length >= 0) || !(work.dashes >= 0) ||
      !(work.pieces >= static_cast<double>(work.segments)) || !(work.sweep >= 0))
    __builtin_trap();
  if (!bw::sdl::svg_work_refused(bytes).empty()) return 0;
  const bw::sdl::PictureHeader header = bw::sdl::read_picture_header(bytes);
  if (header.size && header.svg) bw::sdl::decode_picture_bytes(bytes, 64, 64);
  SDL_ClearError();
  return 0;
}
