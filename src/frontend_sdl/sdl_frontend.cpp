/*
 * Runs the engine's window side on SDL: waiting for input, drawing and presenting frames, playing
 * sounds, finding the data folder. The scene size of the last frame presented is shared state: it
 * places the next drawing and also maps pointer events back into the scene. The count of presented
 * frames decides when the first-frame callbacks run and when a run that quits after one frame
 * ends. Sound opens lazily, from present or from the first sound played, whichever comes first.
 */
#include "frontend_sdl/sdl_frontend.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/links/link_opening.h"
#include "engine/store/data_folder.h"
#include "frontend_sdl/link_opener.h"

namespace bw::sdl {

// The scene renderer and audio are built from the members settings_ and log_, as the parameters
// have been moved from by then. This relies on those two being declared earlier in the class.
SdlFrontend::SdlFrontend(SDL_Window* window, SDL_Renderer* renderer, FrontendSettings settings,
                         LogSink log)
    : window_(window),
      renderer_(renderer),
      settings_(std::move(settings)),
      log_(std::move(log)),
      scene_renderer_(renderer, log_, settings_.default_font, settings_.content_root),
      audio_(log_),
      counter_start_(SDL_GetPerformanceCounter()) {}

// Seconds since construction. The start is subtracted while still an integer, so a large counter
// value loses no precision in the conversion.
double SdlFrontend::now() {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter_start_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Asked afresh on each call, so a resize needs no handling of its own. Output pixels and window
// units can differ: at a 2x display scale a 540 x 960 window has a 1080 x 1920 output.
look::Letterbox SdlFrontend::current_letterbox() const {
  int out_w = 0;
  int out_h = 0;
  int win_w = 0;
  int win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  return look::Letterbox(scene_size_.w, scene_size_.h, out_w, out_h, win_w, win_h);
}

std::optional<engine::Size> SdlFrontend::screen_size() const {
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return std::nullopt;
  return engine::Size{static_cast<float>(out_w), static_cast<float>(out_h)};
}

void SdlFrontend::take(const SDL_Event& event, std::vector<engine::InputEvent>& into) {
  // The renderer dropped its textures (render targets reset, device lost): they are made
  // again from the files before the redraw that the mapper reports for this event.
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
    scene_renderer_.forget_textures();
  if (const auto in = input_.map(event, current_letterbox())) into.push_back(*in);
}

// No timeout blocks until an event comes, and zero or less only polls. The result can be empty, on
// a timeout or when no event taken maps to an input.
std::vector<engine::InputEvent> SdlFrontend::wait_events(std::optional<double> timeout) {
  std::vector<engine::InputEvent> events;
  if (settings_.quit_after_first_frame && frames_presented_ > 0) {
    events.push_back({engine::InputEvent::Kind::quit, 0, 0});
    return events;
  }
  SDL_Event e;
  bool got = false;
  if (!timeout) {
    got = SDL_WaitEvent(&e) == 1;
  } else if (*timeout > 0.0) {
    // Rounded up: waking a little early would only come back to wait again.
    const double ms = std::ceil(*timeout * 1000.0);
    // 0.0162 s becomes 17 ms. The cap of one day keeps the cast within int; a longer wait comes
    // back early with no events.
    got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min(ms, 86400000.0))) == 1;
  } else {
    got = SDL_PollEvent(&e) == 1;
  }
  // Everything already queued goes into the same batch, so a burst of events is handed over
  // together.
  while (got) {
    take(e, events);
    got = SDL_PollEvent(&e) == 1;
  }
  return events;
}

void SdlFrontend::present(const engine::DrawList& frame) {
  // A frame without a size leaves the last usable one in place for the letterbox.
  if (frame.size.w > 0 && frame.size.h > 0) scene_size_ = frame.size;
  scene_renderer_.draw(frame, current_letterbox());
  // Must come before presenting: SDL does not keep the drawn pixels readable once they are
  // presented.
  if (frames_presented_ == 0 && settings_.on_first_frame) settings_.on_first_frame(renderer_);
  SDL_RenderPresent(renderer_);
  if (frames_presented_ == 0) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    first_presented_ns_ = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  }
  ++frames_presented_;
  if (frames_presented_ == 1 && settings_.after_first_frame) settings_.after_first_frame();
  // The sound device opens once the first frame shows: opening it can take a while and
  // nothing plays before the user sees the screen.
  if (!settings_.quit_after_first_frame) open_audio();
}

// Tried once only: present calls this after each frame, and a device that failed to open is not
// tried again.
bool SdlFrontend::open_audio() {
  if (!audio_tried_) {
    audio_tried_ = true;
    audio_.open();
  }
  return audio_.is_open();
}

// Each channel belongs to at most one source. If source 7 has finished on channel 0, new source 9
// takes channel 0 and 7 loses its entry; if 7 still plays, 9 gets a channel of its own.
int SdlFrontend::channel_for(std::uint32_t source) {
  if (auto it = channels_.find(source); it != channels_.end()) return it->second;
  // Sources go with their scene and ids are never reused: a channel that no longer plays
  // is taken over by the next new source.
  for (auto it = channels_.begin(); it != channels_.end(); ++it) {
    if (!audio_.is_playing(it->second)) {
      // Copied first, since erasing invalidates the iterator.
      const int channel = it->second;
      channels_.erase(it);
      channels_[source] = channel;
      return channel;
    }
  }
  const int channel = audio_.add_source();
  channels_[source] = channel;
  return channel;
}

void SdlFrontend::play_sound(std::uint32_t source, const engine::Asset& clip) {
  open_audio();
  const int channel = channel_for(source);
  audio_.assign(channel, (settings_.content_root / clip.file).string());
  audio_.play(channel);
}

// A source whose channel was taken over is no longer in the map, so stopping it cannot silence the
// new owner.
void SdlFrontend::stop_sound(std::uint32_t source) {
  if (auto it = channels_.find(source); it != channels_.end()) audio_.stop(it->second);
}

bool SdlFrontend::sound_playing(std::uint32_t source) const {
  const auto it = channels_.find(source);
  return it != channels_.end() && audio_.is_playing(it->second);
}

std::filesystem::path SdlFrontend::data_folder() {
  if (!settings_.data_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(settings_.data_folder, ec);
    return settings_.data_folder;
  }
  std::filesystem::path folder =
      engine::user_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (folder.empty()) {
    log_("no data folder: neither XDG_DATA_HOME (an absolute path) nor HOME is set");
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The path is returned even when it could not be made; only an empty path means that no folder
  // was found.
  if (ec) log_("no data folder: cannot make " + folder.string() + ": " + ec.message());
  return folder;
}

void SdlFrontend::open_url(const std::string& url) {
  DesktopLinkOpener opener;
  log_(engine::open_link(url, opener));
}

void SdlFrontend::log_line(const std::string& line) { log_(line); }

}  // namespace bw::sdl
