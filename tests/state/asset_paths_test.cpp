/*
 * Checks the paths built from a set name and a word number or view name. Pictures, word images,
 * reading prompts and diagram views share one root with a folder for each set, while word sounds
 * lie in a tree of their own.
 */
#include "state/asset_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bw {
namespace {

struct PathCase {
  // A callable, so that functions with different parameters fit into one table.
  std::function<std::string()> build;
  const char* expected;
};

TEST(AssetPaths, JoinSetAndWordNumberWithoutPadding) {
  const PathCase cases[] = {
      {[] { return picture_path("easy", 3); }, "images/words/english/bodyparts/easy/images/3"},
      {[] { return text_image_path("hard", 16); }, "images/words/english/bodyparts/hard/text/16"},
      {[] { return picture_path("medium", 7); }, "images/words/english/bodyparts/medium/images/7"},
      {[] { return reading_prompt_path("bones", 12); },
       "images/words/english/bodyparts/bones/read_text/12"},
      {[] { return diagram_view_path("circulatory", "/images/circulatory2"); },
       "images/words/english/bodyparts/circulatory/images/circulatory2"},
      {[] { return diagram_view_path("muscles", "/images/muscles_back"); },
       "images/words/english/bodyparts/muscles/images/muscles_back"},
      // Word sounds have their own tree, outside the picture root.
      {[] { return word_sound_path("bones", 12); }, "sounds/bones/12"},
      {[] { return word_sound_path("easy", 1); }, "sounds/easy/1"},
      // A set name outside the catalogue is joined as it stands.
      {[] { return word_sound_path("", 10); }, "sounds//10"},
  };
  // Numbers are joined without leading zeros, and a view name brings its own leading slash, so
  // none is added.
  for (const auto& c : cases) EXPECT_EQ(c.build(), c.expected);
}

}  // namespace
}  // namespace bw
