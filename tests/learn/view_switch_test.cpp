/*
 * Walks the words of the catalogue sets and asks view_switch_suffix what picture each one loads.
 * The answer is compared with a lookup in a small table of switch points, two for each set drawn
 * in two views, so a missing load and an extra one both fail.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "learn/learn_browser.h"
#include "state/catalogue.h"

namespace bw {
namespace {

TEST(ViewSwitch, LoadsAViewOnlyOnEitherSideOfTheSplit) {
  struct Case {
    const char* set;
    std::int32_t word;
    const char* suffix;
  };
  const Case switches[] = {
      {"muscles", 6, "/images/muscles_front"},
      {"muscles", 7, "/images/muscles_back"},
      {"circulatory", 15, "/images/circulatory1"},
      {"circulatory", 16, "/images/circulatory2"},
      {"reproductive", 16, "/images/reproductive_male"},
      {"reproductive", 17, "/images/reproductive_female"},
  };
  // Every word of every set: a view is loaded exactly at the six switch points.
  for (const auto& set : catalogue_sets) {
    const std::int32_t count = *word_count_of(set.name);
    for (std::int32_t word = 1; word <= count; ++word) {
      std::optional<std::string_view> expected;
      for (const auto& s : switches) {
        // No match leaves expected empty: muscles 6 and 7 expect a picture, 5 and 8 expect
        // nullopt.
        if (s.set == set.name && s.word == word) expected = s.suffix;
      }
      EXPECT_EQ(view_switch_suffix(set.name, word), expected) << set.name << " word " << word;
    }
  }
}

}  // namespace
}  // namespace bw
