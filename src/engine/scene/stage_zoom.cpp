#include "engine/scene/stage_zoom.h"

#include <algorithm>
#include <cmath>

namespace bw::engine {

void StageZoom::step(const Rect& stage, Point from, Point to, float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) return;
  const Point p = unshown(stage, from);
  scale_ = std::clamp(scale_ * factor, 1.0f, max_stage_zoom);
  pan_ = {to.x - stage.x - (p.x - stage.x) * scale_, to.y - stage.y - (p.y - stage.y) * scale_};
  keep_within(stage);
}

void StageZoom::keep_within(const Rect& stage) {
  // The zoomed stage covers the stage: its top left at or above and left of the stage's,
  // its bottom right at or below and right of it.
  pan_.x = std::clamp(pan_.x, stage.w * (1.0f - scale_), 0.0f);
  pan_.y = std::clamp(pan_.y, stage.h * (1.0f - scale_), 0.0f);
  if (scale_ == 1.0f) pan_ = {};
}

Point StageZoom::shown(const Rect& stage, Point p) const {
  return {stage.x + (p.x - stage.x) * scale_ + pan_.x, stage.y + (p.y - stage.y) * scale_ + pan_.y};
}

Rect StageZoom::shown(const Rect& stage, const Rect& r) const {
  const Point at = shown(stage, Point{r.x, r.y});
  return {at.x, at.y, r.w * scale_, r.h * scale_};
}

Point StageZoom::unshown(const Rect& stage, Point p) const {
  return {stage.x + (p.x - stage.x - pan_.x) / scale_, stage.y + (p.y - stage.y - pan_.y) / scale_};
}

}  // namespace bw::engine
