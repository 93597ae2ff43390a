#pragma once
// An advertising package as the engine runs it: the logic's platform::Ads, with what the
// session asks of it each frame. The build's own is the stand-in of house banners
// (ad_stand_in.h); a phone's frontend would hand in one over its advertising library, whose
// banner the library draws itself (shown() then gives nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads.h"

namespace bw::engine {

class Resolver;

class AdsPackage : public platform::Ads {
 public:
  // The frame the calls of the logic come in.
  virtual void set_frame(std::uint64_t frame) = 0;
  // Finishes the work begun in earlier frames; true when what is shown changed.
  virtual bool run_frame(std::uint64_t frame) = 0;
  // Something will finish in the next frame.
  virtual bool busy() const = 0;

  struct ShownBanner {
    std::string unit_id;
    std::string picture;  // asset path
  };
  // The banner the engine draws at the foot of the screen; none when no banner shows or
  // the package draws its own.
  virtual std::optional<ShownBanner> shown() const = 0;
};

// Makes the package of one session, which finds its pictures in the session's content.
using AdsFactory = std::function<std::unique_ptr<AdsPackage>(const Resolver& content)>;

}  // namespace bw::engine
