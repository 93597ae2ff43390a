/*
 * Checks AdManager against one recorder that plays both the advertising package and the device.
 * Banner calls and log lines land in a single trace, so a test can compare their order across the
 * two interfaces. A test acts on the component, takes the trace, which empties it, and compares
 * the lines with the expected ones.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

// The advertising package and the device log, recorded in one ordered trace.
class RecordingAds final : public platform::Ads, public platform::Device {
 public:
  void initialize_ads(std::function<void()> on_done) override {
    trace.push_back("initialize");
    // The callback is kept instead of run, so a test decides when initialisation completes.
    init_done = std::move(on_done);
  }
  platform::BannerRef create_banner(const std::string& unit_id, platform::BannerSize size,
                                    platform::BannerPosition position) override {
    // Ids count up from 1, so the second banner a test creates is 2 and the trace tells which view
    // was loaded or destroyed.
    const platform::BannerRef banner{++last_id};
    trace.push_back("create " + std::to_string(banner.id) + " " + unit_id +
                    (size == platform::BannerSize::full_width ? " full_width" : " ?") +
                    (position == platform::BannerPosition::bottom ? " bottom" : " ?"));
    return banner;
  }
  // Adds nothing to the trace; the request shows up only through its keywords in the load line, as
  // in "load 1 [anatomy]".
  platform::AdRequest new_ad_request() override { return {}; }
  void load_banner(platform::BannerRef banner, const platform::AdRequest& request) override {
    std::string line = "load " + std::to_string(banner.id);
    for (const auto& keyword : request.keywords) line += " [" + keyword + "]";
    trace.push_back(line);
  }
  void destroy_banner(platform::BannerRef banner) override {
    trace.push_back("destroy " + std::to_string(banner.id));
  }

  bool back_key_pressed() const override { return false; }
  void open_url(const std::string& url) override { trace.push_back("url " + url); }
  void quit_application() override { trace.push_back("quit"); }
  void log_info(const std::string& line) override { trace.push_back("log " + line); }

  // std::exchange hands over the lines and leaves an empty trace, so the next take() sees only
  // what happened since.
  std::vector<std::string> take() { return std::exchange(trace, {}); }

  std::vector<std::string> trace;
  std::function<void()> init_done;
  std::uint32_t last_id = 0;
};

using Trace = std::vector<std::string>;

class AdManagerTest : public ::testing::Test {
 protected:
  RecordingAds ads;
  // The optional lets a test destroy the component early with reset() and still read the trace.
  // `ads` must stay declared before it: members are destroyed in reverse order, and the component
  // calls the recorder while it is being destroyed.
  std::optional<AdManager> banner{std::in_place, ads, ads, "unit/42", "anatomy"};
};

TEST_F(AdManagerTest, StartInitialisesThePackageAndWaitsForNothing) {
  banner->start();
  EXPECT_EQ(ads.take(), (Trace{"initialize"}));
  // Stops the test here if no callback was handed over, because calling an empty std::function
  // throws.
  ASSERT_TRUE(ads.init_done);
  ads.init_done();  // the completion does nothing of its own
  EXPECT_EQ(ads.take(), Trace{});
  EXPECT_FALSE(banner->banner_view());
}

TEST_F(AdManagerTest, FirstLoadMakesABottomBannerAndLoadsItWithTheKeyword) {
  banner->LoadAd();
  EXPECT_EQ(ads.take(), (Trace{"log Creating banner view", "create 1 unit/42 full_width bottom",
                               "log Loading banner ad.", "load 1 [anatomy]"}));
  EXPECT_EQ(banner->banner_view(), platform::BannerRef{1});
}

TEST_F(AdManagerTest, SecondLoadReusesTheView) {
  banner->LoadAd();
  // Drops the lines of the first load, so that the missing "create" line below belongs to the
  // second load alone.
  ads.take();
  banner->LoadAd();
  EXPECT_EQ(ads.take(), (Trace{"log Loading banner ad.", "load 1 [anatomy]"}));
}

TEST_F(AdManagerTest, CreatingOverAViewDestroysTheOldOneFirst) {
  banner->LoadAd();
  ads.take();
  banner->CreateBannerView();
  // "bannerview destroyed" is logged before the view is actually destroyed; the new view
  // is not loaded.
  EXPECT_EQ(ads.take(), (Trace{"log Creating banner view", "log bannerview destroyed",
                               "log Destroying banner ad.", "destroy 1",
                               "create 2 unit/42 full_width bottom"}));
  EXPECT_EQ(banner->banner_view(), platform::BannerRef{2});
}

// Covers both ways of having no view: none was ever created, and the one created is already
// destroyed.
TEST_F(AdManagerTest, DestroyWithoutAViewDoesNothing) {
  banner->DestroyAd();
  EXPECT_EQ(ads.take(), Trace{});
  banner->LoadAd();
  banner->DestroyAd();
  ads.take();
  banner->DestroyAd();
  EXPECT_EQ(ads.take(), Trace{});
  EXPECT_FALSE(banner->banner_view());
}

TEST_F(AdManagerTest, DestroyThenLoadMakesAFreshView) {
  banner->LoadAd();
  banner->DestroyAd();
  ads.take();
  banner->LoadAd();
  // The new id 2 shows that the destroyed view 1 was not used again.
  EXPECT_EQ(ads.take(), (Trace{"log Creating banner view", "create 2 unit/42 full_width bottom",
                               "log Loading banner ad.", "load 2 [anatomy]"}));
}

TEST_F(AdManagerTest, TheViewGoesWithTheComponent) {
  banner->LoadAd();
  ads.take();
  // Runs the destructor while the recorder is still alive, so the lines it writes can be read
  // afterwards.
  banner.reset();
  EXPECT_EQ(ads.take(), (Trace{"log Destroying banner ad.", "destroy 1"}));
}

TEST_F(AdManagerTest, AComponentWithoutAViewLeavesQuietly) {
  banner.reset();
  EXPECT_EQ(ads.take(), Trace{});
}

}  // namespace
}  // namespace bw
