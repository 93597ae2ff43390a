// Pictures that are damaged, hostile or far larger than drawn: each is refused with a reason
// before its pixels are allocated, and nothing hangs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "frontend_sdl/picture_decoding.h"

namespace bw::sdl {
namespace {

using Bytes = std::string;

// Appends the number with its highest byte first, the order PNG uses for lengths, sizes and
// checksums.
void put32(Bytes& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Wraps a body as a PNG chunk. The length counts the body alone, while the checksum covers the
// type and the body. The type must have at least four characters, as exactly four are read.
Bytes chunk(const char* type, const Bytes& body) {
  Bytes out;
  put32(out, static_cast<std::uint32_t>(body.size()));
  const Bytes typed = std::string(type, 4) + body;
  out += typed;
  put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
  return out;
}

// Takes sizes without checking them, so a test can declare a huge or zero picture in a header of a
// few bytes.
Bytes ihdr(std::uint32_t w, std::uint32_t h) {
  Bytes body;
  put32(body, w);
  put32(body, h);
  body += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
  return chunk("IHDR", body);
}

Bytes deflated(const Bytes& raw) {
  // compressBound gives the largest size the result can have. compress2 then sets size to what was
  // really written, and the resize cuts off the unused zeros, which would otherwise end up inside
  // the chunk.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// The length is given explicitly here and for the other binary strings, so the count does not
// depend on where a zero byte stands.
const Bytes signature("\x89PNG\r\n\x1a\n", 8);

// A whole, valid w x h RGBA PNG of one colour.
Bytes png(std::uint32_t w, std::uint32_t h) {
  Bytes raw;
  for (std::uint32_t y = 0; y < h; ++y) {
    // Each row begins with its filter type, 0 for none, so the data is h * (1 + 4 * w) bytes: 264
    // for 8 x 8.
    raw.push_back('\0');
    for (std::uint32_t x = 0; x < w; ++x) raw += std::string("\x20\x80\xC0\xFF", 4);
  }
  return signature + ihdr(w, h) + chunk("IDAT", deflated(raw)) + chunk("IEND", "");
}

// Gives each test a folder that is removed afterwards, and a helper that stores bytes there and
// returns the path to decode.
class PictureLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::path(testing::TempDir()) / ("picture_limits_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::filesystem::path dir_;
};

TEST_F(PictureLimitsTest, HostileFilesAreRefusedWithAReason) {
  const Bytes text_chunk = chunk("tEXt", std::string("Comment\0hello", 13));
  const Bytes good = png(8, 8);
  // 64 x 64 RGBA needs 64 * (1 + 256) = 16 448 bytes, while these 64 MiB of zeros compress to a
  // small file.
  Bytes zero_rows(std::size_t{64} * 1024 * 1024, '\0');
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;  // a part of the error
  };
  // The reason matters as much as the refusal: it shows which check stopped the file. The two
  // oversized PNGs carry no pixel data, so an error naming their size must come from the header.
  // Cutting 20 bytes removes the 12 of IEND, the data chunk's checksum and the last 4 bytes of its
  // data.
  const Case cases[] = {
      // The file that made the window's previous reader loop: signature, header, one text
      // chunk, then the end of the file.
      {"header_and_text.png", signature + ihdr(8, 8) + text_chunk, "does not decode"},
      {"huge_header.png", signature + ihdr(60000, 60000) + chunk("IEND", ""), "60000x60000"},
      {"side_too_long.png", signature + ihdr(16384, 16384), "16384x16384"},
      {"zero_width.png", signature + ihdr(0, 10), "a side must be"},
      {"no_header.png", signature + chunk("IEND", ""), "header"},
      {"cut_short.png", good.substr(0, good.size() - 20), "does not decode"},
      // Its data inflates to 64 MB for a 64 x 64 picture: refused once past what 64 x 64
      // needs, not inflated whole.
      {"inflates_past_its_size.png",
       signature + ihdr(64, 64) + chunk("IDAT", deflated(zero_rows)) + chunk("IEND", ""),
       "does not decode"},
      {"svg_of_200000.svg",
       "<svg xmlns='http://www.w3.org/2000/svg' width='200000' height='200000'/>", "200000x200000"},
      {"svg_viewbox_only.svg",
       "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 90000 10'/>",
       "90000x10"},
      {"svg_without_size.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect/></svg>", "no size"},
      {"svg_negative.svg", "<svg width='-5' height='10'/>", "a side must be"},
      {"not_a_picture.png", "GIF89a....", "neither a PNG nor an SVG"},
      {"empty.png", "", "neither a PNG nor an SVG"},
  };
  for (const Case& c : cases) {
    const DecodedPicture d = decode_picture(write(c.name, c.bytes), 100, 100);
    EXPECT_FALSE(d.pixels) << c.name;
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.name << ": " << d.error;
  }
}

// Found by the fuzz target: an empty data chunk before the first one that holds data (a
// legal file) made the decoder copy from a null buffer.
TEST_F(PictureLimitsTest, AnEmptyFirstDataChunkIsRead) {
  const Bytes whole = png(8, 8);
  // find gives the place of the type, and the chunk starts 4 bytes earlier at its length. Here
  // that is 37 - 4 = 33, after the 8 bytes of signature and 25 of header chunk.
  const std::size_t data = whole.find("IDAT") - 4;
  const Bytes with_empty = whole.substr(0, data) + chunk("IDAT", "") + whole.substr(data);
  const DecodedPicture d = decode_picture(write("empty_chunk.png", with_empty), 8, 8);
  ASSERT_TRUE(d.pixels) << d.error;
  EXPECT_EQ(d.pixels->w, 8);
}

TEST_F(PictureLimitsTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  const std::string fifo = (dir_ / "fifo.png").string();
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(decode_picture(fifo, 10, 10).error.find("not a regular file"), std::string::npos);
  EXPECT_NE(decode_picture(dir_.string(), 10, 10).error.find("not a regular file"),
            std::string::npos);
  // The link is followed to a device that delivers zeros without end, so reading until the end of
  // the file would not finish.
  std::filesystem::create_symlink("/dev/zero", dir_ / "zero.png");
  EXPECT_NE(decode_picture((dir_ / "zero.png").string(), 10, 10).error.find("not a regular file"),
            std::string::npos);
  const std::filesystem::path big = dir_ / "big.png";
  std::ofstream(big) << png(8, 8);
  // The picture at the start is valid and the file is one byte over the limit, so its size is what
  // gets it refused.
  std::filesystem::resize_file(big, engine::limits::max_picture_file_bytes + 1);  // sparse
  EXPECT_NE(decode_picture(big.string(), 10, 10).error.find("bytes, more than"), std::string::npos);
}

TEST_F(PictureLimitsTest, APictureFarLargerThanDrawnIsRefusedButOneDrawnLargeIsDecoded) {
  const std::string file = write("big.png", png(2048, 2048));
  const DecodedPicture small = decode_picture(file, 76, 76);
  EXPECT_FALSE(small.pixels);
  EXPECT_NE(small.error.find("for each pixel it covers"), std::string::npos) << small.error;
  const DecodedPicture large = decode_picture(file, 600, 600);
  ASSERT_TRUE(large.pixels) << large.error;
  EXPECT_EQ(large.halvings, 1);
  EXPECT_EQ(large.pixels->w, 1024);
  // Up to a million pixels a picture decodes whatever its drawn size (the shipped pictures
  // are drawn at several sizes).
  const DecodedPicture tile = decode_picture(write("tile.png", png(1000, 1000)), 20, 20);
  ASSERT_TRUE(tile.pixels) << tile.error;
  EXPECT_EQ(tile.pixels->w, 32);
  // Judged by the rectangle it fills in the scene, not by the window's size: in a small
  // window the same picture is accepted, and shrunk further; an icon is refused in any.
  const DecodedPicture small_window = decode_picture(file, 150, 150, 600, 600);
  ASSERT_TRUE(small_window.pixels) << small_window.error;
  EXPECT_EQ(small_window.halvings, 3);
  EXPECT_FALSE(decode_picture(file, 1520, 1520, 76, 76).pixels) << "a large window";
}

TEST_F(PictureLimitsTest, AnSvgIsRasterisedAtItsDrawnSize) {
  const std::string file = write(
      "box.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='400px' height='200px' viewBox='0 0 4 2'>"
      "<rect width='2' height='2' fill='#ff0000'/></svg>");
  const DecodedPicture d = decode_picture(file, 100, 50);
  ASSERT_TRUE(d.pixels) << d.error;
  EXPECT_EQ(d.width, 400);
  EXPECT_EQ(d.height, 200);
  // An SVG reports halvings like a PNG does: 400 x 200 drawn at 100 x 50 is two steps down, and
  // the pixels have just that size.
  EXPECT_EQ(d.halvings, 2);
  EXPECT_EQ(d.pixels->w, 100);
  EXPECT_EQ(d.pixels->h, 50);
  const auto* px = static_cast<const std::uint8_t*>(d.pixels->pixels);
  EXPECT_EQ(px[0], 255) << "red on the left";
  // The alpha byte of the last pixel in the top row, at 99 * 4 + 3 = 399. The red square covers 2
  // of the 4 units of the viewBox, so the right half stays clear.
  EXPECT_EQ(px[(d.pixels->w - 1) * 4 + 3], 0) << "transparent on the right";
}

// The rasteriser cannot be stopped once it starts: an SVG that would keep it busy for
// minutes is refused from its text, before it is parsed.
TEST_F(PictureLimitsTest, AnSvgThatWouldKeepTheRasteriserBusyIsRefused) {
  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256'>";
  const auto zigzag = [](int points) {
    std::string d = "M0 0";
    for (int i = 0; i < points; ++i)
      d += " L" + std::to_string((i * 37) % 100) + " " + (i % 2 ? "100" : "0");
    return d;
  };
  std::string many_shapes = head;
  for (int i = 0; i < 8; ++i) many_shapes += "<path stroke='#000' d='" + zigzag(2000) + "'/>";
  many_shapes += "</svg>";
  struct Case {
    const char* what;
    std::string svg;
    const char* reason;
  };
  const Case cases[] = {
      {"one line cut into billions of dashes",
       head + "<line x1='-10000' y1='-10000' x2='10000' y2='10000' stroke='#000' "
              "stroke-dasharray='0.00001'/></svg>",
       "of them dashes"},
      {"the same dashes asked for in a style",
       head + "<path style='fill:none;stroke:#000;stroke-dasharray: 0.001 0.001' "
              "d='M-5000 0 H5000'/></svg>",
       "of them dashes"},
      {"a path of 100,000 points", head + "<path d='" + zigzag(100000) + "'/></svg>", "pieces"},
      {"one shape of 6,000 points", head + "<path stroke='#000' d='" + zigzag(6000) + "'/></svg>",
       "pieces each"},
      {"eight shapes of 2,000 points", many_shapes, "pieces each"},
      {"a dash pattern whose quote is never closed",
       head + "<line x1='-10000' y1='-10000' x2='10000' y2='10000' stroke='#000' "
              "stroke-dasharray='0.00001&/></svg>",
       "of them dashes"},
      {"a path whose quote is never closed",
       head + "<path stroke='#000' d='" + zigzag(6000) + "/></svg>", "pieces"},
      {"arcs whose circles are huge",
       head + "<path stroke='#000' stroke-dasharray='1' d='M0 0 a90000 90000 0 1 1 1 0'/></svg>",
       "of them dashes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedPicture d = decode_picture(write("busy.svg", c.svg), 256, 256);
    EXPECT_FALSE(d.pixels);
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
  }
  // Dashes and points an icon really has rasterise as before.
  const DecodedPicture dashed =
      decode_picture(write("dashed.svg", head +
                                             "<line x1='0' y1='10' x2='256' y2='10' stroke='#000' "
                                             "stroke-width='4' stroke-dasharray='8 4'/><path d='" +
                                             zigzag(500) + "'/></svg>"),
                     256, 256);
  EXPECT_TRUE(dashed.pixels) << dashed.error;
}

// SDL2_image's SVG reader reads through a null pointer when an element names the class of a
// style rule left open; such a file is refused before it reaches the reader.
TEST_F(PictureLimitsTest, AnSvgWithAStyleRuleLeftOpenIsRefused) {
  struct Case {
    const char* svg;
    bool refused;
  };
  const Case cases[] = {
      {"<svg width=\"4\"height=\"2\"><style>.{<line class=\">", true},
      {"<svg width='4' height='2'><style>.a{</style><rect class='a' width='2' height='2'/></svg>",
       true},
      {"<svg width='4' height='2'><style>.a{x}<line/>.b{<rect class='b' width='2'/></svg>", true},
      {"<svg width='4' height='2'><style>.a{fill:red</style><rect class='a' width='2'/></svg>",
       true},
      {"<svg width='4' height='2'><style>.a{fill:red}</style><rect class='a' width='2' "
       "height='2'/></svg>",
       false},
  };
  for (const Case& c : cases) {
    const DecodedPicture d = decode_picture(write("styled.svg", c.svg), 4, 2);
    EXPECT_EQ(!d.pixels, c.refused) << c.svg << ": " << d.error;
    if (c.refused) {
      EXPECT_NE(d.error.find("leaves a rule open"), std::string::npos) << d.error;
    }
  }
}

TEST(SvgWork, CountsThePiecesOfEachKindOfShape) {
  struct Case {
    const char* svg;
    std::int64_t segments;
    double length;
  };
  const Case cases[] = {
      {"<path d='M0 0 L30 40 h-30 v-40 z'/>", 4, 50 + 30 + 40},
      {"<path d='m10 10 30 40'/>", 1, 50},  // a move's further pairs are lines
      {"<path d='M0 0 C0 10 10 10 10 0'/>", svg_curve_segments, 30},
      {"<path d='M0 0 1.5.5-1-2'/>", 2,
       std::hypot(1.5, 0.5) +
           std::hypot(2.5, 2.5)},  // compact numbers, as the rasteriser reads them
      {"<polygon points='0,0 3,4 0,4'/>", 3, 5 + 3 + 4},
      {"<line x1='0' y1='0' x2='3' y2='4'/>", 1, 5},
      {"<rect width='10' height='5'/>", 4 + 4 * svg_curve_segments, 30},
      {"<path d='M0 0 L10 0 Q bad'/>", 1, 10},  // a fault drops its numbers, as in the reader
      {"<path d='M0 0 Q1 L10 0'/>", 1, 10},
  };
  for (const Case& c : cases) {
    const SvgWork work = measure_svg_work(c.svg);
    EXPECT_EQ(work.segments, c.segments) << c.svg;
    EXPECT_NEAR(work.length, c.length, 1e-9) << c.svg;
    EXPECT_EQ(work.dashes, 0) << c.svg;
  }
  // Dashes: the length over the shortest pattern, twice for a stretching transform; an odd
  // count of values repeats to an even one.
  EXPECT_NEAR(measure_svg_work("<g stroke-dasharray='5'><line x2='100'/></g>").dashes, 20, 1e-9);
  EXPECT_NEAR(measure_svg_work("<line x2='100' stroke-dasharray='4,1'/>").dashes, 40, 1e-9);
  EXPECT_EQ(measure_svg_work("<line x2='100' stroke-dasharray='none'/>").dashes, 0);
  // A pattern reaches the shapes inside its group only, and a style sheet's reaches all.
  EXPECT_NEAR(
      measure_svg_work("<g stroke-dasharray='5'><line x2='10'/></g><line x2='100'/>").dashes, 2,
      1e-9);
  EXPECT_NEAR(
      measure_svg_work("<style>.a { stroke-dasharray : 10 }</style><line x2='100'/>").dashes, 10,
      1e-9);
}

TEST(PictureHeader, DeclaredSizes) {
  struct Case {
    const char* bytes;
    int w, h;  // 0: refused
  };
  // An inch is 96 pixels and 72 points are an inch. Percentages give no size, so the viewBox
  // supplies it. With one side given, the other follows the viewBox's shape: 60 * 40 / 30 = 80. A
  // tag that is not closed, another tag name and a number too large for a double are refused.
  const Case cases[] = {
      {"<svg width='10' height='20'/>", 10, 20},
      {"<svg width='1in' height='72pt'/>", 96, 96},
      {"<svg width='100%' height='100%' viewBox='0 0 30 40'/>", 30, 40},
      {"<svg width='60' viewBox='0,0,30,40'/>", 60, 80},
      {"\xEF\xBB\xBF  <!-- art --><svg\nheight=\"5\"\nwidth=\"7\">", 7, 5},
      {"<svgx width='10' height='10'/>", 0, 0},
      {"<svg width='10' height='10'", 0, 0},
      {"<svg width='1e400' height='1'/>", 0, 0},
  };
  for (const Case& c : cases) {
    const PictureHeader header = read_picture_header(c.bytes);
    if (c.w == 0) {
      EXPECT_FALSE(header.size) << c.bytes;
      EXPECT_FALSE(header.error.empty()) << c.bytes;
      // A refused header has no size, so the checks below, which read it, must be skipped.
      continue;
    }
    ASSERT_TRUE(header.size) << c.bytes << ": " << header.error;
    EXPECT_TRUE(header.svg);
    EXPECT_EQ(header.size->width, c.w) << c.bytes;
    EXPECT_EQ(header.size->height, c.h) << c.bytes;
  }
}

}  // namespace
}  // namespace bw::sdl
