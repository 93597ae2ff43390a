/*
 * Ties a scene's controller to the objects on screen and prepares each scene according to its
 * name. One step looks up the objects and keeps references to them in fields. Another does the
 * work common to the scenes, such as menu buttons, sound switch and word count, and then hands
 * over to the set-up of one learning or quiz screen. The chosen word set and its size live in
 * GlobalValues, outside the controller.
 */
#include "controller/game_manager.h"

#include <optional>
#include <string_view>

#include "ads/ad_manager.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw {

game_manager::game_manager(platform::Platform &platform) : platform_(platform) {}

game_manager::~game_manager() = default;

// Positions count from 1 to 4, like the numbered fields; any other position gives 0 and not an
// error.
std::int32_t game_manager::card(int position) const {
  switch (position) {
    case 1:
      return card1;
    case 2:
      return card2;
    case 3:
      return card3;
    case 4:
      return card4;
    default:
      return 0;
  }
}

// The same names are looked up whatever the scene is, so a reference can be empty when the scene
// has no such object.
void game_manager::bind_scene_objects() {
  auto &ui = platform_.ui;
  audio_source = platform_.audio.own_audio_source();
  img_word = ui.find_object("img_word");
  btn_sound_on = ui.find_object("btn_sound_on");
  btn_sound_off = ui.find_object("btn_sound_off");
  btn_listen = ui.find_object("btn_listen");
  btn_next = ui.find_object("btn_next");
  btn_prev = ui.find_object("btn_prev");
  txt_current_word_no = ui.find_object("txt_current_word_no");
  img_english = ui.find_object("img_english");
  img_english1 = ui.find_object("img_english1");
  img_english2 = ui.find_object("img_english2");
  img_english3 = ui.find_object("img_english3");
  img_english4 = ui.find_object("img_english4");
  cross1 = ui.find_object("cross1");
  cross2 = ui.find_object("cross2");
  cross3 = ui.find_object("cross3");
  cross4 = ui.find_object("cross4");
  check1 = ui.find_object("check1");
  check2 = ui.find_object("check2");
  check3 = ui.find_object("check3");
  check4 = ui.find_object("check4");
  btn_word1 = ui.find_object("btn_word1");
  btn_word2 = ui.find_object("btn_word2");
  btn_word3 = ui.find_object("btn_word3");
  btn_word4 = ui.find_object("btn_word4");
  btn_muscular = ui.find_object("btn_muscular");
  btn_skeletal = ui.find_object("btn_skeletal");
  btn_circulatory = ui.find_object("btn_circulatory");
  btn_digestive = ui.find_object("btn_digestive");
  btn_respiratory = ui.find_object("btn_respiratory");
  btn_nervous = ui.find_object("btn_nervous");
  btn_reproductive = ui.find_object("btn_reproductive");
  btn_urinary = ui.find_object("btn_urinary");
  btn_lymphatic = ui.find_object("btn_lymphatic");
  btn_endocrine = ui.find_object("btn_endocrine");
}

void game_manager::setup_scene() {
  // Read once and kept: all the choices below go by this name, even after the reminder has asked
  // for another scene.
  active_scene_name = platform_.scenes.current_scene_name();

  if (active_scene_name == "start") {
    // The banner comes first, so it is asked for even when the reminder
    // replaces the start screen by "rate" below; that request does not cut this
    // set-up short.
    if (adManager != nullptr) adManager->LoadAd();
    check_rate_reminder();
  }

  wire_menu_buttons();

  // The listen quiz speaks whatever the switch says, and the rating screen
  // keeps its buttons as the scene opens them.
  if (active_scene_name != "test_listen" && active_scene_name != "rate") sound_status_check();

  // A set name without a known count leaves the earlier word_count standing; it is not reset to
  // zero.
  if (const std::optional<std::int32_t> count = word_count_of(GlobalValues::selected_set_name)) {
    GlobalValues::word_count = *count;
  }

  // Only a view of active_scene_name, so that field must not be reassigned while the choices below
  // are made.
  const std::string_view scene = active_scene_name;
  // At most one branch runs. The fixed names are compared exactly, while diagram scenes are
  // recognised by lookup; the diagram quiz also receives the set that the lookup found.
  if (scene == "learn") {
    setup_learn_scene();
  } else if (diagram_set_of_learning_scene(scene)) {
    setup_diagram_learn_scene();
  } else if (scene == "test_listen" || scene == "test_read") {
    setup_picture_quiz();
  } else if (const auto set = diagram_set_of_quiz_scene(scene)) {
    setup_diagram_quiz(*set);
  }
}

// Objects named at each use (word labels, marks, markers) are skipped when not
// found.
void game_manager::set_opacity_of(const std::string &name, float opacity) {
  const platform::ObjectRef object = platform_.ui.find_object(name);
  if (object) platform_.ui.apply_opacity(object, opacity);
}

// Needs calling regularly, since each call tests the key just once and does nothing when it is not
// pressed.
void game_manager::poll_back_key() {
  if (platform_.device.back_key_pressed()) go_back_by_key();
}

}  // namespace bw
