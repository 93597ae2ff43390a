/*
 * Answers questions about a set or a scene from its name, by scanning the generated tables
 * catalogue_sets and view_splits from the front. A name that matches no entry gives an empty
 * result, false or null, not an error. The three scene lookups share one helper that strips a
 * prefix, and is_review_scene builds on the review lookup.
 */
#include "state/catalogue.h"

namespace bw {

std::optional<std::int32_t> word_count_of(std::string_view set_name) {
  // Read at call time: the count fields are fields.
  for (const auto &set : catalogue_sets) {
    if (set.name == set_name) return *set.count;
  }
  return std::nullopt;
}

bool is_diagram_set(std::string_view set_name) {
  for (const auto &set : catalogue_sets) {
    if (set.name == set_name) return set.kind != SetKind::picture;
  }
  return false;
}

namespace {

std::optional<std::string_view> diagram_set_after(std::string_view scene, std::string_view prefix) {
  if (!scene.starts_with(prefix)) return std::nullopt;
  const std::string_view set = scene.substr(prefix.size());
  for (const auto &entry : catalogue_sets) {
    // The result is the table entry's name, not the substring, so it does not point into the
    // caller's scene string. A picture set after the prefix counts as no match.
    if (entry.name == set && entry.kind != SetKind::picture) return entry.name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> diagram_set_of_learning_scene(std::string_view scene) {
  return diagram_set_after(scene, scene::diagram_learning_prefix);
}

std::optional<std::string_view> diagram_set_of_quiz_scene(std::string_view scene) {
  return diagram_set_after(scene, scene::diagram_quiz_prefix);
}

std::optional<std::string_view> diagram_set_of_review_scene(std::string_view scene) {
  return diagram_set_after(scene, scene::diagram_review_prefix);
}

bool is_review_scene(std::string_view scene) {
  return scene == scene::review || scene == scene::review_summary ||
         diagram_set_of_review_scene(scene).has_value();
}

const ViewSplit *view_split_of(std::string_view set_name) {
  for (const auto &split : view_splits) {
    if (split.set == set_name) return &split;
  }
  // Null is the ordinary answer for a set without two views, so callers must test it before
  // reading the split.
  return nullptr;
}

}  // namespace bw
