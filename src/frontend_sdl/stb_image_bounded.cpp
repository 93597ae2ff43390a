#include "frontend_sdl/stb_image_bounded.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/limits.h"

namespace bw::sdl {
namespace {

// The most one decode on this thread may hold in a single allocation.
thread_local std::size_t allocation_cap = 0;

void* bounded_malloc(std::size_t n) { return n <= allocation_cap ? std::malloc(n) : nullptr; }
void* bounded_realloc(void* p, std::size_t n) {
  return n <= allocation_cap ? std::realloc(p, n) : nullptr;
}

}  // namespace
}  // namespace bw::sdl

#define STBI_MALLOC(n) bw::sdl::bounded_malloc(n)
#define STBI_REALLOC(p, n) bw::sdl::bounded_realloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
// The allocation macros above expand inside the library's C-style code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

static_assert(STBI_MAX_DIMENSIONS == bw::engine::limits::max_picture_side);

namespace bw::sdl {

void StbFree::operator()(unsigned char* p) const { stbi_image_free(p); }

StbPixels stb_decode_png(const unsigned char* bytes, std::size_t size, int declared_w,
                         int declared_h, int& w, int& h, int& channels, std::string& error) {
  if (size > static_cast<std::size_t>(INT_MAX) || declared_w <= 0 || declared_h <= 0) {
    error = "it is too large to decode";
    return nullptr;
  }
  // The largest buffers a picture of this size needs: its inflated rows at 16 bits and four
  // channels with a filter byte each, and the compressed data gathered from its chunks
  // (in a buffer that doubles as it grows).
  const std::size_t row = static_cast<std::size_t>(declared_w) * 8 + 1;
  allocation_cap = std::max(row * static_cast<std::size_t>(declared_h), 2 * size) + 8192;
  StbPixels pixels(stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4));
  allocation_cap = 0;
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error =
        std::string("it does not decode as PNG") + (why != nullptr ? std::string(": ") + why : "");
  }
  return pixels;
}

}  // namespace bw::sdl
