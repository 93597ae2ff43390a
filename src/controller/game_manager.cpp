#include "controller/game_manager.h"

#include <optional>
#include <string_view>

#include "ads/ad_manager.h"
#include "state/catalogue.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

game_manager::game_manager(platform::Platform &platform)
    : platform_(platform), memory_(platform.store, platform.words) {}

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

void game_manager::bind_scene_objects() {
  auto &ui = platform_.ui;
  audio_source = platform_.audio.own_audio_source();
  bind_objects_by_name(ui);
}

void game_manager::setup_scene() {
  active_scene_name = platform_.scenes.current_scene_name();

  if (active_scene_name == scene::start) {
    // The banner comes first, so it is asked for even when the reminder
    // replaces the start screen by "rate" below; that request does not cut this
    // set-up short.
    if (adManager != nullptr) adManager->LoadAd();
    check_rate_reminder();
  }

  wire_menu_buttons();

  // The listen quiz speaks whatever the switch says, and the rating screen
  // keeps its buttons as the scene opens them.
  if (active_scene_name != scene::test_listen && active_scene_name != scene::rate)
    sound_status_check();

  if (const std::optional<std::int32_t> count = word_count_of(GlobalValues::selected_set_name)) {
    GlobalValues::word_count = *count;
  }

  const std::string_view scene = active_scene_name;
  if (scene == scene::learn) {
    setup_learn_scene();
  } else if (diagram_set_of_learning_scene(scene)) {
    setup_diagram_learn_scene();
  } else if (scene == scene::test_listen || scene == scene::test_read) {
    setup_picture_quiz();
  } else if (const auto set = diagram_set_of_quiz_scene(scene)) {
    setup_diagram_quiz(*set);
  } else if (scene == scene::review || diagram_set_of_review_scene(scene)) {
    setup_review_scene();
  } else if (scene == scene::review_summary) {
    setup_review_summary();
  }
  // Beside the modes: what the learner knows, where the scene shows it.
  if (scene == scene::learn || diagram_set_of_learning_scene(scene)) note_learn_word();
  show_progress();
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
