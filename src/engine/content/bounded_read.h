#pragma once
// Reads a whole file that the app is about to parse, refusing what must not be parsed: a
// file that is not regular (a FIFO would block the read, a device never ends) and one
// larger than the caller's limit. Never blocks and never reads more than limit + 1 bytes.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace bw::engine {

struct BoundedRead {
  enum class Status { ok, missing, not_permitted, not_regular, too_large, failed };
  Status status = Status::failed;
  std::string text;    // the file's bytes when ok
  std::string reason;  // what went wrong, for a message: "permission denied", ...
  // The file that was opened (links followed), also when it was refused after opening: so
  // that a caller can later act on that same file and not on whatever took its name since.
  bool opened = false;
  dev_t device = 0;
  ino_t inode = 0;

  bool ok() const { return status == Status::ok; }
};

// Links are followed: what counts is the file they lead to.
BoundedRead read_bounded_file(const std::filesystem::path& file, std::size_t limit);

}  // namespace bw::engine
