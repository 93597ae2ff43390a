#pragma once
// Small scenes in the content format for the controller's tests: every scene the logic
// names, holding the objects it binds or looks up, each control bound as the menus and
// screens bind them. Options leave out optional objects where a test needs their absence.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::test {

struct SceneOptions {
  bool sound_switch = true;   // btn_sound_on and btn_sound_off
  bool listen_button = true;  // btn_listen (quiz scenes: optional)
  bool img_read = true;       // diagram quizzes
  bool sound_group = true;    // diagram quizzes
  bool body_buttons = true;   // the two set menus
  bool click_sound = true;    // the controller's click clip
};

// The scene of that name as the app's content would hold it, reduced to what the logic
// uses. Names outside the app's scenes give a scene with a controller and a back button.
std::string scene_json(const std::string& name, const SceneOptions& options = {});

// A scene with the controller and the given extra objects only, each a button without
// bindings, for scenes the app does not have.
std::string bare_scene_json(const std::string& name, const std::vector<std::string>& objects);

}  // namespace bw::test
