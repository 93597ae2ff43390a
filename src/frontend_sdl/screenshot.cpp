/*
 * Turns rendered frames into PNG files. save_screenshot draws a list onto a surface in memory
 * through a software renderer, then passes that renderer to save_output_png, which reads the
 * pixels back, makes them opaque, encodes them into a string and writes the string to disk. Both
 * return false on failure and put the reason in `error`, which may be null.
 */
#include "frontend_sdl/screenshot.h"

#include <cmath>
#include <memory>

#include "engine/store/whole_file.h"
#include "frontend_sdl/late_libraries.h"
#include "frontend_sdl/scene_renderer.h"
#include "frontend_sdl/sdl_libraries.h"

namespace bw::sdl {

namespace {

// An SDL stream that appends what is written to it to a string.
std::string* sink_of(SDL_RWops* stream) {
  return static_cast<std::string*>(stream->hidden.unknown.data1);
}

// The stream keeps a bare pointer to `bytes`, so the string must outlive it. Closing frees the
// stream alone and leaves the string to its owner.
SDL_RWops* string_sink(std::string& bytes) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(sink_of(s)->size()); };
  stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
    // Only where it stands: the PNG writer writes straight through.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) {
      // Writes only append, so the position is the string's length.
      return static_cast<Sint64>(sink_of(s)->size());
    }
    return SDL_SetError("a PNG in memory is written straight through");
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
    sink_of(s)->append(static_cast<const char*>(data), size * count);
    // SDL2 counts objects here, not bytes: 10 objects of 4 bytes append 40 bytes and return 10.
    return count;
  };
  stream->close = [](SDL_RWops* s) -> int {
    SDL_FreeRW(s);
    return 0;
  };
  return stream;
}

}  // namespace

bool save_output_png(SDL_Renderer* renderer, const std::string& path, std::string* error) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error != nullptr) *error = std::string("no output to read: ") + SDL_GetError();
    return false;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  if (!shot || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) != 0) {
    if (error != nullptr) *error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  // A frame is opaque; read-back alpha is whatever the renderer left there.
  SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the pitch in bytes, since a surface may pad them beyond w * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(shot->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * shot->pitch);
    // Alpha is the top byte of ARGB8888: 0x00123456 becomes 0xFF123456.
    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000U;
  }
  std::string why;
  const ImageLibrary* image = image_library(&why);
  if (image == nullptr) {
    if (error != nullptr) *error = "cannot write " + path + ": " + why;
    return false;
  }
  // Made in memory and written whole: a full disk or a failing device never leaves a cut
  // file behind a report of success.
  std::string bytes;
  SDL_RWops* sink = string_sink(bytes);
  // The 1 hands the stream to the writer to close, so it is not closed here.
  if (sink == nullptr || image->save_png_rw(shot.get(), sink, 1) != 0 || bytes.empty()) {
    if (error != nullptr) *error = "cannot make the PNG of " + path + ": " + SDL_GetError();
    return false;
  }
  std::string written;
  if (!engine::write_whole_file(path, bytes, written)) {
    if (error != nullptr) *error = written;
    return false;
  }
  return true;
}

bool save_screenshot(const engine::DrawList& list, const std::string& path, std::string* error,
                     const std::string& default_font, const std::filesystem::path& content_root,
                     int width, int height, LogSink log) {
  // One missing side replaces both: 540 x 0 for a 1080 x 1920 scene draws at 1080 x 1920, not 540
  // x 960.
  if (width <= 0 || height <= 0) {
    width = static_cast<int>(std::lround(list.size.w));
    height = static_cast<int>(std::lround(list.size.h));
  }
  if (width <= 0 || height <= 0) {
    if (error != nullptr) *error = "the frame has no size";
    return false;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
      &SDL_FreeSurface);
  if (!target) {
    if (error != nullptr) *error = std::string("cannot make the frame: ") + SDL_GetError();
    return false;
  }
  // Declared before the scene renderer and so destroyed after it: SDL_ttf stays initialised while
  // the scene renderer is torn down.
  const TextLibrary text_library;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  if (renderer == nullptr) {
    if (error != nullptr) *error = std::string("cannot draw offscreen: ") + SDL_GetError();
    return false;
  }
  bool ok = false;
  {
    // The inner scope ends the scene renderer, with its textures, before the SDL renderer they
    // belong to is destroyed.
    SceneRenderer scene_renderer(renderer, std::move(log), default_font, content_root);
    scene_renderer.draw(list,
                        look::Letterbox(list.size.w, list.size.h, width, height, width, height));
    ok = save_output_png(renderer, path, error);
  }
  SDL_DestroyRenderer(renderer);
  return ok;
}

}  // namespace bw::sdl
