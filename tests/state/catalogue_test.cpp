/*
 * Checks the look-ups over the set catalogue: the word count of a set, whether it is a diagram
 * set, and where a split set divides into two views. It also checks the values a run starts from.
 * The look-ups and the run state share the static fields of GlobalValues, so the fixture resets
 * the run state before each test.
 */
#include "state/catalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/global_values.h"

namespace bw {
namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  // These fields are static and outlive a test, so without the reset a value set in one test would
  // carry into the next.
  void SetUp() override { GlobalValues::reset_run_state(); }
};

TEST_F(CatalogueTest, RunStartsFromTheLaunchValues) {
  // Each value set here differs from the one expected after the reset, so a field the reset
  // skipped would show up below.
  GlobalValues::sound_status = 0;
  GlobalValues::selected_set_name = "bones";
  GlobalValues::selected_test_type = "read";
  GlobalValues::current_word_no = 9;
  GlobalValues::word_count = 22;
  GlobalValues::reset_run_state();

  EXPECT_EQ(GlobalValues::sound_status, 1);
  EXPECT_EQ(GlobalValues::current_word_no, 1);
  EXPECT_EQ(GlobalValues::word_count, 0);
  EXPECT_EQ(GlobalValues::selected_test_type, "");
  // "bones" was selected above and has a count of 22, so an empty result shows that the reset
  // replaced it with a name outside the catalogue.
  EXPECT_FALSE(word_count_of(GlobalValues::selected_set_name).has_value());
  EXPECT_EQ(GlobalValues::rate_reminder_freq, 15);
  EXPECT_EQ(GlobalValues::resource_path, "images/words/english/bodyparts");
  EXPECT_FALSE(GlobalValues::android_app_id.empty());
}

TEST_F(CatalogueTest, WordCountLookUpTakesTheExactNameOnly) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> count;
  };
  const Case cases[] = {
      {"easy", 26},
      {"medium", 22},
      {"hard", 16},
      {"muscles", 14},
      {"bones", 22},
      {"circulatory", 21},
      {"respiratory", 17},
      {"digestive", 14},
      {"nervous", 23},
      {"endocrine", 6},
      {"lymphatic", 12},
      {"urinary", 5},
      {"reproductive", 26},
      {"handfoot", 15},
      // Near misses give nothing.
      {"", std::nullopt},
      {"Muscles", std::nullopt},
      {"muscles ", std::nullopt},
      {" muscles", std::nullopt},
      {"MUSCLES", std::nullopt},
      {"muscle", std::nullopt},
      {"test_muscles", std::nullopt},
      {"learn", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(word_count_of(c.name), c.count) << '"' << c.name << '"';
}

TEST_F(CatalogueTest, LookUpReadsTheCountFields) {
  // The count fields are the catalogue; the look-up follows them.
  const std::int32_t saved = GlobalValues::urinary_count;
  // 7 differs from the 5 the table above expects, so a look-up with its own fixed count would
  // fail.
  GlobalValues::urinary_count = 7;
  EXPECT_EQ(word_count_of("urinary"), 7);
  // Put back by hand for the tests that follow; EXPECT_EQ does not stop the test, so this line
  // runs even after a mismatch.
  GlobalValues::urinary_count = saved;
}

TEST_F(CatalogueTest, EverySetButThePictureSetsIsADiagramSet) {
  std::size_t diagram_sets = 0;
  for (const auto& set : catalogue_sets) {
    const bool picture = set.name == "easy" || set.name == "medium" || set.name == "hard";
    EXPECT_EQ(is_diagram_set(set.name), !picture) << set.name;
    diagram_sets += is_diagram_set(set.name) ? 1u : 0u;
  }
  EXPECT_EQ(diagram_sets, catalogue_sets.size() - 3);
  // The loop above sees only what the catalogue lists; these names are written out so that a set
  // dropped from it fails here.
  for (const char* name : {"muscles", "bones", "circulatory", "respiratory", "digestive", "nervous",
                           "endocrine", "lymphatic", "urinary", "reproductive", "handfoot"}) {
    EXPECT_TRUE(is_diagram_set(name)) << name;
  }
  EXPECT_FALSE(is_diagram_set(""));
  EXPECT_FALSE(is_diagram_set("Bones"));
  EXPECT_FALSE(is_diagram_set("bones "));
}

TEST_F(CatalogueTest, SplitsCoverTheirSetsExactly) {
  ASSERT_EQ(view_splits.size(), 3u);
  for (const auto& split : view_splits) {
    EXPECT_EQ(word_count_of(split.set), split.total) << split.set;
    EXPECT_GE(split.split, 4) << split.set << ": the first view must hold four words";
    EXPECT_GE(split.total - split.split, 4) << split.set << ": so must the second";
    // Compares addresses: the look-up has to return the entry of view_splits itself, not a copy.
    EXPECT_EQ(view_split_of(split.set), &split);
  }
  // With 14 words in muscles, a split of 6 leaves 8 for the second view.
  EXPECT_EQ(view_split_of("muscles")->split, 6);
  EXPECT_EQ(view_split_of("circulatory")->split, 15);
  EXPECT_EQ(view_split_of("reproductive")->split, 16);
  EXPECT_EQ(view_split_of("bones"), nullptr);
  EXPECT_EQ(view_split_of("Muscles"), nullptr);
}

}  // namespace
}  // namespace bw
