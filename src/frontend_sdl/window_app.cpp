#include "frontend_sdl/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/session.h"
#include "frontend_sdl/screenshot.h"
#include "frontend_sdl/sdl_frontend.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/window_setup.h"

namespace bw::sdl {
namespace {

// While something animates, frames come at most this often.
constexpr double frame_interval = 1.0 / 60.0;

// Runs frames when input came or something is due, presents when something changed, and
// otherwise waits for input without using the processor.
// The session has run its first frame.
void drive(engine::Session& session, SdlFrontend& frontend) {
  bool redraw = true;
  double last_frame = frontend.now();
  while (true) {
    if (session.take_redraw() || redraw) {
      frontend.present(session.draw_list());
      redraw = false;
    }

    std::optional<double> timeout;
    if (const std::optional<double> due = session.next_due()) {
      const double now = frontend.now();
      timeout = std::max({0.0, *due - now, last_frame + frame_interval - now});
    }
    for (const engine::InputEvent& e : frontend.wait_events(timeout)) {
      switch (e.kind) {
        case engine::InputEvent::Kind::tap:
          session.queue_tap(e.x, e.y);
          break;
        case engine::InputEvent::Kind::back:
          session.queue_back();
          break;
        case engine::InputEvent::Kind::quit:
          return;
        case engine::InputEvent::Kind::redraw:
          redraw = true;
          break;
      }
    }
    session.run_frame();
    last_frame = frontend.now();
    if (session.quit_requested()) return;
  }
}

class OffscreenFrameRenderer : public engine::FrameRenderer {
 public:
  explicit OffscreenFrameRenderer(std::string default_font) : font_(std::move(default_font)) {}
  bool save_png(const engine::DrawList& frame, const std::filesystem::path& file,
                std::string& error) override {
    return save_screenshot(frame, file.string(), &error, font_);
  }

 private:
  std::string font_;
};

}  // namespace

std::unique_ptr<engine::FrameRenderer> make_offscreen_renderer(const engine::AppOptions& options) {
  return std::make_unique<OffscreenFrameRenderer>(default_font_file(options.content_dir));
}

int run_window(const engine::AppOptions& options, const WindowRun& run) {
  set_window_hints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "bodywords: no display to open a window on (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    return 1;
  }
  SDL_Window* window = create_app_window(run.window_width, run.window_height);
  SDL_Renderer* renderer = window != nullptr ? create_app_renderer(window) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr,
                 "bodywords: cannot open a window (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  int status = 0;
  {
    const TextLibrary text_library;
    FrontendSettings settings;
    settings.default_font = default_font_file(options.content_dir);
    if (!options.data_dir.empty()) settings.data_folder = options.data_dir;
    settings.quit_after_first_frame = run.exit_after_first_frame;
    settings.on_first_frame = [&run](SDL_Renderer* r) {
      if (!run.first_frame_png.empty()) {
        std::string error;
        if (!save_output_png(r, run.first_frame_png, &error))
          std::fprintf(stderr, "bodywords: %s\n", error.c_str());
      }
    };
    SdlFrontend frontend(window, renderer, settings);

    engine::SessionOptions session_options;
    session_options.content_root = options.content_dir;
    session_options.data_dir = frontend.data_folder().string();
    session_options.seed = options.seed ? *options.seed : std::random_device{}();
    engine::Session session(session_options);
    session.attach_frontend(&frontend);
    session.request_scene(run.scene.empty() ? engine::first_scene : run.scene);
    session.run_frame();
    if (session.scene_name().empty()) {
      std::fprintf(stderr, "bodywords: the scene \"%s\" does not load from %s\n",
                   run.scene.empty() ? engine::first_scene : run.scene.c_str(),
                   options.content_dir.c_str());
      status = 1;
    } else {
      drive(session, frontend);
      if (run.exit_after_first_frame && frontend.first_presented_ns() != 0) {
        std::printf("first-frame-ns %lld\n", frontend.first_presented_ns());
        std::fflush(stdout);
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace bw::sdl
