#include "rating/rating_reminder.h"

#include "controller/game_manager.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw {

namespace {

// The counter is a plain 32-bit integer in the store; adding one wraps rather than
// overflowing into undefined behaviour should it ever reach the top.
std::int32_t plus_one(std::int32_t count) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

}  // namespace

bool is_reminder_due(std::int32_t n, std::int32_t freq) {
  if (freq == 0) return false;
  if (freq == -1) return true;  // also keeps INT32_MIN % -1 from trapping
  return n % freq == 0;
}

std::string store_page_link() { return "market://details?id=" + GlobalValues::android_app_id; }

void game_manager::check_rate_reminder() {
  auto& store = platform_.store;
  if (store.stored_int(kRateRemindKey, 1) == 1) {
    store.store_int(kRunCounterKey, plus_one(store.stored_int(kRunCounterKey, 0)));
  }
  if (store.stored_int(kRateRemindKey, 1) != 1) return;  // off for good
  if (is_reminder_due(store.stored_int(kRunCounterKey, 1), GlobalValues::rate_reminder_freq)) {
    platform_.scenes.load_scene(scene::rate);
  }
}

void game_manager::rate_handler(const std::string& rate_option) {
  auto& store = platform_.store;
  if (rate_option == "yes") {
    platform_.device.open_url(store_page_link());
    store.store_int(kRateRemindKey, 0);
    platform_.scenes.load_scene(scene::start);
  } else if (rate_option == "maybe") {
    // One extra count brings the next reminder one visit sooner.
    store.store_int(kRunCounterKey, plus_one(store.stored_int(kRunCounterKey, 0)));
    platform_.scenes.load_scene(scene::start);
  } else if (rate_option == "no") {
    store.store_int(kRateRemindKey, 0);
    platform_.scenes.load_scene(scene::start);
  }
}

void game_manager::open_rate_url() { platform_.device.open_url(store_page_link()); }

}  // namespace bw
