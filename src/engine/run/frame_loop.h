#pragma once
// The real app's frame loop. AppLoop is the loop as a step: the host hands it the input
// that came and the time, it runs a frame only when something can change (input came, a
// routine or a timer is due, a scene switch waits), presents only when something visible
// changed, and says when it next needs a step though no input comes. A browser calls it
// from its event handlers and timers; run_app is the desktop's blocking driver over it,
// sleeping in the window until the next input or the next due time. No busy loop.

#include <optional>
#include <span>
#include <string>

#include "engine/run/app_options.h"
#include "engine/run/frontend.h"
#include "engine/run/session.h"

namespace bw::engine {

class AppLoop {
 public:
  // Drives the session on the frontend; both must outlive the loop. The session is
  // attached to the frontend here, and detached again when the loop ends, so that what the
  // session says afterwards (its store saved as it closes) never reaches a frontend gone.
  AppLoop(Session& session, Frontend& frontend);
  ~AppLoop();
  AppLoop(const AppLoop&) = delete;
  AppLoop& operator=(const AppLoop&) = delete;

  // Opens the scene (the app's first scene when empty) at the time now and presents its
  // first frame. False when it does not load (the session's log says why); the loop is
  // finished then.
  bool start(double now, const std::string& scene = "");

  // Runs a frame for each tap, back key and focus key of the events, in order, and one more when a
  // due time has come; presents when something visible changed (or a redraw event came). The
  // scene follows the shape of the frontend's screen (a window resized, a phone turned).
  // Returns the next wake time, as next_wake().
  std::optional<double> step(std::span<const InputEvent> events, double now);

  // When the next step must come though no input arrives: the next due time, but no
  // sooner than a display frame after the last frame; none when only input can change
  // anything or the loop is finished.
  std::optional<double> next_wake() const;

  // The app quit (through the app, or a quit event) or never started.
  bool finished() const { return finished_; }

 private:
  void run_frame(double now);
  void present_if_changed();
  // Hands the frontend's screen shape and insets to the session when they changed.
  void follow_screen_shape();

  Session& session_;
  Frontend& frontend_;
  bool finished_ = true;
  bool redraw_ = false;
  double last_frame_ = 0;
  std::optional<float> screen_shape_;
  SafeInsets screen_insets_;  // in screen widths
};

// Runs the app, composed as the window's options say (frontend_sdl/window_parts.h), from the
// scene (the app's first scene when empty) until it quits or the window closes; the exit
// code: 0, or 1 when the scene does not load.
int run_app(WindowFrontend& frontend, SessionOptions options, const std::string& scene = "");

}  // namespace bw::engine
