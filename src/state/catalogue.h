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

struct ViewSplit {
  std::string_view set;
  std::int32_t total;
  std::int32_t split;
  std::string_view first_suffix;   // e.g. "/images/muscles_front"
  std::string_view second_suffix;  // e.g. "/images/muscles_back"
};

// The split of a two-view diagram set, or nothing for any other name.
const ViewSplit* view_split_of(std::string_view set_name);

extern const std::array<ViewSplit, 3> view_splits;

// Every scene the app can move to: the five screens around the sets, the learning and the
// two picture-quiz scenes, and the learning and quiz scene of each diagram set.
std::vector<std::string> scene_names();

}  // namespace bw
