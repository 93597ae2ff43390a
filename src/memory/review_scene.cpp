// The review scenes: a question of the running review session in "review" (a word of a
// picture set) or "review_<set>" (a word of a diagram set), and its summary. The session
// (memory/review_session.h) decides; the scene shows the question, takes the answers and
// says what they were. Each question is a visit of its scene.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "controller/game_manager.h"
#include "memory/review_session.h"
#include "memory/review_state.h"
#include "platform/routines.h"
#include "state/asset_paths.h"
#include "state/catalogue.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

namespace {

using memory::QuestionKind;
using memory::ReviewSession;
using memory::ReviewState;

constexpr double kAfterRight = 1.0;   // the next question comes a second after a right answer
constexpr double kAfterReveal = 2.5;  // and a little later after the right one was shown
constexpr double kTargetAgain = 1.2;  // the target said again after the tapped word
constexpr std::size_t kSummaryRows = 10;

// Waits, then runs its step once.
class ReviewPause final : public platform::Routine {
 public:
  ReviewPause(double seconds, std::function<void()> then)
      : seconds_(seconds), then_(std::move(then)) {}
  platform::Resume step() override {
    if (!waited_) {
      waited_ = true;
      return platform::Resume::wait_seconds(seconds_);
    }
    if (then_) then_();
    return platform::Resume::finished();
  }

 private:
  double seconds_;
  std::function<void()> then_;
  bool waited_ = false;
};

bool on_diagram(const std::string &set) { return is_diagram_set(set); }

std::string the(const std::string &word) { return "the " + word; }

}  // namespace

void game_manager::load_review() {
  const memory::Day today = platform_.calendar.today();
  start_review(memory::words_by_need(memory_, today, memory::kSessionWords));
}

void game_manager::start_review(std::vector<memory::WordRef> words) {
  platform::Words &book = platform_.words;
  ReviewState::session = std::make_unique<ReviewSession>(
      std::move(words),
      [&book](const std::string &set, std::int32_t a, std::int32_t b) {
        return book.related(set, a, b);
      },
      platform_.random);
  go_to_review_question();
}

void game_manager::go_to_review_question() {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->finished()) {
    platform_.scenes.load_scene(scene::review_summary);
    return;
  }
  const memory::Question &q = session->current();
  // The question's word is the current word of the chosen set, as in the quizzes, so that
  // what a screen reader is told of it names it.
  GlobalValues::selected_set_name = q.target.set;
  GlobalValues::current_word_no = q.target.word;
  platform_.scenes.load_scene(on_diagram(q.target.set) ? scene::diagram_review_prefix + q.target.set
                                                       : std::string(scene::review));
}

void game_manager::setup_review_scene() {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->finished()) {
    platform_.scenes.load_scene(session == nullptr ? scene::start : scene::review_summary);
    return;
  }
  show_review_question();
}

void game_manager::show_review_question() {
  auto &ui = platform_.ui;
  auto &resources = platform_.resources;
  const ReviewSession &session = *ReviewState::session;
  const memory::Question &q = session.current();
  const std::string &set = q.target.set;
  const bool diagram = on_diagram(set);
  const bool naming = q.kind == QuestionKind::name_it;

  if (const auto counter = ui.find_object("txt_review_progress")) {
    ui.write_text(counter, "Question " + std::to_string(session.question_number()) + " of " +
                               std::to_string(session.question_count()));
  }
  set_opacity_of("feedback_card", 0.0f);
  if (const auto find = ui.find_object("find_group")) ui.activate_object(find, !naming);
  if (const auto name = ui.find_object("name_group")) ui.activate_object(name, naming);

  if (diagram) {
    // Every word hidden; a two-view set shows the view of the question's word.
    const std::int32_t total = word_count_of(set).value_or(0);
    for (std::int32_t n = 1; n <= total; ++n) {
      const std::string w = std::to_string(n);
      set_opacity_of(w, 0.0f);
      set_opacity_of("t" + w, 0.0f);
      set_opacity_of("cross" + w, 0.0f);
      if (const auto marker = ui.find_object("t" + w)) ui.enable_button(marker, false);
    }
    if (const ViewSplit *split = view_split_of(set)) {
      const bool second = q.target.word > split->split;
      ui.show_picture(img_word, resources.load_picture(diagram_view_path(
                                    set, second ? split->second_suffix : split->first_suffix)));
    }
  }

  if (naming) {
    if (diagram) {
      // The spot to name: its marker shown, not a control.
      set_opacity_of("t" + std::to_string(q.target.word), 1.0f);
    } else if (const auto picture = ui.find_object("img_review_picture")) {
      ui.show_picture(picture, resources.load_picture(picture_path(set, q.target.word)));
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      const platform::ObjectRef button = ui.find_object("btn_name" + n);
      set_opacity_of("name_check" + n, 0.0f);
      set_opacity_of("name_cross" + n, 0.0f);
      if (!button) continue;
      if (q.cards[i] == 0) {
        ui.activate_object(button, false);
        continue;
      }
      ui.write_text(button, platform_.words.written_word(set, q.cards[i]));
    }
    return;
  }

  // Find it: by ear (the word spoken, the button to hear it again) or by eye (it is written).
  const bool by_ear = q.kind == QuestionKind::find_by_ear;
  if (const auto listen = ui.find_object("btn_review_listen")) ui.activate_object(listen, by_ear);
  if (const auto word = ui.find_object("img_review_word")) {
    ui.activate_object(word, !by_ear);
    if (!by_ear) {
      ui.show_picture(word, resources.load_picture(diagram ? reading_prompt_path(set, q.target.word)
                                                           : text_image_path(set, q.target.word)));
    }
  }
  if (by_ear) speak_word(set, q.target.word);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    if (diagram) {
      if (q.cards[i] == 0) continue;
      const std::string w = std::to_string(q.cards[i]);
      set_opacity_of("t" + w, 1.0f);
      if (const auto marker = ui.find_object("t" + w)) ui.enable_button(marker, true);
      continue;
    }
    set_opacity_of("card_check" + n, 0.0f);
    set_opacity_of("card_cross" + n, 0.0f);
    const platform::ObjectRef card = ui.find_object("btn_card" + n);
    if (!card) continue;
    if (q.cards[i] == 0) {
      ui.activate_object(card, false);
      continue;
    }
    ui.show_picture(card, resources.load_picture(picture_path(set, q.cards[i])));
  }
}

void game_manager::review_answer(std::int32_t order) { answer_review(order); }

void game_manager::review_spot(std::int32_t word_no) {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->finished()) return;
  const memory::Question &q = session->current();
  // The spots answer a find-it question only; a name-it question shows one that is no answer.
  if (q.kind == QuestionKind::name_it) return;
  for (std::size_t i = 0; i < 4; ++i) {
    if (q.cards[i] == word_no && word_no != 0) answer_review(static_cast<std::int32_t>(i) + 1);
  }
}

void game_manager::answer_review(std::int32_t order) {
  ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->finished()) return;
  const bool first = session->wrong_taps() == 0 && !session->question_over();
  const memory::Question q = session->current();
  const ReviewSession::Outcome outcome = session->answer(order);
  if (outcome == ReviewSession::Outcome::ignored) return;
  if (first) {
    memory_.note_answer(q.target.set, q.target.word, platform_.calendar.today(),
                        outcome == ReviewSession::Outcome::right);
  }
  show_review_result(order, static_cast<int>(outcome));
}

void game_manager::say_feedback(const std::string &text, bool right) {
  auto &ui = platform_.ui;
  if (const auto line = ui.find_object("txt_feedback")) ui.write_text(line, text);
  if (const auto mark = ui.find_object("feedback_mark")) {
    ui.show_picture(mark, platform_.resources.load_picture(right ? "ui/check" : "ui/cross"));
  }
  set_opacity_of("feedback_card", 1.0f);
}

void game_manager::show_review_result(std::int32_t order, int outcome_value) {
  const auto outcome = static_cast<ReviewSession::Outcome>(outcome_value);
  const memory::Question &q = ReviewState::session->current();
  const std::string &set = q.target.set;
  const bool diagram = on_diagram(set);
  const bool naming = q.kind == QuestionKind::name_it;
  const auto place = static_cast<std::size_t>(order - 1);
  const std::int32_t tapped = q.cards[place];
  const std::string target_word = platform_.words.written_word(set, q.target.word);
  const std::string n = std::to_string(order);

  if (outcome == ReviewSession::Outcome::right) {
    if (naming) {
      set_opacity_of("name_check" + n, 1.0f);
    } else if (diagram) {
      set_opacity_of(std::to_string(q.target.word), 1.0f);  // its label names it
    } else {
      set_opacity_of("card_check" + n, 1.0f);
    }
    say_feedback("Right: " + target_word, true);
    speak_word(set, q.target.word);
    end_review_question(kAfterRight);
    return;
  }

  // A wrong answer fades, with its cross, and what it was is said.
  const std::string tapped_word = platform_.words.written_word(set, tapped);
  if (naming) {
    set_opacity_of("name_cross" + n, 1.0f);
    set_opacity_of("btn_name" + n, 0.4f);
  } else if (diagram) {
    set_opacity_of("cross" + std::to_string(tapped), 1.0f);
    set_opacity_of(std::to_string(tapped), 1.0f);  // its label: what was tapped
    set_opacity_of("t" + std::to_string(tapped), 0.0f);
  } else {
    set_opacity_of("card_cross" + n, 1.0f);
    set_opacity_of("btn_card" + n, 0.4f);
  }
  speak_word(set, tapped);

  if (outcome == ReviewSession::Outcome::wrong) {
    say_feedback(naming ? "Not " + the(tapped_word) + ". Which word is it?"
                        : "That's " + the(tapped_word) + ". Find " + the(target_word) + ".",
                 false);
    if (!naming) {
      // The target again once the tapped word is said, for a learner who listens.
      const std::string target_set = set;
      const std::int32_t target = q.target.word;
      platform_.routines.start_routine(std::make_unique<ReviewPause>(
          kTargetAgain, [this, target_set, target] { speak_word(target_set, target); }));
    }
    return;
  }

  // The second wrong answer: the right one is shown and said.
  for (std::size_t i = 0; i < 4; ++i) {
    if (q.cards[i] != q.target.word) continue;
    const std::string right_place = std::to_string(i + 1);
    if (naming) {
      set_opacity_of("name_check" + right_place, 1.0f);
    } else if (diagram) {
      set_opacity_of(std::to_string(q.target.word), 1.0f);
    } else {
      set_opacity_of("card_check" + right_place, 1.0f);
    }
  }
  say_feedback("This is " + the(target_word) + ".", false);
  const std::string target_set = set;
  const std::int32_t target = q.target.word;
  platform_.routines.start_routine(std::make_unique<ReviewPause>(
      kTargetAgain, [this, target_set, target] { speak_word(target_set, target); }));
  end_review_question(kAfterReveal);
}

void game_manager::end_review_question(double pause) {
  // The answers stay as they are, bright, for the learner to see which was right; the
  // session takes no more answers to this question.
  platform_.routines.start_routine(std::make_unique<ReviewPause>(pause, [this] {
    if (ReviewState::session) ReviewState::session->next();
    go_to_review_question();
  }));
}

void game_manager::setup_review_summary() {
  auto &ui = platform_.ui;
  const ReviewSession *session = ReviewState::session.get();
  const std::int32_t answered = session != nullptr ? session->answered() : 0;
  const std::size_t missed = session != nullptr ? session->missed().size() : 0;
  if (const auto result = ui.find_object("txt_summary_result")) {
    ui.write_text(result, answered == 0 ? "Nothing to review today. Come back tomorrow!"
                                        : std::to_string(session->right_first()) + " of " +
                                              std::to_string(answered) + " right first time");
  }
  if (const auto heading = ui.find_object("txt_summary_missed")) {
    ui.write_text(heading, missed == 0 ? (answered == 0 ? "" : "No words missed. Well done!")
                                       : "Words to practice:");
  }
  for (std::size_t i = 0; i < kSummaryRows; ++i) {
    const std::string n = std::to_string(i + 1);
    const platform::ObjectRef row = ui.find_object("btn_missed" + n);
    if (!row) continue;
    if (i >= missed) {
      ui.activate_object(row, false);
      continue;
    }
    const memory::WordRef &word = session->missed()[i];
    if (const auto text = ui.find_object("txt_missed" + n)) {
      ui.write_text(text, platform_.words.written_word(word.set, word.word));
    }
    if (const auto picture = ui.find_object("img_missed" + n)) {
      // A diagram word has no picture of its own: its set's icon stands for it.
      ui.show_picture(picture, platform_.resources.load_picture(
                                   on_diagram(word.set) ? "ui/system_" + word.set
                                                        : picture_path(word.set, word.word)));
    }
  }
  if (const auto practice = ui.find_object("btn_practice")) {
    ui.activate_object(practice, missed > 0);
  }
}

void game_manager::leave_review() {
  ReviewState::reset();
  platform_.scenes.load_scene(scene::start);
}

void game_manager::review_listen() {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->finished()) return;
  speak_word(session->current().target.set, session->current().target.word);
}

void game_manager::review_hear_missed(std::int32_t row) {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || row < 1 || static_cast<std::size_t>(row) > session->missed().size()) {
    return;
  }
  const memory::WordRef &word = session->missed()[static_cast<std::size_t>(row - 1)];
  speak_word(word.set, word.word);
}

void game_manager::review_practice_missed() {
  const ReviewSession *session = ReviewState::session.get();
  if (session == nullptr || session->missed().empty()) return;
  std::vector<memory::WordRef> words = session->missed();
  start_review(std::move(words));
}

}  // namespace bw
