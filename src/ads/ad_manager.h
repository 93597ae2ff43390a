#pragma once
// The banner component of the start screen: asks the advertising package for a
// full-width banner at the bottom of the screen. It owns its banner view.

#include <string>

#include "platform/ads.h"
#include "platform/device.h"

namespace bw {

class AdManager {
 public:
  AdManager(platform::Ads& ads, platform::Device& device, std::string ad_unit_id,
            std::string keyword);
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;
  // The component goes with its scene: its banner view goes with it.
  ~AdManager();

  // The component's start, run by the platform once when its scene starts.
  void start();

  void LoadAd();
  void CreateBannerView();
  void DestroyAd();

  platform::BannerRef banner_view() const { return _bannerView; }

 private:
  platform::Ads& ads_;
  platform::Device& device_;
  std::string _adUnitId;
  std::string keyword_;
  platform::BannerRef _bannerView;
};

}  // namespace bw
