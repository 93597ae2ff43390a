#pragma once
// Contrast between two colours as the web's accessibility guidelines measure it: from 1
// (the same) to 21 (black on white), alpha ignored.

#include <algorithm>
#include <cmath>

#include "engine/scene/geometry.h"

namespace bw::testing {

inline double relative_luminance(engine::Color c) {
  const auto channel = [](std::uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double contrast_ratio(engine::Color a, engine::Color b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour seen where `over` is drawn with its alpha (times opacity) on `under`.
inline engine::Color blend(engine::Color under, engine::Color over, float opacity = 1) {
  const float a = static_cast<float>(over.a) / 255.0f * opacity;
  const auto mix = [a](std::uint8_t u, std::uint8_t o) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(u) * (1 - a) + static_cast<float>(o) * a));
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

}  // namespace bw::testing
