#include "frontend_sdl/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bw::sdl {

MappedFile::MappedFile(const std::string& file, std::size_t limit, std::string& error) {
  // Non-blocking, so that opening a FIFO put in the file's place does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "it is not a regular file";
  } else if (status.st_size == 0) {
    error = "it is empty";
  } else if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    error = "it is " + std::to_string(status.st_size) + " bytes, more than the " +
            std::to_string(limit) + " it may be";
  } else {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      data_ = static_cast<const std::uint8_t*>(at);
      size_ = size;
      mapped_ = true;
    } else {
      read_.resize(size);
      std::size_t done = 0;
      while (done < size) {
        const ssize_t n = ::read(fd, read_.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      if (done == size) {
        data_ = read_.data();
        size_ = size;
      } else {
        read_.clear();
        error = "it cannot be read";
      }
    }
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace bw::sdl
