// What the controller tells the learner's memory, and what it shows of it: every quiz
// turn's first answer goes into that word's record, learning marks a word seen, the set
// menus show how many words of each set are known, the start screen how many are due.

#include <cmath>
#include <string>

#include "controller/game_manager.h"
#include "memory/review_session.h"
#include "memory/schedule.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw {

namespace {
constexpr int kBarPieces = 10;  // the pieces of a set's progress bar

std::string words_due_text(std::int32_t due, bool anything_new) {
  if (due == 1) return "1 word due today";
  if (due > 1) return std::to_string(due) + " words due today";
  return anything_new ? "New words to learn" : "All done for today";
}
}  // namespace

void game_manager::note_quiz_answer(bool right) {
  // The quiz goes on as it always does; only the turn's first answer is the word's.
  if (turn_answered) return;
  turn_answered = true;
  memory_.note_answer(GlobalValues::selected_set_name, selected_card, platform_.calendar.today(),
                      right);
}

void game_manager::note_learn_word() {
  const std::string &set = GlobalValues::selected_set_name;
  const std::int32_t word = GlobalValues::current_word_no;
  if (!word_count_of(set)) return;
  memory_.note_seen(set, word);
  const bool known = memory::is_known(memory_.record(set, word));
  set_opacity_of("known_mark", known ? 1.0f : 0.0f);
}

void game_manager::show_set_progress(std::string_view set) {
  auto &ui = platform_.ui;
  const std::string name(set);
  const platform::ObjectRef text = ui.find_object("known_" + name);
  if (!text) return;
  const std::int32_t count = word_count_of(set).value_or(0);
  const std::int32_t known = memory_.known_in(set);
  ui.write_text(text, std::to_string(known) + " of " + std::to_string(count));
  // Any word known shows at least one piece; all of them, the whole bar.
  int pieces = count > 0 ? static_cast<int>(std::lround(kBarPieces * known / double(count))) : 0;
  if (known > 0 && pieces == 0) pieces = 1;
  if (known < count && pieces == kBarPieces) pieces = kBarPieces - 1;
  for (int i = 1; i <= kBarPieces; ++i) {
    set_opacity_of("known_" + name + "_bar" + std::to_string(i), i <= pieces ? 1.0f : 0.0f);
  }
}

void game_manager::show_progress() {
  for (const SetInfo &set : catalogue_sets) show_set_progress(set.name);
  if (const platform::ObjectRef caption = platform_.ui.find_object("btn_review_caption")) {
    const memory::Day today = platform_.calendar.today();
    const std::int32_t due = memory_.due_count(today);
    const bool anything_new = due == 0 && !memory::words_by_need(memory_, today, 1).empty();
    platform_.ui.write_text(caption, words_due_text(due, anything_new));
  }
}

void game_manager::reset_progress() {
  memory_.reset();
  show_progress();
}

}  // namespace bw
