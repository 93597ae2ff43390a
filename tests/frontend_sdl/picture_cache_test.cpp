/*
 * Checks how pictures are shrunk, decoded and kept as textures. The halving tests cover the choice
 * of how often to halve and the alpha-weighted averaging, the latter against a slow, plain version
 * of the same sum. The decoding tests write small files, decode them at a chosen draw size and
 * compare the pixels with known values or with SDL_image's result. The cache tests draw through a
 * software renderer and pass rising frame numbers, which is what lets the cache tell recent
 * textures from old ones.
 */
#include "frontend_sdl/picture_cache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace bw::sdl {
namespace {

TEST(PictureHalving, HalvesWhileTheResultIsStillAsLargeAsDrawn) {
  struct Case {
    int w, h;
    float draw_w, draw_h;
    int halvings;
  };
  // Both sides must stay at least as large as drawn, and odd sizes round up. 1024 x 512 drawn at
  // 300 x 20 halves once, because the width would next fall to 256. 1001 goes to 501 and then 251,
  // so drawing at 252 allows one halving and at 251 two. A single pixel is not halved, and 64
  // needs six halvings to reach 1.
  const Case cases[] = {
      {1024, 1024, 1024, 1024, 0}, {1024, 1024, 600, 600, 0}, {1024, 1024, 512, 512, 1},
      {1024, 1024, 200, 200, 2},   {1024, 512, 300, 20, 1},   {1001, 1001, 252, 252, 1},
      {1001, 1001, 251, 251, 2},   {1, 1, 0.1f, 0.1f, 0},     {64, 64, 0, 0, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(halvings_for(c.w, c.h, c.draw_w, c.draw_h), c.halvings)
        << c.w << "x" << c.h << " drawn at " << c.draw_w << "x" << c.draw_h;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The words are stored as they are, without conversion, so the caller writes them in the layout of
// the format passed, which must have 32 bits a pixel. pixels holds w * h words, row after row from
// the top.
SurfacePtr argb_surface(int w, int h, const std::vector<std::uint32_t>& pixels,
                        Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
  // Copied by rows because the surface's pitch may be wider than w * 4 bytes.
  for (int y = 0; y < h; ++y)
    SDL_memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
               pixels.data() + static_cast<std::ptrdiff_t>(y) * w, static_cast<std::size_t>(w) * 4);
  return s;
}

// Returns the raw word in the surface's own layout, so the expected value must be written for that
// format. x and y must lie inside the surface.
std::uint32_t pixel(const SDL_Surface* s, int x, int y) {
  std::uint32_t p = 0;
  SDL_memcpy(&p,
             static_cast<const std::uint8_t*>(s->pixels) +
                 static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4,
             4);
  return p;
}

TEST(PictureHalving, TransparentPixelsDoNotDarkenTheEdge) {
  // Two opaque red pixels beside two transparent black ones: the mean is half-transparent
  // red, not dark red.
  const SurfacePtr src = argb_surface(2, 2, {0xFFFF0000u, 0x00000000u, 0xFFFF0000u, 0x00000000u});
  const SurfacePtr half(shrink_surface(src.get(), 1), &SDL_FreeSurface);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->w, 1);
  EXPECT_EQ(half->h, 1);
  // Alpha is (255 + 0 + 255 + 0) / 4 = 127.5, rounded to 128 (0x80). Red is weighted by alpha, 2 *
  // 255 * 255 / (2 * 255) = 255, so the clear pixels take nothing from it.
  EXPECT_EQ(pixel(half.get(), 0, 0), 0x80FF0000u);
}

// Three columns give (3 + 1) / 2 = 2. The last block holds a single pixel and must be divided by
// the one pixel it has, not by four, or the green would come out mostly transparent.
TEST(PictureHalving, OddSizesRoundUpAndKeepTheLastColumn) {
  const SurfacePtr src = argb_surface(3, 1, {0xFF000000u, 0xFF000000u, 0xFF00FF00u});
  const SurfacePtr half(shrink_surface(src.get(), 1), &SDL_FreeSurface);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->w, 2);
  EXPECT_EQ(half->h, 1);
  EXPECT_EQ(pixel(half.get(), 1, 0), 0xFF00FF00u);
}

TEST(PictureHalving, SeveralHalvingsAtOnceAverageTheWholeBlockInAnyByteOrder) {
  // 4 x 4 in RGBA byte order (alpha in the top byte of the word is ABGR8888's layout):
  // halved twice, one pixel, the mean of twelve opaque blue and four transparent pixels.
  std::vector<std::uint32_t> pixels(16, 0xFFFF0000u);  // ABGR8888: opaque blue
  // The diagonal of the 4 x 4 picture. These pixels have a colour but no alpha, so any red in the
  // result would mean that colour was averaged without its weight.
  for (int i : {0, 5, 10, 15})
    pixels[static_cast<std::size_t>(i)] = 0x000000FFu;  // transparent red
  const SurfacePtr src = argb_surface(4, 4, pixels, SDL_PIXELFORMAT_ABGR8888);
  const SurfacePtr shrunk(shrink_surface(src.get(), 2), &SDL_FreeSurface);
  ASSERT_TRUE(shrunk);
  EXPECT_EQ(shrunk->w, 1);
  EXPECT_EQ(shrunk->h, 1);
  EXPECT_EQ(shrunk->format->format, SDL_PIXELFORMAT_ABGR8888);
  // Alpha is 12 * 255 / 16 = 191.25, so 191 (0xBF). Two separate halvings would round on the way:
  // blocks of 128, 255, 255 and 128 average to 191.5 and end at 192. The expected value therefore
  // also pins down that the 16 pixels are summed in one go.
  EXPECT_EQ(pixel(shrunk.get(), 0, 0), 0xBFFF0000u) << "alpha 191 of 255, still pure blue";
}

// The alpha-weighted mean of each block of a 32-bit picture, worked out plainly: what the
// halving's shortcuts for wholly opaque and wholly clear blocks must agree with.
std::vector<std::uint8_t> plainly_shrunk(const SDL_Surface* s, int halvings) {
  const int block = 1 << halvings;
  // The byte of a pixel that holds alpha on a little-endian machine: shift 24 is byte 3
  // (ABGR8888), shift 0 is byte 0 (RGBA8888).
  const int alpha = s->format->Ashift / 8;
  // Rounded up, so pixels left over at the right and bottom get a block of their own: 203 columns
  // in blocks of 4 make 51, the last one 3 wide.
  const int w = (s->w + block - 1) / block;
  const int h = (s->h + block - 1) / block;
  const auto size = [](int v) { return static_cast<std::size_t>(v); };
  std::vector<std::uint8_t> out(size(w) * size(h) * 4);
  for (int oy = 0; oy < h; ++oy) {
    for (int ox = 0; ox < w; ++ox) {
      std::uint64_t sums[4] = {0, 0, 0, 0};
      std::uint64_t alphas = 0;
      std::uint64_t n = 0;
      // The upper bounds are cut at the picture's edge, and n counts the pixels really visited.
      // Because the output size is rounded up from the picture's, each block has at least one
      // pixel and n is never 0.
      for (int y = oy * block; y < std::min(s->h, (oy + 1) * block); ++y) {
        for (int x = ox * block; x < std::min(s->w, (ox + 1) * block); ++x) {
          const std::uint8_t* p = static_cast<const std::uint8_t*>(s->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * s->pitch + std::ptrdiff_t{x} * 4;
          // The alpha byte goes through this sum too; its result is meaningless and is overwritten
          // below.
          for (int c = 0; c < 4; ++c) sums[c] += std::uint64_t{p[c]} * p[alpha];
          alphas += p[alpha];
          ++n;
        }
      }
      std::uint8_t* o = &out[(size(oy) * size(w) + size(ox)) * 4];
      // A wholly clear block has no weights to divide by, and becomes four zero bytes whatever
      // colours its pixels hold. Otherwise the colour mean is cut down to a whole number, not
      // rounded.
      for (int c = 0; c < 4; ++c)
        o[c] = static_cast<std::uint8_t>(alphas == 0 ? 0 : sums[c] / alphas);
      // Must follow the loop, which has written a weighted value here. Alpha is a plain mean over
      // the pixels, rounded to nearest by adding n / 2 first.
      o[alpha] = static_cast<std::uint8_t>((alphas + n / 2) / n);
    }
  }
  return out;
}

// The comparison is byte for byte, so a change to the rounding in shrink_surface has to be made in
// plainly_shrunk as well.
TEST(PictureHalving, EveryBlockIsTheAlphaWeightedMeanOfItsPixels) {
  // Pictures as the content has them: opaque areas, clear areas and soft edges between,
  // at odd sizes (short blocks on the right and at the bottom), in both places of alpha.
  std::mt19937 random(7);
  for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888}) {
    const int w = 203;
    const int h = 131;
    SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
    const int alpha = src->format->Ashift / 8;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = static_cast<std::uint8_t*>(src->pixels) +
                          static_cast<std::ptrdiff_t>(y) * src->pitch + std::ptrdiff_t{x} * 4;
        // Clear pixels keep their random colours, so a colour counted without its alpha shows up
        // as a difference. The fixed seed makes a failure repeatable.
        for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(random());
        // Tiles of 24 x 16 pixels in diagonal bands: at (30, 20) the sum is 1 + 1 = 2, which
        // leaves the random alpha. Blocks of 8 still fit inside the tiles, while blocks of 16 can
        // straddle two kinds.
        const int region = (x / 24 + y / 16) % 3;  // opaque, clear, or anything
        if (region == 0) p[alpha] = 255;
        if (region == 1) p[alpha] = 0;
      }
    }
    for (int halvings = 1; halvings <= max_halvings; ++halvings) {
      // Shrunk from the full picture each time, not from the previous result, so rounding does not
      // build up over the rounds.
      const SurfacePtr shrunk(shrink_surface(src.get(), halvings), &SDL_FreeSurface);
      ASSERT_TRUE(shrunk);
      const std::vector<std::uint8_t> want = plainly_shrunk(src.get(), halvings);
      const auto size = [](int v) { return static_cast<std::size_t>(v); };
      // Guards the row comparison below, which indexes want by the surface's size. Rows are
      // compared one at a time to leave out any padding in the pitch.
      ASSERT_EQ(size(shrunk->w) * size(shrunk->h) * 4, want.size());
      for (int y = 0; y < shrunk->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const std::uint8_t*>(shrunk->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * shrunk->pitch,
                              &want[size(y) * size(shrunk->w) * 4],
                              static_cast<std::size_t>(shrunk->w) * 4),
                  0)
            << SDL_GetPixelFormatName(format) << ", halved " << halvings << " times, row " << y;
    }
  }
}

// The averaging weights colours by alpha, so a 24-bit surface is answered with null instead of
// being read as four bytes a pixel.
TEST(PictureHalving, ASurfaceWithoutAlphaIsNotShrunkBlindly) {
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24),
                 &SDL_FreeSurface);
  EXPECT_EQ(shrink_surface(rgb.get(), 1), nullptr);
}

// PNG files of different kinds decode to the same 32-bit pixels, shrunk as asked.
TEST(PictureDecoding, EveryKindOfFileComesOutShrunkAndWithAlpha) {
  // The process id keeps test processes that run at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("decoding_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // 4 x 2: the left half opaque red, the right half transparent (RGBA) or blue (others).
  std::vector<std::uint32_t> argb(8, 0xFFFF0000u);
  // Columns 2 and 3 of both rows. In ARGB this word is transparent blue; its colour has no weight,
  // so halving turns it into 0x00000000, as the table below expects.
  for (int i : {2, 3, 6, 7}) argb[static_cast<std::size_t>(i)] = 0x000000FFu;
  const SurfacePtr rgba = argb_surface(4, 2, argb);
  ASSERT_EQ(IMG_SavePNG(rgba.get(), (dir / "rgba.png").c_str()), 0);

  SurfacePtr indexed(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 8, SDL_PIXELFORMAT_INDEX8),
                     &SDL_FreeSurface);
  const SDL_Color colours[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      static_cast<std::uint8_t*>(indexed->pixels)[y * indexed->pitch + x] = x < 2 ? 0 : 1;
  ASSERT_EQ(IMG_SavePNG(indexed.get(), (dir / "palette.png").c_str()), 0);
  // The same picture as palette.png, so its refusal further down is due to the format and not to
  // the pixels.
  ASSERT_EQ(SDL_SaveBMP(indexed.get(), (dir / "palette.bmp").c_str()), 0);
  { std::ofstream((dir / "broken.png").string()) << "\x89PNG\r\n\x1a\nnot really"; }

  struct Case {
    const char* file;
    std::uint32_t left, right;  // ARGB of the two pixels after one halving
  };
  const Case cases[] = {
      {"rgba.png", 0xFFFF0000u, 0x00000000u},
      {"palette.png", 0xFFFF0000u, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    // Drawing 4 x 2 at 2 x 1 asks for exactly one halving. width and height still report the
    // file's own size, while the pixels are 2 x 1.
    const DecodedPicture d = decode_picture((dir / c.file).string(), 2, 1);
    ASSERT_TRUE(d.pixels) << c.file << ": " << d.error;
    EXPECT_EQ(d.width, 4) << c.file;
    EXPECT_EQ(d.height, 2) << c.file;
    EXPECT_EQ(d.halvings, 1) << c.file;
    // Converted to ARGB so that the words in the table do not depend on the layout the decoder
    // uses.
    SurfacePtr seen(SDL_ConvertSurfaceFormat(d.pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                    &SDL_FreeSurface);
    ASSERT_EQ(seen->w, 2) << c.file;
    ASSERT_EQ(seen->h, 1) << c.file;
    EXPECT_EQ(pixel(seen.get(), 0, 0), c.left) << c.file;
    EXPECT_EQ(pixel(seen.get(), 1, 0), c.right) << c.file;
  }
  // This file has a valid PNG signature and nothing usable after it, so the failure comes from
  // decoding, not from recognising the format. A failure is null pixels with a message.
  const DecodedPicture broken = decode_picture((dir / "broken.png").string(), 2, 1);
  EXPECT_FALSE(broken.pixels);
  EXPECT_FALSE(broken.error.empty());
  // One decoder for PNG, one for SVG: any other format is refused, whatever SDL2_image reads.
  const DecodedPicture bmp = decode_picture((dir / "palette.bmp").string(), 2, 1);
  EXPECT_FALSE(bmp.pixels);
  EXPECT_NE(bmp.error.find("neither a PNG nor an SVG"), std::string::npos) << bmp.error;
  std::filesystem::remove_all(dir);
}

// Gives each test a renderer that draws into a plain surface, so no window is needed, and an
// opaque 400 x 200 PNG. At full size its texture counts as 400 * 200 * 4 = 320 000 bytes against a
// cache's budget.
class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
    file_ = (std::filesystem::path(testing::TempDir()) /
             ("picture_cache_400x200_" + std::to_string(::getpid()) + ".png"))
                .string();
    std::vector<std::uint32_t> pixels(std::size_t{400} * 200, 0xFF2080C0u);
    const SurfacePtr picture = argb_surface(400, 200, pixels);
    ASSERT_EQ(IMG_SavePNG(picture.get(), file_.c_str()), 0);
  }
  void TearDown() override {
    // The renderer goes first, because it draws into target_ and must not outlive it.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    // With an error_code, remove does not throw when a file cannot be deleted; names that a test
    // never created are simply passed over.
    std::error_code ec;
    for (const char* suffix : {"", ".copy.png", ".0.png", ".1.png", ".2.png", ".3.png"})
      std::filesystem::remove(file_ + suffix, ec);
  }
  // Asks the texture for its real width, which for a shrunk picture differs from
  // PictureTexture::width.
  static int width_of(SDL_Texture* t) {
    int w = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
    return w;
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string file_;
  std::vector<std::string> log_;
};

TEST_F(PictureCacheTest, KeepsOneTextureForEachSizeStepAndReportsTheFullSize) {
  PictureCache cache(
      renderer_, [this](const std::string& l) { log_.push_back(l); }, 1 << 20);
  const PictureTexture full = cache.get(file_, 400, 200, 1);
  ASSERT_NE(full.texture, nullptr);
  EXPECT_EQ(width_of(full.texture), 400);
  // Half of 400 is 200, less than 390, so this size needs no halving either and shares the full
  // texture.
  const PictureTexture again = cache.get(file_, 390, 190, 2);
  EXPECT_EQ(again.texture, full.texture) << "the same step is not loaded again";
  // 400 x 200 halves to 200 x 100 and then 100 x 50, still at least 90 x 45; a third halving would
  // be too small.
  const PictureTexture small = cache.get(file_, 90, 45, 3);
  ASSERT_NE(small.texture, nullptr);
  EXPECT_EQ(width_of(small.texture), 100);
  EXPECT_EQ(small.width, 400) << "placement uses the picture's own shape";
  EXPECT_EQ(small.height, 200);
  EXPECT_TRUE(log_.empty());
}

// Coming back to a screen draws its pictures from the textures kept, shrunk ones too: a
// return visit decodes nothing, at any size already drawn.
TEST_F(PictureCacheTest, AReturnVisitDecodesNothing) {
  // The budget of 1 048 576 bytes holds everything this test draws: 320 000, 20 000 and 80 000
  // bytes, then another 320 000 for the last size. No texture has to be dropped, so a further
  // decode can only be a miss.
  PictureCache cache(
      renderer_, [](const std::string&) {}, 1 << 20);
  // A second path to the same content counts as a picture of its own, which gives the test another
  // file to decode.
  const std::string copy = file_ + ".copy.png";
  std::filesystem::copy_file(file_, copy, std::filesystem::copy_options::overwrite_existing);
  const auto visit = [&](std::uint64_t frame) {
    EXPECT_NE(cache.get(file_, 400, 200, frame).texture, nullptr);
    EXPECT_NE(cache.get(file_, 90, 45, frame).texture, nullptr);  // halved twice
    EXPECT_NE(cache.get(copy, 190, 95, frame).texture, nullptr);  // halved once
  };
  visit(1);
  // One decode for each pair of file and halvings: the file at 0 and 2, the copy at 1.
  EXPECT_EQ(cache.decodes(), 3u);
  for (std::uint64_t frame = 2; frame < 5; ++frame) visit(frame);
  EXPECT_EQ(cache.decodes(), 3u) << "a kept texture was decoded again";
  // A size not drawn before is one more decode.
  EXPECT_NE(cache.get(copy, 400, 200, 5).texture, nullptr);
  EXPECT_EQ(cache.decodes(), 4u);
}

// The failure has to be remembered between frames, or a screen that is redrawn would report the
// same file again and again.
TEST_F(PictureCacheTest, AMissingFileGivesNoTextureAndIsReportedOnce) {
  PictureCache cache(
      renderer_, [this](const std::string& l) { log_.push_back(l); }, 1 << 20);
  EXPECT_EQ(cache.get("/nonexistent/picture.png", 10, 10, 1).texture, nullptr);
  EXPECT_EQ(cache.get("/nonexistent/picture.png", 10, 10, 2).texture, nullptr);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("/nonexistent/picture.png"), std::string::npos);
}

TEST_F(PictureCacheTest, OverTheBudgetTheLeastRecentlyDrawnGoesFirst) {
  // Budget for one full-size texture (320 000 bytes) but not two.
  PictureCache cache(
      renderer_, [](const std::string&) {}, 400000);
  const std::string copy = file_ + ".copy.png";
  std::filesystem::copy_file(file_, copy, std::filesystem::copy_options::overwrite_existing);
  SDL_Texture* first = cache.get(file_, 400, 200, 1).texture;
  // trim gets the number of the frame just drawn. Here 320 000 bytes are within the budget and
  // nothing goes.
  cache.trim(1);
  SDL_Texture* second = cache.get(copy, 400, 200, 2).texture;
  // Now 640 000 bytes exceed 400 000. The texture last drawn in frame 1 goes, and the one of frame
  // 2 brings the total back under the budget.
  cache.trim(2);
  // The first texture has been dropped by now, so its pointer is compared with null and not handed
  // to SDL.
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cache.kept_bytes(), 400u * 200u * 4u) << "the first one was dropped";
  // The second one survived the trim, being drawn in frame 2.
  EXPECT_EQ(cache.get(copy, 400, 200, 3).texture, second);
}

}  // namespace
}  // namespace bw::sdl

namespace bw::sdl {
namespace {

// Writes a PNG of the colour type with every row filter in use, so that each filter and
// each kind of pixel is undone by the decoder.
void write_png(const std::filesystem::path& file, int colour_type, int w, int h) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    // Sixteen entries with alpha from 0 to 15 * 17 = 255, so clear, partly transparent and opaque
    // colours all occur.
    for (int i = 0; i < 16; ++i) {
      palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                         static_cast<png_byte>(i * 5)});
      alpha.push_back(static_cast<png_byte>(i * 17));
    }
    // Palette and alphas must be set before png_write_info, which writes them out ahead of the
    // pixels.
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  png_write_info(png, info);
  // Bytes a pixel at 8 bits a channel; grey and palette pictures take one.
  const int channels = colour_type == PNG_COLOR_TYPE_RGBA         ? 4
                       : colour_type == PNG_COLOR_TYPE_RGB        ? 3
                       : colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
  std::vector<png_byte> row(static_cast<std::size_t>(w * channels));
  // A fixed start makes the same file on each run. The multiplication below wraps, as unsigned
  // arithmetic may.
  std::uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      noise = noise * 1103515245u + 12345u;
      // A gentle slope plus 0 to 15 of noise keeps neighbouring bytes close, so the row filters
      // have something to predict. Byte 10 of row 4 is 30 + 20 = 50 plus the noise. Palette
      // pictures take an index from 0 to 15 instead, within the sixteen entries.
      const auto smooth = static_cast<std::uint32_t>(3 * static_cast<int>(i) + 5 * y);
      row[i] = static_cast<png_byte>(colour_type == PNG_COLOR_TYPE_PALETTE
                                         ? (noise >> 16) % 16
                                         : (smooth + (noise >> 28)) & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  // libpng writes through out, so the file is closed last.
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

TEST(PictureDecoding, EveryKindOfPngDecodesAsTheReferenceDecoderDoes) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("png_kinds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Kind {
    const char* name;
    int colour_type;
  };
  const Kind kinds[] = {{"rgba", PNG_COLOR_TYPE_RGBA},
                        {"rgb", PNG_COLOR_TYPE_RGB},
                        {"palette", PNG_COLOR_TYPE_PALETTE},
                        {"grey", PNG_COLOR_TYPE_GRAY},
                        {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA}};
  for (const Kind& kind : kinds) {
    const std::filesystem::path file = dir / (std::string(kind.name) + ".png");
    // Odd sizes leave short blocks: halved twice, 61 x 37 becomes 16 x 10, with a last column and
    // a last row one pixel thick.
    write_png(file, kind.colour_type, 61, 37);
    SurfacePtr loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(loaded) << kind.name;
    // RGBA32 is red, green, blue, alpha in memory order. The rows are compared as raw bytes, so
    // decode_picture has to deliver this layout too.
    SurfacePtr reference(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                         &SDL_FreeSurface);
    for (const int halvings : {0, 2}) {
      // The draw size steers the halving: 61 / 4 = 15.25 and 37 / 4 = 9.25 still fit in 16 x 10,
      // but not in the 8 x 5 of a third halving.
      const DecodedPicture decoded =
          decode_picture(file.string(), 61.0f / static_cast<float>(1 << halvings),
                         37.0f / static_cast<float>(1 << halvings));
      const DecodedPicture* fast = &decoded;
      ASSERT_TRUE(fast->pixels) << kind.name << ": " << fast->error;
      ASSERT_EQ(fast->halvings, halvings) << kind.name;
      // The halved reference comes from shrink_surface, which the PictureHalving tests check by
      // themselves, so a difference here points to the decoding. want owns the surface, and
      // expected merely points to it or to reference.
      SurfacePtr want(halvings == 0 ? nullptr : shrink_surface(reference.get(), halvings),
                      &SDL_FreeSurface);
      const SDL_Surface* expected = halvings == 0 ? reference.get() : want.get();
      ASSERT_EQ(fast->pixels->w, expected->w) << kind.name;
      ASSERT_EQ(fast->pixels->h, expected->h) << kind.name;
      for (int y = 0; y < expected->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const std::uint8_t*>(fast->pixels->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * fast->pixels->pitch,
                              static_cast<const std::uint8_t*>(expected->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * expected->pitch,
                              static_cast<std::size_t>(expected->w) * 4),
                  0)
            << kind.name << ", halved " << halvings << " times, row " << y;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bw::sdl
