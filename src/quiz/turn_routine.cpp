#include "quiz/turn_routine.h"

#include <string>

#include "quiz/word_pool.h"
#include "state/global_values.h"

namespace bw {

namespace {
constexpr double kTurnWait = 1.0;  // the only wait of the quizzes
}

platform::Resume TurnRoutine::step() {
  switch (step_) {
    case Step::initial: {
      // The test is "differs", not "is smaller": a two-view set-up that picked
      // the second view has fewer words than word_count and waits just like a
      // later turn.
      const std::size_t pool_size = controller_.word_list ? controller_.word_list->size() : 0;
      // With 22 words, the full pool of the first turn matches and needs no wait; the draw leaves
      // 18, so the next turn waits.
      if (static_cast<std::int64_t>(pool_size) != GlobalValues::word_count) {
        step_ = Step::waiting;
        return platform::Resume::wait_seconds(kTurnWait);
      }
      prepare_turn();
      return platform::Resume::next_frame();
    }
    case Step::waiting:
      prepare_turn();
      return platform::Resume::next_frame();
    case Step::prepared:
      step_ = Step::finished;
      return platform::Resume::finished();
    case Step::finished:
      break;
  }
  return platform::Resume::finished();
}

void TurnRoutine::prepare_turn() {
  // The step moves on before the preparer runs, so no later step can prepare this turn again.
  step_ = Step::prepared;
  (controller_.*prepare_)();
}

std::unique_ptr<platform::Routine> game_manager::make_turn(TurnPreparer prepare) {
  return std::make_unique<TurnRoutine>(*this, prepare);
}

void game_manager::start_turn(TurnMaker make) { platform_.routines.start_routine((this->*make)()); }

void game_manager::draw_cards_and_pick_target() {
  // The words this turn may show: the picked view's (the pool holds them all, afresh) or
  // the whole set's.
  WordPool shown;
  if (quiz_split != nullptr) {
    shown = *word_list;
  } else {
    append_words(shown, 1, GlobalValues::word_count);
  }
  const std::string set = GlobalValues::selected_set_name;
  const Cards cards = draw_four(
      *word_list, platform_.random,
      [this, &set](std::int32_t a, std::int32_t b) { return platform_.words.related(set, a, b); },
      shown);
  card1 = cards[0];
  card2 = cards[1];
  card3 = cards[2];
  card4 = cards[3];
  const TargetPick target = pick_target(cards, platform_.random);
  selected_card_order = target.order;
  selected_card = target.word;
  GlobalValues::current_word_no = selected_card;
  turn_answered = false;
}

std::unique_ptr<platform::Routine> game_manager::test_next_turn() {
  return make_turn(&game_manager::prepare_picture_turn);
}

std::unique_ptr<platform::Routine> game_manager::test_advanced_next_turn() {
  return make_turn(&game_manager::prepare_diagram_turn);
}

}  // namespace bw
