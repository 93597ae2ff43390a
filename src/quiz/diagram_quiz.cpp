// The quizzes over the eleven diagram sets: four target markers on the diagram,
// one target, asked by voice ("listen") or by a reading prompt ("read"). The
// two-view sets pick one of their two views at random every turn.

#include <string>

#include "controller/game_manager.h"
#include "quiz/word_pool.h"
#include "state/asset_paths.h"
#include "state/catalogue.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

void game_manager::hide_word(std::int32_t word_no) {
  const std::string n = std::to_string(word_no);
  set_opacity_of(n, 0.0f);
  set_opacity_of("t" + n, 0.0f);
  set_opacity_of("check" + n, 0.0f);
  set_opacity_of("cross" + n, 0.0f);
}

void game_manager::apply_diagram_mode() {
  auto &ui = platform_.ui;
  if (GlobalValues::selected_test_type == test_type::listen) {
    if (const auto img_read = ui.find_object("img_read")) ui.activate_object(img_read, false);
    if (const auto sound_group = ui.find_object("sound_group")) {
      ui.activate_object(sound_group, false);
    }
    // A listening quiz needs its voice: the switch goes on and stays on after
    // the quiz.
    GlobalValues::sound_status = 1;
  } else if (GlobalValues::selected_test_type == test_type::read) {
    if (const auto listen = ui.find_object("btn_listen")) ui.activate_object(listen, false);
  }
}

// The picked view's words go into the (empty) pool, its bound into word_count,
// and its picture into img_word.
void game_manager::take_view(const ViewSplit &split, const ViewPick &view) {
  GlobalValues::word_count = view.word_count;
  append_words(*word_list, view.first_word, view.last_word);
  const std::string_view suffix = view.second_view ? split.second_suffix : split.first_suffix;
  platform_.ui.show_picture(img_word,
                            platform_.resources.load_picture(diagram_view_path(split.set, suffix)));
  show_view_objects(view.second_view ? 1 : 0);
}

void game_manager::setup_diagram_quiz(std::string_view set) {
  quiz_split = view_split_of(set);
  find_view_objects();
  first_turn_view.reset();
  word_list = std::make_unique<WordPool>();
  apply_diagram_mode();
  if (quiz_split == nullptr) {
    for (std::int32_t n = 1; n <= GlobalValues::word_count; ++n) {
      word_list->push_back(n);
      hide_word(n);
    }
  } else {
    for (std::int32_t n = 1; n <= quiz_split->total; ++n) hide_word(n);
    // On the second view the pool holds fewer words than word_count, so the
    // first turn waits a second with every word hidden; on the first view it
    // comes at once.
    take_view(*quiz_split, pick_view(*quiz_split, platform_.random));
    if (static_cast<std::int64_t>(word_list->size()) != GlobalValues::word_count) {
      // The first turn's own view is picked now rather than after the wait (the
      // same draw from the random source, so a seeded session is unchanged), and
      // that second shows the view the first question is asked on, with no
      // prompt: the scene's own would name a word that is not asked.
      first_turn_view = pick_view(*quiz_split, platform_.random);
      platform_.ui.show_picture(
          img_word, platform_.resources.load_picture(diagram_view_path(
                        quiz_split->set, first_turn_view->second_view ? quiz_split->second_suffix
                                                                      : quiz_split->first_suffix)));
      if (const auto img_read = platform_.ui.find_object("img_read")) {
        platform_.ui.show_picture(img_read, {});
      }
    }
  }
  start_turn(&game_manager::test_advanced_next_turn);
}

void game_manager::prepare_diagram_turn() {
  if (quiz_split == nullptr) {
    for (std::int32_t n = 1; n <= GlobalValues::word_count; ++n) hide_word(n);
    refill_pool(word_list, GlobalValues::word_count);
  } else {
    // A new view every turn: the pool is made afresh from it, and all words of
    // both views are hidden, whatever word_count holds, so last turn's view is
    // cleared too.
    word_list = std::make_unique<WordPool>();
    for (std::int32_t n = 1; n <= quiz_split->total; ++n) hide_word(n);
    const ViewPick view =
        first_turn_view ? *first_turn_view : pick_view(*quiz_split, platform_.random);
    first_turn_view.reset();
    take_view(*quiz_split, view);
  }
  draw_cards_and_pick_target();
  show_targets_and_ask();
}

void game_manager::show_targets_and_ask() {
  for (const std::int32_t card : {card1, card2, card3, card4}) {
    set_opacity_of("t" + std::to_string(card), 1.0f);
  }
  if (GlobalValues::selected_test_type == test_type::listen) {
    play_audio_by_id(selected_card);
  } else if (GlobalValues::selected_test_type == test_type::read) {
    auto &ui = platform_.ui;
    if (const auto img_read = ui.find_object("img_read")) {
      ui.show_picture(img_read, platform_.resources.load_picture(reading_prompt_path(
                                    GlobalValues::selected_set_name, selected_card)));
    }
  }
}

void game_manager::answer_diagram_tap(std::int32_t sender_button) {
  auto &ui = platform_.ui;
  const std::string n = std::to_string(sender_button);
  const platform::ObjectRef marker = ui.find_object("t" + n);
  // A hidden marker still takes taps; they are ignored here. So is a marker
  // that is missing.
  if (!marker || ui.opacity_of(marker) == 0.0f) return;
  if (quiz_split != nullptr && quiz_split->logs_answer_taps) platform_.device.log_info("sb " + n);

  ui.apply_opacity(marker, 0.0f);
  note_quiz_answer(sender_button == GlobalValues::current_word_no);
  if (sender_button == GlobalValues::current_word_no) {
    set_opacity_of("check" + n, 1.0f);
    set_opacity_of(n, 1.0f);
    if (GlobalValues::sound_status == 1) play_audio_by_id(selected_card);
    start_turn(&game_manager::test_advanced_next_turn);
  } else {
    set_opacity_of("cross" + n, 1.0f);
  }
}

// The answer handlers the target markers call: one of the single-view sets, one
// of each two-view set; the quiz running in the scene tells them apart.
void game_manager::advanced_test_result(std::int32_t sender_button) {
  answer_diagram_tap(sender_button);
}

void game_manager::advanced_muscles_test_result(std::int32_t sender_button) {
  answer_diagram_tap(sender_button);
}

void game_manager::advanced_circulatory_test_result(std::int32_t sender_button) {
  answer_diagram_tap(sender_button);
}

void game_manager::advanced_reproductive_test_result(std::int32_t sender_button) {
  answer_diagram_tap(sender_button);
}

}  // namespace bw
