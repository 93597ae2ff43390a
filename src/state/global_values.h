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

  static std::int32_t easy_count;
  static std::int32_t medium_count;
  static std::int32_t hard_count;
  static std::int32_t muscles_count;
  static std::int32_t bones_count;
  static std::int32_t circulatory_count;
  static std::int32_t respiratory_count;
  static std::int32_t digestive_count;
  static std::int32_t nervous_count;
  static std::int32_t endocrine_count;
  static std::int32_t lymphatic_count;
  static std::int32_t urinary_count;
  static std::int32_t reproductive_count;
  static std::int32_t handfoot_count;

  static std::int32_t sound_status;
  static const std::string resource_path;
  static const std::string android_app_id;

  // Puts the run state back to its launch values (a new run; used between test cases).
  static void reset_run_state();
};

}  // namespace bw
