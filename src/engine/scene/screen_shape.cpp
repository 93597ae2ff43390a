#include "engine/scene/screen_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace bw::engine {

float grown_height(Size scene, float screen_shape, SafeInsets insets) {
  if (!(scene.w > 0) || !(scene.h > 0) || !std::isfinite(screen_shape)) return scene.h;
  const float shape = std::min(screen_shape, tallest_screen_shape);
  const float around = std::max(0.0f, insets.top) + std::max(0.0f, insets.bottom);
  return std::max(scene.h + around, std::round(scene.w * shape));
}

namespace {

// The height of a text's first line, for the share of the rectangle a text fills.
constexpr float line_height_per_size = 1.25f;

// Where the middle of what the object draws lies, top to bottom: a text's first line sits
// where its alignment puts it in the rectangle (a one-line title in a tall rectangle is
// drawn at its top, middle or bottom), anything else fills its rectangle.
float content_middle(const SceneObject& object) {
  const Rect& r = object.rect;
  if (!object.text) return r.centre_y();
  const float line = std::min(r.h, object.text->size * line_height_per_size);
  switch (object.text->valign) {
    case VAlign::top:
      return r.y + line / 2;
    case VAlign::bottom:
      return r.y + r.h - line / 2;
    case VAlign::middle:
      break;
  }
  return r.centre_y();
}

}  // namespace

std::vector<Rect> grown_rects(const SceneDefinition& definition, float height, SafeInsets insets) {
  const auto& objects = definition.objects;
  std::vector<Rect> rects(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) rects[i] = objects[i].rect;
  const float h = definition.size.h;
  const float top_inset = insets.top > 0 ? insets.top : 0.0f;
  const float bottom_inset = insets.bottom > 0 ? insets.bottom : 0.0f;
  const float extra = std::max(0.0f, height - top_inset - bottom_inset - h);
  if (!(extra > 0) && top_inset == 0 && bottom_inset == 0) return rects;

  // The header's and the footer's bands, from the top-level objects that touch an edge.
  auto top_level = [&](std::size_t i) { return objects[i].parent < 0; };
  auto has_area = [&](std::size_t i) { return objects[i].rect.w > 0 && objects[i].rect.h > 0; };
  float header_bottom = 0;
  float footer_top = h;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!top_level(i) || !has_area(i)) continue;
    const Rect& r = objects[i].rect;
    const bool top = r.y <= 0;
    const bool bottom = r.y + r.h >= h;
    if (top && !bottom) header_bottom = std::max(header_bottom, r.y + r.h);
    if (bottom && !top) footer_top = std::min(footer_top, r.y);
  }

  // Each top-level object's move; its children move with it. An object goes with the band
  // its content sits in, so a title whose rectangle reaches a little below its bar stays on
  // the bar.
  std::vector<float> move(objects.size(), extra / 2);
  std::vector<bool> grows(objects.size(), false);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!top_level(i)) {
      move[i] = move[static_cast<std::size_t>(objects[i].parent)];
      continue;
    }
    if (!has_area(i)) continue;
    const Rect& r = objects[i].rect;
    const float middle = content_middle(objects[i]);
    if (r.y <= 0 && r.y + r.h >= h) {
      grows[i] = true;  // as tall as the scene: grows with it, what it holds stays centred
    } else if (r.y < header_bottom && middle < header_bottom) {
      move[i] = 0;
    } else if (r.y + r.h > footer_top && middle > footer_top) {
      move[i] = extra;
    }
  }
  // Below the top inset; what touches the top edge reaches up under it, what touches the
  // bottom edge down under the bottom inset, so that a bar's colour meets the screen's edge
  // while what it holds stays clear of the notch and the home indicator.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Rect& r = rects[i];
    if (grows[i]) {
      r.h += extra + top_inset + bottom_inset;
      continue;
    }
    r.y += move[i] + top_inset;
    if (!top_level(i) || !has_area(i)) continue;
    if (objects[i].rect.y <= 0) {
      r.y -= top_inset;
      r.h += top_inset;
    }
    if (objects[i].rect.y + objects[i].rect.h >= h) r.h += bottom_inset;
  }
  return rects;
}

}  // namespace bw::engine
