/*
 * Renders small boxes with rasterize_box and compares single packed pixels with colours worked out
 * by geometry. The probed pixels sit where the answer is certain: well inside a border or fill,
 * clear of an arc, or partly on one, where only a range of alpha is asserted. One test instead
 * compares whole blocks, to show that a small corner cell can stand in for the full box.
 */
#include "look/box_raster.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace bw::look {
namespace {

using Colour = engine::Color;

constexpr Colour blue{0x3A, 0x86, 0xFF, 255};
constexpr Colour red{200, 0, 0, 255};

// Alpha goes in the top byte, then red, green and blue, so the red above packs to 0xFFC80000.
std::uint32_t argb(Colour c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
std::uint32_t alpha_of(std::uint32_t p) { return p >> 24; }

struct Raster {
  BoxShape shape;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width) +
                  static_cast<std::size_t>(x)];
  }
};

// The box is rasterized at its own size, which is why at() may use shape.width as the row stride.
Raster whole(BoxShape shape) { return {shape, rasterize_box(shape, shape.width, shape.height)}; }

TEST(BoxRaster, RoundedCornersAreCutAndSmoothedAndTheInsideIsFilled) {
  const Raster box = whole({100, 60, 20.0f, 0, blue, {}});
  EXPECT_EQ(box.at(0, 0), 0u) << "the corner outside the arc is empty";
  EXPECT_EQ(box.at(99, 59), 0u);
  EXPECT_EQ(box.at(50, 30), argb(blue));
  EXPECT_EQ(box.at(50, 0), argb(blue)) << "straight edges are whole pixels";
  EXPECT_EQ(box.at(0, 30), argb(blue));
  // On the arc (centre 20,20) pixels are partly covered: this one's centre is 19.8 away.
  const std::uint32_t on_arc = box.at(5, 6);
  EXPECT_GT(alpha_of(on_arc), 0u);
  EXPECT_LT(alpha_of(on_arc), 255u);
  EXPECT_EQ(on_arc & 0xFFFFFFu, argb(blue) & 0xFFFFFFu) << "edge pixels keep the fill colour";
}

TEST(BoxRaster, TheBorderRingsTheFill) {
  const Raster box = whole({100, 60, 20.0f, 4, blue, red});
  EXPECT_EQ(box.at(50, 1), argb(red));
  EXPECT_EQ(box.at(50, 3), argb(red));
  // A border of 4 covers rows 0 to 3, so row 4 is the first row of fill.
  EXPECT_EQ(box.at(50, 4), argb(blue));
  EXPECT_EQ(box.at(98, 30), argb(red));
  EXPECT_EQ(box.at(50, 30), argb(blue));
  // Along the arc the border follows the corner.
  const std::uint32_t arc = box.at(7, 7);
  // The centre of pixel (7,7) is 17.7 from the arc centre (20,20), between the inner radius 16 and
  // the outer 20 and over a pixel from both, so no smoothing touches it.
  EXPECT_EQ(alpha_of(arc), 255u);
  EXPECT_EQ(arc, argb(red));
}

TEST(BoxRaster, ABorderOnlyBoxIsHollow) {
  const Raster box = whole({40, 40, 8.0f, 3, {0, 0, 0, 0}, red});
  EXPECT_EQ(box.at(20, 1), argb(red));
  EXPECT_EQ(box.at(20, 20), 0u);
}

TEST(BoxRaster, ARadiusBeyondHalfTheSideMakesAPill) {
  // The radius of 500 has to come down to 20, half the shorter side.
  const Raster pill = whole({100, 40, 500.0f, 0, blue, {}});
  EXPECT_GT(alpha_of(pill.at(0, 20)), 200u) << "the round end touches the left edge";
  EXPECT_EQ(alpha_of(pill.at(0, 0)), 0u);
  EXPECT_EQ(pill.at(20, 20), argb(blue));
  EXPECT_EQ(pill.at(50, 0), argb(blue));
  // This pixel's centre is 22.7 from (20,20), outside the end's radius of 20.
  EXPECT_EQ(alpha_of(pill.at(2, 5)), 0u) << "a half circle at each end, radius 20";
}

TEST(BoxRaster, ACornerCellIsTheWholeBoxCorner) {
  const BoxShape shape{200, 120, 24.5f, 3, blue, red};
  const std::vector<std::uint32_t> all = rasterize_box(shape, 200, 120);
  // 25 is the radius 24.5 rounded up, so the cell holds the entire arc. Its rows are 25 pixels
  // long and the full box's 200, hence the two strides below.
  const std::vector<std::uint32_t> cell = rasterize_box(shape, 25, 25);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      ASSERT_EQ(cell[static_cast<std::size_t>(y * 25 + x)],
                all[static_cast<std::size_t>(y * 200 + x)])
          << x << "," << y;
  // And the box is symmetric, which mirroring the cell into the other corners relies on.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      ASSERT_EQ(all[static_cast<std::size_t>(y * 200 + x)],
                all[static_cast<std::size_t>((119 - y) * 200 + (199 - x))]);
}

TEST(BoxRaster, ATranslucentFillKeepsItsAlpha) {
  const Raster box = whole({20, 20, 0.0f, 0, {10, 20, 30, 128}, {}});
  // The colour bytes stay 10, 20, 30: they are not multiplied by the alpha.
  EXPECT_EQ(box.at(10, 10), (128u << 24) | (10u << 16) | (20u << 8) | 30u);
}

}  // namespace
}  // namespace bw::look
