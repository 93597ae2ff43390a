#pragma once
// SDL2_mixer and SDL2_image, loaded when first needed rather than when the app starts: each
// brings a dozen or two codec libraries with it (measured on an empty program: SDL2_image
// adds 2.3 ms to every start, SDL2_mixer more), and neither is needed to open the window.
// Sound loads after the first frame; SDL2_image only for an SVG picture or a screenshot
// (PNG pictures are decoded by stb_image). Any thread may ask; a library stays loaded until
// the process ends.

#include <SDL_image.h>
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

struct ImageLibrary {
  decltype(&IMG_LoadSizedSVG_RW) load_sized_svg_rw = nullptr;
  decltype(&IMG_SavePNG_RW) save_png_rw = nullptr;
};

const ImageLibrary* image_library(std::string* error = nullptr);

}  // namespace bw::sdl
