// Kept apart from the table so that the loader and the content check can use the table
// without linking the controller.
#include <cassert>

#include "ads/ad_manager.h"
#include "controller/game_manager.h"
#include "engine/operations.h"

namespace bw::engine {

// Checks that the operation can run, then makes the one call its enumerator stands for. True means
// only that the call was made, since nothing is reported back from it; false is returned before
// any call.
bool perform_operation(const OperationInfo& operation, const std::optional<Argument>& arg,
                       game_manager& gm, AdManager* banner) {
  // Both readers are lambdas so that the argument is read only in the cases that ask for it: an
  // operation without one never dereferences the empty optional. Asking for the wrong type makes
  // std::get throw std::bad_variant_access.
  const auto text = [&]() -> const std::string& { return std::get<std::string>(*arg); };
  const auto number = [&]() { return std::get<std::int32_t>(*arg); };
  // Compares presence only, and only in builds with assertions on: an argument must be there
  // exactly when the kind is not none.
  assert((operation.arg == ArgKind::none) == !arg.has_value());
  // Has to come before the switch, whose banner cases use the pointer unchecked.
  if (operation.on_banner_component && banner == nullptr) return false;

  // One line an operation, so that it reads as the table it is.
  // clang-format off
  switch (operation.operation) {
    case Operation::load_learn_menu: gm.load_learn_menu(); break;
    case Operation::load_test_type: gm.load_test_type(); break;
    case Operation::load_start_menu: gm.load_start_menu(); break;
    case Operation::quit_app: gm.quit_app(); break;
    case Operation::back_button_click: gm.back_button_click(); break;
    case Operation::load_learn_scene: gm.load_learn_scene(text()); break;
    case Operation::load_learn_advanced: gm.load_learn_advanced(text()); break;
    case Operation::load_test_scene: gm.load_test_scene(text()); break;
    case Operation::load_advanced_test_scene: gm.load_advanced_test_scene(text()); break;
    case Operation::load_test_menu: gm.load_test_menu(text()); break;
    case Operation::load_next_learn_word: gm.load_next_learn_word(); break;
    case Operation::load_prev_learn_word: gm.load_prev_learn_word(); break;
    case Operation::sound_on_off: gm.sound_on_off(); break;
    case Operation::button_sound: gm.button_sound(); break;
    case Operation::listen_current_word: gm.listen_current_word(); break;
    case Operation::sound_status_check: gm.sound_status_check(); break;
    case Operation::play_word: gm.play_word(number()); break;
    case Operation::play_audio_by_id: gm.play_audio_by_id(number()); break;
    case Operation::advanced_test_result: gm.advanced_test_result(number()); break;
    case Operation::advanced_muscles_test_result: gm.advanced_muscles_test_result(number()); break;
    case Operation::advanced_circulatory_test_result:
      gm.advanced_circulatory_test_result(number());
      break;
    case Operation::advanced_reproductive_test_result:
      gm.advanced_reproductive_test_result(number());
      break;
    case Operation::rate_handler: gm.rate_handler(text()); break;
    case Operation::open_rate_url: gm.open_rate_url(); break;
    // The banner cases are covered by the null check above only through on_banner_component, so an
    // operation added here needs that flag set as well.
    case Operation::LoadAd: banner->LoadAd(); break;
    case Operation::CreateBannerView: banner->CreateBannerView(); break;
    case Operation::DestroyAd: banner->DestroyAd(); break;
  }
  // clang-format on
  return true;
}

}  // namespace bw::engine
