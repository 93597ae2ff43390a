#include "frontend_sdl/text_blocks.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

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
                         testing::Values(0.33f, 0.37f, 0.41f, 0.44f, 0.47f, 0.5f, 0.56f, 0.63f, 0.74f, 0.9f, 1.0f, 1.33f,
                                         2.0f));

}  // namespace
}  // namespace bw::sdl
