#pragma once
// Sound through SDL2_mixer: one mixer channel for each audio source, clips kept by file.
// When no audio device opens, every call still keeps its state and nothing is heard; that
// is said once in the log.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "frontend_sdl/log_sink.h"

namespace bw::sdl {

struct MixerLibrary;

class MixerAudio {
 public:
  explicit MixerAudio(LogSink log);
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  ~MixerAudio();

  // Opens the audio device: the driver SDL picks, then (unless SDL_AUDIODRIVER names one) each
  // other driver SDL was built with. False when none opens: the app runs on silently.
  bool open();
  bool is_open() const { return open_; }

  // A new audio source, numbered from 0.
  int add_source();
  // An empty file, or one that does not load, leaves the source without a clip.
  void assign(int source, const std::string& file);
  void play(int source);
  void stop(int source);
  bool is_playing(int source) const;

 private:
  bool has_source(int source) const;
  Mix_Chunk* chunk(const std::string& file);
  void drop_unused_chunks();
  bool try_open();

  LogSink log_;
  const MixerLibrary* mix_ = nullptr;  // loaded by open()
  bool open_ = false;
  bool said_silent_ = false;
  std::vector<std::string> source_files_;     // the clip file of each source
  std::map<std::string, Mix_Chunk*> chunks_;  // decoded clips; null when it did not load
};

}  // namespace bw::sdl
