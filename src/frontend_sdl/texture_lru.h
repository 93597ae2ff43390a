#pragma once
// Textures kept by key, least recently drawn dropped first once the kept bytes exceed the
// budget. Textures drawn in the current frame are always kept.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace bw::sdl {

template <typename Key>
class TextureLru {
 public:
  explicit TextureLru(std::size_t budget_bytes) : budget_(budget_bytes) {}
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;
  ~TextureLru() { clear(); }

  // The kept texture for key, marked as drawn in this frame; null when none is kept. A
  // texture kept as null (a file that failed to load) is found too: `found` says so.
  SDL_Texture* find(const Key& key, std::uint64_t frame, bool* found = nullptr) {
    auto it = entries_.find(key);
    if (found != nullptr) *found = it != entries_.end();
    if (it == entries_.end()) return nullptr;
    it->second.last_frame = frame;
    return it->second.texture;
  }

  void keep(const Key& key, SDL_Texture* texture, std::size_t bytes, std::uint64_t frame) {
    auto [it, inserted] = entries_.try_emplace(key);
    if (!inserted) {
      bytes_ -= it->second.bytes;
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    }
    it->second = {texture, bytes, frame};
    bytes_ += bytes;
  }

  // Drops least recently drawn textures, never one drawn in `frame`, until within budget;
  // the bytes dropped.
  std::size_t trim(std::uint64_t frame) {
    const std::size_t before = bytes_;
    while (bytes_ > budget_) {
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.last_frame == frame || it->second.bytes == 0) continue;
        if (oldest == entries_.end() || it->second.last_frame < oldest->second.last_frame)
          oldest = it;
      }
      if (oldest == entries_.end()) break;
      bytes_ -= oldest->second.bytes;
      if (oldest->second.texture != nullptr) SDL_DestroyTexture(oldest->second.texture);
      entries_.erase(oldest);
    }
    return before - bytes_;
  }

  void clear() {
    for (auto& [key, entry] : entries_)
      if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    bytes_ = 0;
  }

  bool contains(const Key& key) const { return entries_.contains(key); }
  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t last_frame = 0;
  };
  std::map<Key, Entry> entries_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
};

// The memory a texture of this size takes, four bytes a pixel.
inline std::size_t texture_bytes(int w, int h) {
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U;
}

}  // namespace bw::sdl
