#include "engine/scene/scene.h"

#include <algorithm>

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
  const std::vector<Rect> rects = grown_rects(*definition_, height, insets);
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i].rect = rects[i];
  size_ = {definition_->size.w, std::max(definition_->size.h, height)};
  insets_ = insets;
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
