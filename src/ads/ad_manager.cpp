#include "ads/ad_manager.h"

#include <utility>

namespace bw {

AdManager::AdManager(platform::Ads& ads, platform::Device& device, std::string ad_unit_id,
                     std::string keyword)
    : ads_(ads), device_(device), _adUnitId(std::move(ad_unit_id)), keyword_(std::move(keyword)) {}

// Each visit of the start screen brings a fresh component that makes a new view; the old
// one must not stay behind on screen and in memory when its scene goes.
AdManager::~AdManager() { DestroyAd(); }

void AdManager::start() {
  // Nothing waits for the package to finish starting.
  ads_.initialize_ads([] {});
}

void AdManager::CreateBannerView() {
  device_.log_info("Creating banner view");
  if (_bannerView) {
    device_.log_info("bannerview destroyed");
    DestroyAd();
  }
  _bannerView = ads_.create_banner(_adUnitId, platform::BannerSize::full_width,
                                   platform::BannerPosition::bottom);
}

void AdManager::LoadAd() {
  if (!_bannerView) CreateBannerView();
  platform::AdRequest request = ads_.new_ad_request();
  request.keywords.push_back(keyword_);
  device_.log_info("Loading banner ad.");
  ads_.load_banner(_bannerView, request);
}

void AdManager::DestroyAd() {
  if (!_bannerView) return;
  device_.log_info("Destroying banner ad.");
  ads_.destroy_banner(_bannerView);
  _bannerView = {};
}

}  // namespace bw
