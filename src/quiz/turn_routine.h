#pragma once
// The resumable routine that prepares one quiz turn. Its first step applies the wait rule:
// when the pool does not hold exactly word_count words the turn is prepared one second
// later, otherwise at once. After preparing it yields one frame and ends.

#include <cstdint>

#include "controller/game_manager.h"
#include "platform/routines.h"

namespace bw {

class TurnRoutine final : public platform::Routine {
 public:
  using Prepare = void (game_manager::*)();
  TurnRoutine(game_manager& controller, Prepare prepare)
      : controller_(controller), prepare_(prepare) {}

  platform::Resume step() override;

 private:
  enum class Step { initial, waiting, prepared, finished };

  void prepare_turn();

  game_manager& controller_;
  Prepare prepare_;
  Step step_ = Step::initial;
};

}  // namespace bw
