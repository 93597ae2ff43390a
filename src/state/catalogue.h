#pragma once
// The content catalogue: the fourteen sets, their kinds, and the split of the
// two-view diagram sets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class SetKind { picture, diagram, two_view_diagram };

struct SetInfo {
  std::string_view name;
  SetKind kind;
};

// The fourteen sets in catalogue order.
extern const std::array<SetInfo, 14> catalogue_sets;

// The word count of the named set (exact, case-sensitive), or nothing.
std::optional<std::int32_t> word_count_of(std::string_view set_name);

// True for the eleven diagram set names, "muscles" to "handfoot".
bool is_diagram_set(std::string_view set_name);

// The diagram set of a scene: "learn_bones" and "test_bones" give "bones";
// nothing for a scene of no diagram set.
std::optional<std::string_view> diagram_set_of_learning_scene(std::string_view scene);
std::optional<std::string_view> diagram_set_of_quiz_scene(std::string_view scene);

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

extern const std::array<ViewSplit, 3> view_splits;

// Every scene the app can move to: the five screens around the sets, the
// learning and the two picture-quiz scenes, and the learning and quiz scene of
// each diagram set.
std::vector<std::string> scene_names();

}  // namespace bw
