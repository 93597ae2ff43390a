/*
 * Defines the process-wide run state with its launch values, and a reset that puts them back
 * between runs.
 */
#include "state/global_values.h"

#include "memory/review_state.h"
#include "state/catalogue_names.h"

namespace bw {

std::int32_t GlobalValues::rate_reminder_freq = 15;
std::string GlobalValues::selected_set_name;
std::string GlobalValues::selected_test_type;
std::int32_t GlobalValues::current_word_no = 1;
std::int32_t GlobalValues::word_count = 0;

// The count fields: catalogue_data.cpp, generated from the catalogue.

std::int32_t GlobalValues::sound_status = 1;
const std::string GlobalValues::resource_path = catalogue_resource_path;
const std::string GlobalValues::android_app_id = BODYWORDS_APP_ID;

// The launch values are written out a second time here, so an initialiser changed above must be
// changed here as well. The review state is reset along with them.
void GlobalValues::reset_run_state() {
  rate_reminder_freq = 15;
  selected_set_name.clear();
  selected_test_type.clear();
  current_word_no = 1;
  word_count = 0;
  sound_status = 1;
  memory::ReviewState::reset();
}

}  // namespace bw
