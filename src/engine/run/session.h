#pragma once
// One run of the app on the engine's own platform: the scene model, a frame clock, the
// routine scheduler, audio, the store, a seeded random source and an advertising package.
// Alone it runs in memory on a virtual clock (60 frames a second), for tests and the
// headless driver; with a frontend attached, time, sound, links and the log are real. What
// differs from one platform to another comes in its options, composed by each frontend
// (engine/run/composition.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/access/access_layer.h"
#include "engine/access/announcer.h"
#include "engine/access/focus.h"
#include "engine/content/file_access.h"
#include "engine/draw/draw_list.h"
#include "engine/run/composition.h"
#include "engine/scene/geometry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/screen_shape.h"
#include "engine/store/key_value_store.h"

namespace bw {
class game_manager;
}

namespace bw::engine {

class Frontend;

struct SessionOptions {
  std::uint32_t seed = 1;
  // The content's files (the desktop's folder, a page's fetched files, a phone's packed
  // assets); none: the folder content_root on the disk.
  std::shared_ptr<const FileAccess> files;
  std::string content_root;       // empty (and no files): scenes come from add_scene_json
  bool any_asset_exists = false;  // every asset path resolves (to itself), for tests
  // Assets the content index lists are checked on the disk too; off where the index alone
  // decides (a browser, whose host serves the files the engine does not read itself).
  bool check_asset_files = true;
  StoreOpener open_store;                 // the frontend's store; none: an in-memory store
  std::optional<std::string> ad_unit_id;  // empty: the build's
  std::optional<std::string> ad_keyword;  // empty: the build's
  AdsFactory make_ads;                    // none: the house banners (house_ads)
  ControllerFactory make_controller;      // none: the app's controller
  // The learner's local calendar day (engine/calendar_day.h); none: a virtual calendar that
  // starts on virtual_first_day and turns with the virtual clock.
  std::function<std::int32_t()> today;
};

// The first day of the virtual calendar: 2026-01-01.
inline constexpr std::int32_t virtual_first_day = 20454;

// Something the app did that a test or the driver can see.
//   "play" (value: the clip's asset path, none when no clip was loaded), "stop",
//   "click" (the click sound), "log" (the line), "url", "scene" (its name), "quit".
struct Event {
  std::string kind;
  std::optional<std::string> value;
  friend bool operator==(const Event&, const Event&) = default;
};

struct ObjectView {
  std::string name;
  bool active = false;           // its own flag
  bool active_in_scene = false;  // it and every ancestor
  float opacity = 1;             // its own group opacity
  std::optional<bool> enabled;   // buttons only
  std::optional<std::string> picture;
  std::optional<std::string> text;
  Rect rect;
  std::vector<std::string> clicks;  // the scene data's bindings, "operation(argument)"
  std::size_t handlers = 0;         // click handlers attached at run time
};

class Session {
 public:
  explicit Session(SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Adds a scene definition in the content format; throws ContentError naming the fault.
  void add_scene_json(std::string_view json);

  // Requests the scene and runs one frame, at whose end it is set up: objects made, the
  // controller made, bind_scene_objects, components started, setup_scene.
  void open(const std::string& scene);
  // Runs n frames: input, poll_back_key, due routines, timers, the requested scene switch.
  void frames(int n);
  // Advances the clock by running frames at 60 a second.
  void wait(double seconds);
  // Moves the calendar on by whole days (the clock of the frames stays where it is).
  void wait_days(std::int32_t days);
  // The calendar day the logic sees.
  std::int32_t today() const;
  // A tap at the centre of the active object, through hit-testing, in one frame; false
  // (and no frame) when no active object has the name.
  bool tap(const std::string& name);
  // A tap at scene coordinates, in one frame; true when a button took it.
  bool tap_at(float x, float y);
  // A step of a pinch or a drag at scene coordinates, in one frame (queue_zoom below).
  void zoom(Point from, Point to, float factor);
  // Runs one frame in which the back key is down.
  void back();
  // Runs one frame with a key of the keyboard focus (escape: the back key).
  void key(Key key);
  // Calls an operation as a scene control would, in one frame. Throws
  // std::invalid_argument for an unknown operation or an argument of the wrong
  // kind.
  void call(const std::string& operation,
            std::optional<std::variant<std::string, std::int32_t>> arg = {});

  // Any object of the current scene by name, active or not.
  std::optional<ObjectView> object(const std::string& name) const;
  std::vector<Event> take_events();
  std::map<std::string, std::int32_t> store() const;
  void set_stored(const std::string& key, std::int32_t value);
  std::string scene_name() const;
  Size scene_size() const;
  bool quit_requested() const;
  // The current scene's controller; none before the first scene.
  game_manager* controller();
  std::uint64_t frame_count() const;
  double now() const;
  std::size_t routine_count() const;

  // The keyboard focus (engine/focus.h): the focusable controls in focus order
  // with their accessible names and rectangles, and the focused object (none
  // before the first scene or when the scene has no control).
  const std::vector<Control>& controls() const;
  // Where the scene in play splits into columns read one after another (Scene::reading_columns).
  const std::vector<float>& reading_columns() const;
  std::optional<Control> focus() const;
  bool focus_ring_shown() const;
  // Gives the focus to a control of the focus order, with the ring shown, as a screen
  // reader's layer does when its own focus moves; false (and no change) for anything else.
  bool focus_object(const std::string& name);
  // What a polite live region should say, since the last take
  // (engine/announcer.h).
  std::vector<std::string> take_announcements();
  // The pictures of text in view, with their words.
  std::vector<PictureWord> picture_words() const;
  // The drawn texts in view that are not a control's label (engine/access_layer.h).
  std::vector<ShownText> texts_in_view() const;

  // One line of JSON: scene, size, globals, store, objects, the controls in
  // focus order, the focus, the words of the pictures of text in view, and the
  // announcements and events since the last take.
  std::string dump_json();
  // What the app remembers of the learner: today, the words due, each word's record (its due
  // date in days from today) and the words the next review would ask, in order.
  nlohmann::ordered_json memory_json() const;

  // The real app's frame loop drives these.
  void attach_frontend(Frontend* frontend);
  // From now on frames run at this real time (seconds, never going back) instead of the
  // virtual clock of 60 frames a second.
  void set_clock(double now);
  void request_scene(const std::string& scene);
  void queue_tap(float x, float y);
  // A step of a pinch or a drag (run/pinch.h) on the scene's stage, if it has one: it zooms
  // the stage (scene/stage_zoom.h), which goes back to its own size on another word or scene.
  void queue_zoom(Point from, Point to, float factor);
  void queue_back();
  void queue_key(Key key);
  void run_frame();
  // When the next frame must run though no input comes: now for a pending scene switch, a
  // routine waiting for the next frame or a banner being fetched; nothing if only input can
  // change anything.
  std::optional<double> next_due() const;
  // The screen's shape (height over width): on a taller screen than a scene's own shape the
  // scene grows to it, laid out as screen_shape.h says, this scene and every later one; the
  // insets (in screen widths) are the edges the system draws over.
  void set_screen_shape(float height_over_width, SafeInsets insets = {});
  // True once after something visible changed.
  bool take_redraw();
  // Saves the store's changes, where its writes wait for this (once the frame is shown).
  void flush_store();
  // The app went to the background (a phone's home screen, a hidden browser tab): the store
  // is saved now, since the system may end the app there without a word, and its sounds
  // stop; none plays until it is back in the foreground, which draws it again.
  void enter_background();
  void enter_foreground();
  bool in_background() const;
  DrawList draw_list() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bw::engine
