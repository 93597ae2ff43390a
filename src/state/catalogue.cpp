/*
 * Holds the fixed tables of sets and view splits and answers lookups on them by linear search over
 * exact names. Scene names are made from a prefix and a set name, and the same prefixes are
 * stripped to get the set back. The string views handed out point at literals, so they stay valid
 * for the whole run.
 */
#include "state/catalogue.h"

#include "state/global_values.h"

namespace bw {

// The order matters: word_count_of pairs each entry with a count by index, so a set added or moved
// here must be added or moved there too.
const std::array<SetInfo, 14> catalogue_sets = {{
    {"easy", SetKind::picture},
    {"medium", SetKind::picture},
    {"hard", SetKind::picture},
    {"muscles", SetKind::two_view_diagram},
    {"bones", SetKind::diagram},
    {"circulatory", SetKind::two_view_diagram},
    {"respiratory", SetKind::diagram},
    {"digestive", SetKind::diagram},
    {"nervous", SetKind::diagram},
    {"endocrine", SetKind::diagram},
    {"lymphatic", SetKind::diagram},
    {"urinary", SetKind::diagram},
    {"reproductive", SetKind::two_view_diagram},
    {"handfoot", SetKind::diagram},
}};

// Total comes before split: muscles has words 1 to 6 on the first view and 7 to 14 on the second.
// Each total equals the set's count in GlobalValues, and each view holds at least the four words a
// draw takes.
const std::array<ViewSplit, 3> view_splits = {{
    {"muscles", 14, 6, "/images/muscles_front", "/images/muscles_back",
     "advanced_muscles_test_result", true},
    {"circulatory", 21, 15, "/images/circulatory1", "/images/circulatory2",
     "advanced_circulatory_test_result", false},
    {"reproductive", 26, 16, "/images/reproductive_male", "/images/reproductive_female",
     "advanced_reproductive_test_result", true},
}};

std::optional<std::int32_t> word_count_of(std::string_view set_name) {
  // The count fields, in catalogue order; read at call time since they are
  // fields.
  const std::int32_t *const counts[] = {
      &GlobalValues::easy_count,         &GlobalValues::medium_count,
      &GlobalValues::hard_count,         &GlobalValues::muscles_count,
      &GlobalValues::bones_count,        &GlobalValues::circulatory_count,
      &GlobalValues::respiratory_count,  &GlobalValues::digestive_count,
      &GlobalValues::nervous_count,      &GlobalValues::endocrine_count,
      &GlobalValues::lymphatic_count,    &GlobalValues::urinary_count,
      &GlobalValues::reproductive_count, &GlobalValues::handfoot_count,
  };
  for (std::size_t i = 0; i < catalogue_sets.size(); ++i) {
    if (catalogue_sets[i].name == set_name) return *counts[i];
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

// Returns the table's name rather than the piece cut from the scene, so the result does not depend
// on the caller's string. "test_listen" leaves "listen", which is no set, and "learn_easy" names a
// picture set; both give nothing.
std::optional<std::string_view> diagram_set_after(std::string_view scene, std::string_view prefix) {
  if (!scene.starts_with(prefix)) return std::nullopt;
  const std::string_view set = scene.substr(prefix.size());
  for (const auto &entry : catalogue_sets) {
    if (entry.name == set && entry.kind != SetKind::picture) return entry.name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> diagram_set_of_learning_scene(std::string_view scene) {
  return diagram_set_after(scene, "learn_");
}

std::optional<std::string_view> diagram_set_of_quiz_scene(std::string_view scene) {
  return diagram_set_after(scene, "test_");
}

// The pointer leads into the static table and is not the caller's to free. Null makes the diagram
// quiz take its single-view path.
const ViewSplit *view_split_of(std::string_view set_name) {
  for (const auto &split : view_splits) {
    if (split.set == set_name) return &split;
  }
  return nullptr;
}

// Eight fixed names plus two for each of the eleven diagram sets make 30. Picture sets add none,
// since they share the fixed scenes.
std::vector<std::string> scene_names() {
  std::vector<std::string> names = {"start",     "rate",  "learn_menu",  "test_type",
                                    "test_menu", "learn", "test_listen", "test_read"};
  for (const auto &set : catalogue_sets) {
    if (set.kind == SetKind::picture) continue;
    names.push_back("learn_" + std::string(set.name));
    names.push_back("test_" + std::string(set.name));
  }
  return names;
}

}  // namespace bw
