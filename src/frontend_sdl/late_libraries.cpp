/*
 * Loads the mixer and image libraries at run time and hands out tables of their functions. Each
 * getter holds one static Late, whose constructor tries the platform's file names in order and
 * resolves the functions; later calls get the same table, or the same failure, without another
 * try.
 */
#include "frontend_sdl/late_libraries.h"

#include <SDL.h>

#include <cstddef>
#include <string>

namespace bw::sdl {
namespace {

#if defined(_WIN32)
constexpr const char* mixer_files[] = {"SDL2_mixer.dll"};
constexpr const char* image_files[] = {"SDL2_image.dll"};
#elif defined(__APPLE__)
constexpr const char* mixer_files[] = {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
constexpr const char* image_files[] = {"libSDL2_image-2.0.0.dylib", "libSDL2_image.dylib"};
#else
constexpr const char* mixer_files[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
constexpr const char* image_files[] = {"libSDL2_image-2.0.so.0", "libSDL2_image.so"};
#endif

// Resolves one function; false (and why) when the library lacks it.
template <typename F>
bool find(void* handle, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (function == nullptr) error = std::string("no ") + name + " in the library";
  return function != nullptr;
}

// A library opened from the first of its files that loads, with its functions resolved by
// `resolve`; made once, on first use.
template <typename Library>
class Late {
 public:
  template <std::size_t N>
  Late(const char* const (&files)[N], bool (*resolve)(void*, Library&, std::string&)) {
    void* handle = nullptr;
    for (const char* file : files) {
      handle = SDL_LoadObject(file);
      if (handle != nullptr) break;
      // Each failure overwrites the one before, so when no file loads the last name's error is
      // reported.
      why_ = SDL_GetError();
    }
    // Set only once every function is resolved, so no caller gets a half-filled table. It points
    // into this object, which therefore must not be copied or moved.
    if (handle != nullptr && resolve(handle, library_, why_)) found_ = &library_;
  }
  const Library* get(const char* name, std::string* error) const {
    // Tests found_ rather than why_, which may still hold an earlier file's error after a later
    // one loaded.
    if (found_ == nullptr && error != nullptr)
      *error = std::string(name) + " does not load: " + why_;
    return found_;
  }

 private:
  Library library_;
  const Library* found_ = nullptr;
  std::string why_;
};

}  // namespace

const MixerLibrary* mixer_library(std::string* error) {
  // The language runs a local static's initializer once even when threads race here; the others
  // wait for it. The && chain stops at the first missing function, so why names that one.
  static const Late<MixerLibrary> late(mixer_files, [](void* h, MixerLibrary& l, std::string& why) {
    return find(h, "Mix_OpenAudio", l.open_audio, why) &&
           find(h, "Mix_CloseAudio", l.close_audio, why) && find(h, "Mix_Quit", l.quit, why) &&
           find(h, "Mix_AllocateChannels", l.allocate_channels, why) &&
           find(h, "Mix_LoadWAV_RW", l.load_wav_rw, why) &&
           find(h, "Mix_FreeChunk", l.free_chunk, why) &&
           find(h, "Mix_PlayChannelTimed", l.play_channel_timed, why) &&
           find(h, "Mix_HaltChannel", l.halt_channel, why) &&
           find(h, "Mix_Playing", l.playing, why);
  });
  return late.get("SDL2_mixer", error);
}

const ImageLibrary* image_library(std::string* error) {
  static const Late<ImageLibrary> late(image_files, [](void* h, ImageLibrary& l, std::string& why) {
    return find(h, "IMG_LoadSizedSVG_RW", l.load_sized_svg_rw, why) &&
           find(h, "IMG_SavePNG_RW", l.save_png_rw, why);
  });
  return late.get("SDL2_image", error);
}

}  // namespace bw::sdl
