#pragma once
// The advertising package that fetches and draws banner ads.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bw::platform {

enum class BannerSize { full_width };
enum class BannerPosition { bottom };

// A banner view of the package. Id 0 is none.
struct BannerRef {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(BannerRef, BannerRef) = default;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

class Ads {
 public:
  virtual ~Ads() = default;
  // Starts the package; it calls on_done once, later, on the main thread.
  virtual void initialize_ads(std::function<void()> on_done) = 0;
  virtual BannerRef create_banner(const std::string& unit_id, BannerSize size,
                                  BannerPosition position) = 0;
  virtual AdRequest new_ad_request() = 0;
  // Fetches an ad for the view and shows it when it arrives; returns at once.
  virtual void load_banner(BannerRef banner, const AdRequest& request) = 0;
  virtual void destroy_banner(BannerRef banner) = 0;
};

}  // namespace bw::platform
