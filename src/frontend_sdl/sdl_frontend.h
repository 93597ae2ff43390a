#pragma once
// The engine's frontend on an SDL2 window: events from SDL turned into the app's input, the
// frame drawn letterboxed at the window's physical resolution, sound through SDL2_mixer,
// the data folder by the XDG rules (engine/store/data_folder.h), links through the desktop's
// handlers (a store link with none opens the store's web page).

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/frontend.h"
#include "frontend_sdl/input_mapper.h"
#include "frontend_sdl/log_sink.h"
#include "frontend_sdl/mixer_audio.h"
#include "frontend_sdl/scene_renderer.h"
#include "look/letterbox.h"

namespace bw::sdl {

struct FrontendSettings {
  std::string default_font;  // see SceneRenderer
  // The folder the frames' and sounds' asset files lie in (their files are relative to it).
  std::filesystem::path content_root;
  // The data folder; empty: the user's folder for this app from SDL.
  std::filesystem::path data_folder;
  // Called once the first frame is on screen (for start-up measurements and screenshots),
  // before it is presented.
  std::function<void(SDL_Renderer*)> on_first_frame;
  // Called once the first frame is on the screen: what the window needs but the frame does
  // not (its icon) waits for it.
  std::function<void()> after_first_frame;
  // Ends the run (as closing the window does) right after the first frame.
  bool quit_after_first_frame = false;
};

class SdlFrontend : public engine::WindowFrontend {
 public:
  // The window and renderer stay the caller's and must outlive the frontend.
  SdlFrontend(SDL_Window* window, SDL_Renderer* renderer, FrontendSettings settings,
              LogSink log = sdl_log_sink());

  double now() override;
  std::vector<engine::InputEvent> wait_events(std::optional<double> timeout_seconds) override;
  void present(const engine::DrawList& frame) override;
  void play_sound(std::uint32_t source, const engine::Asset& clip) override;
  void stop_sound(std::uint32_t source) override;
  std::filesystem::path data_folder() override;
  void open_url(const std::string& url) override;
  void log_line(const std::string& line) override;
  std::optional<engine::Size> screen_size() const override;

  // Opens the sound device now rather than after the first frame; false when it runs silent.
  bool open_audio();
  bool sound_playing(std::uint32_t source) const;

  // The monotonic clock (CLOCK_MONOTONIC, nanoseconds) when the first frame was presented;
  // 0 before.
  long long first_presented_ns() const { return first_presented_ns_; }

 private:
  look::Letterbox current_letterbox() const;
  void take(const SDL_Event& event, std::vector<engine::InputEvent>& into);
  int channel_for(std::uint32_t source);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  FrontendSettings settings_;
  LogSink log_;
  SceneRenderer scene_renderer_;
  InputMapper input_;
  MixerAudio audio_;
  bool audio_tried_ = false;
  std::map<std::uint32_t, int> channels_;  // engine audio source -> mixer source
  engine::Size scene_size_{1080, 1920};
  std::uint64_t frames_presented_ = 0;
  long long first_presented_ns_ = 0;
  std::uint64_t counter_start_ = 0;
};

}  // namespace bw::sdl
