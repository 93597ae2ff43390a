#include "frontend_sdl/scene_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "frontend_sdl/sdl_libraries.h"
#include "look/draw_rules.h"

namespace bw::sdl {
namespace {

// A frame's asset naming a file by its full path (the renderer here has no content folder).
engine::Asset file_asset(std::string file, engine::AssetKind kind = engine::AssetKind::picture) {
  return {kind, "test", std::move(file)};
}

using Colour = engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::HAlign;
using engine::VAlign;

// The tests tell ink from background by red alone: 0xF7 is 247 for cream and 0x20 is 32 for ink.
constexpr Colour cream{0xF7, 0xF3, 0xEA, 255};
constexpr Colour blue{0x3A, 0x86, 0xFF, 255};
constexpr Colour ink{0x20, 0x20, 0x20, 255};

struct Rgb {
  int r, g, b;
};

// Draws lists into a surface of the given size through the software renderer.
class Canvas {
 public:
  // Surface, renderer and scene are made in this order, as each needs the one before. The log
  // callback holds this, so a Canvas must stay at its address while the scene lives.
  Canvas(int w, int h)
      : w_(w),
        h_(h),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    scene_ = std::make_unique<SceneRenderer>(
        renderer_, [this](const std::string& l) { log.push_back(l); }, BODYWORDS_TEST_FONT);
  }
  ~Canvas() {
    // Taken down in the reverse order: the scene uses the renderer, and the renderer draws into
    // the surface.
    scene_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void draw(const DrawList& list) {
    scene_->draw(list, look::Letterbox(list.size.w, list.size.h, w_, h_, w_, h_));
    // SDL may queue drawing commands; the flush carries them out, so that at() sees the finished
    // picture in the surface.
    SDL_RenderFlush(renderer_);
  }
  // Reads the surface directly and checks no bounds, so x and y must be inside the canvas. The
  // shifts fit ARGB8888, the format the constructor chose, and alpha is left out.
  Rgb at(int x, int y) const {
    std::uint32_t p = 0;
    SDL_memcpy(&p,
               static_cast<const std::uint8_t*>(surface_->pixels) +
                   static_cast<std::ptrdiff_t>(y) * surface_->pitch +
                   static_cast<std::ptrdiff_t>(x) * 4,
               4);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }
  // The box around every pixel darker than the background, or an empty box.
  SDL_Rect ink_box() const {
    // The edges start inside out, so the first dark pixel sets them all. If none is found x1 stays
    // -1, which marks the empty box. A pixel counts as dark when its red is below 150, so a blue
    // box, with red 58, would count as ink too.
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y).r < 150) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  std::vector<std::string> log;

 private:
  int w_, h_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  // Being a member, it is built before the constructor's body creates the scene and destroyed
  // after the destructor's body has reset it, so it is there for the scene's whole life.
  TextLibrary text_library_;
};

// Compares red, green and blue; the alpha of the wanted colour is ignored. A tolerance of 0 asks
// for the exact colour, and a larger one leaves room for rounding in blending.
void expect_colour(Rgb got, Colour want, int tolerance, const char* where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

DrawList scene_of(float w, float h, std::vector<DrawItem> items) {
  DrawList list;
  list.size = {w, h};
  list.background = cream;
  list.items = std::move(items);
  return list;
}

// A plain filled box with square corners and no border; tests that need those set the fields
// afterwards.
DrawItem box_item(engine::Rect r, Colour fill, float opacity = 1.0f) {
  DrawItem item;
  item.rect = r;
  item.opacity = opacity;
  item.box = engine::BoxStyle{fill, 0.0f, {}, 0.0f};
  return item;
}

TEST(SceneRenderer, BarsTakeTheBackgroundAndNothingDrawsOnThem) {
  // A 100 x 200 scene in a 400 x 200 canvas: scale 1, bars 150 pixels wide on either side.
  Canvas canvas(400, 200);
  // The box reaches 50 units past the scene on both sides. The scene itself covers columns 150 to
  // 249, whose outermost pixels are checked below.
  canvas.draw(scene_of(100, 200, {box_item({-50, 0, 200, 200}, blue)}));
  expect_colour(canvas.at(10, 100), cream, 0, "left bar");
  expect_colour(canvas.at(390, 100), cream, 0, "right bar");
  expect_colour(canvas.at(150, 100), blue, 0, "scene's left edge");
  expect_colour(canvas.at(249, 100), blue, 0, "scene's right edge");
}

TEST(SceneRenderer, OpacityBlendsAndZeroOpacityDrawsNothing) {
  Canvas canvas(100, 100);
  canvas.draw(scene_of(100, 100,
                       {box_item({0, 0, 50, 100}, {255, 0, 0, 255}, 0.5f),
                        box_item({50, 0, 50, 100}, {255, 0, 0, 255}, 0.0f)}));
  // Halfway between red and cream: (255 + 247) / 2 = 251, (0 + 243) / 2 = 121.5 and (0 + 234) / 2
  // = 117.
  expect_colour(canvas.at(25, 50), {251, 122, 117, 255}, 2, "half-transparent red on cream");
  expect_colour(canvas.at(75, 50), cream, 0, "invisible");
}

TEST(SceneRenderer, ADisabledButtonIsDimmedAndTheBannerIsDrawnOnTop) {
  const std::string banner_file = (std::filesystem::path(testing::TempDir()) /
                                   ("renderer_banner_" + std::to_string(::getpid()) + ".png"))
                                      .string();
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF00AA00u);
    ASSERT_EQ(IMG_SavePNG(s, banner_file.c_str()), 0);
    SDL_FreeSurface(s);
  }
  Canvas canvas(100, 100);
  DrawItem disabled = box_item({0, 0, 100, 100}, {255, 0, 0, 255});
  disabled.dimmed = true;
  DrawList list = scene_of(100, 100, {disabled});
  // The strip overlaps the lowest 20 rows of the dimmed box, so its colour there shows which of
  // the two was drawn last.
  list.banner = engine::BannerItem{{0, 80, 100, 20}, file_asset(banner_file)};
  canvas.draw(list);
  // Red kept at the dimmed share of its opacity, over cream.
  const auto mix = [](int fg, int bg) {
    return static_cast<std::uint8_t>(
        std::lround(look::dimmed_opacity * static_cast<float>(fg) +
                    (1.0f - look::dimmed_opacity) * static_cast<float>(bg)));
  };
  expect_colour(canvas.at(50, 40), {mix(255, cream.r), mix(0, cream.g), mix(0, cream.b), 255}, 2,
                "dimmed");
  // The banner picture (64 x 10) fills the full width of its 100 x 20 strip, centred: rows
  // 82.2 to 97.8.
  expect_colour(canvas.at(50, 90), {0x00, 0xAA, 0x00, 255}, 0, "banner");
  // Row 80 is in the strip but above the picture, so the box must show through: the strip has no
  // background of its own.
  expect_colour(canvas.at(50, 80), {mix(255, cream.r), mix(0, cream.g), mix(0, cream.b), 255}, 2,
                "above the banner picture, within its strip");
  std::filesystem::remove(banner_file);
}

TEST(SceneRenderer, ARoundedBoxWithBorderIsDrawnAtTheOutputScale) {
  // A 1000 x 1000 scene at half size: the box 400 x 200 at (100, 100) lands at (50, 50)
  // 200 x 100 with radius 20 and a border of 4 pixels.
  Canvas canvas(500, 500);
  DrawItem item = box_item({100, 100, 400, 200}, blue);
  item.box->radius = 40;
  item.box->border = {200, 0, 0, 255};
  item.box->border_width = 8;
  canvas.draw(scene_of(1000, 1000, {item}));
  // The corner arc is centred at (70, 70) with radius 20. This pixel's centre is about 26 away
  // from it, so it stays background.
  expect_colour(canvas.at(51, 51), cream, 0, "outside the rounded corner");
  expect_colour(canvas.at(150, 51), {200, 0, 0, 255}, 0, "top border");
  // The border covers rows 50 to 53, so this is its last row and the next check is the first of
  // the fill.
  expect_colour(canvas.at(150, 53), {200, 0, 0, 255}, 0, "top border, inner row");
  expect_colour(canvas.at(150, 54), blue, 0, "fill below the border");
  expect_colour(canvas.at(150, 100), blue, 0, "centre");
  expect_colour(canvas.at(248, 148), cream, 0, "bottom-right corner cut");
  expect_colour(canvas.at(248, 100), {200, 0, 0, 255}, 0, "right border");
  // About 17.7 from the arc's centre, between the border's inner radius 16 and outer radius 20. A
  // border made of straight strips would miss it.
  expect_colour(canvas.at(57, 57), {200, 0, 0, 255}, 40, "border follows the arc");
}

TEST(SceneRenderer, APictureKeepsItsShapeCentredInItsRectangle) {
  const std::string file = (std::filesystem::path(testing::TempDir()) /
                            ("renderer_picture_200x100_" + std::to_string(::getpid()) + ".png"))
                               .string();
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF3A86FFu);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
  }
  Canvas canvas(200, 200);
  DrawItem item;
  item.rect = {0, 0, 200, 200};
  item.picture = file_asset(file);
  // The picture is twice as wide as high, so it fills the width of 200 and takes 100 rows, from 50
  // to 149.
  canvas.draw(scene_of(200, 200, {item}));
  expect_colour(canvas.at(100, 20), cream, 0, "above the picture");
  expect_colour(canvas.at(100, 55), blue, 0, "picture's top");
  expect_colour(canvas.at(1, 100), blue, 0, "picture's left edge");
  expect_colour(canvas.at(100, 144), blue, 0, "picture's bottom");
  expect_colour(canvas.at(100, 180), cream, 0, "below the picture");
  EXPECT_TRUE(canvas.log.empty());
  std::filesystem::remove(file);
}

// Text in the test font, with a rectangle, alignment and size in scene units. A test that needs
// another font file replaces item.font afterwards.
DrawItem text_item(engine::Rect r, std::string value, HAlign align, VAlign valign,
                   float size = 40) {
  DrawItem item;
  item.rect = r;
  item.text = engine::TextStyle{std::move(value), "fonts/test", size, ink, align, valign};
  item.font = file_asset(BODYWORDS_TEST_FONT, engine::AssetKind::font);
  return item;
}

TEST(SceneRenderer, GeometryAndTextBeyondWhatTheLoaderTakesAreDrawnWithinBounds) {
  // Draw lists are made at run time as well, so the renderer holds its own line: a box whose
  // rectangle overflows an int in pixels and whose radius asks for gigabytes of corner, and
  // texts far larger and longer than any scene may hold.
  Canvas canvas(200, 200);
  // The rectangle runs from -2e9 to 2e9, and its width of 4e9 is more than a 32-bit int holds. The
  // canvas lies near its middle, some 2e9 from the edges, beyond the reach of the 1e9 radius and
  // the 1e6 border.
  DrawItem huge = box_item({-2e9f, -2e9f, 4e9f, 4e9f}, blue);
  huge.box->radius = 1e9f;
  huge.box->border = {200, 0, 0, 255};
  huge.box->border_width = 1e6f;
  DrawItem tall = text_item({0, 0, 200, 200}, "W", HAlign::center, VAlign::middle, 5000);
  // 1 << 20 is 1 048 576 letters with no space among them to break a line at.
  DrawItem long_text =
      text_item({0, 0, 200, 200}, std::string(1u << 20, 'a'), HAlign::left, VAlign::top, 20);
  canvas.draw(scene_of(200, 200, {huge}));
  // The box covers the whole canvas; its corners and border lie far outside it.
  expect_colour(canvas.at(100, 100), blue, 0, "inside the huge box");
  expect_colour(canvas.at(0, 0), blue, 0, "canvas corner, inside the huge box");
  canvas.draw(scene_of(200, 200, {tall}));
  EXPECT_GT(canvas.ink_box().w, 0) << "the letter, drawn at the largest size text opens at";
  canvas.draw(scene_of(200, 200, {long_text}));
  EXPECT_GT(canvas.ink_box().w, 0) << "the start of the text";
}

// Words enough for a title of about 2 500 bytes, inside every limit of the loader.
std::string long_title() {
  std::string title;
  while (title.size() < 2490) title += "sternocleidomastoid ";
  return title;
}

TEST(SceneRenderer, ATextWhoseLinesWouldCoverMoreThanATextMayIsNotDrawnAndSaidOnce) {
  // At size 512 in a rectangle as wide as a scene may be, its lines make a block of hundreds
  // of millions of pixels at the scene's own size (a window at any scale draws it so).
  for (const float canvas_side : {256.0f, 2048.0f}) {
    Canvas canvas(static_cast<int>(canvas_side), static_cast<int>(canvas_side));
    const DrawItem title =
        text_item({0, 0, 16384, 16384}, long_title(), HAlign::center, VAlign::top, 512);
    canvas.draw(scene_of(16384, 16384, {title}));
    canvas.draw(scene_of(16384, 16384, {title}));
    EXPECT_EQ(canvas.ink_box().w, 0) << canvas_side;
    ASSERT_EQ(canvas.log.size(), 1u) << canvas_side;
    EXPECT_NE(canvas.log[0].find("is not drawn"), std::string::npos) << canvas.log[0];
    EXPECT_NE(canvas.log[0].find("square units a text may cover"), std::string::npos)
        << canvas.log[0];
  }
}

TEST(SceneRenderer, OnlyThePartOfATextOnTheScreenIsDrawnAndItIsDrawnWhereItBelongs) {
  // Twelve lines, drawn whole on a tall canvas, and with their top half above a short one.
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "wrist\n";
  const auto item_at = [&](float y) {
    return text_item({0, y, 400, 1200}, lines, HAlign::left, VAlign::top, 80);
  };
  Canvas whole(400, 1200);
  whole.draw(scene_of(400, 1200, {item_at(0)}));
  Canvas half(400, 600);
  half.draw(scene_of(400, 600, {item_at(-600)}));
  ASSERT_GT(half.ink_box().h, 300) << "the lower lines are drawn";
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x) {
      const Rgb a = whole.at(x, y + 600);
      const Rgb b = half.at(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(half.log.empty()) << half.log[0];
}

TEST(SceneRenderer, TextIsAlignedInsideItsRectangle) {
  struct Case {
    HAlign align;
    VAlign valign;
    // A false flag is checked as strictly as a true one: the ink must then stay away from that
    // edge, so centred text has to keep clear of all four.
    bool left, right, top, bottom;  // which edge the ink hugs
  };
  const Case cases[] = {
      {HAlign::left, VAlign::top, true, false, true, false},
      {HAlign::right, VAlign::bottom, false, true, false, true},
      {HAlign::center, VAlign::middle, false, false, false, false},
  };
  for (const Case& c : cases) {
    Canvas canvas(400, 400);
    canvas.draw(scene_of(400, 400, {text_item({0, 0, 400, 400}, "wrist", c.align, c.valign)}));
    const SDL_Rect ink_box = canvas.ink_box();
    ASSERT_GT(ink_box.w, 40) << "the word is drawn";
    // Within one font size of the edge: the font's own margins above and below the glyphs.
    EXPECT_EQ(ink_box.x < 40, c.left) << ink_box.x;
    EXPECT_EQ(ink_box.x + ink_box.w > 360, c.right) << ink_box.x + ink_box.w;
    EXPECT_EQ(ink_box.y < 40, c.top) << ink_box.y;
    EXPECT_EQ(ink_box.y + ink_box.h > 360, c.bottom) << ink_box.y + ink_box.h;
    // The vertical tolerance is wider because the word has no letters reaching below the baseline,
    // so its ink need not sit in the middle of its line.
    if (c.align == HAlign::center) {
      EXPECT_NEAR(ink_box.x + ink_box.w / 2.0, 200, 4);
      EXPECT_NEAR(ink_box.y + ink_box.h / 2.0, 200, 12);
    }
  }
}

TEST(SceneRenderer, TextWrapsAtTheRectangleWidth) {
  Canvas canvas(300, 300);
  canvas.draw(scene_of(300, 300,
                       {text_item({50, 0, 200, 300}, "the small intestine is long", HAlign::center,
                                  VAlign::middle, 36)}));
  // The rectangle spans columns 50 to 250, and the ink must stay within it. Ink more than two font
  // sizes high cannot come from a single line.
  const SDL_Rect box = canvas.ink_box();
  EXPECT_GE(box.x, 50);
  EXPECT_LE(box.x + box.w, 250);
  EXPECT_GT(box.h, 36 * 2) << "more than one line";
}

TEST(SceneRenderer, TextIsRenderedAtTheOutputSizeNotScaledUp) {
  // The same scene at twice the output size gives text twice as tall, and as sharp: the
  // stems of the letters are still solid ink, not a blur.
  auto ink_height = [](int size) {
    Canvas canvas(size, size);
    canvas.draw(
        scene_of(200, 200, {text_item({0, 0, 200, 200}, "l", HAlign::center, VAlign::middle, 60)}));
    const SDL_Rect box = canvas.ink_box();
    // Counts pixels with red below 0x30, close to the full ink value 0x20. Blurred edges are
    // lighter and do not count.
    int solid = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x) solid += canvas.at(x, y).r < 0x30 ? 1 : 0;
    return std::pair{box.h, solid};
  };
  const auto [small_h, small_solid] = ink_height(200);
  const auto [large_h, large_solid] = ink_height(400);
  // Twice the scale doubles the height, give or take edge pixels. Text stretched from the small
  // size would pass this too, so the count of solid pixels below is needed as well; it asks for
  // more than three times instead of four to allow for soft edges.
  EXPECT_NEAR(large_h, 2 * small_h, 3);
  EXPECT_GT(large_solid, 3 * small_solid) << "four times the area of solid ink";
}

TEST(SceneRenderer, AFontThatDoesNotOpenDrawsNoTextAndIsReported) {
  Canvas canvas(100, 100);
  DrawItem item = text_item({0, 0, 100, 100}, "ear", HAlign::center, VAlign::middle);
  item.font = file_asset("/nonexistent/font.ttf", engine::AssetKind::font);
  canvas.draw(scene_of(100, 100, {item}));
  // Drawn a second time to show that the failed font is reported once and not in each frame.
  canvas.draw(scene_of(100, 100, {item}));
  EXPECT_EQ(canvas.ink_box().w, 0);
  ASSERT_EQ(canvas.log.size(), 1u);
  EXPECT_NE(canvas.log[0].find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace bw::sdl
