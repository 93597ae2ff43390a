#pragma once
// The content catalogue: the sets, their kinds, and the split of the two-view
// diagram sets; with the objects each scene holds. All of it is generated from
// content/catalogue.json (catalogue_data.cpp in the build tree).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/catalogue_names.h"

namespace bw {

enum class SetKind { picture, diagram, two_view_diagram };

struct SetInfo {
  std::string_view name;
  SetKind kind;
  const std::int32_t *count;          // its count field in GlobalValues
  std::string_view answer_operation;  // a diagram set's: what its target markers call
};

// The sets in catalogue order.
extern const std::array<SetInfo, catalogue_set_count> catalogue_sets;

// The word count of the named set (exact, case-sensitive), or nothing.
std::optional<std::int32_t> word_count_of(std::string_view set_name);

// True for the diagram set names, "muscles" to "handfoot".
bool is_diagram_set(std::string_view set_name);

// The diagram set of a scene: "learn_bones" and "test_bones" give "bones";
// nothing for a scene of no diagram set.
std::optional<std::string_view> diagram_set_of_learning_scene(std::string_view scene);
std::optional<std::string_view> diagram_set_of_quiz_scene(std::string_view scene);
// "review_bones" gives "bones".
std::optional<std::string_view> diagram_set_of_review_scene(std::string_view scene);
// A scene of a review session: its questions of any set and its summary.
bool is_review_scene(std::string_view scene);

// How a two-view diagram set is split over its two pictures, and what sets its
// quiz apart.
struct ViewSplit {
  std::string_view set;
  std::int32_t total;
  std::int32_t split;                 // words 1 ... split are on the first view
  std::string_view first_suffix;      // e.g. "/images/muscles_front"
  std::string_view second_suffix;     // e.g. "/images/muscles_back"
  std::string_view answer_operation;  // what its target markers call with their word number
  bool logs_answer_taps;              // its answer handler logs "sb " + the tapped word
};

// The split of a two-view diagram set, or nothing for any other name.
const ViewSplit *view_split_of(std::string_view set_name);

extern const std::array<ViewSplit, catalogue_two_view_set_count> view_splits;

// Every scene the app can move to: the five screens around the sets, the
// learning and the two picture-quiz scenes, and the learning and quiz scene of
// each diagram set.
std::vector<std::string> scene_names();

// What a kind of scene must hold. A name with "{set}" stands for one scene per
// diagram set ("learn_{set}"); an object name with "{word}" for one object per
// word number of that set ("t{word}": "t1", "t2", ...).
struct SceneContract {
  std::string_view name;
  bool per_diagram_set;
  std::span<const std::string_view> required;
  std::span<const std::string_view> optional;
  std::span<const std::string_view> two_view;    // required only in a two-view set's scenes
  std::span<const std::string_view> components;  // e.g. "ad_manager" on the start screen
};
std::span<const SceneContract> scene_contracts();

// What a content fault calls an object of the contract ("the target marker of word
// {word}"), for the objects that have a role worth naming.
struct ObjectRole {
  std::string_view object;
  std::string_view role;
};
std::span<const ObjectRole> object_roles();

}  // namespace bw
