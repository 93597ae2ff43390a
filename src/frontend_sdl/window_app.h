#pragma once
// The app a user runs: a resizable window showing the app's scenes, driven by an
// event-driven loop that sleeps until input comes or a timer is due.

#include <memory>
#include <string>

#include "engine/run/app_options.h"
#include "engine/run/frontend.h"

namespace bw::sdl {

// For measuring and checking the window, not for users.
struct WindowRun {
  std::string scene;                    // the scene to open; empty: the app's first scene
  bool exit_after_first_frame = false;  // and print "first-frame-ns N" (monotonic clock)
  std::string first_frame_png;          // save the first frame as a PNG
  int window_width = 0;                 // points; 0: the default size for the screen
  int window_height = 0;
};

// Runs the app in a window until it quits; the process exit code. Without a display it
// says so and points to the headless mode.
int run_window(const engine::AppOptions& options, const WindowRun& run = {});

// The headless driver's screenshots, drawn by the same renderer as the window, offscreen.
std::unique_ptr<engine::FrameRenderer> make_offscreen_renderer(const engine::AppOptions& options);

}  // namespace bw::sdl
