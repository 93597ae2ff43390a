#pragma once
// stb_image's PNG decoder, from memory, with every allocation it makes held to what a
// picture of the declared size needs: a stream that inflates past that (a damaged or
// hostile file) fails as soon as it asks for more, rather than growing to gigabytes.

#include <cstddef>
#include <memory>
#include <string>

namespace bw::sdl {

struct StbFree {
  void operator()(unsigned char* p) const;
};
using StbPixels = std::unique_ptr<unsigned char, StbFree>;

// 8-bit RGBA pixels of the PNG in bytes, w x h; none (and why in `error`) when it does not
// decode within the allocations a declared_w x declared_h picture needs.
StbPixels stb_decode_png(const unsigned char* bytes, std::size_t size, int declared_w,
                         int declared_h, int& w, int& h, int& channels, std::string& error);

}  // namespace bw::sdl
