#include "engine/run/frame_loop.h"

#include <algorithm>
#include <utility>

namespace bw::engine {

namespace {

// While something is due every frame, frames come no faster than a display shows them.
constexpr double frame_interval = 1.0 / 60.0;

// A wait may end a little early (a window's clock ticks in milliseconds).
constexpr double wake_slack = 0.001;

}  // namespace

AppLoop::AppLoop(Session& session, Frontend& frontend) : session_(session), frontend_(frontend) {
  session_.attach_frontend(&frontend_);
}

AppLoop::~AppLoop() { session_.attach_frontend(nullptr); }

bool AppLoop::start(double now, const std::string& scene) {
  const std::string first = scene.empty() ? std::string(first_scene) : scene;
  follow_screen_shape();
  session_.request_scene(first);
  run_frame(now);
  if (session_.scene_name() != first) {
    finished_ = true;
    return false;
  }
  finished_ = session_.quit_requested();
  redraw_ = true;
  present_if_changed();
  return true;
}

std::optional<double> AppLoop::step(std::span<const InputEvent> events, double now) {
  if (finished_) return std::nullopt;
  follow_screen_shape();
  bool input = false;
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::tap:
        // One frame per tap: a tap that switches scenes must not let the next one land on
        // the scene it left.
        session_.queue_tap(event.x, event.y);
        run_frame(now);
        input = true;
        break;
      case InputEvent::Kind::back:
        session_.queue_back();
        run_frame(now);
        input = true;
        break;
      case InputEvent::Kind::key:
        session_.queue_key(event.key);
        run_frame(now);
        input = true;
        break;
      case InputEvent::Kind::zoom:
        session_.queue_zoom({event.x, event.y}, event.to, event.factor);
        run_frame(now);
        input = true;
        break;
      case InputEvent::Kind::quit:
        finished_ = true;
        return std::nullopt;
      case InputEvent::Kind::redraw:
        redraw_ = true;
        break;
      case InputEvent::Kind::background:
        session_.enter_background();
        break;
      case InputEvent::Kind::foreground:
        session_.enter_foreground();
        break;
    }
    if (session_.quit_requested()) {
      finished_ = true;
      return std::nullopt;
    }
  }
  if (!input) {
    // Woken by time: run a frame only when something is due by now.
    session_.set_clock(now);
    if (const auto due = session_.next_due(); due && *due <= now + wake_slack) {
      run_frame(now);
      if (session_.quit_requested()) {
        finished_ = true;
        return std::nullopt;
      }
    }
  }
  present_if_changed();
  return next_wake();
}

std::optional<double> AppLoop::next_wake() const {
  if (finished_) return std::nullopt;
  const auto due = session_.next_due();
  if (!due) return std::nullopt;
  return std::max(*due, last_frame_ + frame_interval);
}

void AppLoop::follow_screen_shape() {
  const auto size = frontend_.screen_size();
  if (!size || !(size->w > 0) || !(size->h > 0)) return;
  const float shape = size->h / size->w;
  const SafeInsets pixels = frontend_.safe_insets();
  const SafeInsets insets{pixels.top / size->w, pixels.bottom / size->w, pixels.left / size->w,
                          pixels.right / size->w};
  if (screen_shape_ == shape && screen_insets_ == insets) return;
  screen_shape_ = shape;
  screen_insets_ = insets;
  session_.set_screen_shape(shape, insets);
}

void AppLoop::run_frame(double now) {
  session_.set_clock(now);
  session_.run_frame();
  last_frame_ = now;
}

void AppLoop::present_if_changed() {
  if (session_.take_redraw() || redraw_) {
    frontend_.present(session_.draw_list());
    redraw_ = false;
  }
  // What the frame stored is saved once it shows, so that a tap's answer is not kept
  // waiting for the disk.
  session_.flush_store();
}

int run_app(WindowFrontend& frontend, SessionOptions options, const std::string& scene) {
  const std::string content =
      options.files ? options.files->folder().string() : options.content_root;
  Session session(std::move(options));
  AppLoop loop(session, frontend);
  if (!loop.start(frontend.now(), scene)) {
    frontend.log_line("the scene \"" + (scene.empty() ? std::string(first_scene) : scene) +
                      "\" does not load from " + content + "; bodywords --check-content says why");
    return 1;
  }
  while (!loop.finished()) {
    // Sleep until input comes, or until the next wake time when something waits for one.
    std::optional<double> timeout;
    if (const auto wake = loop.next_wake()) timeout = std::max(0.0, *wake - frontend.now());
    const std::vector<InputEvent> events = frontend.wait_events(timeout);
    loop.step(events, frontend.now());
  }
  return 0;
}

}  // namespace bw::engine
