#pragma once
// The scene controller: one per scene visit, made with the scene and dropped
// with it. The platform drives it through bind_scene_objects, setup_scene and
// poll_back_key; the scene's controls call its public operations by name.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/scene_bindings.h"
#include "memory/review_session.h"
#include "memory/word_memory.h"
#include "platform/handles.h"
#include "platform/platform.h"
#include "quiz/word_pool.h"

namespace bw {

class AdManager;
struct ViewSplit;

// The objects it finds when its scene opens are the fields of SceneBindings,
// generated from the catalogue.
class game_manager : private SceneBindings {
 public:
  explicit game_manager(platform::Platform &platform);
  game_manager(const game_manager &) = delete;
  game_manager &operator=(const game_manager &) = delete;
  ~game_manager();

  // Platform callbacks.
  void bind_scene_objects();
  void setup_scene();
  void poll_back_key();

  // Navigation.
  void load_learn_menu();
  void load_test_type();
  void load_start_menu();
  void quit_app();
  void back_button_click();
  void load_learn_scene(const std::string &scene_name);
  void load_learn_advanced(const std::string &scene_name);
  void load_test_scene(const std::string &scene_name);
  void load_advanced_test_scene(const std::string &scene_name);
  void load_test_menu(const std::string &selected_test_type);

  // Learn browser.
  void load_next_learn_word();
  void load_prev_learn_word();
  // Explore and the overview of a diagram learning scene, beside Next and Prev: a tap on a
  // word's structure pages straight to that word, and the labels switch shows or hides
  // every label of the view on screen.
  void load_tapped_learn_word(std::int32_t word_no);
  void all_labels_on_off();

  // Sound.
  void sound_status_check();
  void sound_on_off();
  void button_sound();
  void listen_current_word();
  void play_word(std::int32_t word_id);
  void play_audio_by_id(std::int32_t idx);

  // Quizzes.
  void test_result2(std::int32_t sender_button, std::int32_t check_object, std::int32_t word_id);
  void advanced_test_result(std::int32_t sender_button);
  void advanced_muscles_test_result(std::int32_t sender_button);
  void advanced_circulatory_test_result(std::int32_t sender_button);
  void advanced_reproductive_test_result(std::int32_t sender_button);

  // Rating reminder.
  void rate_handler(const std::string &rate_option);
  void open_rate_url();

  // Review sessions (memory/review_scene.cpp): the start screen's entry, the answers (by
  // place, or by the word of a diagram spot), the word again, the summary's controls.
  void load_review();
  void review_answer(std::int32_t order);
  void review_spot(std::int32_t word_no);
  void review_listen();
  void review_hear_missed(std::int32_t row);
  void review_practice_missed();
  // Back from a review question or its summary: to the start screen. Every answer given is
  // already in its word's record.
  void leave_review();
  // The credits panel's reset, once confirmed: every word's record forgotten.
  void reset_progress();

  // Set by the scene data.
  platform::SoundRef btn_sound;
  AdManager *adManager = nullptr;

  // Read-only views for tests and the headless driver.
  const std::string &scene_name() const { return active_scene_name; }
  const std::vector<std::int32_t> *pool() const { return word_list.get(); }
  std::int32_t card(int position) const;
  std::int32_t target() const { return selected_card; }
  std::int32_t target_order() const { return selected_card_order; }

 private:
  friend class TurnRoutine;
  using TurnMaker = std::unique_ptr<platform::Routine> (game_manager::*)();
  using TurnPreparer = void (game_manager::*)();

  void wire_menu_buttons();
  void check_rate_reminder();

  // The learner's memory (memory/progress.cpp): the first answer of each quiz turn, the word
  // shown in learning, the progress on the start screen and the set menus.
  void note_quiz_answer(bool right);
  void note_learn_word();
  void show_progress();
  void show_set_progress(std::string_view set);

  // Review (memory/review_scene.cpp).
  void start_review(std::vector<memory::WordRef> words);
  void go_to_review_question();
  void setup_review_scene();
  void show_review_question();
  void show_review_answers(bool on_diagram);
  void answer_review(std::int32_t order);
  void show_review_result(std::int32_t order, int outcome);
  void end_review_question(double pause);
  void setup_review_summary();
  void say_feedback(const std::string &text, bool right);
  void speak_word(const std::string &set, std::int32_t idx);

  // Navigation (navigation.cpp).
  void go_back_by_key();
  void go_back_by_button();

  // Learn browser (learn_browser.cpp).
  void setup_learn_scene();
  void setup_diagram_learn_scene();
  void show_learn_word(std::int32_t word_no);
  void page_to(std::int32_t from, std::int32_t to);
  void write_word_counter();
  // The objects that follow the view on screen (diagram_views.cpp): its name, its tap areas
  // and its overview of labels, found as the scene opens, when all of them are active.
  void find_view_objects();
  void show_view_objects(int view);

  // Quiz turns (turn_routine.cpp, picture_quiz.cpp, diagram_quiz.cpp).
  std::unique_ptr<platform::Routine> make_turn(TurnPreparer prepare);
  void start_turn(TurnMaker make);
  void draw_cards_and_pick_target();
  void setup_picture_quiz();
  void prepare_picture_turn();
  void attach_word_button_handlers();
  // One path for every diagram quiz; a two-view set's split (none for one view)
  // decides how its pool is filled and which picture shows.
  void setup_diagram_quiz(std::string_view set);
  void apply_diagram_mode();
  void hide_word(std::int32_t word_no);
  void take_view(const ViewSplit &split, const ViewPick &view);
  void prepare_diagram_turn();
  void show_targets_and_ask();
  void answer_diagram_tap(std::int32_t sender_button);
  void set_opacity_of(const std::string &name, float opacity);

  // The turn routines: of the picture quizzes, and of the diagram quizzes.
  std::unique_ptr<platform::Routine> test_next_turn();
  std::unique_ptr<platform::Routine> test_advanced_next_turn();

  platform::Platform &platform_;
  memory::WordMemory memory_;
  bool turn_answered = false;  // the turn on screen had its first answer

  std::int32_t card1 = 0, card2 = 0, card3 = 0, card4 = 0;
  std::int32_t selected_card = 0;
  std::int32_t selected_card_order = 0;
  std::unique_ptr<std::vector<std::int32_t>> word_list;
  platform::AudioSourceRef audio_source;
  platform::SoundRef word_sound;
  std::string active_scene_name;
  const ViewSplit *quiz_split = nullptr;  // the running diagram quiz's, if it has two views
  struct ViewObjects {
    platform::ObjectRef name, explore, labels;
  };
  std::array<ViewObjects, 2> view_objects;
  platform::ObjectRef btn_labels_show, btn_labels_hide;
  bool all_labels_shown = false;
  // The view a two-view quiz's first turn asks on, when it was picked at the set-up to be
  // shown during the first turn's wait.
  std::optional<ViewPick> first_turn_view;
};

}  // namespace bw
