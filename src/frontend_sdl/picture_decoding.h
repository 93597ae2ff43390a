#pragma once
// Decoding a picture file into pixels for the size it is drawn at, within the limits of
// engine/limits.h: the file read whole up to its size limit, its header checked before any
// pixel is allocated, PNG decoded by stb_image from memory, SVG rasterised by SDL2_image at
// the drawn size once its declared size is checked. A picture drawn at half its size or
// less is shrunk by halves, box-filtered. Safe to run on any thread.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  std::string error;  // why there are no pixels
};

// Decodes the file for drawing in a draw_w x draw_h rectangle of output pixels, which decides
// how far it is shrunk. Its own size is judged (picture_size_refused) against the rectangle
// it fills in scene units, scene_w x scene_h: the window, at whatever size, and the content
// check, which has no window, then refuse the same pictures. Without a scene size, against
// the drawn size.
DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h, float scene_w,
                              float scene_h);
DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h);
// The same for a file's bytes, already read.
DecodedPicture decode_picture_bytes(std::string_view bytes, float draw_w, float draw_h,
                                    float scene_w, float scene_h);
DecodedPicture decode_picture_bytes(std::string_view bytes, float draw_w, float draw_h);

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a picture file's bytes declare (PNG: its header; SVG: its root element's width
// and height, else its viewBox), or why they declare none the app accepts: not a picture it
// reads, a side of zero, or beyond the limits. Nothing is allocated by the size read.
struct PictureHeader {
  std::optional<PictureSize> size;
  bool svg = false;
  std::string error;
};
PictureHeader read_picture_header(std::string_view bytes);

// Whether a picture of this size may be decoded to be drawn at draw_w x draw_h: within the
// limits, and not so much larger than drawn that its pixels would cost more than it shows.
// Empty when it may; else why not.
std::string picture_size_refused(PictureSize size, float draw_w, float draw_h);

// What an SVG asks of the rasteriser, measured from its text before it is parsed: the line
// segments of its outlines (a curve counted as the pieces it is usually flattened into), the
// length of its outlines in their own units, and the dashes a dash pattern cuts them into.
// The rasteriser's time grows with the square of the pieces of one shape (the edges it keeps
// in order across each row), so the measure that bounds it is the sum of those squares.
// Where this reading could differ from the SVG reader's (a quote left open, a tag never
// closed, a dash pattern it cannot place), the whole file is measured as one shape of all
// its numbers.
inline constexpr int svg_curve_segments = 8;
struct SvgWork {
  std::int64_t segments = 0;
  double length = 0;
  double dashes = 0;
  double pieces = 0;         // segments and dashes
  double largest_shape = 0;  // the pieces of the largest shape
  double sweep = 0;          // the sum over shapes of their pieces squared
  // A style sheet with a rule left open, on which the SVG reader crashes.
  bool open_style_rule = false;
};
SvgWork measure_svg_work(std::string_view bytes);

// Whether an SVG may be rasterised: no style rule left open, its pieces within
// limits::max_svg_pieces, and the sum of its shapes' squared pieces within that of one shape
// of limits::max_svg_shape_pieces. Empty when it may; else why not.
std::string svg_work_refused(std::string_view bytes);

// How many times (up to max_halvings) a w x h picture can be halved, rounding up, and stay at
// least as large as draw_w x draw_h.
inline constexpr int max_halvings = 6;
int halvings_for(int w, int h, float draw_w, float draw_h);

// A copy of a 32-bit surface with alpha, halved `halvings` times (rounding up): each pixel is
// the alpha-weighted mean of the block of pixels it covers, so that transparent pixels do not
// darken the edges. Same pixel format as the source; none for other formats. At most
// max_halvings, so that the sums of a block fit 32 bits.
SDL_Surface* shrink_surface(const SDL_Surface* source, int halvings);

}  // namespace bw::sdl
