/*
 * Holds a constant table that ties a callable name to its Operation value, the kind of argument it
 * takes and whether it belongs to the banner component. Callers look a name up with
 * find_operation, or walk the whole table through operation_table; answer_operation_of yields a
 * name that is itself in the table, so its result can go straight into find_operation. The rows
 * have static storage, so the spans, pointers and views handed out stay valid for the whole run.
 */
#include "engine/operations.h"

#include <array>

namespace bw::engine {

namespace {

// The size is written out by hand: a 28th row does not compile until it is raised. A size larger
// than the rows given would compile, but leave a zeroed entry with an empty name, which
// find_operation("") would then match.
constexpr std::array<OperationInfo, 27> table = {{
    {"load_learn_menu", Operation::load_learn_menu, ArgKind::none, false},
    {"load_test_type", Operation::load_test_type, ArgKind::none, false},
    {"load_start_menu", Operation::load_start_menu, ArgKind::none, false},
    {"quit_app", Operation::quit_app, ArgKind::none, false},
    {"back_button_click", Operation::back_button_click, ArgKind::none, false},
    {"load_learn_scene", Operation::load_learn_scene, ArgKind::string, false},
    {"load_learn_advanced", Operation::load_learn_advanced, ArgKind::string, false},
    {"load_test_scene", Operation::load_test_scene, ArgKind::string, false},
    {"load_advanced_test_scene", Operation::load_advanced_test_scene, ArgKind::string, false},
    {"load_test_menu", Operation::load_test_menu, ArgKind::string, false},
    {"load_next_learn_word", Operation::load_next_learn_word, ArgKind::none, false},
    {"load_prev_learn_word", Operation::load_prev_learn_word, ArgKind::none, false},
    {"sound_on_off", Operation::sound_on_off, ArgKind::none, false},
    {"button_sound", Operation::button_sound, ArgKind::none, false},
    {"listen_current_word", Operation::listen_current_word, ArgKind::none, false},
    {"sound_status_check", Operation::sound_status_check, ArgKind::none, false},
    {"play_word", Operation::play_word, ArgKind::integer, false},
    {"play_audio_by_id", Operation::play_audio_by_id, ArgKind::integer, false},
    {"advanced_test_result", Operation::advanced_test_result, ArgKind::integer, false},
    {"advanced_muscles_test_result", Operation::advanced_muscles_test_result, ArgKind::integer,
     false},
    {"advanced_circulatory_test_result", Operation::advanced_circulatory_test_result,
     ArgKind::integer, false},
    {"advanced_reproductive_test_result", Operation::advanced_reproductive_test_result,
     ArgKind::integer, false},
    {"rate_handler", Operation::rate_handler, ArgKind::string, false},
    {"open_rate_url", Operation::open_rate_url, ArgKind::none, false},
    {"LoadAd", Operation::LoadAd, ArgKind::none, true},
    {"CreateBannerView", Operation::CreateBannerView, ArgKind::none, true},
    {"DestroyAd", Operation::DestroyAd, ArgKind::none, true},
}};

}  // namespace

std::span<const OperationInfo> operation_table() { return table; }

// Any set without handlers of its own, an unknown or empty name included, falls through to the
// shared handler. The names returned here must stay spelled as in the table.
std::string_view answer_operation_of(std::string_view diagram_set) {
  // The two-view sets have answer handlers of their own.
  if (diagram_set == "muscles") return "advanced_muscles_test_result";
  if (diagram_set == "circulatory") return "advanced_circulatory_test_result";
  if (diagram_set == "reproductive") return "advanced_reproductive_test_result";
  return "advanced_test_result";
}

const OperationInfo* find_operation(std::string_view name) {
  for (const auto& entry : table) {
    // The match is exact and case-sensitive: "LoadAd" is found, "loadad" is not.
    if (entry.name == name) return &entry;
  }
  // An unknown name gives null, so callers must check before they dereference.
  return nullptr;
}

std::string_view arg_kind_name(ArgKind kind) {
  // With no default label, compilers can warn when a new ArgKind has no case here.
  switch (kind) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::string:
      return "a string argument";
    case ArgKind::integer:
      return "an integer argument";
  }
  return "?";
}

}  // namespace bw::engine
