/*
 * Supplies the build's own parts for a run: factories for the controller and the ads package, and
 * two strings fixed by build macros.
 */
#include "engine/run/composition.h"

#include "controller/game_manager.h"
#include "engine/ads/ad_stand_in.h"

namespace bw::engine {

ControllerFactory app_controller() {
  return [](platform::Platform& platform) { return std::make_unique<game_manager>(platform); };
}

AdsFactory house_ads(bool any_banner) {
  // The flag is captured by value because the factory outlives this call.
  return [any_banner](const Resolver& content) -> std::unique_ptr<AdsPackage> {
    return std::make_unique<AdStandIn>(content, any_banner);
  };
}

std::string build_ad_unit_id() { return BODYWORDS_AD_UNIT_ID; }
std::string build_ad_keyword() { return BODYWORDS_AD_KEYWORD; }

}  // namespace bw::engine
