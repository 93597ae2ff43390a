#include "frontend_sdl/asset_probe_sdl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/scene.h"
#include "tone.h"

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;
using engine::AssetKind;

class AssetProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("bw_probe_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::string& bytes) const {
    fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string head_of(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
  }

  fs::path folder_;
};

TEST_F(AssetProbeTest, OpensWorkingAssetsOfEachKind) {
  auto probe = make_asset_probe();
  const fs::path tone = folder_ / "tone.wav";
  write_tone(tone, 0.2, 440);
  EXPECT_EQ(probe->open(tone, AssetKind::sound), std::nullopt);
  EXPECT_EQ(probe->open(BODYWORDS_TEST_FONT, AssetKind::font), std::nullopt);
  EXPECT_EQ(
      probe->open(fs::path(BODYWORDS_TEST_DATA) / "fixture/ui/icon_book.png", AssetKind::picture),
      std::nullopt);
}

TEST_F(AssetProbeTest, MeasuresATextAsTheWindowLaysItOut) {
  auto probe = make_asset_probe(BODYWORDS_TEST_FONT);
  std::string title;
  while (title.size() < 2490) title += "sternocleidomastoid ";
  const auto style = [](std::string value, float size) {
    engine::TextStyle look;
    look.value = std::move(value);
    look.size = size;
    return look;
  };
  // The window's own: the longest words at the largest shipped size.
  EXPECT_EQ(probe->text(BODYWORDS_TEST_FONT, style("great saphenous vein", 120), 1000),
            std::nullopt);
  EXPECT_EQ(probe->text("", style("wrist", 48), 400), std::nullopt) << "the default font";
  // Inside every limit of the loader, but its lines would cover hundreds of scenes.
  const auto huge = probe->text(BODYWORDS_TEST_FONT, style(title, 512), 16384);
  ASSERT_TRUE(huge);
  EXPECT_NE(huge->find("square units a text may cover"), std::string::npos) << *huge;
  // As many lines in a narrow column: the same text, one word a line.
  const auto tall = probe->text("", style(title, 120), 200);
  ASSERT_TRUE(tall);
  EXPECT_NE(tall->find("lines make a block of"), std::string::npos) << *tall;
}

TEST_F(AssetProbeTest, NamesWhatIsWrongWithAssetsThatDoNotOpen) {
  auto probe = make_asset_probe();
  const fs::path tone = folder_ / "tone.wav";
  write_tone(tone, 0.2, 440);
  const fs::path png = fs::path(BODYWORDS_TEST_DATA) / "fixture/ui/icon_book.png";
  struct Case {
    const char* what;
    fs::path file;
    AssetKind kind;
  };
  const Case cases[] = {
      {"font cut short", write("cut.ttf", head_of(BODYWORDS_TEST_FONT, 2000)), AssetKind::font},
      {"text named as a font", write("text.ttf", "not a font"), AssetKind::font},
      {"empty font", write("empty.ttf", ""), AssetKind::font},
      {"sound cut in its header", write("cut.wav", head_of(tone, 20)), AssetKind::sound},
      {"text named as a sound", write("text.wav", "not a sound at all"), AssetKind::sound},
      {"picture cut short", write("cut.png", head_of(png, 60)), AssetKind::picture},
      {"text named as a picture", write("text.png", "not a picture"), AssetKind::picture},
  };
  for (const Case& c : cases) {
    const auto problem = probe->open(c.file, c.kind);
    ASSERT_TRUE(problem.has_value()) << c.what << " opened";
    EXPECT_FALSE(problem->empty()) << c.what;
  }
}

TEST_F(AssetProbeTest, AFolderOrADeviceInPlaceOfAnAssetIsNotRead) {
  auto probe = make_asset_probe();
  fs::create_directories(folder_ / "folder.ttf");
  fs::create_symlink("/dev/zero", folder_ / "zero.wav");
  EXPECT_NE(probe->open(folder_ / "folder.ttf", AssetKind::font), std::nullopt);
  EXPECT_NE(probe->open(folder_ / "zero.wav", AssetKind::sound), std::nullopt);
}

}  // namespace
}  // namespace bw::sdl
