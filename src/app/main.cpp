// bodywords: the app in a window, the headless driver, or the content check.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_probe.h"
#include "engine/content/content_check.h"
#include "engine/content/install_layout.h"
#include "engine/run/app_options.h"
#include "engine/run/frontend.h"
#include "frontend_headless/headless.h"

#if BODYWORDS_HAVE_WINDOW
#include "frontend_sdl/asset_probe_sdl.h"
#include "frontend_sdl/scene_renderer.h"
#include "frontend_sdl/window_app.h"
#endif

namespace {

// Without a display the window cannot open; say so before the library gives a
// cryptic error.
bool display_available() {
  // A driver named in SDL_VIDEODRIVER is enough on its own, even with no display server, so a run
  // on SDL's dummy driver gets past this test. A variable that is set but empty counts as not set.
  if (const char *driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != 0) {
    return true;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The result is the process's exit status. Both refusals give 2, the status main also gives for a
// bad command line, and each names the headless mode as the way on.
int run_window(const bw::engine::AppOptions &options) {
#if BODYWORDS_HAVE_WINDOW
  if (!display_available()) {
    std::cerr << "bodywords: there is no display here (DISPLAY and "
                 "WAYLAND_DISPLAY are not set), "
                 "so the window cannot open.\n"
                 "Run the app without a window instead: bodywords --headless "
                 "(see --help).\n";
    return 2;
  }
  return bw::sdl::run_window(options);
#else
  (void)options;
  (void)display_available;
  std::cerr << "bodywords: this build has no window frontend (configured with "
               "BODYWORDS_BUILD_SDL=OFF).\n"
               "Run the app without a window instead: bodywords --headless "
               "(see --help).\n";
  return 2;
#endif
}

int run_headless(const bw::engine::AppOptions &options) {
  // Stays null in a build without the window frontend. The driver below gets only a plain pointer,
  // so this variable must outlive the run.
  std::unique_ptr<bw::engine::FrameRenderer> renderer;
#if BODYWORDS_HAVE_WINDOW
  renderer = bw::sdl::make_offscreen_renderer(options);
#endif
  return bw::engine::run_headless(options, std::cout, std::cerr, renderer.get());
}

}  // namespace

int main(int argc, char **argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto executable = bw::engine::running_executable(argc > 0 ? argv[0] : nullptr);
  std::string error;
  // The folder found beside the executable goes in as a starting value. Finding none is no error
  // yet, since the arguments may name one or may only ask for help.
  const auto options = bw::engine::parse_command_line(
      args, bw::engine::locate_content_root(executable).string(), error);
  if (!options) {
    std::cerr << "bodywords: " << error << "\n\n" << bw::engine::usage_text();
    return 2;
  }
  // Help reads no content, so it is let through without any. Every other mode stops here, and the
  // message lists the folders that were tried.
  if (options->content_dir.empty() && options->mode != bw::engine::AppOptions::Mode::help) {
    std::cerr << "bodywords: cannot find the app's content; looked in";
    for (const auto &folder : bw::engine::content_root_candidates(executable))
      std::cerr << ' ' << folder.lexically_normal().string();
    std::cerr << ". Say where it is with --content DIR.\n";
    return 2;
  }
  switch (options->mode) {
    case bw::engine::AppOptions::Mode::help:
      std::cout << bw::engine::usage_text();
      return 0;
    case bw::engine::AppOptions::Mode::check_content: {
      // Every asset is opened by the decoders the window uses; without them, only found.
      std::unique_ptr<bw::engine::AssetProbe> probe;
#if BODYWORDS_HAVE_WINDOW
      probe = bw::sdl::make_asset_probe(bw::sdl::default_font_file(options->content_dir));
#endif
      return bw::engine::run_content_check(options->content_dir, BODYWORDS_AD_KEYWORD, std::cout,
                                           std::cerr, probe.get());
    }
    case bw::engine::AppOptions::Mode::headless:
      return run_headless(*options);
    case bw::engine::AppOptions::Mode::window:
      return run_window(*options);
  }
  // Reached only if the mode holds none of the values above. Without this line main would end with
  // 0 and report success.
  return 2;
}
