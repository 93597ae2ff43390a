/*
 * Replaces a file's bytes by filling a temporary neighbour and renaming it into place, with each
 * failure turned into text for the caller.
 */
#include "engine/store/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bw::engine {

namespace {

// A write may take only part of the data, so the loop drops what was taken and goes on; one
// interrupted by a signal is tried again.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool write_whole_file(const std::filesystem::path& file, std::string_view bytes,
                      std::string& error) {
  const auto failed = [&](const std::string& why) {
    error = "cannot write " + file.string() + ": " + why;
    return false;
  };
  if (file.empty() || !file.has_filename()) return failed("no file name");
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return failed(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }
  static std::atomic<unsigned> sequence{0};
  std::filesystem::path temporary;
  int fd = -1;
  // Only a name already taken is worth another try with the next sequence number; any other error
  // ends the loop.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return failed(std::strerror(errno));
  const auto undo = [&](int code) {
    ::unlink(temporary.c_str());
    return failed(std::strerror(code));
  };
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
    // Saved first, since close and unlink may overwrite errno and the report would then name the
    // wrong cause.
    const int code = errno;
    ::close(fd);
    return undo(code);
  }
  if (::close(fd) != 0) return undo(errno);
  if (std::rename(temporary.c_str(), file.c_str()) != 0) return undo(errno);
  return true;
}

}  // namespace bw::engine
