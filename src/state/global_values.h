#pragma once
// The state that outlives a scene: the run state, the content catalogue and three
// build settings. One process-wide record; every launch starts from these values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

struct GlobalValues {
  GlobalValues() = delete;

  static std::int32_t rate_reminder_freq;
  static std::string selected_set_name;
  static std::string selected_test_type;
  static std::int32_t current_word_no;
  static std::int32_t word_count;

  // The count fields of the catalogue's sets, in catalogue order: easy_count,
  // medium_count, ... handfoot_count (generated from content/catalogue.json).
#include "state/count_fields.inc"

  static std::int32_t sound_status;
  static const std::string resource_path;
  static const std::string android_app_id;

  // Puts the run state back to its launch values (a new run; used between test cases).
  static void reset_run_state();
};

}  // namespace bw
