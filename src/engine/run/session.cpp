/*
 * Runs one launch of the app, frame by frame, behind Session's public calls. Calls such as
 * queue_tap put inputs in a list, and run_frame then takes them in order, lets the controller and
 * its routines act, changes the scene if one was asked for, and brings focus and announcements up
 * to date. The controller reaches the engine through the platform interfaces that the inner object
 * implements, so a button's handler comes back in as calls that alter the scene, the store or the
 * sound. What follows from a frame leaves as events or frontend calls, and as a redraw flag that
 * the driver reads before asking for the draw list.
 */
#include "engine/run/session.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>

#include "ads/ad_manager.h"
#include "controller/game_manager.h"
#include "engine/access/announcer.h"
#include "engine/access/focus.h"
#include "engine/content/bounded_read.h"
#include "engine/content/resolver.h"
#include "engine/limits.h"
#include "engine/run/frontend.h"
#include "engine/run/random_range.h"
#include "engine/run/routine_scheduler.h"
#include "engine/scene/operations.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen_shape.h"
#include "engine/scene/stage_zoom.h"
#include "engine/store/key_value_store.h"
#include "memory/review_session.h"
#include "memory/review_state.h"
#include "memory/word_memory.h"
#include "platform/platform.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw::engine {

namespace {

// The pace of a session without a real clock: frame 60 is at 1.0 s, and wait(0.5) runs 30 frames.
constexpr double frames_per_second = 60.0;

// Scene coordinates are mostly whole numbers: write those without a fraction.
nlohmann::ordered_json number(float value) {
  // The bound keeps the cast to an integer well inside its range, and the finite test keeps NaN
  // and the infinities away from it. So 12.0f is written as 12 and 0.3f as 0.3; a value that is
  // not finite passes through the rounding unchanged, and the JSON library writes it as null.
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e9f) {
    return static_cast<std::int64_t>(value);
  }
  // A float written as a double shows its binary noise (0.3 -> 0.30000001192...).
  return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

// One queued input; the kind decides which fields mean something. A tap uses x and y, a zoom uses
// x and y as the point it starts from, with to and factor, a key uses key, and a call uses
// operation and arg. For a call the operation must not be null: run_frame dereferences it
// untested.
struct Input {
  enum class Kind { tap, call, key, zoom } kind = Kind::tap;
  float x = 0, y = 0;
  Point to;
  float factor = 1;
  Key key = Key::tab;
  const OperationInfo* operation = nullptr;
  std::optional<Argument> arg;
};

}  // namespace

// The session's state, and at the same time most of the services that the controller sees: the
// platform struct is filled with references to this one object, plus the ads package. A call from
// the controller therefore lands here in the middle of run_frame, and must not destroy the
// controller or the scene that is making it.
struct Session::Impl final : platform::Scenes,
                             platform::Ui,
                             platform::Resources,
                             platform::Audio,
                             platform::Routines,
                             platform::Random,
                             platform::Device,
                             platform::Store,
                             platform::Calendar,
                             platform::Words {
  explicit Impl(SessionOptions session_options)
      : options(std::move(session_options)),
        resolver(content_of(options)),
        ads(options.make_ads ? options.make_ads(resolver)
                             : house_ads(options.any_asset_exists)(resolver)),
        words(resolver),
        rng(options.seed),
        platform{*this, *this, *this, *this, *this, *this, *this, *this, *ads, *this, *this} {
    // switch_to calls this function without testing it, so an empty one is replaced here, once.
    if (!options.make_controller) options.make_controller = app_controller();
    // With any_asset_exists, load_asset looks only at the form of a path and not at the index, so
    // a faulty index is not worth a log line.
    if (!resolver.index_error().empty() && !options.any_asset_exists) {
      log_info("content: " + resolver.index_error());
    }
    // Made last: reading a damaged file writes to the log.
    if (options.open_store) {
      // The callback ends in the events list, which is declared after the store: in the
      // initialiser list it would write to a member not yet built. No frontend is attached yet, so
      // the line waits in events until attach_frontend passes it on.
      store = options.open_store([this](const std::string& line) { log_info(line); });
    }
    // Covers both a missing open_store and one that returned null: from here on the store is used
    // without a test.
    if (!store) store = std::make_unique<MemoryStore>();
  }

  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override {
    return store->stored_int(key, fallback);
  }
  void store_int(const std::string& key, std::int32_t value) override {
    store->store_int(key, value);
  }

  std::int32_t today() const override {
    // A real calendar from the options comes first; otherwise the day follows the session's clock,
    // one day for each 86400 s, so 172800 s is the first day plus 2. Either way the days skipped
    // by wait_days are added on top.
    if (options.today) return options.today() + days_waited;
    return virtual_first_day + static_cast<std::int32_t>(clock() / 86400.0) + days_waited;
  }

  std::string written_word(const std::string& set, std::int32_t word_no) const override {
    return words.word(set, word_no);
  }
  bool related(const std::string& set, std::int32_t a, std::int32_t b) const override {
    return words.related(set, a, b);
  }
  std::int32_t word_id(const std::string& set, std::int32_t word_no) const override {
    return words.word_id(set, word_no);
  }

  // Drops the scene while the other members are still alive. Left to the members' own destruction,
  // which runs from the last declared upwards, the events list and the zoom would be gone before
  // the controller.
  ~Impl() override { drop_scene(); }

  // Lays the scene out for the screen's shape.
  void grow_to_screen(Scene& shown) const { shown.fit_screen(*screen_shape, screen_insets); }

  // Static because it runs in the initialiser list, when only the options exist. Files given by
  // the caller win over a content root; with neither, the resolver is an empty one and scenes come
  // from add_scene_json alone.
  static Resolver content_of(const SessionOptions& options) {
    if (options.files) return Resolver(options.files);
    if (options.content_root.empty()) return Resolver();
    return Resolver(options.content_root, options.check_asset_files
                                              ? Resolver::FileCheck::on_disk
                                              : Resolver::FileCheck::index_only);
  }

  // --- the frame -----------------------------------------------------------------------

  double clock() const {
    // Once set_clock has been called the frame number no longer tells the time; nothing here goes
    // back to counting frames.
    if (real_time) return *real_time;
    return static_cast<double>(frame) / frames_per_second;
  }

  // One frame, in an order the rest relies on: time and back key, inputs, controller, routines,
  // ads, then the scene change, and last what depends on the scene as it now is. The change comes
  // after the handlers and routines because it destroys the controller they belong to. The frame
  // number goes up at the very end, so everything started in this frame carries the same number.
  void run_frame() {
    now = clock();
    ads->set_frame(frame);
    // The back key closes a panel that a button opened (the credits) before it goes back.
    back_down = back_queued && !close_panel();
    // A press lasts one frame whoever takes it. If a panel was closed, back_down is false and the
    // controller hears nothing of it; otherwise it stays true until the end of this frame.
    back_queued = false;

    std::vector<Input> this_frame;
    // Taken out in one go: an input queued while these run joins the emptied list and waits for
    // the next frame, and the loop never walks a vector that is growing.
    this_frame.swap(inputs);
    for (const Input& input : this_frame) {
      // Before the first scene has opened, the inputs are dropped, not kept: they have already
      // left the queue.
      if (!scene) break;
      if (input.kind == Input::Kind::tap) {
        last_tap_taken = tap(input.x, input.y);
        // Asked before the ring is put out on the next line, since afterwards there would be no
        // telling that the picture has changed.
        if (focus.ring_shown()) redraw = true;
        focus.set_ring_shown(false);
      } else if (input.kind == Input::Kind::key) {
        press_key(input.key);
      } else if (input.kind == Input::Kind::zoom) {
        zoom_step({input.x, input.y}, input.to, input.factor);
      } else {
        perform(*input.operation, input.arg);
      }
    }
    if (controller) controller->poll_back_key();
    // After the inputs, so a routine that a tap has just started is already filed. Its first step
    // ran at the tap; if it asked for the next frame in frame 10, it is passed over here and steps
    // again in frame 11.
    routines.run_frame(frame, now);
    if (ads->run_frame(frame)) redraw = true;
    // drawn_banner is what the last draw list held, so this notices a banner that came, went or
    // changed its picture, and also one that a panel has just covered or uncovered.
    if (shown_banner() != drawn_banner) redraw = true;
    if (pending_scene) {
      // The name is copied and the request cleared before the switch: the new controller's setup
      // may itself ask for a scene, and clearing afterwards would lose that request. Such a second
      // change happens in the next frame.
      const std::string name = *pending_scene;
      pending_scene.reset();
      switch_to(name);
    }
    if (scene) {
      // These run on what the frame leaves behind, after any scene change, so a panel or a scene
      // opened in this frame is already counted in the controls and the announcements.
      unzoom_for_another_word();
      update_focus();
      const WordShown word{
          words.word(GlobalValues::selected_set_name, GlobalValues::current_word_no),
          GlobalValues::current_word_no, GlobalValues::word_count};
      for (auto& text : announcer.update(*scene, word)) announcements.push_back(std::move(text));
    }
    back_down = false;
    ++frame;
  }

  // The banner, unless a panel that a button opened (the credits) is showing: the banner lies
  // over the scene, so it would lie over the panel too.
  std::optional<std::string> shown_banner() const {
    if (panel_showing()) return std::nullopt;
    if (auto banner = ads->shown()) return banner->picture;
    return std::nullopt;
  }

  bool panel_showing() const {
    if (!scene) return false;
    // An id stays in the list after a binding or the controller has hidden its panel, so being
    // listed proves nothing: the scene is asked whether the panel is in view.
    for (const std::uint32_t id : open_panels) {
      const SceneObject* panel = scene->by_id(id);
      if (panel == nullptr) continue;
      const auto index = scene->index_of(panel->name);
      if (index && scene->active_in_scene(*index)) return true;
    }
    return false;
  }

  // --- the stage a pinch zooms ------------------------------------------------------------

  // The scene's stage, where it has one in view.
  std::optional<Rect> stage() const {
    if (!scene) return std::nullopt;
    const auto& objects = scene->objects();
    // Where several stages are in view, the first in object order is the one that zooms.
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i].zoom_stage && scene->active_in_scene(i)) return objects[i].rect;
    }
    return std::nullopt;
  }

  // A step counts only when it starts on the stage; where it ends does not matter. The word is
  // checked first, so that fingers moving on a new word start from its normal size and not from
  // the zoom of the word before.
  void zoom_step(Point from, Point to, float factor) {
    const auto shown = stage();
    if (!shown || !shown->contains(from.x, from.y)) return;
    unzoom_for_another_word();
    const StageZoom before = zoom;
    zoom.step(*shown, from, to, factor);
    // A step can leave the scale and the pan as they were, and then there is nothing new to draw.
    if (zoom.scale() != before.scale() || !(zoom.pan() == before.pan())) redraw = true;
  }

  // A zoomed stage goes back to its own size when another word is shown on it (or none).
  void unzoom_for_another_word() {
    // The set belongs to the comparison: word 3 of one set and word 3 of another are different
    // words, though the number has not changed.
    const std::pair<std::string, std::int32_t> word{GlobalValues::selected_set_name,
                                                    GlobalValues::current_word_no};
    if (word == zoomed_word) return;
    zoomed_word = word;
    if (zoom.zoomed()) redraw = true;
    zoom.reset();
  }

  // What a zoomed stage shows: every item drawn wholly inside it, scaled and clipped to it.
  void zoom_items(DrawList& list) const {
    const auto shown = stage();
    if (!shown || !zoom.zoomed()) return;
    const Rect& s = *shown;
    const float scale = zoom.scale();
    for (DrawItem& item : list.items) {
      const Rect& r = item.rect;
      // An item that crosses the stage's edge stays as it is; touching the edge still counts as
      // inside. On a stage from x 0 to 100, an item at 80 with width 20 is scaled, and one at 90
      // with width 20 is not.
      if (r.x < s.x || r.y < s.y || r.x + r.w > s.x + s.w || r.y + r.h > s.y + s.h) continue;
      // r refers to this same rect, so the test above had to come first: from here on r holds the
      // zoomed place.
      item.rect = zoom.shown(s, r);
      item.clip = s;
      // Sizes that are not part of the rect have to grow with it: at a scale of 2, text of size 20
      // is drawn at 40, and the corner radius and border of a box double as well.
      if (item.text) item.text->size *= scale;
      if (item.box) {
        item.box->radius *= scale;
        item.box->border_width *= scale;
      }
    }
  }

  // Finds what lies under the point, in the order banner, button, tap area, and runs it. True
  // means that a button or an area took the tap. The scene must exist; run_frame checks that
  // before it calls.
  bool tap(float x, float y) {
    // The banner is drawn over the scene, so a tap on it is the banner's, not the scene's.
    if (const auto banner = banner_area()) {
      if (y >= banner->y && y <= banner->y + banner->h && x >= banner->x &&
          x <= banner->x + banner->w) {
        // Reported as not taken, since nothing in the scene was reached. The banner's edges count
        // as part of it.
        return false;
      }
    }
    // On a zoomed stage, a tap means the point of the stage shown under it.
    if (const auto shown = stage(); shown && zoom.zoomed() && shown->contains(x, y)) {
      // The objects keep their normal rects while zoomed, as zoom_items changes the draw list
      // alone. The hit test therefore needs the point carried back to the normal stage, or it
      // would find whatever lies there at normal size.
      const Point at = zoom.unshown(*shown, {x, y});
      x = at.x;
      y = at.y;
    }
    const auto index = scene->button_at(x, y);
    if (!index) return tap_area(x, y);
    const SceneObject& tapped = scene->objects()[*index];
    focus.focus_on(tapped.id, tapped.rect);
    const std::uint32_t tapped_id = tapped.id;
    // Copies: a handler may clear or replace the handlers of this very button.
    const Button button = *tapped.button;
    // The bindings run in the scene's order, then the handlers that the controller attached. A
    // scene asked for by either is only noted by load_scene, so the present scene stays valid
    // through both loops.
    for (const Binding& binding : button.bindings) {
      switch (binding.kind) {
        case Binding::Kind::call:
          // A target that names no known operation is passed over without a word, as is a show or
          // hide whose object the scene does not have.
          if (const OperationInfo* operation = find_operation(binding.target)) {
            perform(*operation, binding.arg);
          }
          break;
        case Binding::Kind::show:
        case Binding::Kind::hide:
          if (auto target = scene->index_of(binding.target)) {
            scene->objects()[*target].active = binding.kind == Binding::Kind::show;
            if (binding.kind == Binding::Kind::show) {
              focus.opened_by(scene->objects()[*target].id, tapped_id);
              // A panel shown twice is listed twice. That does no harm: the first back key hides
              // it, and close_panel throws the second entry away because the panel is no longer
              // active.
              open_panels.push_back(scene->objects()[*target].id);
            }
            redraw = true;
          }
          break;
      }
    }
    for (const auto& handler : button.handlers) {
      if (handler) handler();
    }
    return true;
  }

  // A tap on no button, on a drawn structure's tap area: its bindings run. Areas are not
  // controls, so the focus stays where it was.
  bool tap_area(float x, float y) {
    const auto index = scene->area_at(x, y);
    if (!index) return false;
    // A copy, like the button's above: an operation may change the scene's objects while the loop
    // runs.
    const std::vector<Binding> bindings = scene->objects()[*index].area->bindings;
    for (const Binding& binding : bindings) {
      // Only calls run from an area. A show or hide binding is skipped, yet the tap still counts
      // as taken.
      if (binding.kind != Binding::Kind::call) continue;
      if (const OperationInfo* operation = find_operation(binding.target)) {
        perform(*operation, binding.arg);
      }
    }
    return true;
  }

  // Hides the last panel opened that is still open; false when none is.
  bool close_panel() {
    if (!scene) return false;
    // Entries whose panel has been hidden in some other way are discarded on the way down. With A
    // then B opened and B hidden since, one back key drops B, hides A and returns true; the next
    // finds the list empty, returns false, and so goes to the controller.
    while (!open_panels.empty()) {
      SceneObject* panel = scene->by_id(open_panels.back());
      open_panels.pop_back();
      if (panel != nullptr && panel->active) {
        panel->active = false;
        redraw = true;
        return true;
      }
    }
    return false;
  }

  // --- keyboard focus ------------------------------------------------------------------

  std::optional<Rect> banner_area() const {
    if (!shown_banner()) return std::nullopt;
    // At the foot of the scene as it is shown: grown on a tall screen, above its bottom inset.
    return banner_rect(scene->size(), scene->insets().bottom, scene->definition().size.w);
  }

  void update_focus() {
    const auto before = focus.focused();
    focus.update(*scene, banner_area());
    // With the ring hidden, a move of the focus changes nothing on the screen.
    if (focus.ring_shown() && focus.focused() != before) redraw = true;
  }

  void press_key(Key key) {
    // An earlier input of this same frame may have opened a panel or hidden a control, so the
    // controls are worked out again before the key acts on them.
    update_focus();
    // Any key that reaches here brings the ring out, even one that moves nothing, so the first
    // press after a tap always needs a redraw.
    if (!focus.ring_shown()) redraw = true;
    focus.set_ring_shown(true);
    if (key == Key::enter || key == Key::space) {
      // The focused control is the one a tap at its centre reaches: the same path as a tap.
      if (const Control* control = focus.focused_control()) {
        last_tap_taken = tap(control->rect.centre_x(), control->rect.centre_y());
      }
    } else if (focus.move(*scene, key)) {
      redraw = true;
    }
  }

  void perform(const OperationInfo& operation, const std::optional<Argument>& arg) {
    if (!controller) return;
    // False means that the operation needs a banner component; the pointer is null in a scene
    // whose definition has no ad manager.
    if (!perform_operation(operation, arg, *controller, banner_component.get())) {
      log_info("scene \"" + scene->name() + "\": \"" + std::string(operation.name) +
               "\" needs the scene's banner component, and it has none");
    }
  }

  // --- scenes --------------------------------------------------------------------------

  std::shared_ptr<const SceneDefinition> definition(const std::string& name) {
    // Scenes given to add_scene_json are in this map too, so they win over a content file of the
    // same name. A failed load is not remembered: the next request tries the file again.
    if (auto it = definitions.find(name); it != definitions.end()) return it->second;
    // The name becomes part of a path below, so its form is checked before anything is looked up.
    if (!resolver.has_root() || !is_safe_asset_path(name)) return nullptr;
    const std::string logical = "scenes/" + name;
    if (!resolver.exists(logical, AssetKind::json)) return nullptr;
    const BoundedRead text =
        resolver.read(logical, AssetKind::json, limits::max_content_file_bytes);
    if (!text.ok()) {
      log_info("scene: " + logical + ".json cannot be read: " + text.reason);
      return nullptr;
    }
    SceneLoadOptions load;
    load.file = logical + ".json";
    load.expected_name = name;
    // With any_asset_exists the loader gets no resolver, so it has nothing to check pictures and
    // sounds against.
    load.assets = options.any_asset_exists ? nullptr : &resolver;
    // A missing picture or sound should not keep the user out of a scene: it opens without
    // it, and the log says what is missing (the content check fails on it).
    std::vector<std::string> missing;
    load.asset_faults = &missing;
    try {
      auto loaded = std::make_shared<const SceneDefinition>(load_scene_definition(text.text, load));
      for (const auto& fault : missing) log_info("scene: " + fault);
      definitions[name] = loaded;
      return loaded;
    } catch (const ContentError& e) {
      // A scene that breaks the loader's rules ends as a log line and a null, on which switch_to
      // keeps the present scene. Exceptions of other types are not caught here.
      log_info(std::string("scene: ") + e.what());
      return nullptr;
    }
  }

  // Routines go first, so none is left to step for a controller that is gone, and the scene goes
  // last, so calls made while the others are being destroyed still find its objects.
  void drop_scene() {
    routines.clear();
    banner_component.reset();
    controller.reset();
    // What the old scene's source plays is left to end by itself: a button's click comes
    // just before the move it makes, and cutting it off would silence every such click.
    clips.clear();
    scene.reset();
  }

  void switch_to(const std::string& name) {
    // Fetched before anything is dropped: when the scene is missing or faulty, the one on the
    // screen goes on untouched.
    auto next = definition(name);
    if (!next) {
      log_info("scene: no scene \"" + name + "\" to load; staying in \"" +
               (scene ? scene->name() : std::string()) + "\"");
      return;
    }
    drop_scene();
    // The list holds ids of the old scene's objects, which mean nothing in the new one.
    open_panels.clear();
    zoom.reset();
    focus.enter_scene();
    announcer.enter_scene();
    scene = std::make_unique<Scene>(next, next_id);
    if (screen_shape) grow_to_screen(*scene);
    // Ids are not used again in a session. If the first scene has 10 objects it takes 1 to 10 and
    // the next starts at 11, so a reference kept from an old scene finds nothing instead of
    // hitting some other object.
    next_id += static_cast<std::uint32_t>(next->objects.size());
    // Recorded before the controller is made, so that a driver reads the scene's event ahead of
    // the sounds and log lines that its setup causes.
    record({"scene", name});
    redraw = true;

    controller = options.make_controller(platform);
    const SceneObject& carrier = scene->objects()[static_cast<std::size_t>(next->controller)];
    // play_audio compares clips with this sound to tell a click from other sounds, so it is set
    // before the controller gets to run.
    if (carrier.click_sound) controller->btn_sound = load_sound(*carrier.click_sound);
    if (next->ad_manager >= 0) {
      banner_component =
          std::make_unique<AdManager>(*ads, *this, options.ad_unit_id.value_or(build_ad_unit_id()),
                                      options.ad_keyword.value_or(build_ad_keyword()));
      controller->adManager = banner_component.get();
    }
    // The order matters: the click sound and the ad manager are in place, the controller binds its
    // objects, the banner component starts, and only then does the setup run on all of it.
    controller->bind_scene_objects();
    if (banner_component) banner_component->start();
    controller->setup_scene();
  }

  // Only notes the name. The caller is usually code of the very controller that the switch
  // destroys, so run_frame makes the change later. When two scenes are asked for in one frame, the
  // last one wins.
  void load_scene(const std::string& name) override { pending_scene = name; }
  std::string current_scene_name() const override { return scene ? scene->name() : ""; }

  // --- objects -------------------------------------------------------------------------

  SceneObject* object_of(platform::ObjectRef ref) const {
    // A reference that is empty or comes from an earlier scene gives null, and the setters below
    // then do nothing. Late calls from old code are harmless for that reason.
    return scene ? scene->by_id(ref.id) : nullptr;
  }

  // Callers must hold an object of the present scene, since the scene is dereferenced here without
  // a test.
  void not_a(const SceneObject& object, const char* ability) {
    log_info("scene \"" + scene->name() + "\": object \"" + object.name + "\" is not " + ability);
  }

  platform::ObjectRef find_object(const std::string& name) const override {
    if (!scene) return {};
    const auto index = scene->index_of(name);
    // An object that is in the scene but not in view is not found. Code that wants to show a
    // hidden object needs a reference taken while it was in view, or another way to it.
    if (!index || !scene->active_in_scene(*index)) return {};
    return {scene->objects()[*index].id};
  }

  void activate_object(platform::ObjectRef ref, bool active) override {
    if (SceneObject* object = object_of(ref)) {
      // The old flag is kept in the expression: a call that changes nothing must not wipe out a
      // redraw asked for earlier in the frame.
      redraw = redraw || object->active != active;
      object->active = active;
    }
  }

  float opacity_of(platform::ObjectRef ref) const override {
    const SceneObject* object = object_of(ref);
    return object != nullptr ? object->opacity : 0.0f;
  }

  void apply_opacity(platform::ObjectRef ref, float opacity) override {
    if (SceneObject* object = object_of(ref)) {
      // NaN is caught first because clamp would let it through, every comparison with it being
      // false. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
      const float clamped = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
      redraw = redraw || object->opacity != clamped;
      object->opacity = clamped;
    }
  }

  void show_picture(platform::ObjectRef ref, const platform::PictureRef& picture) override {
    if (SceneObject* object = object_of(ref)) {
      // An empty reference, such as load_picture returns for a missing file, takes the picture
      // away.
      object->picture = picture ? std::optional<std::string>(picture.path()) : std::nullopt;
      redraw = true;
    }
  }

  void write_text(platform::ObjectRef ref, const std::string& text) override {
    if (SceneObject* object = object_of(ref)) {
      // An object that had no text gets one with the default style.
      if (!object->text) object->text.emplace();
      object->text->value = text;
      redraw = true;
    }
  }

  void enable_button(platform::ObjectRef ref, bool enabled) override {
    if (SceneObject* object = object_of(ref)) {
      if (!object->button) return not_a(*object, "a button");
      redraw = redraw || object->button->enabled != enabled;
      object->button->enabled = enabled;
    }
  }

  void clear_click_handlers(platform::ObjectRef ref) override {
    if (SceneObject* object = object_of(ref)) {
      // Unlike attaching a handler, clearing one on an object that is no button is not logged:
      // there is nothing to clear.
      if (object->button) object->button->handlers.clear();
    }
  }

  void attach_click_handler(platform::ObjectRef ref, platform::ClickHandler handler) override {
    if (SceneObject* object = object_of(ref)) {
      if (!object->button) return not_a(*object, "a button");
      object->button->handlers.push_back(std::move(handler));
    }
  }

  // --- resources -----------------------------------------------------------------------

  platform::AssetRef load_asset(const std::string& path, AssetKind kind) const {
    if (options.any_asset_exists) {
      return is_safe_asset_path(path) ? platform::AssetRef(path) : platform::AssetRef();
    }
    return resolver.exists(path, kind) ? platform::AssetRef(path) : platform::AssetRef();
  }
  platform::PictureRef load_picture(const std::string& path) override {
    return load_asset(path, AssetKind::picture);
  }
  platform::SoundRef load_sound(const std::string& path) override {
    return load_asset(path, AssetKind::sound);
  }

  // --- audio ---------------------------------------------------------------------------

  std::optional<std::uint32_t> audio_object() const {
    // A scene has one audio source, and its id is that of the object that carries the controller.
    if (!scene || scene->definition().controller < 0) return std::nullopt;
    return scene->objects()[static_cast<std::size_t>(scene->definition().controller)].id;
  }

  platform::AudioSourceRef own_audio_source() override {
    if (auto id = audio_object()) return {*id};
    return {};
  }

  void stop_audio(platform::AudioSourceRef source) override {
    // This also turns away a source kept from an earlier scene, and any source when there is no
    // scene: an empty optional is never equal to an id.
    if (!source || audio_object() != source.id) return;
    record({"stop", std::nullopt});
    if (frontend != nullptr) frontend->stop_sound(source.id);
  }

  void assign_clip(platform::AudioSourceRef source, const platform::SoundRef& clip) override {
    if (!source || audio_object() != source.id) return;
    clips[source.id] = clip;
  }

  void play_audio(platform::AudioSourceRef source) override {
    if (!source || audio_object() != source.id) return;
    // A source without an assigned clip gets an empty one here, and the call is then recorded as a
    // play without a path.
    const platform::SoundRef clip = clips[source.id];
    if (clip && controller && clip == controller->btn_sound) {
      record({"click", std::nullopt});
    } else {
      record({"play", clip ? std::optional<std::string>(clip.path()) : std::nullopt});
    }
    if (frontend == nullptr) return;
    // Stops what the source was playing even when nothing new follows, as with an empty clip or in
    // the background. The event above is recorded in those cases all the same.
    frontend->stop_sound(source.id);
    if (!clip || background) return;
    if (auto asset = resolver.find(clip.path(), AssetKind::sound)) {
      frontend->play_sound(source.id, *asset);
      sounding(source.id);
    }
  }

  // The sources that may still be playing: this scene's, and the scene's before, whose last
  // clip is left to end by itself.
  void sounding(std::uint32_t source) {
    if (std::find(sources_played.begin(), sources_played.end(), source) != sources_played.end()) {
      return;
    }
    // One source per scene makes two enough. If sources 1 and 11 have played and 21 begins, 1 is
    // forgotten.
    if (sources_played.size() == 2) sources_played.erase(sources_played.begin());
    sources_played.push_back(source);
  }

  void stop_every_sound() {
    if (frontend != nullptr) {
      for (const std::uint32_t source : sources_played) frontend->stop_sound(source);
    }
    sources_played.clear();
  }

  // --- routines, random, device --------------------------------------------------------

  void start_routine(std::unique_ptr<platform::Routine> routine) override {
    // Uses the time taken at the start of the frame and not the clock, so that the delays of
    // routines started in one frame are counted from the same moment.
    routines.start(std::move(routine), frame, now);
  }

  std::int32_t random_range(std::int32_t min, std::int32_t max) override {
    // The namespace is spelled out because the plain name would find this method and call it for
    // ever. The generator is shared by the whole session, so an added or dropped draw shifts all
    // the later ones for the same seed.
    return engine::random_range(rng, min, max);
  }

  bool back_key_pressed() const override { return back_down; }

  void open_url(const std::string& url) override {
    record({"url", url});
    if (frontend != nullptr) frontend->open_url(url);
  }

  void quit_application() override {
    // Recorded once however often it is called. Nothing stops here: frames go on running until the
    // driver looks at quit_requested.
    if (!quit) record({"quit", std::nullopt});
    quit = true;
  }

  void log_info(const std::string& line) override {
    record({"log", line});
    if (frontend != nullptr) frontend->log_line(line);
  }

  // --- state ---------------------------------------------------------------------------

  SessionOptions options;
  // The order of these declarations is the order in which they are built, whatever the initialiser
  // list says: the resolver reads the options, the ads package and the word book take the
  // resolver, and the platform takes a reference to the ads package.
  Resolver resolver;
  std::unique_ptr<AdsPackage> ads;
  WordBook words;
  std::mt19937 rng;
  std::unique_ptr<KeyValueStore> store;
  platform::Platform platform;
  Frontend* frontend = nullptr;
  std::optional<double> real_time;
  std::int32_t days_waited = 0;

  // Entries are not removed, so going back to a scene reads no file.
  std::map<std::string, std::shared_ptr<const SceneDefinition>> definitions;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<game_manager> controller;
  std::unique_ptr<AdManager> banner_component;
  // Starts at 1, which leaves 0 as the id of no object.
  std::uint32_t next_id = 1;
  std::optional<std::string> pending_scene;
  RoutineScheduler routines;
  std::map<std::uint32_t, platform::SoundRef> clips;
  std::vector<std::uint32_t> sources_played;  // the oldest first
  bool background = false;
  FocusTracker focus;
  std::vector<std::uint32_t> open_panels;  // shown by a button's binding, the last on top
  Announcer announcer;
  std::vector<std::string> announcements;

  std::uint64_t frame = 0;
  // The time of the frame in progress, or of the last one run; with a real clock, clock() may
  // already be ahead of it.
  double now = 0;
  bool back_queued = false;
  bool back_down = false;
  std::vector<Input> inputs;
  bool last_tap_taken = false;
  bool quit = false;
  std::optional<float> screen_shape;                 // height over width; none: the scenes' own
  SafeInsets screen_insets;                          // in screen widths
  StageZoom zoom;                                    // of the scene's stage, if it has one
  std::pair<std::string, std::int32_t> zoomed_word;  // the set and word the zoom was made on
  // True at the start, so that the first frame is drawn.
  bool redraw = true;
  std::optional<std::string> drawn_banner;
  // What happened, for a driver that reads it (take_events). A session driven by a frontend
  // (the window) hands sounds, links and log lines to it instead, and nothing reads these:
  // they are not kept, so that a long session does not grow with every tap.
  std::vector<Event> events;
  void record(Event event) {
    if (frontend == nullptr) events.push_back(std::move(event));
  }
};

// The run state is global and not part of the session: making a second one while another is alive
// resets the values that the first is using.
Session::Session(SessionOptions options) {
  // A session is a launch: the run state starts from its launch values.
  GlobalValues::reset_run_state();
  impl_ = std::make_unique<Impl>(std::move(options));
}

// Defined here, where Impl is a complete type, as the unique_ptr that holds it needs for its
// destructor.
Session::~Session() = default;

void Session::add_scene_json(std::string_view json) {
  SceneLoadOptions load;
  load.file = "inline scene";
  // Without a content root there is nothing to check the scene's pictures and sounds against. A
  // faulty scene throws to the caller here, unlike one read by definition, which is only logged.
  if (impl_->resolver.has_root() && !impl_->options.any_asset_exists) {
    load.assets = &impl_->resolver;
  }
  auto definition = std::make_shared<const SceneDefinition>(load_scene_definition(json, load));
  // A scene of the same name is replaced for later openings. The name is still readable on the
  // left, because std::move is only a cast and the pointer is taken by the assignment itself.
  impl_->definitions[definition->name] = std::move(definition);
}

void Session::open(const std::string& scene) {
  impl_->pending_scene = scene;
  // The change comes at the end of this frame, so inputs already queued still go to the old scene.
  // An unknown name leaves the old scene open and is logged.
  impl_->run_frame();
}

void Session::frames(int n) {
  for (int i = 0; i < n; ++i) impl_->run_frame();
}

void Session::wait(double seconds) {
  // Rounded to whole frames: 0.01 s is 0.6 of a frame and runs one, 0.005 s runs none. After
  // set_clock the frames still run, but they do not move the time on.
  frames(static_cast<int>(std::llround(seconds * frames_per_second)));
}

// Moves the calendar only; the clock, and with it the routines' due times, stays where it is.
void Session::wait_days(std::int32_t days) { impl_->days_waited += days; }

std::int32_t Session::today() const { return impl_->today(); }

bool Session::tap(const std::string& name) {
  if (!impl_->scene) return false;
  const auto index = impl_->scene->index_of(name);
  if (!index || !impl_->scene->active_in_scene(*index)) return false;
  const Rect& rect = impl_->scene->objects()[*index].rect;
  // True below means that the object was in view, not that it took the tap. The centre is worked
  // out before the frame runs, which matters because the frame may drop the scene that the rect
  // belongs to.
  tap_at(rect.centre_x(), rect.centre_y());
  return true;
}

bool Session::tap_at(float x, float y) {
  // Cleared first, since a frame without a scene runs no tap and would leave the answer of an
  // earlier one standing.
  impl_->last_tap_taken = false;
  queue_tap(x, y);
  impl_->run_frame();
  return impl_->last_tap_taken;
}

void Session::back() {
  queue_back();
  impl_->run_frame();
}

void Session::key(Key key) {
  queue_key(key);
  impl_->run_frame();
}

void Session::call(const std::string& operation,
                   std::optional<std::variant<std::string, std::int32_t>> arg) {
  const OperationInfo* info = find_operation(operation);
  // Names and argument kinds are checked before anything is queued, so a bad call throws here, at
  // its caller, and not from the middle of a frame.
  if (info == nullptr) throw std::invalid_argument("unknown operation \"" + operation + "\"");
  const bool kind_fits =
      (info->arg == ArgKind::none && !arg) ||
      (info->arg == ArgKind::string && arg && std::holds_alternative<std::string>(*arg)) ||
      (info->arg == ArgKind::integer && arg && std::holds_alternative<std::int32_t>(*arg));
  if (!kind_fits) {
    throw std::invalid_argument("\"" + operation + "\" takes " +
                                std::string(arg_kind_name(info->arg)));
  }
  Input input;
  input.kind = Input::Kind::call;
  input.operation = info;
  input.arg = std::move(arg);
  impl_->inputs.push_back(std::move(input));
  impl_->run_frame();
}

std::optional<ObjectView> Session::object(const std::string& name) const {
  const Scene* scene = impl_->scene.get();
  if (scene == nullptr) return std::nullopt;
  const auto index = scene->index_of(name);
  // Hidden objects are found too, unlike in tap. The view is a copy: active is the object's own
  // flag, active_in_scene whether it is really in view, and later frames change neither.
  if (!index) return std::nullopt;
  const SceneObject& object = scene->objects()[*index];
  ObjectView view;
  view.name = object.name;
  view.active = object.active;
  view.active_in_scene = scene->active_in_scene(*index);
  view.opacity = object.opacity;
  view.picture = object.picture;
  if (object.text) view.text = object.text->value;
  view.rect = object.rect;
  if (object.button) {
    view.enabled = object.button->enabled;
    for (const auto& binding : object.button->bindings) view.clicks.push_back(binding.describe());
    view.handlers = object.button->handlers.size();
  }
  return view;
}

std::vector<Event> Session::take_events() {
  std::vector<Event> taken;
  taken.swap(impl_->events);
  return taken;
}

std::map<std::string, std::int32_t> Session::store() const { return impl_->store->entries(); }

void Session::set_stored(const std::string& key, std::int32_t value) {
  impl_->store->store_int(key, value);
}

std::string Session::scene_name() const { return impl_->current_scene_name(); }

Size Session::scene_size() const { return impl_->scene ? impl_->scene->size() : Size{}; }

bool Session::quit_requested() const { return impl_->quit; }

void Session::set_screen_shape(float height_over_width, SafeInsets insets) {
  impl_->screen_shape = height_over_width;
  impl_->screen_insets = insets;
  // The stage moved or changed its size: a zoom made on it would no longer fit.
  impl_->zoom.reset();
  // Takes effect at once, without a frame. With no scene open the shape is only kept, and
  // switch_to applies it to the next scene.
  if (auto& scene = impl_->scene) {
    impl_->grow_to_screen(*scene);
    // The controls (focus, the page's layer over them) are where the grown scene draws them.
    impl_->update_focus();
    impl_->redraw = true;
  }
}

// Null until a scene is open. The session owns the controller and destroys it at the next scene
// change, so the pointer must not be kept across frames.
game_manager* Session::controller() { return impl_->controller.get(); }

std::uint64_t Session::frame_count() const { return impl_->frame; }

double Session::now() const { return impl_->now; }

std::size_t Session::routine_count() const { return impl_->routines.size(); }

nlohmann::ordered_json Session::memory_json() const {
  using nlohmann::ordered_json;
  // The same object is passed twice because it plays two parts here, one interface for each
  // parameter.
  const memory::WordMemory memory(*impl_, *impl_);
  const memory::Day day = today();
  ordered_json words = ordered_json::array();
  for (const SetInfo& set : catalogue_sets) {
    // Word numbers start at 1, so the last is the count itself.
    for (std::int32_t n = 1; n <= *set.count; ++n) {
      if (!memory.has_record(set.name, n)) continue;
      const memory::WordRecord r = memory.record(set.name, n);
      // The due day is written relative to today: a word due on day 103 shows 3 on day 100, 0
      // means today, and a negative number is overdue. A word not yet answered has no due day and
      // shows null.
      words.push_back({{"set", set.name},
                       {"word", n},
                       {"seen", r.seen},
                       {"answered", r.answered},
                       {"step", r.step},
                       {"streak", r.streak},
                       {"due", r.answered ? ordered_json(r.due - day) : ordered_json(nullptr)},
                       {"answers", r.answers},
                       {"misses", r.misses},
                       {"known", memory::is_known(r)}});
    }
  }
  ordered_json queue = ordered_json::array();
  for (const memory::WordRef& word : memory::words_by_need(memory, day, memory::kSessionWords)) {
    queue.push_back(memory::to_string(word));
  }
  ordered_json review = nullptr;
  if (const memory::ReviewSession* running = memory::ReviewState::session.get()) {
    review = {{"question", running->question_number()},
              {"questions", running->question_count()},
              {"right_first", running->right_first()},
              {"answered", running->answered()}};
    // A finished session has no current question to ask for, but its score and its missed words
    // are still written.
    if (!running->finished()) {
      const memory::Question& q = running->current();
      // Indexed by the number of the question's kind, so the names must keep the order of that
      // enum, and a new kind needs a name here.
      static constexpr const char* kinds[] = {"find_by_ear", "find_by_eye", "name_it"};
      review["kind"] = kinds[static_cast<int>(q.kind)];
      review["target"] = memory::to_string(q.target);
      review["cards"] = q.cards;
      review["target_order"] = q.target_order;
      review["over"] = running->question_over();
    }
    ordered_json missed = ordered_json::array();
    for (const memory::WordRef& word : running->missed()) missed.push_back(memory::to_string(word));
    review["missed"] = missed;
  }
  return {{"today", day},
          {"due_today", memory.due_count(day)},
          {"words", words},
          {"review_queue", queue},
          {"review", review}};
}

// Not const, because it takes the announcements and events with it: a second dump with no frame
// between them shows both lists empty.
std::string Session::dump_json() {
  using nlohmann::ordered_json;
  ordered_json dump;
  dump["scene"] = scene_name();
  const Size size = scene_size();
  dump["size"] = {number(size.w), number(size.h)};
  dump["globals"] = {
      {"rate_reminder_freq", GlobalValues::rate_reminder_freq},
      {"selected_set_name", GlobalValues::selected_set_name},
      {"selected_test_type", GlobalValues::selected_test_type},
      {"current_word_no", GlobalValues::current_word_no},
      {"word_count", GlobalValues::word_count},
      {"sound_status", GlobalValues::sound_status},
  };
  ordered_json stored = ordered_json::object();
  // The store's keys come sorted and unique: appended as they are, since looking each up
  // in the ordered object first would cost time growing with the square of their number.
  auto& stored_keys = *stored.get_ptr<ordered_json::object_t*>();
  for (const auto& [key, value] : store()) {
    stored_keys.ordered_json::object_t::Container::emplace_back(key, value);
  }
  dump["store"] = stored;
  dump["memory"] = memory_json();

  ordered_json objects = ordered_json::array();
  if (const Scene* scene = impl_->scene.get()) {
    for (std::size_t i = 0; i < scene->objects().size(); ++i) {
      const SceneObject& object = scene->objects()[i];
      ordered_json entry;
      entry["name"] = object.name;
      // Whether the object is in view, which is not the same as the flag called active in
      // ObjectView.
      entry["active"] = scene->active_in_scene(i);
      entry["opacity"] = number(object.opacity);
      entry["rect"] = {number(object.rect.x), number(object.rect.y), number(object.rect.w),
                       number(object.rect.h)};
      if (object.button) {
        entry["enabled"] = object.button->enabled;
        ordered_json clicks = ordered_json::array();
        for (const auto& binding : object.button->bindings) clicks.push_back(binding.describe());
        entry["clicks"] = clicks;
      }
      entry["picture"] = object.picture ? ordered_json(*object.picture) : ordered_json(nullptr);
      entry["text"] = object.text ? ordered_json(object.text->value) : ordered_json(nullptr);
      objects.push_back(std::move(entry));
    }
  }
  dump["objects"] = objects;

  ordered_json controls_json = ordered_json::array();
  for (const Control& control : controls()) {
    controls_json.push_back({{"name", control.object}, {"label", control.name}});
  }
  dump["controls"] = controls_json;
  // The zoom entry is left out altogether when no stage is in view, and not written as null.
  if (impl_->stage()) {
    dump["zoom"] = {{"scale", number(impl_->zoom.scale())},
                    {"pan", {number(impl_->zoom.pan().x), number(impl_->zoom.pan().y)}}};
  }
  if (const auto focused = focus()) {
    dump["focus"] = {
        {"name", focused->object}, {"label", focused->name}, {"ring", focus_ring_shown()}};
  } else {
    dump["focus"] = nullptr;
  }
  ordered_json words = ordered_json::array();
  for (const PictureWord& shown : picture_words()) {
    words.push_back({{"name", shown.object}, {"word", shown.word}});
  }
  dump["picture_words"] = words;
  dump["announcements"] = take_announcements();

  ordered_json events = ordered_json::array();
  for (const Event& event : take_events()) {
    ordered_json entry;
    entry["kind"] = event.kind;
    // Clicks, stops and quits carry no value, so they are written with their kind alone.
    if (event.kind == "play") {
      entry["path"] = event.value ? ordered_json(*event.value) : ordered_json(nullptr);
    } else if (event.kind == "log") {
      entry["text"] = event.value.value_or("");
    } else if (event.kind == "url") {
      entry["url"] = event.value.value_or("");
    } else if (event.kind == "scene") {
      entry["name"] = event.value.value_or("");
    }
    events.push_back(std::move(entry));
  }
  dump["events"] = events;
  // Written on one line. The replace handler puts the Unicode replacement character in place of
  // bytes that are not valid UTF-8; the default would throw and lose the whole dump.
  return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Session::attach_frontend(Frontend* frontend) {
  // The session does not own the frontend, which must live as long as it is attached. Attaching
  // null detaches it, and from then on events are recorded again.
  impl_->frontend = frontend;
  if (frontend == nullptr) return;
  // What the session logged before it had a frontend (a damaged store found as it opened)
  // reaches the frontend's log too.
  std::vector<Event> kept;
  for (Event& event : impl_->events) {
    if (event.kind == "log" && event.value) {
      frontend->log_line(*event.value);
    } else {
      kept.push_back(std::move(event));
    }
  }
  // Events other than log lines stay for take_events.
  impl_->events = std::move(kept);
}

// From the first call on, time moves only when this is called, however many frames run; the new
// time takes effect in the next frame.
void Session::set_clock(double now) { impl_->real_time = now; }

void Session::request_scene(const std::string& scene) { impl_->pending_scene = scene; }

void Session::queue_tap(float x, float y) {
  Input input;
  input.kind = Input::Kind::tap;
  input.x = x;
  input.y = y;
  impl_->inputs.push_back(input);
}

void Session::queue_zoom(Point from, Point to, float factor) {
  Input input;
  input.kind = Input::Kind::zoom;
  input.x = from.x;
  input.y = from.y;
  input.to = to;
  input.factor = factor;
  impl_->inputs.push_back(input);
}

void Session::zoom(Point from, Point to, float factor) {
  queue_zoom(from, to, factor);
  impl_->run_frame();
}

// A flag and not a count: two presses before a frame act as one, and run_frame handles it before
// the queued inputs, whatever the order they came in.
void Session::queue_back() { impl_->back_queued = true; }

void Session::queue_key(Key key) {
  // Escape is the back key, whichever frontend reports it.
  if (key == Key::escape) return queue_back();
  Input input;
  input.kind = Input::Kind::key;
  input.key = key;
  impl_->inputs.push_back(input);
}

// A reference into the focus tracker, as its last update left it; copy what has to outlast the
// next frame.
const std::vector<Control>& Session::controls() const { return impl_->focus.controls(); }

const std::vector<float>& Session::reading_columns() const { return impl_->focus.columns(); }

std::optional<Control> Session::focus() const {
  const Scene* scene = impl_->scene.get();
  const auto id = impl_->focus.focused();
  if (scene == nullptr || !id) return std::nullopt;
  // The focused object may have no entry among the present controls. A control is then put
  // together from the object itself, and the result is empty only if the scene no longer has it.
  if (const Control* control = impl_->focus.focused_control()) return *control;
  const SceneObject* object = scene->by_id(*id);
  if (object == nullptr) return std::nullopt;
  // by_id points into the scene's own list, so the distance from the start of that list is the
  // object's index.
  const auto index = static_cast<std::size_t>(object - scene->objects().data());
  return Control{object->id, index, object->name, impl_->focus.name_of(*scene, index),
                 object->rect};
}

bool Session::focus_ring_shown() const { return impl_->focus.ring_shown(); }

bool Session::focus_object(const std::string& name) {
  if (!impl_->scene) return false;
  // Brings the controls up to date first, so that the name is looked for among what is in view now
  // and not at the end of the last frame. A name that is no control gives false and leaves the
  // ring alone.
  impl_->update_focus();
  for (const Control& control : impl_->focus.controls()) {
    if (control.object != name) continue;
    impl_->focus.focus_on(control.id, control.rect);
    impl_->focus.set_ring_shown(true);
    impl_->redraw = true;
    return true;
  }
  return false;
}

std::vector<std::string> Session::take_announcements() {
  std::vector<std::string> taken;
  taken.swap(impl_->announcements);
  return taken;
}

std::vector<PictureWord> Session::picture_words() const {
  if (!impl_->scene) return {};
  return engine::picture_words(*impl_->scene, impl_->words);
}

std::vector<ShownText> Session::texts_in_view() const {
  if (!impl_->scene) return {};
  return engine::texts_in_view(*impl_->scene, impl_->banner_area());
}

void Session::run_frame() { impl_->run_frame(); }

std::optional<double> Session::next_due() const {
  const double now = impl_->clock();
  // Work already waiting needs a frame at once. Otherwise the answer is the nearest routine's
  // time, or nothing, and then the driver can rest until an input comes.
  if (impl_->pending_scene || impl_->back_queued || !impl_->inputs.empty() || impl_->ads->busy()) {
    return now;
  }
  return impl_->routines.next_due(now);
}

void Session::flush_store() { impl_->store->flush(); }

void Session::enter_background() {
  // Set first, so that frames run in the background record their sounds but start none.
  impl_->background = true;
  impl_->store->flush();
  impl_->stop_every_sound();
}

void Session::enter_foreground() {
  // The sounds stopped on the way out are not started again; the next play_audio is heard as
  // usual.
  impl_->background = false;
  impl_->redraw = true;
}

bool Session::in_background() const { return impl_->background; }

bool Session::take_redraw() {
  const bool redraw = impl_->redraw;
  // Reading the flag clears it, so a driver that asks must draw, or the change stays unseen until
  // something else asks for a redraw.
  impl_->redraw = false;
  return redraw;
}

DrawList Session::draw_list() const {
  if (!impl_->scene) return {};
  // Remembered so that run_frame can tell when the banner on the screen is out of date. A const
  // method can write it because the constness stops at the pointer to Impl.
  impl_->drawn_banner = impl_->shown_banner();
  DrawList list = make_draw_list(*impl_->scene, impl_->resolver, impl_->drawn_banner);
  for (DrawItem& ring : impl_->focus.ring(*impl_->scene)) list.items.push_back(std::move(ring));
  // Comes last so that it also takes in the focus ring: one wholly inside the stage is scaled
  // together with the control it surrounds.
  impl_->zoom_items(list);
  return list;
}

}  // namespace bw::engine
