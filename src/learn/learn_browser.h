#pragma once
// The learn browser pages through a set word by word (members of game_manager defined in
// learn_browser.cpp). This header holds the view switch of the two-view diagram sets.

#include <cstdint>
#include <optional>
#include <string_view>

namespace bw {

// The diagram view to show after paging onto word_reached of the set, or nothing. The last
// word of the first view and the first word of the second view both load their view, so
// crossing the split either way shows the right one.
std::optional<std::string_view> view_switch_suffix(std::string_view set, std::int32_t word_reached);

// The view a word of the set is drawn on: 0, or 1 for the second view of a two-view set.
int view_of(std::string_view set, std::int32_t word_no);

}  // namespace bw
