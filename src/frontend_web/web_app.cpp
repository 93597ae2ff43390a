// The app in a browser page. The page's JavaScript calls the exported functions below with
// what happened (taps, the back key, a timer, a resize); everything the app does comes back
// to the page through page.h. The app's logic is the desktop's: the same Session.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/access/access_layer.h"
#include "engine/links/link_opening.h"
#include "engine/run/app_options.h"
#include "engine/run/frame_loop.h"
#include "engine/run/frontend.h"
#include "engine/run/pinch.h"
#include "engine/run/session.h"
#include "frontend_web/canvas.h"
#include "frontend_web/canvas_painter.h"
#include "frontend_web/page.h"
#include "frontend_web/page_parts.h"
#include "frontend_web/page_store.h"

namespace bw::web {

namespace {

// The content's address beside the page.
constexpr const char* content_url = "content/";
constexpr const char* default_font = "fonts/bodywords-sans-regular.woff2";

std::uint32_t rgba(engine::Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// An asset's file lies beside the page under content/; no font asset: the app's own font.
std::string url_of(const engine::Asset& asset) {
  if (asset.empty()) return std::string(content_url) + default_font;
  return content_url + asset.file;
}

class PageCanvas final : public Canvas {
 public:
  void begin(engine::Color fill, const engine::Rect& clip) override {
    bw_page_begin(rgba(fill), clip.x, clip.y, clip.w, clip.h);
  }
  void clip(const engine::Rect& r) override { bw_page_clip(r.x, r.y, r.w, r.h); }
  void unclip() override { bw_page_unclip(); }
  void box(const engine::Rect& r, float radius, engine::Color fill, float border_width,
           engine::Color border, float opacity) override {
    bw_page_box(r.x, r.y, r.w, r.h, radius, rgba(fill), border_width, rgba(border), opacity);
  }
  void picture(const std::string& url, const engine::Rect& r, float opacity) override {
    bw_page_picture(url.c_str(), r.x, r.y, r.w, r.h, opacity);
  }
  void tinted_picture(const std::string& url, const engine::Rect& r, float opacity,
                      engine::Color tint) override {
    bw_page_tinted_picture(url.c_str(), r.x, r.y, r.w, r.h, opacity, rgba(tint));
  }
  void text(const std::string& font, float pixel_size, engine::Color color, float opacity, float x,
            float baseline, const std::string& line) override {
    bw_page_text(font.c_str(), pixel_size, rgba(color), opacity, x, baseline, line.c_str());
  }
  void end() override { bw_page_end(); }
  float measure(const std::string& font, float pixel_size, const std::string& line) override {
    return bw_page_measure(font.c_str(), pixel_size, line.c_str());
  }
  look::FontMetrics metrics(const std::string& font, float pixel_size) override {
    return {bw_page_ascent(font.c_str(), pixel_size), bw_page_descent(font.c_str(), pixel_size), 0};
  }
  std::optional<PictureSize> picture_size(const std::string& url) override {
    const double packed = bw_page_picture_size(url.c_str());
    if (packed < 0) return std::nullopt;
    const auto value = static_cast<std::int64_t>(packed);
    return PictureSize{static_cast<int>(value / 65536), static_cast<int>(value % 65536)};
  }
};

// A browser opens web links itself; a store app's links (market:) open nowhere in it, so
// the store's web page opens in their place.
class PageLinks final : public engine::LinkOpener {
 public:
  bool has_handler(std::string_view scheme) override {
    return scheme == "http" || scheme == "https";
  }
  bool open(const std::string& url) override {
    bw_page_open_url(url.c_str());
    return true;
  }
};

class PageFrontend final : public engine::Frontend {
 public:
  void present(const engine::DrawList& frame) override {
    last_frame_ = frame;
    paint(frame, viewport_, canvas_, url_of);
  }
  void play_sound(std::uint32_t source, const engine::Asset& clip) override {
    bw_page_play(source, url_of(clip).c_str());
  }
  void stop_sound(std::uint32_t source) override { bw_page_stop(source); }
  void open_url(const std::string& url) override {
    PageLinks links;
    log_line(engine::open_link(url, links));
  }
  void log_line(const std::string& line) override { bw_page_log(line.c_str()); }
  std::optional<engine::Size> screen_size() const override {
    return engine::Size{static_cast<float>(viewport_.pixel_w),
                        static_cast<float>(viewport_.pixel_h)};
  }
  engine::SafeInsets safe_insets() const override { return insets_; }
  void set_insets(const engine::SafeInsets& insets) { insets_ = insets; }

  void set_viewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }
  const engine::DrawList& last_frame() const { return last_frame_; }

 private:
  PageCanvas canvas_;
  Viewport viewport_;
  engine::SafeInsets insets_;  // device pixels
  engine::DrawList last_frame_;
};

struct App {
  explicit App(engine::SessionOptions options)
      : session(std::move(options)), loop(session, frontend) {}
  PageFrontend frontend;
  engine::Session session;
  engine::AppLoop loop;
  engine::PointerGestures gestures;
  bool quit_told = false;
  std::string dump;
  std::string layer;  // what the page's layer last heard
};

App* app = nullptr;

// The files the page fetched for the engine before the app started; it serves the others.
std::shared_ptr<engine::MemoryFiles>& page_files() {
  static auto files = std::make_shared<engine::MemoryFiles>(engine::MemoryFiles::Others::served);
  return files;
}

// What the page read from its store before the app started.
std::map<std::string, double>& stored_before_start() {
  static std::map<std::string, double> stored;
  return stored;
}

void write_to_page(const std::string& key, std::int32_t value) {
  bw_page_store(key.c_str(), value);
}

double now() { return emscripten_get_now() / 1000.0; }

// Tells the page's layer of controls what changed in the engine's: the controls, their places
// on the canvas in CSS pixels, the focus, the words of the pictures of text, and what the
// live region says.
void update_layer() {
  const std::vector<std::string> announcements = app->session.take_announcements();
  const auto letterbox = letterbox_of(app->frontend.last_frame(), app->frontend.viewport());
  const float css_per_pixel = app->frontend.viewport().css_per_pixel;
  const std::string json = engine::access_layer_json(
      engine::access_layer(app->session), announcements, [&](const engine::Rect& r) {
        const engine::Rect out = letterbox.to_output(r);
        return engine::Rect{out.x * css_per_pixel, out.y * css_per_pixel, out.w * css_per_pixel,
                            out.h * css_per_pixel};
      });
  if (json == app->layer) return;
  app->layer = json;
  bw_page_access(json.c_str());
}

// Hands the events to the app's frame loop, then tells the page when to wake it next, or,
// once, that the app has quit.
void step(std::span<const engine::InputEvent> events) {
  const auto wake = app->loop.step(events, now());
  if (!app->loop.finished()) update_layer();
  if (app->loop.finished()) {
    if (!app->quit_told) bw_page_quit();
    app->quit_told = true;
  } else if (wake) {
    bw_page_wake_in(std::max(0.0, *wake - now()));
  }
}

// A step with no input: runs what is due. (Not step({}): the braces would make a tap.)
void run_due() { step(std::span<const engine::InputEvent>()); }

void step_with(const engine::InputEvent& event) {
  step(std::span<const engine::InputEvent>(&event, 1));
}

void step_with(engine::InputEvent::Kind kind, float x = 0, float y = 0,
               engine::Key key = engine::Key::tab) {
  step_with(engine::InputEvent{kind, x, y, key});
}

}  // namespace

}  // namespace bw::web

using bw::web::app;

extern "C" {

// A file of the content that the engine reads itself (the content index, a scene, a word
// table), handed in before the app starts, or after it for the scenes behind the start screen
// (the page holds back every input until they are in); the page serves every other file.
EMSCRIPTEN_KEEPALIVE void bw_content_file(const char* file, const char* text) {
  if (file != nullptr && text != nullptr) bw::web::page_files()->add(file, text);
}

// A value the page's store held, handed in before the app starts as the browser's number.
EMSCRIPTEN_KEEPALIVE void bw_preset_stored(const char* key, double value) {
  if (app == nullptr && key != nullptr) bw::web::stored_before_start()[key] = value;
}

// Opens the app's first scene on a canvas of pixel_w x pixel_h device pixels, whose edges the
// system draws over by inset_top, inset_bottom, inset_left and inset_right of them (a notch, a
// home indicator, a notch at the side of a phone held sideways).
EMSCRIPTEN_KEEPALIVE int bw_start(std::uint32_t seed, int pixel_w, int pixel_h, float css_per_pixel,
                                  float inset_top, float inset_bottom, float inset_left,
                                  float inset_right) {
  if (app != nullptr) return 1;
  app = new bw::web::App(bw::web::page_session(seed, bw::web::page_files(),
                                               std::move(bw::web::stored_before_start()),
                                               bw::web::write_to_page));
  app->frontend.set_viewport({pixel_w, pixel_h, css_per_pixel});
  app->frontend.set_insets({inset_top, inset_bottom, inset_left, inset_right});
  if (!app->loop.start(bw::web::now())) {
    bw_page_log("the first scene does not load");
    return 1;
  }
  bw::web::run_due();
  return 0;
}

EMSCRIPTEN_KEEPALIVE void bw_resize(int pixel_w, int pixel_h, float css_per_pixel, float inset_top,
                                    float inset_bottom, float inset_left, float inset_right) {
  if (app == nullptr) return;
  app->frontend.set_viewport({pixel_w, pixel_h, css_per_pixel});
  app->frontend.set_insets({inset_top, inset_bottom, inset_left, inset_right});
  bw::web::step_with(bw::engine::InputEvent::Kind::redraw);
}

// A pointer went down at a point of the canvas, in CSS pixels from its top left corner.
EMSCRIPTEN_KEEPALIVE void bw_pointer_down(int pointer, float css_x, float css_y) {
  if (app == nullptr) return;
  const auto letterbox =
      bw::web::letterbox_of(app->frontend.last_frame(), app->frontend.viewport());
  app->gestures.press(pointer, letterbox.window_to_scene(css_x, css_y));
}

// A pointer that is down moved: a pinch or a drag of the scene's stage.
EMSCRIPTEN_KEEPALIVE void bw_pointer_move(int pointer, float css_x, float css_y) {
  if (app == nullptr) return;
  const auto letterbox =
      bw::web::letterbox_of(app->frontend.last_frame(), app->frontend.viewport());
  if (const auto step = app->gestures.move(pointer, letterbox.window_to_scene(css_x, css_y))) {
    bw::web::step_with(*step);
  }
}

EMSCRIPTEN_KEEPALIVE void bw_pointer_up(int pointer, float css_x, float css_y) {
  if (app == nullptr) return;
  const auto letterbox =
      bw::web::letterbox_of(app->frontend.last_frame(), app->frontend.viewport());
  const auto tap = app->gestures.release(pointer, letterbox.window_to_scene(css_x, css_y),
                                         letterbox.scene_size());
  if (tap) bw::web::step_with(*tap);
}

// The pointer left or the page lost it: what was pressed is no tap.
EMSCRIPTEN_KEEPALIVE void bw_pointer_cancel() {
  if (app != nullptr) app->gestures.cancel();
}

EMSCRIPTEN_KEEPALIVE void bw_back() {
  if (app != nullptr) bw::web::step_with(bw::engine::InputEvent::Kind::back);
}

// A key of the keyboard focus ("tab", "shift+tab", "left", "right", "up", "down", "enter",
// "space", "escape"): 1 when the engine took it (then the page keeps the browser from doing
// its own thing with it), 0 when it leaves it.
EMSCRIPTEN_KEEPALIVE int bw_key(const char* name) {
  namespace engine = bw::engine;
  if (app == nullptr || name == nullptr) return 0;
  const auto key = engine::key_named(name);
  if (!key || !engine::takes_key(engine::access_layer(app->session), *key)) return 0;
  if (*key == engine::Key::escape) {
    bw::web::step_with(engine::InputEvent::Kind::back);
  } else {
    bw::web::step_with(engine::InputEvent::Kind::key, 0, 0, *key);
  }
  return 1;
}

// The page's layer moved its focus to the control of that object (a screen reader): the
// engine's focus follows, with its ring. 0 when it is none of the engine's controls.
EMSCRIPTEN_KEEPALIVE int bw_focus(const char* object) {
  if (app == nullptr || object == nullptr || !app->session.focus_object(object)) return 0;
  bw::web::run_due();
  return 1;
}

// A control of the page's layer was activated (a click, a screen reader's double tap): the
// same tap at the control's centre as a finger's. 0 when it is none of the engine's controls.
EMSCRIPTEN_KEEPALIVE int bw_activate(const char* object) {
  if (app == nullptr || object == nullptr) return 0;
  for (const bw::engine::Control& control : app->session.controls()) {
    if (control.object != object) continue;
    bw::web::step_with(bw::engine::InputEvent::Kind::tap, control.rect.centre_x(),
                       control.rect.centre_y());
    return 1;
  }
  return 0;
}

// The page's timer: runs what is due.
EMSCRIPTEN_KEEPALIVE void bw_wake() {
  if (app != nullptr) bw::web::run_due();
}

// The page was hidden (another tab, the phone's home screen) or is being left: the store is
// saved and the sounds stop. Shown again, it is drawn again.
EMSCRIPTEN_KEEPALIVE void bw_background() {
  if (app != nullptr) bw::web::step_with(bw::engine::InputEvent::Kind::background);
}

EMSCRIPTEN_KEEPALIVE void bw_foreground() {
  if (app != nullptr) bw::web::step_with(bw::engine::InputEvent::Kind::foreground);
}

// Draws the frame again (a picture arrived, a font loaded).
EMSCRIPTEN_KEEPALIVE void bw_redraw() {
  if (app != nullptr) bw::web::step_with(bw::engine::InputEvent::Kind::redraw);
}

// The headless driver's dump of the running app, for tests of the page.
EMSCRIPTEN_KEEPALIVE const char* bw_dump() {
  if (app == nullptr) return "";
  app->dump = app->session.dump_json();
  return app->dump.c_str();
}

}  // extern "C"
