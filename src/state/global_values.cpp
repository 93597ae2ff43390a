/*
 * Defines the process-wide state with its launch values. Quiz, sound and rating code read and
 * write these fields directly, so a change made in one scene is seen in the next.
 */
#include "state/global_values.h"

namespace bw {

// With 15, visits counted 15, 30 and 45 are due a reminder.
std::int32_t GlobalValues::rate_reminder_freq = 15;
std::string GlobalValues::selected_set_name;
std::string GlobalValues::selected_test_type;
std::int32_t GlobalValues::current_word_no = 1;
std::int32_t GlobalValues::word_count = 0;

std::int32_t GlobalValues::easy_count = 26;
std::int32_t GlobalValues::medium_count = 22;
std::int32_t GlobalValues::hard_count = 16;
std::int32_t GlobalValues::muscles_count = 14;
std::int32_t GlobalValues::bones_count = 22;
std::int32_t GlobalValues::circulatory_count = 21;
std::int32_t GlobalValues::respiratory_count = 17;
std::int32_t GlobalValues::digestive_count = 14;
std::int32_t GlobalValues::nervous_count = 23;
std::int32_t GlobalValues::endocrine_count = 10;
std::int32_t GlobalValues::lymphatic_count = 12;
std::int32_t GlobalValues::urinary_count = 5;
std::int32_t GlobalValues::reproductive_count = 26;
std::int32_t GlobalValues::handfoot_count = 15;

std::int32_t GlobalValues::sound_status = 1;
const std::string GlobalValues::resource_path = "images/words/english/bodyparts";
const std::string GlobalValues::android_app_id = BODYWORDS_APP_ID;

// Repeats the initialisers above, so a new launch value must be changed in both places. The set
// counts are left as they are.
void GlobalValues::reset_run_state() {
  rate_reminder_freq = 15;
  selected_set_name.clear();
  selected_test_type.clear();
  current_word_no = 1;
  word_count = 0;
  sound_status = 1;
}

}  // namespace bw
