#pragma once
// Local calendar days, as the platform's calendar gives them to the logic.

#include <cstdint>
#include <ctime>

namespace bw::engine {

// The day of 1970-01-01 + n for a date of the proleptic Gregorian calendar.
std::int32_t day_of_date(std::int32_t year, std::int32_t month, std::int32_t day);
// The local calendar day (the time zone's) of a moment.
std::int32_t local_calendar_day(std::time_t moment);

}  // namespace bw::engine
