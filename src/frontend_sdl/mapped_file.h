#pragma once
// A file's bytes mapped read-only into memory: pages are read from the file as they are
// touched and stay shareable with the file cache, so a large file of which little is used (a
// font, of which a screen needs a few hundred glyphs) costs only the pages used. Regular
// files only, up to a size limit; where mapping is not possible the bytes are read instead.
// Files are replaced by renaming (as packages install them), which leaves a mapping intact.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace bw::sdl {

class MappedFile {
 public:
  MappedFile() = default;
  // Maps `file`; empty (and why in `error`) when it is missing, not a regular file, empty or
  // larger than `limit`.
  MappedFile(const std::string& file, std::size_t limit, std::string& error);
  MappedFile(MappedFile&& other) noexcept { swap(other); }
  MappedFile& operator=(MappedFile&& other) noexcept {
    MappedFile(std::move(other)).swap(*this);
    return *this;
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  bool empty() const { return size_ == 0; }

 private:
  void swap(MappedFile& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    read_.swap(other.read_);
  }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::vector<std::uint8_t> read_;  // the bytes, when they could not be mapped
};

}  // namespace bw::sdl
