#include "engine/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/screen_shape.h"

namespace bw::engine {

std::string Binding::describe() const {
  switch (kind) {
    case Kind::show:
      return "show(" + target + ")";
    case Kind::hide:
      return "hide(" + target + ")";
    case Kind::call:
      break;
  }
  std::string text = target + "(";
  if (arg) {
    if (const auto* s = std::get_if<std::string>(&*arg)) {
      text += *s;
    } else {
      text += std::to_string(std::get<std::int32_t>(*arg));
    }
  }
  return text + ")";
}

std::optional<std::size_t> SceneDefinition::index_of(const std::string& object_name) const {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].name == object_name) return i;
  }
  return std::nullopt;
}

Scene::Scene(std::shared_ptr<const SceneDefinition> definition, std::uint32_t first_id)
    : definition_(std::move(definition)),
      objects_(definition_->objects),
      first_id_(first_id),
      size_(definition_->size) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    objects_[i].id = first_id_ + static_cast<std::uint32_t>(i);
  }
}

void Scene::grow_to(float height, SafeInsets insets) {
  place(grown_rects(*definition_, height, insets), false);
  size_ = {definition_->size.w, std::max(definition_->size.h, height)};
  insets_ = insets;
  reading_columns_.clear();
}

void Scene::lay_out_wide(Size size, SafeInsets insets) {
  place(wide_rects(*definition_, size, insets), true);
  size_ = size;
  insets_ = insets;
  reading_columns_ = wide_columns(*definition_, size, insets);
}

void Scene::fit_screen(float screen_shape, SafeInsets insets_per_width) {
  const SceneDefinition& definition = *definition_;
  // The insets count where the scene fills the screen's width; on a wider screen the bars
  // beside the scene lie under them.
  auto in_units = [&](float width) {
    return SafeInsets{insets_per_width.top * width, insets_per_width.bottom * width};
  };
  if (shows_wide(definition, screen_shape)) {
    const Size own = *definition.wide_size;
    SafeInsets insets;
    if (screen_shape >= widest_screen_shape)
      insets = in_units(wide_screen_size(own, screen_shape).w);
    lay_out_wide(wide_screen_size(own, screen_shape, insets), insets);
    return;
  }
  const Size size = definition.size;
  SafeInsets insets;
  if (size.w > 0 && size.h > 0 && screen_shape >= size.h / size.w) insets = in_units(size.w);
  grow_to(grown_height(size, screen_shape, insets), insets);
}

void Scene::place(const std::vector<Rect>& rects, bool wide) {
  // In the wide layout an object may draw larger or smaller than in the tall one: what is
  // measured in scene units (its text, its corners, its tap reach) follows.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const SceneObject& own = definition_->objects[i];
    SceneObject& object = objects_[i];
    object.rect = rects[i];
    const float scale = wide && own.wide ? own.wide->scale : 1.0f;
    // A text drawn smaller keeps a whole size, as the content's own sizes are, so that
    // every frontend's rasteriser draws it at the same size.
    if (object.text && own.text) {
      object.text->size =
          scale == 1 ? own.text->size : std::max(1.0f, std::round(own.text->size * scale));
    }
    if (object.box && own.box) {
      object.box->radius = own.box->radius * scale;
      object.box->border_width = own.box->border_width * scale;
    }
    if (object.button && own.button) object.button->reach = own.button->reach * scale;
  }
  wide_ = wide;
}

SceneObject* Scene::by_id(std::uint32_t id) {
  if (id < first_id_ || id - first_id_ >= objects_.size()) return nullptr;
  return &objects_[id - first_id_];
}

const SceneObject* Scene::by_id(std::uint32_t id) const {
  if (id < first_id_ || id - first_id_ >= objects_.size()) return nullptr;
  return &objects_[id - first_id_];
}

bool Scene::active_in_scene(std::size_t index) const {
  for (int i = static_cast<int>(index); i >= 0; i = objects_[static_cast<std::size_t>(i)].parent) {
    if (!objects_[static_cast<std::size_t>(i)].active) return false;
  }
  return true;
}

float Scene::drawn_opacity(std::size_t index) const {
  float opacity = 1;
  for (int i = static_cast<int>(index); i >= 0; i = objects_[static_cast<std::size_t>(i)].parent) {
    opacity *= objects_[static_cast<std::size_t>(i)].opacity;
  }
  return opacity;
}

bool Scene::dimmed(std::size_t index) const {
  for (int i = static_cast<int>(index); i >= 0; i = objects_[static_cast<std::size_t>(i)].parent) {
    const auto& button = objects_[static_cast<std::size_t>(i)].button;
    if (button && !button->enabled) return true;
  }
  return false;
}

bool TapArea::covers(const Rect& rect, float x, float y) const {
  if (columns <= 0 || rows <= 0 || rect.w <= 0 || rect.h <= 0) return false;
  if (!rect.contains(x, y)) return false;
  // The grid stretches with its rectangle, so a scene laid out for a taller screen keeps it.
  const auto column =
      static_cast<std::int32_t>((x - rect.x) / rect.w * static_cast<float>(columns));
  const auto row = static_cast<std::size_t>((y - rect.y) / rect.h * static_cast<float>(rows));
  if (row >= runs.size()) return false;
  const std::vector<std::int32_t>& line = runs[row];
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    if (column < line[i]) return false;
    if (column < line[i] + line[i + 1]) return true;
  }
  return false;
}

std::optional<std::size_t> Scene::area_at(float x, float y) const {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const SceneObject& object = objects_[i];
    if (!object.area || !object.area->covers(object.rect, x, y)) continue;
    if (!active_in_scene(i)) continue;
    if (!best || object.area->cells <= objects_[*best].area->cells) best = i;
  }
  return best;
}

bool Button::takes(const Rect& rect, float x, float y) const {
  if (reach <= 0) return rect.contains(x, y);
  const float dx = x - rect.centre_x();
  const float dy = y - rect.centre_y();
  return dx * dx + dy * dy < reach * reach;
}

std::optional<std::size_t> Scene::button_at(float x, float y) const {
  // Later objects draw on top, so the search runs from the last one back. A button drawn at
  // opacity 0 takes the tap only when no drawn button lies under it: a hidden answer spot
  // over a shown one (as the markers of a diagram's two views lie) must not swallow it.
  std::optional<std::size_t> hidden;
  for (std::size_t i = objects_.size(); i-- > 0;) {
    const SceneObject& object = objects_[i];
    if (!object.button || !object.button->enabled) continue;
    if (!object.button->takes(object.rect, x, y)) continue;
    if (!active_in_scene(i)) continue;
    if (drawn_opacity(i) > 0) return i;
    if (!hidden) hidden = i;
  }
  return hidden;
}

}  // namespace bw::engine
