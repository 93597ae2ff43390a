/*
 * Plays the part of an ad network with pictures from the content, finishing work by frame number.
 * Loads and initializations are queued with the current frame, and run_frame completes those
 * queued in an earlier one. A loaded picture lands in its banner's view, from which shown() picks
 * what to draw.
 */
#include "engine/ads/ad_stand_in.h"

#include "engine/content/resolver.h"

namespace bw::engine {

void AdStandIn::initialize_ads(std::function<void()> on_done) {
  initializations_.push_back({std::move(on_done), frame_});
}

platform::BannerRef AdStandIn::create_banner(const std::string& unit_id, platform::BannerSize,
                                             platform::BannerPosition) {
  // One size and one position exist: full width, at the bottom.
  const std::uint32_t id = next_id_++;
  banners_[id] = View{unit_id, std::nullopt};
  return platform::BannerRef{id};
}

void AdStandIn::load_banner(platform::BannerRef banner, const platform::AdRequest& request) {
  // A load for an unknown or destroyed banner is dropped.
  if (!banners_.count(banner.id)) return;
  std::optional<std::string> picture;
  for (const auto& keyword : request.keywords) {
    const std::string path = "ads/" + keyword;
    if (any_banner_ || assets_.exists(path, AssetKind::picture)) {
      picture = path;
      break;
    }
  }
  // Queued even when no keyword matched, so the package stays busy until the fetch has run its
  // course.
  pending_.push_back({banner.id, std::move(picture), frame_});
}

void AdStandIn::destroy_banner(platform::BannerRef banner) { banners_.erase(banner.id); }

bool AdStandIn::run_frame(std::uint64_t frame) {
  frame_ = frame;
  bool changed = false;
  std::vector<Fetch> still_pending;
  for (auto& fetch : pending_) {
    // A load made in frame 5 waits through run_frame(5) and completes in run_frame(6).
    if (fetch.requested_frame >= frame) {
      still_pending.push_back(std::move(fetch));
      continue;
    }
    auto view = banners_.find(fetch.banner);
    // A failed fetch leaves the view as it was, like a network that had no ad to give.
    if (view != banners_.end() && fetch.picture) {
      // Compared before the move below empties the fetched picture.
      changed = changed || view->second.picture != fetch.picture;
      view->second.picture = std::move(fetch.picture);
    }
  }
  pending_ = std::move(still_pending);

  std::vector<Initialization> ready;
  std::vector<Initialization> later;
  for (auto& init : initializations_) {
    (init.requested_frame < frame ? ready : later).push_back(std::move(init));
  }
  initializations_ = std::move(later);
  // Callbacks run after both queues are settled, so one may start another load or initialization,
  // which then waits for a later frame.
  for (auto& init : ready) {
    if (init.on_done) init.on_done();
  }
  return changed;
}

std::optional<AdStandIn::ShownBanner> AdStandIn::shown() const {
  // Ids grow with each creation, so walking the map backwards meets the newest banner first.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if (it->second.picture) return ShownBanner{it->second.unit_id, *it->second.picture};
  }
  return std::nullopt;
}

}  // namespace bw::engine
