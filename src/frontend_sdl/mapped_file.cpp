/*
 * Offers a file's bytes through data_ and size_, whether they come from a mapping or from a copy
 * held in read_. The constructor leaves the object empty and sets `error` when it gets neither,
 * and mapped_ records which case holds, since only a mapping must be unmapped.
 */
#include "frontend_sdl/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/content/bounded_read.h"

namespace bw::sdl {

MappedFile::MappedFile(const std::string& file, std::size_t limit, std::string& error) {
  // Non-blocking, so that opening a FIFO put in the file's place does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return;
  }
  struct stat status {};
  // Checked on the open descriptor, so type and size belong to the very file that is mapped, even
  // if the path is renamed over meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "it is not a regular file";
  } else if (status.st_size == 0) {
    // mmap refuses a length of zero, so this case must come first.
    error = "it is empty";
  } else if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    error = "it is " + std::to_string(status.st_size) + " bytes, more than the " +
            std::to_string(limit) + " it may be";
  } else {
    const auto size = static_cast<std::size_t>(status.st_size);
    // The mapping outlasts the descriptor, which is closed below.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      data_ = static_cast<const std::uint8_t*>(at);
      size_ = size;
      mapped_ = true;
    } else {
      // This opens the path afresh, so the limit and emptiness are checked again.
      const engine::BoundedRead read = engine::read_bounded_file(file, limit);
      if (read.ok() && !read.text.empty()) {
        read_.assign(read.text.begin(), read.text.end());
        data_ = read_.data();
        size_ = read_.size();
      } else {
        error = read.ok() ? "it is empty" : read.reason;
      }
    }
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace bw::sdl
