#pragma once
// SDL2_image and SDL2_mixer, loaded when first needed rather than when the app starts: the
// sound library alone brings two dozen codec libraries with it, and neither is needed to
// open the window. Pictures load on the decoding threads, sound after the first frame.
// Any thread may ask; the library stays loaded until the process ends.

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <string>

namespace bw::sdl {

struct ImageLibrary {
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_SavePNG) save_png = nullptr;
};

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
const ImageLibrary* image_library(std::string* error = nullptr);
const MixerLibrary* mixer_library(std::string* error = nullptr);

}  // namespace bw::sdl
