#include "engine/frame_loop.h"

#include <algorithm>
#include <random>

#include "engine/frontend.h"
#include "engine/session.h"

namespace bw::engine {

namespace {

// While something is due every frame, frames come no faster than a display shows them.
constexpr double frame_interval = 1.0 / 60.0;

}  // namespace

int run_app(Frontend& frontend, const AppOptions& options, const std::string& scene) {
  SessionOptions session_options;
  session_options.content_root = options.content_dir;
  session_options.data_dir =
      options.data_dir.empty() ? frontend.data_folder().string() : options.data_dir;
  session_options.seed = options.seed ? *options.seed : std::random_device{}();

  const std::string first = scene.empty() ? std::string(first_scene) : scene;
  Session session(session_options);
  session.attach_frontend(&frontend);
  session.request_scene(first);
  session.run_frame();
  if (session.scene_name() != first) {
    frontend.log_line("the scene \"" + first + "\" does not load from " + options.content_dir +
                      "; bodywords --check-content says why");
    return 1;
  }

  double last_frame = frontend.now();
  bool redraw = true;
  while (!session.quit_requested()) {
    if (session.take_redraw() || redraw) {
      frontend.present(session.draw_list());
      redraw = false;
    }

    // Sleep until input comes, or until the next due time when something waits for one.
    std::optional<double> timeout;
    if (const auto due = session.next_due()) {
      const double now = frontend.now();
      timeout = std::max({0.0, *due - now, last_frame + frame_interval - now});
    }
    bool input = false;
    for (const InputEvent& event : frontend.wait_events(timeout)) {
      switch (event.kind) {
        case InputEvent::Kind::tap:
          // One frame per tap: a tap that switches scenes must not let the next one land on
          // the scene it left.
          session.queue_tap(event.x, event.y);
          session.run_frame();
          input = true;
          break;
        case InputEvent::Kind::back:
          session.queue_back();
          session.run_frame();
          input = true;
          break;
        case InputEvent::Kind::quit:
          return 0;
        case InputEvent::Kind::redraw:
          redraw = true;
          break;
      }
      if (session.quit_requested()) return 0;
    }
    bool ran = input;
    if (!input) {
      // Woken by time. A wait may end a little early (the clock ticks in milliseconds).
      if (const auto due = session.next_due(); due && *due <= frontend.now() + 0.001) {
        session.run_frame();
        ran = true;
      }
    }
    if (ran) last_frame = frontend.now();
  }
  return 0;
}

}  // namespace bw::engine
