#include "frontend_sdl/late_libraries.h"

#include <SDL.h>

#include <initializer_list>
#include <mutex>

namespace bw::sdl {
namespace {

#if defined(_WIN32)
constexpr const char* mixer_files[] = {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
constexpr const char* mixer_files[] = {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
#else
constexpr const char* mixer_files[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif

struct Loaded {
  void* handle = nullptr;
  std::string error;
};

template <std::size_t N>
Loaded open_first(const char* const (&files)[N]) {
  Loaded loaded;
  for (const char* file : files) {
    loaded.handle = SDL_LoadObject(file);
    if (loaded.handle != nullptr) return loaded;
    loaded.error = SDL_GetError();
  }
  return loaded;
}

// Resolves one function; false (and why) when the library lacks it.
template <typename F>
bool find(void* handle, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (function == nullptr) error = std::string("no ") + name + " in the library";
  return function != nullptr;
}

}  // namespace

const MixerLibrary* mixer_library(std::string* error) {
  static MixerLibrary library;
  static const MixerLibrary* found = nullptr;
  static std::string why;
  static std::once_flag once;
  std::call_once(once, [] {
    const Loaded loaded = open_first(mixer_files);
    why = loaded.error;
    if (loaded.handle == nullptr) return;
    void* h = loaded.handle;
    if (find(h, "Mix_OpenAudio", library.open_audio, why) &&
        find(h, "Mix_CloseAudio", library.close_audio, why) &&
        find(h, "Mix_Quit", library.quit, why) &&
        find(h, "Mix_AllocateChannels", library.allocate_channels, why) &&
        find(h, "Mix_LoadWAV_RW", library.load_wav_rw, why) &&
        find(h, "Mix_FreeChunk", library.free_chunk, why) &&
        find(h, "Mix_PlayChannelTimed", library.play_channel_timed, why) &&
        find(h, "Mix_HaltChannel", library.halt_channel, why) &&
        find(h, "Mix_Playing", library.playing, why))
      found = &library;
  });
  if (found == nullptr && error != nullptr) *error = "SDL2_mixer does not load: " + why;
  return found;
}

}  // namespace bw::sdl
