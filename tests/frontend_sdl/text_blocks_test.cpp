#include "frontend_sdl/text_blocks.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace bw::sdl {
namespace {

// A label laid out to fit its rectangle at the scene's own size must keep its line breaks
// when the window draws it smaller or larger: the font size is rounded to whole pixels at
// every scale, and that rounding alone must not push a word onto a line of its own.
class TextBlockScaleTest : public testing::TestWithParam<float> {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(TextBlockScaleTest, AWordThatFitsAtTheSceneSizeStaysOnOneLine) {
  const float scale = GetParam();
  const float scene_size = 40.0f;
  const std::string word = "Reproduction";
  FontShelf fonts;
  const LogSink ignore = [](const std::string&) {};
  TTF_Font* reference = fonts.font(BODYWORDS_TEST_FONT, static_cast<int>(scene_size), ignore);
  ASSERT_NE(reference, nullptr);
  int word_width = 0;
  TTF_SizeUTF8(reference, word.c_str(), &word_width, nullptr);
  const float rect_width = static_cast<float>(word_width) * 1.01f;  // a tight fit

  engine::TextStyle look;
  look.value = word;
  const TextBlockKey key =
      text_block_key(BODYWORDS_TEST_FONT, scene_size * scale, look, rect_width * scale);
  TTF_Font* font = fonts.font(BODYWORDS_TEST_FONT, std::get<1>(key), ignore);
  ASSERT_NE(font, nullptr);
  const SurfacePtr block = render_text_block(font, key);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->h, TTF_FontHeight(font)) << "broken into lines at scale " << scale;
}

INSTANTIATE_TEST_SUITE_P(WindowScales, TextBlockScaleTest,
                         testing::Values(0.33f, 0.37f, 0.41f, 0.44f, 0.47f, 0.5f, 0.56f, 0.63f,
                                         0.74f, 0.9f, 1.0f, 1.33f, 2.0f));

// The app's font joins "fi" (and "ff", "fl") into one narrower glyph that drops the dot of
// the i; drawn text keeps every letter as written, each taking its own advance.
TEST(TextBlockLigatureTest, LettersTheFontWouldJoinAreDrawnApart) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  {
    FontShelf fonts;
    const LogSink ignore = [](const std::string&) {};
    TTF_Font* font = fonts.font(BODYWORDS_TEST_FONT, 100, ignore);
    ASSERT_NE(font, nullptr);
    const auto advance = [font](char letter) {
      int min_x = 0, max_x = 0, min_y = 0, max_y = 0, adv = 0;
      TTF_GlyphMetrics32(font, static_cast<Uint32>(letter), &min_x, &max_x, &min_y, &max_y, &adv);
      return adv;
    };
    for (const std::string pair : {"fi", "fl", "ff"}) {
      SCOPED_TRACE(pair);
      // Letters apart take at least their two advances (less a pixel of rounding).
      const int apart = advance(pair[0]) + advance(pair[1]) - 1;
      int joined = 0;
      TTF_SizeUTF8(font, pair.c_str(), &joined, nullptr);
      ASSERT_LT(joined, apart) << "the font no longer joins these letters";
      engine::TextStyle look;
      look.value = pair;
      const SurfacePtr block =
          render_text_block(font, text_block_key(BODYWORDS_TEST_FONT, 100.0f, look, 1000.0f));
      ASSERT_TRUE(block);
      EXPECT_GE(block->w, apart);
    }
  }
  TTF_Quit();
}

bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + std::ptrdiff_t{y} * a->pitch,
                    static_cast<const std::uint8_t*>(b->pixels) + std::ptrdiff_t{y} * b->pitch,
                    static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0)
      return false;
  }
  return true;
}

// A shelf keeps one font for each file and sets it to each size asked for: a text rendered
// after other sizes comes out exactly as from a font opened at its own size.
TEST(FontShelfTest, EachSizeRendersAsAFontOpenedAtThatSize) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  {
    const LogSink ignore = [](const std::string&) {};
    engine::TextStyle look;
    look.value = "Collarbone";
    FontShelf shared;
    for (const int size : {32, 84, 20, 32, 84}) {
      const TextBlockKey key =
          text_block_key(BODYWORDS_TEST_FONT, static_cast<float>(size), look, 2000.0f);
      TTF_Font* font = shared.font(BODYWORDS_TEST_FONT, size, ignore);
      ASSERT_NE(font, nullptr);
      const SurfacePtr after_others = render_text_block(font, key);
      FontShelf own;
      const SurfacePtr alone = render_text_block(own.font(BODYWORDS_TEST_FONT, size, ignore), key);
      ASSERT_TRUE(after_others && alone);
      EXPECT_TRUE(same_pixels(after_others.get(), alone.get())) << "at " << size << " pixels";
    }
    EXPECT_EQ(shared.font("/no/such/font.ttf", 32, ignore), nullptr);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace bw::sdl
