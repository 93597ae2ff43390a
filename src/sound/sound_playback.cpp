// Speaking words, the click sound and the sound switch. The switch silences spoken words
// only: the click ignores it, and the listen quiz speaks its words whatever it says.

#include "controller/game_manager.h"
#include "state/asset_paths.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

void game_manager::play_audio_by_id(std::int32_t idx) {
  if (GlobalValues::sound_status == 0 && active_scene_name != scene::test_listen) return;
  speak_word(GlobalValues::selected_set_name, idx);
}

void game_manager::speak_word(const std::string& set, std::int32_t idx) {
  word_sound = platform_.resources.load_sound(word_sound_path(set, idx));
  // Stopping first means a new word always cuts off whatever the source was saying; with
  // the sound missing the source is left stopped and without a clip.
  auto& audio = platform_.audio;
  audio.stop_audio(audio_source);
  audio.assign_clip(audio_source, word_sound);
  audio.play_audio(audio_source);
}

void game_manager::listen_current_word() { play_audio_by_id(GlobalValues::current_word_no); }

void game_manager::play_word(std::int32_t word_id) { play_audio_by_id(word_id); }

void game_manager::button_sound() {
  // The click goes to the controller's own source as the platform gives it now, not to the
  // bound field, and no mute rule applies.
  auto& audio = platform_.audio;
  audio.stop_audio(audio.own_audio_source());
  audio.assign_clip(audio.own_audio_source(), btn_sound);
  audio.play_audio(audio.own_audio_source());
}

void game_manager::sound_on_off() {
  auto& ui = platform_.ui;
  if (GlobalValues::sound_status == 1) {
    ui.activate_object(btn_sound_on, false);
    ui.activate_object(btn_sound_off, true);
    if (btn_listen) ui.activate_object(btn_listen, false);
    GlobalValues::sound_status = 0;
  } else {
    ui.activate_object(btn_sound_on, true);
    ui.activate_object(btn_sound_off, false);
    // After a read quiz was chosen the Listen button stays hidden: reading quizzes offer
    // no spoken question.
    if (btn_listen && GlobalValues::selected_test_type != test_type::read) {
      ui.activate_object(btn_listen, true);
    }
    GlobalValues::sound_status = 1;
  }
}

void game_manager::sound_status_check() {
  auto& ui = platform_.ui;
  const bool on = GlobalValues::sound_status == 1;
  if (btn_sound_on) ui.activate_object(btn_sound_on, on);
  if (btn_sound_off) ui.activate_object(btn_sound_off, !on);
}

}  // namespace bw
