/*
 * Builds scene JSON for the controller's tests from a scene name. scene_json adds the objects
 * common to its scenes, then picks the helper that fits the name; the helpers write through one
 * SceneWriter, whose cell counter places each object, and dump turns the result into text. Counts
 * and view splits come from the catalogue, so the diagram scenes follow its sets.
 */
#include "support/test_scenes.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

#include "controller/scene_bindings.h"
#include "state/catalogue.h"

namespace bw::test {

namespace {

using nlohmann::json;
using Arg = std::optional<std::variant<std::string, std::int32_t>>;

// Lays objects out on a grid of separate cells, so a tap at an object's centre reaches it
// and nothing else.
class SceneWriter {
 public:
  explicit SceneWriter(std::string name) : name_(std::move(name)) {}

  // The reference points into the objects array, and the next object added may move that array's
  // storage, so use it at once and don't keep it.
  json& plain(const std::string& name) {
    objects_.push_back(cell(name));
    return objects_.back();
  }

  json& button(const std::string& name, const std::string& call = {}, Arg arg = {}) {
    objects_.push_back(button_object(name, call, std::move(arg)));
    return objects_.back();
  }

  void text(const std::string& name) { plain(name)["text"] = {{"value", ""}}; }

  // An object in the next free cell, not yet added (a group's child).
  json cell(const std::string& name) {
    // Twenty cells to a row, 50 apart and 40 wide, which leaves gaps of 10. Cell 21 is column 1 of
    // row 1, at x 70 and y 70.
    const int at = next_cell_++;
    return {{"name", name}, {"rect", {20 + (at % 20) * 50, 20 + (at / 20) * 50, 40, 40}}};
  }
  // Takes a cell but does not add the object, so it serves for children too. Without a call the
  // click list stays empty.
  json button_object(const std::string& name, const std::string& call = {}, Arg arg = {}) {
    json object = cell(name);
    json click = json::array();
    if (!call.empty()) {
      json binding = {{"call", call}};
      // The visit keeps the type of the argument: a word number is written as a JSON number, a set
      // name as a string.
      if (arg) std::visit([&](const auto& value) { binding["arg"] = value; }, *arg);
      click.push_back(binding);
    }
    object["button"] = {{"click", click}};
    return object;
  }
  // The children took their cells before the group takes its own, so a group and its children
  // never share one.
  void group(const std::string& name, json children) {
    json& object = plain(name);
    object["children"] = std::move(children);
  }

  void controller(bool click_sound) {
    json& object = plain("controller");
    // Without the click clip the controller object is still written, only empty, so the scene
    // keeps its controller.
    object["controller"] = click_sound ? json{{"click_sound", "sounds/ui/click"}} : json::object();
  }

  void sound_switch() {
    button("btn_sound_on", "sound_on_off");
    button("btn_sound_off", "sound_on_off");
  }

  json& objects() { return objects_; }

  std::string dump() const {
    // The last column ends at 1010 of 1080, and 38 rows end at 1910 of 1920, so 760 cells fit.
    // Nothing here checks that limit.
    return json{{"scene", name_}, {"size", {1080, 1920}}, {"objects", objects_}}.dump();
  }

 private:
  std::string name_;
  json objects_ = json::array();
  int next_cell_ = 0;
};

// An unknown set counts as 0, so the loops over its words add nothing.
std::int32_t count_of(std::string_view set) { return word_count_of(set).value_or(0); }

void set_menu(SceneWriter& scene, const SceneOptions& options, const std::string& picture_call,
              const std::string& handfoot_call) {
  for (const char* set : {"easy", "medium", "hard"}) {
    scene.button(std::string("btn_") + set, picture_call, std::string(set));
  }
  scene.button("btn_handfoot", handfoot_call, std::string("handfoot"));
  if (options.body_buttons) {
    // No call is given, so these buttons have empty click lists, unlike the set buttons above.
    for (const MenuButton& entry : menu_buttons) scene.button(std::string(entry.object));
  }
}

void learning_controls(SceneWriter& scene) {
  scene.button("btn_next", "load_next_learn_word");
  scene.button("btn_prev", "load_prev_learn_word");
  scene.button("btn_listen", "listen_current_word");
  scene.text("txt_current_word_no");
}

// The listening quiz has an English picture for each of the four answers, the reading quiz a
// single one for the question. The answer buttons carry no call in either.
void picture_quiz(SceneWriter& scene, bool listen, const SceneOptions& options) {
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    scene.button("btn_word" + n);
    scene.plain("check" + n);
    scene.plain("cross" + n);
    if (listen) scene.plain("img_english" + n);
  }
  if (!listen) scene.plain("img_english");
  if (options.listen_button) scene.button("btn_listen", "listen_current_word");
}

void diagram_quiz(SceneWriter& scene, const std::string& set, const SceneOptions& options) {
  const ViewSplit* split = view_split_of(set);
  // A split set has a handler of its own, such as advanced_muscles_test_result; the others share
  // one.
  const std::string handler =
      split == nullptr ? "advanced_test_result" : "advanced_" + set + "_test_result";
  for (std::int32_t n = 1; n <= count_of(set); ++n) {
    const std::string name = std::to_string(n);
    scene.plain(name);
    // Word 3 is the object "3", its button is "t3" with argument 3, and its marks are "check3" and
    // "cross3".
    scene.button("t" + name, handler, n);
    scene.plain("check" + name);
    scene.plain("cross" + name);
  }
  if (split != nullptr) scene.plain("img_word");
  if (options.img_read) scene.plain("img_read");
  if (options.sound_group) scene.plain("sound_group");
  if (options.listen_button) scene.button("btn_listen", "listen_current_word");
}

// The progress of every set on a set menu: its text and the pieces of its bar.
void set_progress(SceneWriter& scene) {
  for (const SetInfo& set : catalogue_sets) {
    const std::string name = "known_" + std::string(set.name);
    scene.text(name);
    // Ten pieces for each set, numbered from 1, such as known_bones_bar1 to known_bones_bar10.
    for (int i = 1; i <= 10; ++i) scene.plain(name + "_bar" + std::to_string(i));
  }
}

// A review question: the counter, the feedback, the find-it answers (pictures, or a diagram
// set's spots) and the name-it answers (written words), each group shown by the controller.
void review_question(SceneWriter& scene, const std::string& set) {
  scene.text("txt_review_progress");
  scene.plain("feedback_card");
  scene.text("txt_feedback");
  scene.plain("feedback_mark");
  // Both groups are gathered as loose arrays first, because their members are made in the same
  // loop and each group is added whole afterwards.
  json find = json::array();
  find.push_back(scene.button_object("btn_review_listen", "review_listen"));
  find.push_back(scene.cell("img_review_word"));
  json name = json::array();
  name.push_back(scene.cell("img_review_picture"));
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    // The picture cards are for reviews without a diagram set; a diagram set is answered on the
    // spots added further down.
    if (set.empty()) {
      find.push_back(scene.button_object("btn_card" + n, "review_answer", i));
      find.push_back(scene.cell("card_check" + n));
      find.push_back(scene.cell("card_cross" + n));
    }
    json word = scene.button_object("btn_name" + n, "review_answer", i);
    word["text"] = {{"value", ""}};
    // The label is filled from the button's own text, which is why the text entry is set just
    // above.
    word["button"]["label"] = "{text}";
    name.push_back(std::move(word));
    name.push_back(scene.cell("name_check" + n));
    name.push_back(scene.cell("name_cross" + n));
  }
  scene.group("find_group", std::move(find));
  scene.group("name_group", std::move(name));
  if (set.empty()) return;
  // The spots are top-level objects, not children of find_group, so showing or hiding that group
  // does not by itself cover them. They have a cross but no check object.
  for (std::int32_t n = 1; n <= count_of(set); ++n) {
    const std::string w = std::to_string(n);
    scene.plain(w);
    scene.button("t" + w, "review_spot", n);
    scene.plain("cross" + w);
  }
  if (view_split_of(set) != nullptr) scene.plain("img_word");
}

void review_summary(SceneWriter& scene) {
  scene.text("txt_summary_result");
  scene.text("txt_summary_missed");
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    json row = scene.button_object("btn_missed" + n, "review_hear_missed", i);
    row["button"]["label"] = "{text}";
    json text = scene.cell("txt_missed" + n);
    text["text"] = {{"value", ""}};
    // The picture and the word are children of the row's button, each with its own cell.
    row["children"] = json::array({scene.cell("img_missed" + n), text});
    // Pushed directly, since button_object has already given the row its cell; button() would
    // build another object.
    scene.objects().push_back(std::move(row));
  }
  scene.button("btn_practice", "review_practice_missed");
  scene.button("btn_review_done", "load_start_menu");
}

}  // namespace

// A name that matches no branch below, such as learn_easy, keeps just the common objects: the
// controller, the back and quit buttons and, if asked for, the sound switch.
std::string scene_json(const std::string& name, const SceneOptions& options) {
  SceneWriter scene(name);
  scene.controller(options.click_sound);
  if (name == "start") scene.plain("ad_manager")["ad_manager"] = json::object();
  if (options.sound_switch) scene.sound_switch();
  scene.button("btn_back", "back_button_click");
  scene.button("btn_quit", "quit_app");

  // Only a view of name, which outlives it; the set names cut from it are copied into strings
  // where a helper needs one.
  const std::string_view view = name;
  if (name == "start") {
    scene.button("btn_learn", "load_learn_menu");
    scene.button("btn_test", "load_test_type");
    scene.button("btn_rate_link", "open_rate_url");
    scene.button("btn_review", "load_review");
    scene.text("btn_review_caption");
    scene.button("btn_reset_confirm", "reset_progress");
  } else if (name == "rate") {
    for (const char* answer : {"yes", "maybe", "no"}) {
      scene.button(std::string("btn_") + answer, "rate_handler", std::string(answer));
    }
  } else if (name == "learn_menu") {
    set_menu(scene, options, "load_learn_scene", "load_learn_advanced");
    set_progress(scene);
  } else if (name == "test_menu") {
    set_menu(scene, options, "load_test_scene", "load_advanced_test_scene");
    set_progress(scene);
  } else if (name == "test_type") {
    scene.button("btn_type_listen", "load_test_menu", std::string("listen"));
    scene.button("btn_type_read", "load_test_menu", std::string("read"));
  } else if (name == "learn") {
    scene.plain("img_word");
    scene.plain("img_english");
    learning_controls(scene);
    scene.plain("known_mark");
  } else if (view.starts_with("learn_") && is_diagram_set(view.substr(6))) {
    // Drops the six characters of "learn_", so learn_bones gives bones. The test_ and review_
    // branches cut five and seven in the same way.
    const std::string set(view.substr(6));
    for (std::int32_t n = 1; n <= count_of(set); ++n) scene.plain(std::to_string(n));
    // Only a set split into two views gets img_word, as in the quiz and review scenes.
    if (view_split_of(set) != nullptr) scene.plain("img_word");
    learning_controls(scene);
    scene.plain("known_mark");
  } else if (name == "test_listen" || name == "test_read") {
    picture_quiz(scene, name == "test_listen", options);
  } else if (view.starts_with("test_") && is_diagram_set(view.substr(5))) {
    diagram_quiz(scene, std::string(view.substr(5)), options);
  } else if (name == "review") {
    review_question(scene, "");
  } else if (view.starts_with("review_") && is_diagram_set(view.substr(7))) {
    review_question(scene, std::string(view.substr(7)));
  } else if (name == "review_summary") {
    review_summary(scene);
  }
  return scene.dump();
}

std::string bare_scene_json(const std::string& name, const std::vector<std::string>& objects) {
  SceneWriter scene(name);
  // The click clip is always present here, and no back, quit or sound buttons are added, so a test
  // sees only the objects it listed.
  scene.controller(true);
  for (const auto& object : objects) scene.button(object);
  return scene.dump();
}

}  // namespace bw::test
