/*
 * Runs the app in a desktop window, from starting SDL to shutting it down, and makes the renderer
 * that saves frames as PNG files without one. The order in run_window matters: memory settings and
 * hints come before SDL_Init, then the signals, the window and its renderer, and last the frontend
 * with its session, which engine::run_app drives. A failed start prints to stderr and returns 1;
 * otherwise the exit code is the one run_app gave.
 */
#include "frontend_sdl/window_app.h"

#include <SDL.h>

#include <cstdio>

#include "engine/run/frame_loop.h"
#include "frontend_sdl/quit_signals.h"
#include "frontend_sdl/screenshot.h"
#include "frontend_sdl/sdl_frontend.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/window_parts.h"
#include "frontend_sdl/window_setup.h"

namespace bw::sdl {
namespace {

// How long a busy window has, after SIGTERM or SIGINT, to end by itself.
constexpr int quit_grace_ms = 2000;

// Keeps its own copies of the font path and content root, so it can outlive the options it was
// made from.
class OffscreenFrameRenderer : public engine::FrameRenderer {
 public:
  OffscreenFrameRenderer(std::string default_font, std::filesystem::path content_root)
      : font_(std::move(default_font)), content_root_(std::move(content_root)) {}
  bool save_png(const engine::DrawList& frame, const std::filesystem::path& file,
                std::string& error) override {
    return save_screenshot(frame, file.string(), &error, font_, content_root_);
  }

 private:
  std::string font_;
  std::filesystem::path content_root_;
};

}  // namespace

std::unique_ptr<engine::FrameRenderer> make_offscreen_renderer(const engine::AppOptions& options) {
  return std::make_unique<OffscreenFrameRenderer>(default_font_file(options.content_dir),
                                                  options.content_dir);
}

int run_window(const engine::AppOptions& options, const WindowRun& run) {
  keep_pixel_memory_returnable();
  // Declared outside the block that holds the frontend, so it is destroyed after it.
  const TextLibrary text_library;
  const std::string default_font = default_font_file(options.content_dir);

  set_window_hints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "bodywords: no display to open a window on (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    return 1;
  }
  bound_quit_signals(quit_grace_ms);
  SDL_Window* window = create_app_window(run.window_width, run.window_height);
  SDL_Renderer* renderer = window != nullptr ? create_app_renderer(window) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr,
                 "bodywords: cannot open a window (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    // Cleanup comes after the message is printed, since these calls could replace the text
    // SDL_GetError returns.
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  const bool exit_after_first_frame = run.exit_after_first_frame || options.exit_after_first_frame;
  int status = 0;
  {
    // The frontend lives in this inner block so that it is destroyed before the renderer and
    // window it was given.
    FrontendSettings settings;
    settings.default_font = default_font;
    settings.content_root = options.content_dir;
    if (!options.data_dir.empty()) settings.data_folder = options.data_dir;
    settings.quit_after_first_frame = exit_after_first_frame;
    // The window pointer is copied and options is held by reference; both outlast the frontend. A
    // missing icon file is ignored.
    settings.after_first_frame = [window, &options] { set_app_icon(window, options.content_dir); };
    settings.on_first_frame = [&run](SDL_Renderer* r) {
      if (!run.first_frame_png.empty()) {
        std::string error;
        // A failed save is reported but leaves the exit code as it is.
        if (!save_output_png(r, run.first_frame_png, &error))
          std::fprintf(stderr, "bodywords: %s\n", error.c_str());
      }
    };
    SdlFrontend frontend(window, renderer, settings);

    status = engine::run_app(frontend, window_session(options, frontend), run.scene);
    if (status == 0 && exit_after_first_frame && frontend.first_presented_ns() != 0) {
      std::printf("first-frame-ns %lld\n", frontend.first_presented_ns());
      std::fflush(stdout);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace bw::sdl
