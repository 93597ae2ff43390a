/*
 * Turns an operation's name and optional argument into a call on the controller or the banner
 * component. The table is built from member pointers, and each pointer's type fixes its entry's
 * argument kind and target. A caller finds the entry by name, matches the argument to its kind,
 * then passes both to perform_operation, which only asserts that an argument is there when one is
 * needed. A separate lookup gives the answer operation of a diagram set.
 */
#include "engine/scene/operations.h"

#include <cassert>
#include <string>
#include <type_traits>

#include "ads/ad_manager.h"
#include "controller/game_manager.h"
#include "state/catalogue.h"

namespace bw::engine {

namespace {

// An entry of the table, its argument kind read off the member function it
// calls.
template <auto method>
constexpr OperationInfo entry(std::string_view name) {
  using Method = decltype(method);
  // The match is exact: a const method, or one taking its string by value, fits no branch and
  // stops at the static_assert.
  if constexpr (std::is_same_v<Method, void (AdManager::*)()>) {
    // The true marks a banner operation, which perform_operation refuses without a banner, so the
    // lambda can dereference it unchecked.
    return {name, ArgKind::none, true,
            [](game_manager &, AdManager *banner, const std::optional<Argument> &) {
              (banner->*method)();
            }};
  } else if constexpr (std::is_same_v<Method, void (game_manager::*)()>) {
    return {name, ArgKind::none, false,
            [](game_manager &gm, AdManager *, const std::optional<Argument> &) { (gm.*method)(); }};
  } else if constexpr (std::is_same_v<Method, void (game_manager::*)(const std::string &)>) {
    // The argument must be present and a string: *arg is not checked, and std::get throws on the
    // other kind.
    return {name, ArgKind::string, false,
            [](game_manager &gm, AdManager *, const std::optional<Argument> &arg) {
              (gm.*method)(std::get<std::string>(*arg));
            }};
  } else {
    static_assert(std::is_same_v<Method, void (game_manager::*)(std::int32_t)>,
                  "an operation takes nothing, a string or an integer");
    return {name, ArgKind::integer, false,
            [](game_manager &gm, AdManager *, const std::optional<Argument> &arg) {
              (gm.*method)(std::get<std::int32_t>(*arg));
            }};
  }
}

using gm = game_manager;

// Names are spelled apart from the methods, so renaming a method leaves its operation's name
// alone. The first match wins, so a repeated name would hide the later entry.
const OperationInfo table[] = {
    entry<&gm::load_learn_menu>("load_learn_menu"),
    entry<&gm::load_test_type>("load_test_type"),
    entry<&gm::load_start_menu>("load_start_menu"),
    entry<&gm::quit_app>("quit_app"),
    entry<&gm::back_button_click>("back_button_click"),
    entry<&gm::load_learn_scene>("load_learn_scene"),
    entry<&gm::load_learn_advanced>("load_learn_advanced"),
    entry<&gm::load_test_scene>("load_test_scene"),
    entry<&gm::load_advanced_test_scene>("load_advanced_test_scene"),
    entry<&gm::load_test_menu>("load_test_menu"),
    entry<&gm::load_next_learn_word>("load_next_learn_word"),
    entry<&gm::load_prev_learn_word>("load_prev_learn_word"),
    entry<&gm::load_tapped_learn_word>("load_tapped_learn_word"),
    entry<&gm::all_labels_on_off>("all_labels_on_off"),
    entry<&gm::sound_on_off>("sound_on_off"),
    entry<&gm::button_sound>("button_sound"),
    entry<&gm::listen_current_word>("listen_current_word"),
    entry<&gm::sound_status_check>("sound_status_check"),
    entry<&gm::play_word>("play_word"),
    entry<&gm::play_audio_by_id>("play_audio_by_id"),
    entry<&gm::advanced_test_result>("advanced_test_result"),
    entry<&gm::advanced_muscles_test_result>("advanced_muscles_test_result"),
    entry<&gm::advanced_circulatory_test_result>("advanced_circulatory_test_result"),
    entry<&gm::advanced_reproductive_test_result>("advanced_reproductive_test_result"),
    entry<&gm::rate_handler>("rate_handler"),
    entry<&gm::open_rate_url>("open_rate_url"),
    entry<&gm::load_review>("load_review"),
    entry<&gm::review_answer>("review_answer"),
    entry<&gm::review_spot>("review_spot"),
    entry<&gm::review_listen>("review_listen"),
    entry<&gm::review_hear_missed>("review_hear_missed"),
    entry<&gm::review_practice_missed>("review_practice_missed"),
    entry<&gm::reset_progress>("reset_progress"),
    entry<&AdManager::LoadAd>("LoadAd"),
    entry<&AdManager::CreateBannerView>("CreateBannerView"),
    entry<&AdManager::DestroyAd>("DestroyAd"),
};

}  // namespace

std::span<const OperationInfo> operation_table() { return table; }

std::string_view answer_operation_of(std::string_view diagram_set) {
  // Each diagram set names its answer handler in the catalogue; the two-view sets
  // have handlers of their own.
  for (const SetInfo &set : catalogue_sets) {
    // A picture set is passed over even when its name matches; with no other match it gets the
    // fallback below, as an unknown name does.
    if (set.name == diagram_set && set.kind != SetKind::picture) return set.answer_operation;
  }
  return "advanced_test_result";
}

// The result points into the static table, so it stays valid and is not the caller's to free; null
// means no such name.
const OperationInfo *find_operation(std::string_view name) {
  for (const auto &entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string_view arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::string:
      return "a string argument";
    case ArgKind::integer:
      return "an integer argument";
  }
  // Reached only by a value that no case takes.
  return "?";
}

bool perform_operation(const OperationInfo &operation, const std::optional<Argument> &arg,
                       game_manager &controller, AdManager *banner_component) {
  // Checks presence only, not whether a string or an integer was given.
  assert((operation.arg == ArgKind::none) == !arg.has_value());
  // False means nothing was called. Controller operations run even with a null banner, since their
  // lambdas ignore it.
  if (operation.on_banner_component && banner_component == nullptr) return false;
  operation.call(controller, banner_component, arg);
  return true;
}

}  // namespace bw::engine
