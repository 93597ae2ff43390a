#pragma once
// SDL2_mixer, loaded when first needed rather than when the app starts: it brings two dozen
// codec libraries with it (measured: 3.4 ms more to the first frame of a bare window when
// linked), and sound is not needed to open the window; it loads after the first frame. Any
// thread may ask; the library stays loaded until the process ends.

#include <SDL_mixer.h>

#include <string>

namespace bw::sdl {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) open_audio = nullptr;
  decltype(&Mix_CloseAudio) close_audio = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
  decltype(&Mix_LoadWAV_RW) load_wav_rw = nullptr;
  decltype(&Mix_FreeChunk) free_chunk = nullptr;
  decltype(&Mix_PlayChannelTimed) play_channel_timed = nullptr;
  decltype(&Mix_HaltChannel) halt_channel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

// The library's functions, or none when it does not load (why is in `error` then).
const MixerLibrary* mixer_library(std::string* error = nullptr);

}  // namespace bw::sdl
