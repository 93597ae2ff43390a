#include "engine/scene/screen_shape.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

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
float content_middle(const SceneObject& object, const Rect& r, float scale) {
  if (!object.text) return r.centre_y();
  const float line = std::min(r.h, object.text->size * scale * line_height_per_size);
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

// Which part of the scene a top-level object belongs to, by where it lies in the scene's own
// height.
enum class Band { body, header, footer, whole };

struct Layout {
  const std::vector<SceneObject>& objects;
  std::vector<Rect> base;     // where the objects lie in the layout's own size
  std::vector<float> scales;  // how much larger than in the tall layout each draws
  Size size;                  // the layout's own size
};

bool has_area(const Rect& r) { return r.w > 0 && r.h > 0; }

bool overlap_across(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w; }

std::vector<Band> bands_of(const Layout& layout) {
  const auto& objects = layout.objects;
  const float h = layout.size.h;
  // The header's and the footer's bars: the top-level objects that touch one edge.
  std::vector<Rect> headers;
  std::vector<Rect> footers;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Rect& r = layout.base[i];
    if (objects[i].parent >= 0 || !has_area(r)) continue;
    const bool top = r.y <= 0;
    const bool bottom = r.y + r.h >= h;
    if (top && !bottom) headers.push_back(r);
    if (bottom && !top) footers.push_back(r);
  }
  // An object goes with the bar its content sits in, so a title whose rectangle reaches a
  // little below its bar stays on the bar; what lies beside a bar (a wide layout's column
  // under no bar) is body. Children go with their parent.
  std::vector<Band> bands(objects.size(), Band::body);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].parent >= 0) {
      bands[i] = bands[static_cast<std::size_t>(objects[i].parent)];
      continue;
    }
    const Rect& r = layout.base[i];
    if (!has_area(r)) continue;
    const float middle = content_middle(objects[i], r, layout.scales[i]);
    auto in_header = [&](const Rect& bar) {
      return overlap_across(r, bar) && r.y < bar.y + bar.h && middle < bar.y + bar.h;
    };
    auto in_footer = [&](const Rect& bar) {
      return overlap_across(r, bar) && r.y + r.h > bar.y && middle > bar.y;
    };
    if (r.y <= 0 && r.y + r.h >= h) {
      bands[i] = Band::whole;
    } else if (std::any_of(headers.begin(), headers.end(), in_header)) {
      bands[i] = Band::header;
    } else if (std::any_of(footers.begin(), footers.end(), in_footer)) {
      bands[i] = Band::footer;
    }
  }
  return bands;
}

// The layout grown to a taller height, between the insets.
std::vector<Rect> grown_down(const Layout& layout, const std::vector<Band>& bands, float height,
                             SafeInsets insets) {
  const auto& objects = layout.objects;
  std::vector<Rect> rects = layout.base;
  const float h = layout.size.h;
  const float top_inset = insets.top > 0 ? insets.top : 0.0f;
  const float bottom_inset = insets.bottom > 0 ? insets.bottom : 0.0f;
  const float extra = std::max(0.0f, height - top_inset - bottom_inset - h);
  if (!(extra > 0) && top_inset == 0 && bottom_inset == 0) return rects;

  // Each top-level object's move; its children move with it.
  std::vector<float> move(objects.size(), extra / 2);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].parent >= 0) {
      move[i] = move[static_cast<std::size_t>(objects[i].parent)];
    } else if (bands[i] == Band::header) {
      move[i] = 0;
    } else if (bands[i] == Band::footer) {
      move[i] = extra;
    }
  }
  // Below the top inset; what touches the top edge reaches up under it, what touches the
  // bottom edge down under the bottom inset, so that a bar's colour meets the screen's edge
  // while what it holds stays clear of the notch and the home indicator.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Rect& r = rects[i];
    const Rect& own = layout.base[i];
    const bool top_level = objects[i].parent < 0;
    if (top_level && bands[i] == Band::whole) {
      r.h += extra + top_inset + bottom_inset;  // as tall as the scene: grows with it
      continue;
    }
    r.y += move[i] + top_inset;
    if (!top_level || !has_area(own)) continue;
    if (own.y <= 0) {
      r.y -= top_inset;
      r.h += top_inset;
    }
    if (own.y + own.h >= h) r.h += bottom_inset;
  }
  return rects;
}

// The layout grown to a wider width: what spans the width stretches (what it holds stays
// centred); a column that touches one side (a bar down the left, a header over the right)
// keeps to it with what lies in it; what lies in the header or the footer keeps to the side
// it is nearer, or to the middle; the body stays centred.
void grow_across(const Layout& layout, const std::vector<Band>& bands, float width,
                 std::vector<Rect>& rects) {
  const auto& objects = layout.objects;
  const float w = layout.size.w;
  const float extra = width - w;
  if (!(extra > 0)) return;
  std::optional<float> left_column_end;
  std::optional<float> right_column_start;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Rect& r = layout.base[i];
    if (objects[i].parent >= 0 || !has_area(r)) continue;
    const bool left = r.x <= 0;
    const bool right = r.x + r.w >= w;
    if (left && !right) left_column_end = std::max(left_column_end.value_or(0.0f), r.x + r.w);
    if (right && !left) right_column_start = std::min(right_column_start.value_or(w), r.x);
  }
  // The move of an object that lies in a side's column, if it does.
  auto column_move = [&](const Rect& r) -> std::optional<float> {
    if (left_column_end && r.x < *left_column_end && r.centre_x() < *left_column_end) return 0.0f;
    if (right_column_start && r.x + r.w > *right_column_start &&
        r.centre_x() > *right_column_start) {
      return extra;
    }
    return std::nullopt;
  };
  std::vector<float> move(objects.size(), extra / 2);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Rect& own = layout.base[i];
    const bool area = has_area(own);
    if (objects[i].parent >= 0) {
      // A child drawn away from its parent, in a side's column (a word's caption beside the
      // diagram its label is on), goes with that column; any other with its parent.
      const auto parent = static_cast<std::size_t>(objects[i].parent);
      const Rect& holder = layout.base[parent];
      const bool away = area && has_area(holder) && !overlap_across(own, holder);
      const auto column = away ? column_move(own) : std::nullopt;
      move[i] = column.value_or(move[parent]);
      rects[i].x += move[i];
      continue;
    }
    if (area && own.x <= 0 && own.x + own.w >= w) {
      rects[i].w += extra;  // its move stays: what it holds is centred
      continue;
    }
    if (const auto column = area ? column_move(own) : std::nullopt) {
      move[i] = *column;
    } else if (area && (bands[i] == Band::header || bands[i] == Band::footer)) {
      const float centre = own.centre_x();
      if (centre < w / 3) {
        move[i] = 0;
      } else if (centre > w * 2 / 3) {
        move[i] = extra;
      }
    }
    rects[i].x += move[i];
  }
}

}  // namespace

std::vector<Rect> grown_rects(const SceneDefinition& definition, float height, SafeInsets insets) {
  Layout layout{
      definition.objects, {}, std::vector<float>(definition.objects.size(), 1.0f), definition.size};
  layout.base.reserve(definition.objects.size());
  for (const SceneObject& object : definition.objects) layout.base.push_back(object.rect);
  return grown_down(layout, bands_of(layout), height, insets);
}

bool shows_wide(const SceneDefinition& definition, float screen_shape) {
  return definition.wide_size.has_value() && screen_shape < 1;
}

Size wide_screen_size(Size wide, float screen_shape, SafeInsets insets) {
  if (!(wide.w > 0) || !(wide.h > 0) || !std::isfinite(screen_shape)) return wide;
  const float shape = std::clamp(screen_shape, widest_screen_shape, tallest_screen_shape);
  const float around = std::max(0.0f, insets.top) + std::max(0.0f, insets.bottom);
  if (shape >= wide.h / wide.w) return {wide.w, grown_height(wide, shape, insets)};
  const float height = wide.h + around;
  return {std::max(wide.w, std::round(height / shape)), height};
}

std::vector<Rect> wide_rects(const SceneDefinition& definition, Size size, SafeInsets insets) {
  assert(definition.wide_size && "wide_rects needs a scene with a wide layout");
  Layout layout{definition.objects, {}, {}, definition.wide_size.value_or(definition.size)};
  layout.base.reserve(definition.objects.size());
  layout.scales.reserve(definition.objects.size());
  for (const SceneObject& object : definition.objects) {
    layout.base.push_back(object.wide ? object.wide->rect : object.rect);
    layout.scales.push_back(object.wide ? object.wide->scale : 1.0f);
  }
  const std::vector<Band> bands = bands_of(layout);
  std::vector<Rect> rects = grown_down(layout, bands, size.h, insets);
  grow_across(layout, bands, size.w, rects);
  return rects;
}

std::vector<float> wide_columns(const SceneDefinition& definition, Size size,
                                SafeInsets /*insets*/) {
  std::vector<float> columns = definition.wide_columns;
  if (!definition.wide_size) return {};
  const float extra = std::max(0.0f, size.w - definition.wide_size->w);
  for (float& x : columns) x += extra / 2;
  return columns;
}

}  // namespace bw::engine
