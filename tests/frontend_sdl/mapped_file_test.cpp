/*
 * Writes a small file, maps it and compares the bytes, then checks that paths which cannot be
 * mapped give an empty object and a reason in the string passed by reference. The two halves share
 * one temporary folder.
 */
#include "frontend_sdl/mapped_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;

TEST(MappedFileTest, HoldsTheFileBytesOrSaysWhyNot) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::path(testing::TempDir()) / ("mapped_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::string bytes = "glyphs";
  // A zero byte in the middle shows up code that treats the contents as a C string.
  bytes += '\0';
  bytes += "and tables";
  std::ofstream(dir / "font.ttf", std::ios::binary) << bytes;
  std::ofstream(dir / "empty.ttf").close();
  ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);

  std::string error;
  MappedFile font((dir / "font.ttf").string(), 1024, error);
  ASSERT_FALSE(font.empty()) << error;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(font.bytes().data()), font.bytes().size()),
            bytes);
  // Moved, the bytes go with it and stay where they are.
  const std::uint8_t* at = font.bytes().data();
  const MappedFile moved(std::move(font));
  EXPECT_EQ(moved.bytes().data(), at);

  struct Case {
    const char* name;
    std::size_t limit;
    const char* why;
  };
  // font.ttf holds 6 + 1 + 10 = 17 bytes, so a limit of 16 refuses it by one byte.
  const Case refused[] = {
      {"missing.ttf", 1024, "No such file"},
      {"folder", 1024, "not a regular file"},
      {"fifo.ttf", 1024, "not a regular file"},  // and the open did not wait for a writer
      {"empty.ttf", 1024, "empty"},
      {"font.ttf", 16, "more than the 16"},
  };
  for (const Case& c : refused) {
    std::string why;
    const MappedFile file((dir / c.name).string(), c.limit, why);
    EXPECT_TRUE(file.empty()) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bw::sdl
