// The listen and read quizzes over the picture sets: four word buttons, one target.

#include <array>
#include <string>

#include "controller/game_manager.h"
#include "quiz/word_pool.h"
#include "state/asset_paths.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

void game_manager::setup_picture_quiz() {
  word_list = std::make_unique<WordPool>();
  append_words(*word_list, 1, GlobalValues::word_count);
  // The pool is full, so the first turn is prepared at once.
  start_turn(&game_manager::test_next_turn);
}

void game_manager::prepare_picture_turn() {
  auto& ui = platform_.ui;
  auto& resources = platform_.resources;
  const std::string& set = GlobalValues::selected_set_name;
  const std::array buttons = {btn_word1, btn_word2, btn_word3, btn_word4};

  refill_pool(word_list, GlobalValues::word_count);
  for (auto button : buttons) ui.enable_button(button, true);
  for (auto button : buttons) ui.apply_opacity(button, 1.0f);
  for (auto check : {check1, check2, check3, check4}) ui.apply_opacity(check, 0.0f);
  for (auto cross : {cross1, cross2, cross3, cross4}) ui.apply_opacity(cross, 0.0f);
  draw_cards_and_pick_target();

  if (GlobalValues::selected_test_type == test_type::listen) {
    play_audio_by_id(selected_card);
    for (auto text : {img_english1, img_english2, img_english3, img_english4}) {
      ui.apply_opacity(text, 0.0f);
    }
  } else if (GlobalValues::selected_test_type == test_type::read) {
    ui.show_picture(img_english, resources.load_picture(text_image_path(set, selected_card)));
  }

  const std::array cards = {card1, card2, card3, card4};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ui.show_picture(buttons[i], resources.load_picture(picture_path(set, cards[i])));
  }
  attach_word_button_handlers();
}

void game_manager::attach_word_button_handlers() {
  auto& ui = platform_.ui;
  const std::array buttons = {btn_word1, btn_word2, btn_word3, btn_word4};
  for (auto button : buttons) ui.clear_click_handlers(button);
  // Each handler reads its card when tapped, so it always judges the turn on screen.
  ui.attach_click_handler(btn_word1, [this] { test_result2(1, 1, card1); });
  ui.attach_click_handler(btn_word2, [this] { test_result2(2, 2, card2); });
  ui.attach_click_handler(btn_word3, [this] { test_result2(3, 3, card3); });
  ui.attach_click_handler(btn_word4, [this] { test_result2(4, 4, card4); });
}

void game_manager::test_result2(std::int32_t sender_button, std::int32_t check_object,
                                std::int32_t word_id) {
  auto& ui = platform_.ui;
  note_quiz_answer(word_id == selected_card);
  if (word_id != selected_card) {
    // The wrong button turns transparent but stays enabled; the turn goes on.
    set_opacity_of("btn_word" + std::to_string(sender_button), 0.0f);
    set_opacity_of("cross" + std::to_string(check_object), 1.0f);
    return;
  }

  set_opacity_of("check" + std::to_string(check_object), 1.0f);
  if (GlobalValues::selected_test_type == test_type::listen) {
    const platform::ObjectRef text = ui.find_object("img_english" + std::to_string(check_object));
    if (text) {
      ui.apply_opacity(text, 1.0f);
      ui.show_picture(text, platform_.resources.load_picture(
                                text_image_path(GlobalValues::selected_set_name, selected_card)));
    }
  } else if (GlobalValues::selected_test_type == test_type::read) {
    play_audio_by_id(selected_card);
  }
  // Disabled buttons keep a second right answer out of the wait before the next turn.
  for (auto button : {btn_word1, btn_word2, btn_word3, btn_word4}) ui.enable_button(button, false);
  start_turn(&game_manager::test_next_turn);
}

}  // namespace bw
