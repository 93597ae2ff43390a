#include "engine/frame_loop.h"

#include <algorithm>
#include <random>

#include "engine/frontend.h"
#include "engine/session.h"

namespace bw::engine {

int run_app(Frontend& frontend, const AppOptions& options) {
  SessionOptions session_options;
  session_options.content_root = options.content_dir;
  if (!options.data_dir.empty()) {
    session_options.data_dir = options.data_dir;
  } else {
    session_options.data_dir = frontend.data_folder().string();
  }
  session_options.seed = options.seed ? *options.seed : std::random_device{}();

  Session session(session_options);
  session.attach_frontend(&frontend);
  session.request_scene(first_scene);
  session.run_frame();
  if (session.scene_name().empty()) {
    frontend.log_line(std::string("no scene \"") + first_scene + "\" in the content at " +
                      options.content_dir + "; run bodywords --check-content");
    return 1;
  }
  frontend.present(session.draw_list());
  session.take_redraw();

  while (!session.quit_requested()) {
    std::optional<double> timeout;
    if (auto due = session.next_due()) timeout = std::max(0.0, *due - frontend.now());
    const std::vector<InputEvent> events = frontend.wait_events(timeout);

    bool closed = false;
    bool redraw = false;
    bool input = false;
    for (const InputEvent& event : events) {
      switch (event.kind) {
        case InputEvent::Kind::tap:
          // One frame per tap, so that a tap which switches scenes is not followed by a
          // second one landing on the scene it left.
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
          closed = true;
          break;
        case InputEvent::Kind::redraw:
          redraw = true;
          break;
      }
      if (closed || session.quit_requested()) break;
    }
    if (closed) break;
    if (!input) {
      // Woken by time: run the frame that is due.
      if (auto due = session.next_due(); due && *due <= frontend.now()) session.run_frame();
    }
    if (session.quit_requested()) break;
    if (session.take_redraw() || redraw) frontend.present(session.draw_list());
  }
  return 0;
}

}  // namespace bw::engine
