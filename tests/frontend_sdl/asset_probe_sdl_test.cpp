#include "frontend_sdl/asset_probe_sdl.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("bw_probe_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::string& bytes) const {
    fs::path file = folder_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string head_of(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    // A file shorter than the request leaves gcount below bytes; the resize then drops the unread
    // zero padding.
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
  // The cuts fall inside the formats: 20 bytes is less than the 44 of a plain PCM WAV header,
  // while 60 bytes of a PNG cover its 8-byte signature and 25-byte IHDR chunk but not the whole
  // picture.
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

// The font with one of its tables (found by its tag in the table directory) zeroed.
std::string with_table_zeroed(std::string font, const std::string& tag) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>((static_cast<unsigned char>(font[at]) << 8) |
                                    static_cast<unsigned char>(font[at + 1]));
  };
  const auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
  const std::size_t tables = u16(4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (font.compare(entry, 4, tag) != 0 && tag != "*") continue;
    const std::size_t offset = u32(entry + 8);
    const std::size_t length = u32(entry + 12);
    std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(offset), length, '\0');
  }
  return font;
}

// A font that opens, and even says it has the letters, but draws nothing, would leave every
// word of the app invisible: the check draws a word with it.
TEST_F(AssetProbeTest, AFontThatDrawsNoLettersIsRefused) {
  auto probe = make_asset_probe();
  const std::string andika = head_of(BODYWORDS_TEST_FONT, std::size_t{64} << 20);
  for (const char* tag : {"glyf", "loca", "hmtx", "*"}) {
    SCOPED_TRACE(tag);
    const fs::path file = write("zeroed.ttf", with_table_zeroed(andika, tag));
    const auto problem = probe->open(file, AssetKind::font);
    ASSERT_TRUE(problem.has_value()) << "the font opened";
    EXPECT_FALSE(problem->empty());
  }
  EXPECT_EQ(probe->open(write("whole.ttf", with_table_zeroed(andika, "none")), AssetKind::font),
            std::nullopt);
}

TEST_F(AssetProbeTest, AFolderOrADeviceInPlaceOfAnAssetIsNotRead) {
  auto probe = make_asset_probe();
  fs::create_directories(folder_ / "folder.ttf");
  // Reading /dev/zero never reaches an end, so a probe that read the whole file would not return.
  // remove_all in TearDown deletes the link, not the device.
  fs::create_symlink("/dev/zero", folder_ / "zero.wav");
  EXPECT_NE(probe->open(folder_ / "folder.ttf", AssetKind::font), std::nullopt);
  EXPECT_NE(probe->open(folder_ / "zero.wav", AssetKind::sound), std::nullopt);
}

// The check opens SDL's audio to decode the clips; SDL must not swallow SIGTERM into an event
// queue that the check never reads, or a busy check could not be stopped.
TEST_F(AssetProbeTest, ASignalStillEndsTheCheckOnceSoundIsOpen) {
  const fs::path tone = folder_ / "tone.wav";
  write_tone(tone, 0.2, 440);
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto probe = make_asset_probe();
      if (probe->open(tone, AssetKind::sound)) ::_exit(3);
      ::raise(signal_number);
      ::_exit(0);  // the signal was caught and the check went on
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "signal " << signal_number << " did not end it; status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
  }
}

}  // namespace
}  // namespace bw::sdl
