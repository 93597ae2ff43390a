/*
 * Reads a file through a single descriptor, so the type and size checks apply to the very file
 * whose bytes are returned. The buffer starts from the reported size and grows if the file does,
 * up to one byte past the limit.
 */
#include "engine/content/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bw::engine {

BoundedRead read_bounded_file(const std::filesystem::path& file, std::size_t limit) {
  BoundedRead result;
  // Drops any partial text but keeps opened, device and inode. The descriptor is not closed here,
  // so each caller does that first.
  const auto failed = [&](BoundedRead::Status status, std::string reason) {
    result.status = status;
    result.reason = std::move(reason);
    result.text.clear();
    return result;
  };
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return failed(BoundedRead::Status::missing, "missing");
    if (error == EACCES || error == EPERM) {
      return failed(BoundedRead::Status::not_permitted, std::strerror(error));
    }
    return failed(BoundedRead::Status::failed, std::strerror(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return failed(BoundedRead::Status::failed, std::strerror(error));
  }
  // Recorded before the checks below, so a refused file can still be identified.
  result.opened = true;
  result.device = info.st_dev;
  result.inode = info.st_ino;
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed(BoundedRead::Status::not_regular,
                  S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }
  // The sign is tested first, as a negative size would turn huge in the cast.
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > limit) {
    ::close(fd);
    return failed(BoundedRead::Status::too_large, "it is " + std::to_string(info.st_size) +
                                                      " bytes, more than the " +
                                                      std::to_string(limit) + " allowed");
  }
  // The size may change while it is read: read at most one byte past the limit to see that.
  result.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  while (done < result.text.size()) {
    const ssize_t n = ::read(fd, result.text.data() + done, result.text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return failed(BoundedRead::Status::failed, std::strerror(error));
    }
    // End of file. The spare byte lets an unchanged file finish here without growing the buffer.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // A full buffer means the file grew. With a limit of 100 and a reported size of 10, it goes
    // 11, 22, 44, 88, 101, and filling 101 ends the loop as too large.
    if (done == result.text.size() && done <= limit) {
      result.text.resize(std::min(limit + 1, result.text.size() * 2));
    }
  }
  ::close(fd);
  if (done > limit) {
    return failed(BoundedRead::Status::too_large,
                  "it grew past the " + std::to_string(limit) + " bytes allowed");
  }
  // Cuts the unused tail, also when the file shrank meanwhile. An empty file ends as ok with empty
  // text.
  result.text.resize(done);
  result.status = BoundedRead::Status::ok;
  return result;
}

}  // namespace bw::engine
