/*
 * Runs a table of files through read_bounded_file under one limit of 4096 bytes and compares the
 * status, the text and the reason that come back. The cases take turns at the same path in a
 * scratch folder, so each clears what the one before it left there.
 */
#include "engine/content/bounded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

// A limit is the largest file read: one of exactly that many bytes is read whole, one byte
// more is refused; what is no regular file is refused without a read that could block.
TEST(BoundedRead, ReadsUpToItsLimitAndRefusesWhatItMustNotRead) {
  const fs::path folder = bw::testing::scratch_folder_of_test("bounded_read");
  fs::remove_all(folder);
  fs::create_directories(folder);
  constexpr std::size_t limit = 4096;
  const auto bytes = [](std::size_t n) {
    // The inner lambda keeps its own copy of n, because the call that made it is over when the
    // case runs. The stream is a temporary, so the file is flushed and closed before it is read.
    return [n](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(n, 'b'); };
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    BoundedRead::Status status;
    // Looked for as a part of the reason, and only where the file is refused; 4097 is limit + 1.
    const char* reason;
  };
  const Case cases[] = {
      {"empty", bytes(0), BoundedRead::Status::ok, ""},
      {"one under the limit", bytes(limit - 1), BoundedRead::Status::ok, ""},
      {"exactly the limit", bytes(limit), BoundedRead::Status::ok, ""},
      {"one over the limit", bytes(limit + 1), BoundedRead::Status::too_large, "4097"},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       BoundedRead::Status::not_regular, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       BoundedRead::Status::not_regular, "not a regular file"},
      {"missing", [](const fs::path&) {}, BoundedRead::Status::missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "file";
    // Does nothing where the path is free, and takes away a link itself, not its target.
    fs::remove_all(file);
    c.make(file);
    const BoundedRead read = read_bounded_file(file, limit);
    EXPECT_EQ(read.status, c.status) << read.reason;
    if (c.status == BoundedRead::Status::ok) {
      EXPECT_EQ(read.text.size(), fs::file_size(file));
    } else {
      EXPECT_TRUE(read.text.empty());
      EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace bw::engine
