#include "frontend_sdl/picture_decoding.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "frontend_sdl/late_libraries.h"

namespace bw::sdl {

int halvings_for(int w, int h, float draw_w, float draw_h) {
  int n = 0;
  while (w >= 2 && h >= 2) {
    const int half_w = (w + 1) / 2;
    const int half_h = (h + 1) / 2;
    if (static_cast<float>(half_w) < draw_w || static_cast<float>(half_h) < draw_h) break;
    w = half_w;
    h = half_h;
    ++n;
  }
  return n;
}

namespace {

// Sums blocks of rows into one shrunk row: each output pixel the alpha-weighted mean of the
// block x block source pixels it covers (fewer at the right and bottom edges).
class RowShrinker {
 public:
  RowShrinker(int source_width, int halvings, int alpha_byte)
      : source_width_(source_width),
        halvings_(halvings),
        alpha_byte_(alpha_byte),
        width_((source_width + (1 << halvings) - 1) >> halvings),
        sums_(static_cast<std::size_t>(width_) * 4),
        counts_(static_cast<std::size_t>(width_)) {}

  int width() const { return width_; }

  void add(const std::uint8_t* row) {
    const std::uint8_t* p = row;
    for (int sx = 0; sx < source_width_; ++sx, p += 4) {
      const auto ox = static_cast<std::size_t>(sx >> halvings_);
      const std::uint32_t a = p[alpha_byte_];
      std::uint32_t* s = &sums_[ox * 4];
      for (int c = 0; c < 4; ++c) s[c] += c == alpha_byte_ ? a : p[c] * a;
      ++counts_[ox];
    }
  }

  // Writes the shrunk row and starts the next one.
  void emit(std::uint8_t* out) {
    for (std::size_t ox = 0; ox < static_cast<std::size_t>(width_); ++ox, out += 4) {
      const std::uint32_t* s = &sums_[ox * 4];
      const std::uint32_t a = s[alpha_byte_];
      const std::uint32_t n = std::max(counts_[ox], 1U);
      for (int c = 0; c < 4; ++c) {
        if (c == alpha_byte_) {
          out[c] = static_cast<std::uint8_t>((a + n / 2) / n);
        } else {
          out[c] = static_cast<std::uint8_t>(a == 0 ? 0 : s[c] / a);
        }
      }
    }
    std::fill(sums_.begin(), sums_.end(), 0U);
    std::fill(counts_.begin(), counts_.end(), 0U);
  }

 private:
  int source_width_;
  int halvings_;
  int alpha_byte_;
  int width_;
  std::vector<std::uint32_t> sums_;
  std::vector<std::uint32_t> counts_;
};

std::uint8_t* row_of(SDL_Surface* s, int y) {
  return static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
}

// libpng reports faults by longjmp: each step below holds only plain values in the frame that
// calls setjmp, so that no destructor is skipped.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

// Opens the file and sets it to come out as 8-bit RGBA rows; false when it is no PNG this
// reads row by row (interlaced, damaged, not PNG at all).
bool png_begin(PngReader& r, const char* file, int& width, int& height) {
  r.file = std::fopen(file, "rb");
  if (r.file == nullptr) return false;
  png_byte signature[8];
  if (std::fread(signature, 1, 8, r.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (r.png == nullptr) return false;
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) return false;
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_init_io(r.png, r.file);
  png_set_sig_bytes(r.png, 8);
  png_read_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info);
  const png_uint_32 h = png_get_image_height(r.png, r.info);
  if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE || w == 0 || h == 0 ||
      w > 16384 || h > 16384)
    return false;
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(r.png, r.info);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool png_row(PngReader& r, std::uint8_t* row) {
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_read_row(r.png, row, nullptr);
  return true;
}

void png_end(PngReader& r) {
  if (r.png != nullptr)
    png_destroy_read_struct(&r.png, r.info != nullptr ? &r.info : nullptr, nullptr);
  if (r.file != nullptr) std::fclose(r.file);
}

// Reads a PNG file row by row, shrinking as it goes, so that the full-size picture is never
// held in memory. False when the general loader must try the file.
bool decode_png(const std::string& file, float draw_w, float draw_h, DecodedPicture& d) {
  PngReader reader;
  int width = 0;
  int height = 0;
  bool ok = png_begin(reader, file.c_str(), width, height);
  if (ok) {
    d.width = width;
    d.height = height;
    d.halvings = std::min(halvings_for(width, height, draw_w, draw_h), 6);
    const int block = 1 << d.halvings;
    RowShrinker shrinker(width, d.halvings, 3);
    const int out_h = (height + block - 1) >> d.halvings;
    SurfacePtr pixels(
        SDL_CreateRGBSurfaceWithFormat(0, shrinker.width(), out_h, 32, SDL_PIXELFORMAT_RGBA32));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    ok = pixels != nullptr;
    for (int y = 0; ok && y < height; ++y) {
      if (d.halvings == 0) {
        ok = png_row(reader, row_of(pixels.get(), y));
        continue;
      }
      ok = png_row(reader, row.data());
      shrinker.add(row.data());
      if ((y + 1) % block == 0 || y + 1 == height) shrinker.emit(row_of(pixels.get(), y / block));
    }
    if (ok) d.pixels = std::move(pixels);
  }
  png_end(reader);
  return ok;
}

}  // namespace

SDL_Surface* shrink_surface(const SDL_Surface* src, int halvings) {
  const SDL_PixelFormat* format = src->format;
  if (format->BytesPerPixel != 4 || format->Amask == 0) return nullptr;
  halvings = std::clamp(halvings, 0, 6);  // sums of a 64 x 64 block still fit 32 bits
  const int block = 1 << halvings;
  // Which of the four bytes of a pixel (in memory, little-endian) is alpha.
  RowShrinker shrinker(src->w, halvings, format->Ashift / 8);
  const int h = (src->h + block - 1) >> halvings;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, shrinker.width(), h, 32, format->format);
  if (dst == nullptr) return nullptr;
  const auto* base = static_cast<const std::uint8_t*>(src->pixels);
  for (int sy = 0; sy < src->h; ++sy) {
    shrinker.add(base + static_cast<std::ptrdiff_t>(sy) * src->pitch);
    if ((sy + 1) % block == 0 || sy + 1 == src->h) shrinker.emit(row_of(dst, sy / block));
  }
  return dst;
}

DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h) {
  DecodedPicture d;
  if (decode_png(file, draw_w, draw_h, d)) return d;
  d = {};
  const ImageLibrary* image = image_library(&d.error);
  if (image == nullptr) return d;
  SurfacePtr loaded(image->load(file.c_str()));
  if (!loaded) {
    d.error = SDL_GetError();
    return d;
  }
  // PNG pictures come as 32 bits with alpha and are shrunk as they are; anything else is
  // made so first.
  if (loaded->format->BytesPerPixel != 4 || loaded->format->Amask == 0) {
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!loaded) {
      d.error = SDL_GetError();
      return d;
    }
  }
  d.width = loaded->w;
  d.height = loaded->h;
  d.halvings = halvings_for(loaded->w, loaded->h, draw_w, draw_h);
  if (d.halvings == 0) {
    d.pixels = std::move(loaded);
    return d;
  }
  SDL_LockSurface(loaded.get());
  d.pixels.reset(shrink_surface(loaded.get(), d.halvings));
  SDL_UnlockSurface(loaded.get());
  if (!d.pixels) d.error = SDL_GetError();
  return d;
}

}  // namespace bw::sdl
