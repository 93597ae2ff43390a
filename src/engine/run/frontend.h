#pragma once
// What the engine asks of a frontend (a window on a desktop, a page in a browser): input in
// our own events, drawing of a frame, sound, links and the log; a window also supplies a
// real clock, the data folder and waiting for the next event. The engine never sees the
// library behind it.
//
// The window frontend plugs in through src/frontend_sdl/window_app.h, namespace bw::sdl:
//   int run_window(const engine::AppOptions& options);
//     opens the window, makes its Frontend and runs engine::run_app on it; returns the exit
//     code;
//   std::unique_ptr<engine::FrameRenderer> make_offscreen_renderer(
//       const engine::AppOptions& options);
//     for the headless driver's screenshots, the same renderer drawing offscreen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/access/focus.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/screen_shape.h"

namespace bw::engine {

struct InputEvent {
  enum class Kind {
    tap,         // a mouse click or touch, at (x, y) in scene coordinates
    back,        // Escape or the device back key went down
    key,         // a key of the keyboard focus went down: Tab, Shift+Tab, an arrow, Enter, Space
    quit,        // the window was closed
    redraw,      // the window needs drawing again (exposed, resized)
    background,  // the app went to the background (hidden, another app in front)
    foreground,  // the app is in front again
    zoom,        // a step of a pinch or a drag (run/pinch.h): from (x, y) to `to`, times factor
  };
  Kind kind = Kind::redraw;
  float x = 0, y = 0;
  Key key = Key::tab;
  Point to{};
  float factor = 1;
};

// What the running app needs of any host: drawing, sound, links and the log. A browser
// page implements only this; it calls AppLoop::step from its own event handlers and timers.
class Frontend {
 public:
  virtual ~Frontend() = default;

  // Draws the frame, letterboxed into the window, and shows it. Taps from then on are in
  // the coordinates of this frame's scene.
  virtual void present(const DrawList& frame) = 0;

  // Sound of an audio source: a new clip cuts off what the source was playing.
  virtual void play_sound(std::uint32_t source, const Asset& clip) = 0;
  virtual void stop_sound(std::uint32_t source) = 0;

  virtual void open_url(const std::string& url) = 0;
  // A line of the debug log.
  virtual void log_line(const std::string& line) = 0;

  // The drawable area in pixels, or none where there is no screen: on a screen taller than a
  // scene's shape the scene grows to fill it (scene/screen_shape.h), in every frontend alike.
  virtual std::optional<Size> screen_size() const { return std::nullopt; }
  // The screen's edges, in the same pixels, that the system draws over: a notch or a status
  // bar at the top, a phone's home indicator at the bottom. Controls are kept clear of them.
  virtual SafeInsets safe_insets() const { return {}; }
};

// A frontend that owns a blocking event queue (a desktop window): run_app drives the app on
// it, sleeping in wait_events between frames.
class WindowFrontend : public Frontend {
 public:
  // Seconds from any fixed start, never going back.
  virtual double now() = 0;
  // Returns the events that came in, waiting for the first one at most timeout seconds;
  // no timeout waits until an event comes; 0 only polls. Never spins.
  virtual std::vector<InputEvent> wait_events(std::optional<double> timeout_seconds) = 0;
  // The user's data folder for this app (created), or empty when there is none.
  virtual std::filesystem::path data_folder() = 0;
};

// Draws frames without a window, with the same renderer as the window.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Writes the frame as a PNG of the scene's reference size; false with the reason in error.
  virtual bool save_png(const DrawList& frame, const std::filesystem::path& file,
                        std::string& error) = 0;
};

}  // namespace bw::engine
