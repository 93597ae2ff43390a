/*
 * Pages through the selected set one word at a time, with GlobalValues::current_word_no as the
 * shared position. The two setup methods put it at word 1; the next and previous handlers move it
 * by one and pass the old and new numbers to page_to, which loads new pictures for a plain set or
 * changes opacities for a diagram set. The audio and the counter read the position, so they come
 * after the move.
 */
#include "learn/learn_browser.h"

#include <string>

#include "controller/game_manager.h"
#include "state/asset_paths.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw {

std::optional<std::string_view> view_switch_suffix(std::string_view set,
                                                   std::int32_t word_reached) {
  const ViewSplit* split = view_split_of(set);
  if (split == nullptr) return std::nullopt;
  // With a split of 12, paging back from 13 onto 12 gives the first suffix and paging on from 12
  // onto 13 the second. This relies on steps of one: a jump from 3 to 15 gives nothing, although
  // the view changes.
  if (word_reached == split->split) return split->first_suffix;
  if (word_reached == split->split + 1) return split->second_suffix;
  return std::nullopt;
}

void game_manager::setup_learn_scene() {
  GlobalValues::current_word_no = 1;
  show_learn_word(1);
  platform_.ui.activate_object(btn_prev, false);
  write_word_counter();
  if (GlobalValues::sound_status == 0) platform_.ui.activate_object(btn_listen, false);
  listen_current_word();
}

void game_manager::setup_diagram_learn_scene() {
  auto& ui = platform_.ui;
  GlobalValues::current_word_no = 1;
  // The structures are named by their word numbers. All are hidden here because page_to later
  // hides just the word it leaves.
  for (std::int32_t i = 1; i <= GlobalValues::word_count; ++i)
    set_opacity_of(std::to_string(i), 0.0f);
  set_opacity_of("1", 1.0f);
  // Beside the browser: the first view's name and tap areas, and no overview.
  find_view_objects();
  // Reset before show_view_objects, which reads it to choose between the show and hide buttons.
  all_labels_shown = false;
  show_view_objects(0);
  ui.activate_object(btn_prev, false);
  write_word_counter();
  if (GlobalValues::sound_status == 0) ui.activate_object(btn_listen, false);
  listen_current_word();
}

void game_manager::show_learn_word(std::int32_t word_no) {
  const std::string& set = GlobalValues::selected_set_name;
  auto& ui = platform_.ui;
  auto& resources = platform_.resources;
  ui.show_picture(img_word, resources.load_picture(picture_path(set, word_no)));
  ui.show_picture(img_english, resources.load_picture(text_image_path(set, word_no)));
}

void game_manager::write_word_counter() {
  platform_.ui.write_text(txt_current_word_no, std::to_string(GlobalValues::current_word_no) +
                                                   " / " +
                                                   std::to_string(GlobalValues::word_count));
}

void game_manager::page_to(std::int32_t from, std::int32_t to) {
  const std::string& set = GlobalValues::selected_set_name;
  // The set, not the scene, decides the branch: any name that is not a diagram set is
  // paged as a picture set.
  if (!is_diagram_set(set)) {
    show_learn_word(to);
    return;
  }
  set_opacity_of(std::to_string(from), 0.0f);
  set_opacity_of(std::to_string(to), 1.0f);
  if (const auto suffix = view_switch_suffix(set, to)) {
    platform_.ui.show_picture(img_word,
                              platform_.resources.load_picture(diagram_view_path(set, *suffix)));
  }
  if (view_of(set, from) != view_of(set, to)) show_view_objects(view_of(set, to));
}

void game_manager::load_next_learn_word() {
  auto& ui = platform_.ui;
  ui.activate_object(btn_prev, true);
  // Tested before the increment: with 10 words, leaving word 9 lands on the last one.
  if (GlobalValues::current_word_no == GlobalValues::word_count - 1) {
    ui.activate_object(btn_next, false);
  }
  // On the last word the position stays, but its audio is still requested again.
  if (GlobalValues::current_word_no < GlobalValues::word_count) {
    const std::int32_t n = ++GlobalValues::current_word_no;
    page_to(n - 1, n);
  }
  play_audio_by_id(GlobalValues::current_word_no);
  write_word_counter();
  note_learn_word();
}

void game_manager::load_prev_learn_word() {
  auto& ui = platform_.ui;
  ui.activate_object(btn_next, true);
  // Also tested before the move: going back from word 2 lands on word 1.
  if (GlobalValues::current_word_no == 2) ui.activate_object(btn_prev, false);
  if (GlobalValues::current_word_no > 1) {
    const std::int32_t n = --GlobalValues::current_word_no;
    page_to(n + 1, n);
  }
  play_audio_by_id(GlobalValues::current_word_no);
  write_word_counter();
  note_learn_word();
}

}  // namespace bw
