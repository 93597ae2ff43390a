#pragma once
// The operations that scene controls may call by name, with the argument each takes.
// This table is the only place that names them; perform_operation carries them out.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene.h"

namespace bw {
class game_manager;
class AdManager;
}  // namespace bw

namespace bw::engine {

enum class ArgKind { none, string, integer };

enum class Operation {
  load_learn_menu,
  load_test_type,
  load_start_menu,
  quit_app,
  back_button_click,
  load_learn_scene,
  load_learn_advanced,
  load_test_scene,
  load_advanced_test_scene,
  load_test_menu,
  load_next_learn_word,
  load_prev_learn_word,
  sound_on_off,
  button_sound,
  listen_current_word,
  sound_status_check,
  play_word,
  play_audio_by_id,
  advanced_test_result,
  advanced_muscles_test_result,
  advanced_circulatory_test_result,
  advanced_reproductive_test_result,
  rate_handler,
  open_rate_url,
  LoadAd,
  CreateBannerView,
  DestroyAd,
};

struct OperationInfo {
  std::string_view name;
  Operation operation;
  ArgKind arg;
  bool on_banner_component;  // an operation of the scene's banner component
};

std::span<const OperationInfo> operation_table();
// The operation the target markers of a set's diagram quiz call with their word number.
std::string_view answer_operation_of(std::string_view diagram_set);
const OperationInfo* find_operation(std::string_view name);
std::string_view arg_kind_name(ArgKind kind);

// Calls the operation on the controller, or on the banner component, which may be missing
// (then nothing happens and false is returned). The argument must be of the operation's kind.
bool perform_operation(const OperationInfo& operation, const std::optional<Argument>& arg,
                       game_manager& controller, AdManager* banner_component);

}  // namespace bw::engine
