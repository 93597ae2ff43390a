#include "frontend_sdl/picture_decoding.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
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

// Bytes of inflated pictures held at once by all decoding threads: a picture waits for
// room while others are being decoded, so that side-by-side decoding stays within a few MB.
class InflatedBudget {
 public:
  explicit InflatedBudget(std::size_t bytes) : budget_(bytes) {}
  void take(std::size_t n) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return held_ == 0 || held_ + n <= budget_; });
    held_ += n;
  }
  void give(std::size_t n) {
    {
      const std::lock_guard lock(mutex_);
      held_ -= n;
    }
    room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  std::size_t budget_;
  std::size_t held_ = 0;
};

// Decoding ahead, while the window opens and nothing else is held yet, may take more room
// than decoding for a scene switch, when the caches are full.
InflatedBudget& inflated_budget(bool ahead) {
  static InflatedBudget for_switches(std::size_t{6} << 20);
  static InflatedBudget for_preloading(std::size_t{16} << 20);
  return ahead ? for_preloading : for_switches;
}

std::uint32_t big_endian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Undoes one row's PNG filter in place; prior is the row above, already unfiltered (zeros
// for the first row); bpp the bytes per pixel.
bool unfilter(std::uint8_t type, std::uint8_t* row, const std::uint8_t* prior, std::size_t n,
              std::size_t bpp) {
  switch (type) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned left = i >= bpp ? row[i - bpp] : 0U;
        row[i] = static_cast<std::uint8_t>(row[i] + ((left + prior[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= bpp ? prior[i - bpp] : 0;
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        const int predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
        row[i] = static_cast<std::uint8_t>(row[i] + predictor);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<DecodedPicture> decode_png_whole(const std::string& file, float draw_w, float draw_h,
                                               bool ahead) {
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t, decltype(&SDL_free)> data(
      static_cast<std::uint8_t*>(SDL_LoadFile(file.c_str(), &size)), &SDL_free);
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data || size < 8 || std::memcmp(data.get(), signature, 8) != 0) return std::nullopt;

  // The chunks this reads; anything unusual is left to libpng.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colour_type = 0;
  std::vector<std::uint8_t> palette;  // RGBA
  std::vector<std::uint8_t> compressed;
  bool has_transparency = false;
  for (std::size_t at = 8; at + 12 <= size;) {
    const std::uint32_t length = big_endian(data.get() + at);
    const std::uint8_t* type = data.get() + at + 4;
    const std::uint8_t* body = data.get() + at + 8;
    if (length > size - at - 12) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length < 13) return std::nullopt;
      width = big_endian(body);
      height = big_endian(body + 4);
      colour_type = body[9];
      if (body[8] != 8 || body[12] != 0) return std::nullopt;  // 8 bits a sample, not interlaced
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      for (std::uint32_t i = 0; i + 2 < length; i += 3)
        palette.insert(palette.end(), {body[i], body[i + 1], body[i + 2], 255});
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      has_transparency = true;
      for (std::uint32_t i = 0; i < length && 4 * i + 3 < palette.size(); ++i)
        palette[4 * i + 3] = body[i];
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  std::size_t channels = 0;
  switch (colour_type) {
    case 0:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 3:
      channels = 1;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      return std::nullopt;
  }
  // A transparent colour key on grey or RGB pictures is rare: libpng handles it.
  if ((colour_type == 0 || colour_type == 2) && has_transparency) return std::nullopt;
  if (colour_type == 3 && palette.empty()) return std::nullopt;
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || compressed.empty())
    return std::nullopt;

  const std::size_t stride = width * channels;
  const std::size_t inflated_size = (stride + 1) * height;
  InflatedBudget& budget = inflated_budget(ahead);
  budget.take(inflated_size);
  std::vector<std::uint8_t> inflated(inflated_size);
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  std::size_t got = 0;
  const bool inflated_ok =
      inflater != nullptr &&
      libdeflate_zlib_decompress(inflater, compressed.data(), compressed.size(), inflated.data(),
                                 inflated.size(), &got) == LIBDEFLATE_SUCCESS &&
      got == inflated.size();
  if (inflater != nullptr) libdeflate_free_decompressor(inflater);
  compressed = {};

  DecodedPicture d;
  std::optional<DecodedPicture> result;
  if (inflated_ok) {
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height);
    d.halvings = std::min(halvings_for(d.width, d.height, draw_w, draw_h), 6);
    const int block = 1 << d.halvings;
    RowShrinker shrinker(d.width, d.halvings, 3);
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(
        0, shrinker.width(), (d.height + block - 1) >> d.halvings, 32, SDL_PIXELFORMAT_RGBA32));
    std::vector<std::uint8_t> zeros(stride, 0);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    bool ok = pixels != nullptr;
    for (int y = 0; ok && y < d.height; ++y) {
      std::uint8_t* line = inflated.data() + static_cast<std::size_t>(y) * (stride + 1);
      const std::uint8_t* prior = y == 0 ? zeros.data() : line - stride;
      ok = unfilter(line[0], line + 1, prior, stride, channels);
      const std::uint8_t* src = line + 1;
      std::uint8_t* out = d.halvings == 0 ? row_of(pixels.get(), y) : rgba.data();
      for (std::size_t x = 0; ok && x < width; ++x, out += 4) {
        switch (colour_type) {
          case 0:
            out[0] = out[1] = out[2] = src[x];
            out[3] = 255;
            break;
          case 2:
            std::memcpy(out, src + 3 * x, 3);
            out[3] = 255;
            break;
          case 3:
            if (4U * src[x] + 3 >= palette.size())
              ok = false;
            else
              std::memcpy(out, palette.data() + 4 * src[x], 4);
            break;
          case 4:
            out[0] = out[1] = out[2] = src[2 * x];
            out[3] = src[2 * x + 1];
            break;
          default:
            std::memcpy(out, src + 4 * x, 4);
            break;
        }
      }
      if (ok && d.halvings > 0) {
        shrinker.add(rgba.data());
        if ((y + 1) % block == 0 || y + 1 == d.height)
          shrinker.emit(row_of(pixels.get(), y / block));
      }
    }
    if (ok) {
      d.pixels = std::move(pixels);
      result = std::move(d);
    }
  }
  inflated = {};
  budget.give(inflated_size);
  return result;
}

namespace {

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
  // The content's own files: checksums are skipped, a damaged file shows as damaged pixels
  // (or fails to inflate) rather than costing every picture a tenth of its decoding time.
  png_set_crc_action(r.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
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

DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h, bool ahead) {
  if (std::optional<DecodedPicture> fast = decode_png_whole(file, draw_w, draw_h, ahead))
    return std::move(*fast);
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
