/*
 * Turns a date or a moment into a count of days from 1970-01-01, so that days can be compared and
 * subtracted as integers.
 */
#include "engine/run/calendar_day.h"

namespace bw::engine {

std::int32_t day_of_date(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Howard Hinnant's days_from_civil.
  year -= month <= 2 ? 1 : 0;
  const std::int32_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int32_t year_of_era = year - era * 400;
  // Months count from March, which puts the leap day last: 1 March gives (153 * 0 + 2) / 5 + 1 - 1
  // = 0.
  const std::int32_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int32_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

std::int32_t local_calendar_day(std::time_t moment) {
  std::tm local{};
  if (localtime_r(&moment, &local) == nullptr) return day_of_date(1970, 1, 1);
  return day_of_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace bw::engine
