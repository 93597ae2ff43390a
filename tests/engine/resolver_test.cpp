#include "engine/resolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

class ResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = bw::testing::scratch_folder_of_test("resolver");
    fs::remove_all(base_);
    root_ = base_ / "content";
    fs::create_directories(root_ / "images" / "words");
    fs::create_directories(root_ / "sounds" / "easy");
    touch(root_ / "images" / "words" / "3.png");
    touch(root_ / "images" / "words" / "4.svg");
    touch(root_ / "images" / "words" / "5.png");
    touch(root_ / "images" / "words" / "5.svg");
    touch(root_ / "sounds" / "easy" / "1.wav");
    touch(root_ / "sounds" / "easy" / "2.ogg");
    touch(root_ / "sounds" / "easy" / "2.wav");
    touch(root_ / "sounds" / "easy" / "3.mp3");
    touch(root_ / "sounds" / "easy" / "3.wav");
    touch(base_ / "secret.png");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void touch(const fs::path& file) { std::ofstream(file) << "x"; }

  fs::path base_;
  fs::path root_;
};

TEST_F(ResolverTest, FindsTheExtensionByKindInOrderOfPreference) {
  const Resolver resolver(root_);
  const fs::path root = fs::canonical(root_);
  EXPECT_EQ(resolver.resolve("images/words/3", AssetKind::picture), root / "images/words/3.png");
  EXPECT_EQ(resolver.resolve("images/words/4", AssetKind::picture), root / "images/words/4.svg");
  EXPECT_EQ(resolver.resolve("images/words/5", AssetKind::picture), root / "images/words/5.png");
  EXPECT_EQ(resolver.resolve("sounds/easy/1", AssetKind::sound), root / "sounds/easy/1.wav");
  EXPECT_EQ(resolver.resolve("sounds/easy/2", AssetKind::sound), root / "sounds/easy/2.ogg");
  EXPECT_EQ(resolver.resolve("sounds/easy/3", AssetKind::sound), root / "sounds/easy/3.mp3");
  // A kind never finds another kind's files.
  EXPECT_FALSE(resolver.resolve("sounds/easy/1", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words/3", AssetKind::sound));
  // Missing assets, and names given with their extension, find nothing.
  EXPECT_FALSE(resolver.resolve("images/words/6", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words/3.png", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words", AssetKind::picture));
}

TEST_F(ResolverTest, RejectsEveryPathThatCouldLeaveTheRoot) {
  // The file exists one level up, so only the checks keep these out.
  const Resolver resolver(root_);
  const std::string absolute = (base_ / "secret").string();
  const std::string escapes[] = {
      "../secret",
      "images/../../secret",
      "images/./words/3",
      absolute,
      "/images/words/3",
      "images\\words\\3",
      "..\\secret",
      "images//words/3",
      "images/words/3/",
      "C:/images/words/3",
      "",
      ".",
      "..",
  };
  for (const std::string& path : escapes) {
    EXPECT_FALSE(is_safe_asset_path(path)) << path;
    EXPECT_FALSE(resolver.resolve(path, AssetKind::picture)) << path;
  }
  EXPECT_TRUE(is_safe_asset_path("images/words/english/bodyparts/easy/images/3"));
  EXPECT_TRUE(is_safe_asset_path("ads/learning"));
}

TEST_F(ResolverTest, ALinkPointingOutOfTheRootFindsNothing) {
  fs::create_symlink(base_ / "secret.png", root_ / "images" / "words" / "7.png");
  fs::create_directory_symlink(base_, root_ / "up");
  const Resolver resolver(root_);
  EXPECT_FALSE(resolver.resolve("images/words/7", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("up/secret", AssetKind::picture));
  // A link that stays inside is fine.
  fs::create_symlink(root_ / "images" / "words" / "3.png", root_ / "images" / "words" / "8.png");
  EXPECT_TRUE(resolver.resolve("images/words/8", AssetKind::picture));
}

TEST(Resolver, WithoutARootNothingResolves) {
  const Resolver resolver;
  EXPECT_FALSE(resolver.resolve("images/words/3", AssetKind::picture));
}

}  // namespace
}  // namespace bw::engine
