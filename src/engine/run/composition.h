#pragma once
// The parts of a run of the app that a frontend chooses, and the build's own choice of each.
// Every frontend composes its runs in one small place of its own: the window in
// frontend_sdl/window_parts.cpp, the headless driver in frontend_headless/headless_parts.cpp,
// the page in frontend_web/page_parts.cpp. There it says which content files the session
// reads, which store it keeps, which calendar and seed it has, which advertising package and
// which controller it runs (SessionOptions, engine/run/session.h). A phone's frontend would
// hand in its own ads package and a reader of the files packed in its app.

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ads_package.h"

namespace bw {
class game_manager;
namespace platform {
struct Platform;
}
}  // namespace bw

namespace bw::engine {

// Makes the controller of each scene, on the session's platform.
using ControllerFactory = std::function<std::unique_ptr<game_manager>(platform::Platform&)>;

// The app's own controller.
ControllerFactory app_controller();

// The house banners of the content (AdStandIn); any_banner: every keyword has one, for tests
// without content.
AdsFactory house_ads(bool any_banner = false);

// The banner's advertising unit and keyword this build was configured with.
std::string build_ad_unit_id();
std::string build_ad_keyword();

}  // namespace bw::engine
