// Moves between scenes: the menu operations, the body-system buttons of the two
// set menus, and the two back maps (the device back key and the on-screen back
// buttons).

#include <array>
#include <string_view>

#include "controller/game_manager.h"
#include "state/catalogue.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

void game_manager::load_learn_menu() { platform_.scenes.load_scene(scene::learn_menu); }

void game_manager::load_test_type() { platform_.scenes.load_scene(scene::test_type); }

void game_manager::load_start_menu() {
  button_sound();
  platform_.scenes.load_scene(scene::start);
}

void game_manager::quit_app() { platform_.device.quit_application(); }

void game_manager::load_learn_scene(const std::string &scene_name) {
  GlobalValues::selected_set_name = scene_name;
  platform_.scenes.load_scene(scene::learn);
}

void game_manager::load_learn_advanced(const std::string &scene_name) {
  // The set is stored whatever follows; outside the learning menu this is a
  // step back.
  GlobalValues::selected_set_name = scene_name;
  auto &scenes = platform_.scenes;
  if (active_scene_name == scene::learn_menu) {
    if (is_diagram_set(scene_name)) scenes.load_scene(scene::diagram_learning_prefix + scene_name);
  } else if (active_scene_name == scene::learn) {
    scenes.load_scene(scene::learn_menu);
  } else if (active_scene_name == scene::test_type) {
    scenes.load_scene(scene::start);
  } else if (active_scene_name == scene::test_menu) {
    scenes.load_scene(scene::test_type);
  } else if (active_scene_name == scene::test_listen || active_scene_name == scene::test_read) {
    load_test_menu(GlobalValues::selected_test_type);
  }
}

void game_manager::load_test_menu(const std::string &selected_test_type) {
  GlobalValues::selected_test_type = selected_test_type;
  platform_.scenes.load_scene(scene::test_menu);
}

void game_manager::load_test_scene(const std::string &scene_name) {
  GlobalValues::selected_set_name = scene_name;
  if (GlobalValues::selected_test_type == test_type::listen) {
    platform_.scenes.load_scene(scene::test_listen);
  } else if (GlobalValues::selected_test_type == test_type::read) {
    platform_.scenes.load_scene(scene::test_read);
  }
}

void game_manager::load_advanced_test_scene(const std::string &scene_name) {
  GlobalValues::selected_set_name = scene_name;
  platform_.scenes.load_scene(scene::diagram_quiz_prefix + scene_name);
}

void game_manager::back_button_click() {
  active_scene_name = platform_.scenes.current_scene_name();
  go_back_by_button();
}

void game_manager::wire_menu_buttons() {
  // The first button stands for all: a scene has all of them or none.
  if (!(this->*menu_buttons.front().button)) return;  // no set menu in this scene

  // Two buttons are named after the body system, not the set they open (the
  // catalogue's menu buttons).
  auto &ui = platform_.ui;
  for (const MenuButton &entry : menu_buttons) ui.clear_click_handlers(this->*entry.button);

  if (active_scene_name == scene::learn_menu) {
    for (const MenuButton &entry : menu_buttons) {
      ui.attach_click_handler(this->*entry.button,
                              [this, set = std::string(entry.set)] { load_learn_advanced(set); });
    }
  } else if (active_scene_name == scene::test_menu) {
    for (const MenuButton &entry : menu_buttons) {
      ui.attach_click_handler(this->*entry.button, [this, set = std::string(entry.set)] {
        load_advanced_test_scene(set);
      });
    }
  }
}

void game_manager::go_back_by_key() {
  const std::string_view scene = active_scene_name;
  auto &scenes = platform_.scenes;
  if (scene == scene::start) {
    platform_.device.quit_application();
  } else if (scene == scene::learn_menu || scene == scene::test_type) {
    load_start_menu();  // with the click sound
  } else if (scene == scene::learn) {
    load_learn_menu();
  } else if (diagram_set_of_learning_scene(scene)) {
    scenes.load_scene(scene::learn_menu);
  } else if (scene == scene::test_menu) {
    scenes.load_scene(scene::test_type);
  } else if (scene == scene::test_listen || scene == scene::test_read) {
    load_test_menu(GlobalValues::selected_test_type);
  } else if (is_review_scene(scene)) {
    leave_review();
  }
  // A diagram quiz, the rating screen and any other scene: the key does
  // nothing.
}

void game_manager::go_back_by_button() {
  const std::string_view scene = active_scene_name;
  auto &scenes = platform_.scenes;
  if (scene == scene::learn_menu || scene == scene::test_type) {
    scenes.load_scene(scene::start);  // silently, unlike the back key
  } else if (scene == scene::learn || diagram_set_of_learning_scene(scene)) {
    scenes.load_scene(scene::learn_menu);
  } else if (scene == scene::test_menu) {
    scenes.load_scene(scene::test_type);
  } else if (scene == scene::test_listen || scene == scene::test_read) {
    load_test_menu(GlobalValues::selected_test_type);
  } else if (diagram_set_of_quiz_scene(scene)) {
    scenes.load_scene(scene::test_menu);
  } else if (is_review_scene(scene)) {
    leave_review();
  }
  // The start screen, the rating screen and any other scene: the button does
  // nothing.
}

}  // namespace bw
