#pragma once
// The rating reminder counts start-screen visits in the persistent store and asks for a
// rating on every visit whose count is a multiple of the reminder frequency, until the
// user answers "yes" or "no".

#include <cstdint>
#include <string>

namespace bw {

inline constexpr const char* kRunCounterKey = "Run_Counter";
inline constexpr const char* kRateRemindKey = "rate_remind";

// True when a visit counted as n is due a reminder: n is a multiple of freq. A frequency
// of 0 never reminds; 1 and -1 remind on every counted visit.
bool is_reminder_due(std::int32_t n, std::int32_t freq);

// The store page of the app: "market://details?id=" and the package identifier.
std::string store_page_link();

}  // namespace bw
