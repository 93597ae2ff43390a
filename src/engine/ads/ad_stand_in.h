#pragma once
// Our own advertising package: house banners from the content. A load "fetches" the
// banner picture ads/<keyword> for the first keyword of the request that has one; the
// fetch completes in a later frame, never inside the call, and the banner then shows
// across the full width at the bottom of the screen.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_package.h"

namespace bw::engine {

class Resolver;

class AdStandIn final : public AdsPackage {
 public:
  // any_banner: every keyword has a banner (tests without content).
  AdStandIn(const Resolver& assets, bool any_banner) : assets_(assets), any_banner_(any_banner) {}

  void initialize_ads(std::function<void()> on_done) override;
  platform::BannerRef create_banner(const std::string& unit_id, platform::BannerSize size,
                                    platform::BannerPosition position) override;
  platform::AdRequest new_ad_request() override { return {}; }
  void load_banner(platform::BannerRef banner, const platform::AdRequest& request) override;
  void destroy_banner(platform::BannerRef banner) override;

  bool run_frame(std::uint64_t frame) override;
  bool busy() const override { return !pending_.empty() || !initializations_.empty(); }
  // The banner on screen: the newest view with an ad loaded.
  std::optional<ShownBanner> shown() const override;
  void set_frame(std::uint64_t frame) override { frame_ = frame; }

 private:
  struct View {
    std::string unit_id;
    std::optional<std::string> picture;
  };
  struct Fetch {
    std::uint32_t banner;
    std::optional<std::string> picture;
    std::uint64_t requested_frame;
  };
  struct Initialization {
    std::function<void()> on_done;
    std::uint64_t requested_frame;
  };

  const Resolver& assets_;
  bool any_banner_;
  std::uint64_t frame_ = 0;
  std::uint32_t next_id_ = 1;
  std::map<std::uint32_t, View> banners_;
  std::vector<Fetch> pending_;
  std::vector<Initialization> initializations_;
};

}  // namespace bw::engine
