#pragma once
// Decoding a picture file into pixels at the size it is drawn: shrunk by halves, box-filtered,
// while it stays at least as large as drawn. Safe to run on any thread.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace bw::sdl {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct DecodedPicture {
  SurfacePtr pixels;  // 32 bits with alpha, shrunk; none when the file did not load
  int width = 0;      // the picture's own size, before shrinking
  int height = 0;
  int halvings = 0;
  std::string error;
};

// PNG files of 8 bits a sample are inflated whole with libdeflate (several times faster than
// zlib), within a budget of bytes inflated at once over all threads (larger when decoding
// ahead, before anything else is held); other PNG files are read row by row with libpng;
// other formats through SDL2_image.
DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h,
                              bool ahead = false);

// The libdeflate path alone: none when the file is no PNG it reads.
std::optional<DecodedPicture> decode_png_whole(const std::string& file, float draw_w,
                                               float draw_h, bool ahead = false);

// How many times a w x h picture can be halved (rounding up) and stay at least as large as
// draw_w x draw_h.
int halvings_for(int w, int h, float draw_w, float draw_h);

// A copy of a 32-bit surface with alpha, halved `halvings` times (rounding up): each pixel is
// the alpha-weighted mean of the block of pixels it covers, so that transparent pixels do not
// darken the edges. Same pixel format as the source; none for other formats.
SDL_Surface* shrink_surface(const SDL_Surface* source, int halvings);

}  // namespace bw::sdl
