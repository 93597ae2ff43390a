/*
 * Feeds argument lists to parse_command_line and checks the options it returns or the error text
 * it leaves. The tests go through one helper, which fixes the default content folder, so a test
 * sees /built/content unless its arguments name another.
 */
#include <gtest/gtest.h>

#include "engine/run/app_options.h"

namespace bw::engine {
namespace {

// Returns no value where the arguments are refused. The error text is copied out in either case,
// but only for a caller that passes a place for it.
std::optional<AppOptions> parse(const std::vector<std::string>& args,
                                std::string* error_out = nullptr) {
  std::string error;
  auto options = parse_command_line(args, "/built/content", error);
  if (error_out != nullptr) *error_out = error;
  return options;
}

TEST(CommandLine, NoArgumentsOpenTheWindowOnTheBuiltContent) {
  const auto options = parse({});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, AppOptions::Mode::window);
  EXPECT_EQ(options->content_dir, "/built/content");
  EXPECT_FALSE(options->seed);
  EXPECT_TRUE(options->data_dir.empty());
  EXPECT_FALSE(options->exit_after_first_frame);
  EXPECT_TRUE(parse({"--exit-after-first-frame"})->exit_after_first_frame);
}

TEST(CommandLine, ReadsTheHeadlessOptions) {
  const auto options = parse({"--headless", "--seed", "42", "--data-dir", "/tmp/d", "--script",
                              "s.txt", "--content", "/c"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, AppOptions::Mode::headless);
  // An optional without a value is unequal to any number, so this also proves that the seed was
  // set.
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->data_dir, "/tmp/d");
  EXPECT_EQ(options->script, "s.txt");
  EXPECT_EQ(options->content_dir, "/c");
  EXPECT_EQ(parse({"--check-content"})->mode, AppOptions::Mode::check_content);
  // Help wins over another mode, while --headless with --check-content is refused in the table
  // below.
  EXPECT_EQ(parse({"--headless", "--help"})->mode, AppOptions::Mode::help);
}

TEST(CommandLine, RejectsWhatItCannotRead) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 4294967296 is 2 to the 32nd, one more than 32 unsigned bits hold; "12x" shows that leading
  // digits are not enough.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
      {{"--headless", "--seed"}, "--seed needs a value"},
      {{"--headless", "--seed", "-1"}, "--seed needs a whole number"},
      {{"--headless", "--seed", "12x"}, "--seed needs a whole number"},
      {{"--headless", "--seed", "4294967296"}, "--seed needs a whole number"},
      {{"--headless", "--check-content"}, "cannot be combined"},
      {{"--script", "s.txt"}, "--script needs --headless"},
      {{"--content"}, "--content needs a value"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.args, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bw::engine
