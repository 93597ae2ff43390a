#include "frontend_sdl/mixer_audio.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/content/bounded_read.h"
#include "engine/limits.h"
#include "frontend_sdl/late_libraries.h"

namespace bw::sdl {

MixerAudio::MixerAudio(LogSink log) : log_(std::move(log)) {}

MixerAudio::~MixerAudio() {
  if (open_) {
    mix_->halt_channel(-1);
    for (auto& [file, c] : chunks_)
      if (c != nullptr) mix_->free_chunk(c);
    mix_->close_audio();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool MixerAudio::try_open() {
  // Speech clips are short: a small buffer keeps the delay from tap to sound low.
  if (mix_->open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  mix_->allocate_channels(static_cast<int>(source_files_.size()) + 1);
  return true;
}

bool MixerAudio::open() {
  if (open_) return true;
  std::string why;
  mix_ = mixer_library(&why);
  if (mix_ == nullptr) {
    // No sound library: silent, as without a device.
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    open_ = try_open();
    if (!open_) why = SDL_GetError();
    // SDL settles on the first driver that loads, even when its device then fails to open
    // (ALSA without a sound card); the others may still work.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (!open_ && (chosen == nullptr || *chosen == '\0')) {
      const std::string failed = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
      for (int i = 0; !open_ && i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        if (driver == failed || driver == "dummy" || driver == "disk") continue;
        SDL_AudioQuit();
        if (SDL_AudioInit(driver.c_str()) == 0) open_ = try_open();
      }
    }
    if (!open_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    why = SDL_GetError();
  }
  if (!open_ && !said_silent_) {
    said_silent_ = true;
    log_("no audio device opens (" + why + "): running without sound");
  }
  return open_;
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
  if (file.empty() || !open_) return nullptr;
  auto [it, inserted] = chunks_.try_emplace(file, nullptr);
  if (inserted) {
    // Read as the content check reads it, within the size a clip may have; the mixer decodes
    // the clip from memory, whole, so the bytes are not kept.
    const engine::BoundedRead bytes =
        engine::read_bounded_file(file, engine::limits::max_sound_file_bytes);
    if (!bytes.ok()) {
      log_("sound " + file + " does not load: " + bytes.reason);
      return nullptr;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    it->second = memory != nullptr ? mix_->load_wav_rw(memory, 1) : nullptr;
    if (it->second == nullptr) log_("sound " + file + " does not load: " + SDL_GetError());
  }
  return it->second;
}

void MixerAudio::drop_unused_chunks() {
  // Decoded speech takes about 170 KB a second: only a few clips beyond those the sources
  // hold are kept, so that going through a set does not pile them up.
  constexpr std::size_t kept_spare = 8;
  if (chunks_.size() <= source_files_.size() + kept_spare) return;
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool used = false;
    for (const std::string& f : source_files_) used = used || f == it->first;
    if (used) {
      ++it;
      continue;
    }
    if (it->second != nullptr) mix_->free_chunk(it->second);
    it = chunks_.erase(it);
  }
}

bool MixerAudio::has_source(int source) const {
  return source >= 0 && static_cast<std::size_t>(source) < source_files_.size();
}

int MixerAudio::add_source() {
  source_files_.emplace_back();
  if (open_ && mix_->allocate_channels(-1) < static_cast<int>(source_files_.size()))
    mix_->allocate_channels(static_cast<int>(source_files_.size()));
  return static_cast<int>(source_files_.size()) - 1;
}

void MixerAudio::assign(int source, const std::string& file) {
  if (!has_source(source)) return;
  std::string& current = source_files_[static_cast<std::size_t>(source)];
  if (current == file) return;
  // A new clip stops the old one: its samples may be freed below.
  if (open_) mix_->halt_channel(source);
  current = file;
  drop_unused_chunks();
  chunk(file);  // decoded now, so that playing it starts without delay
}

void MixerAudio::play(int source) {
  if (!open_ || !has_source(source)) return;
  Mix_Chunk* c = chunk(source_files_[static_cast<std::size_t>(source)]);
  // Playing restarts the source's clip from its beginning, as an audio source does.
  mix_->halt_channel(source);
  if (c != nullptr) mix_->play_channel_timed(source, c, 0, -1);
}

void MixerAudio::stop(int source) {
  if (open_ && has_source(source)) mix_->halt_channel(source);
}

bool MixerAudio::is_playing(int source) const {
  return open_ && has_source(source) && mix_->playing(source) != 0;
}

}  // namespace bw::sdl
