/*
 * Checks how dates and moments become day numbers counted from 1970-01-01, and which day a Session
 * reports. The time zone test changes TZ for the whole process and puts it back at the end.
 */
#include "engine/run/calendar_day.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "engine/run/session.h"

namespace bw::engine {
namespace {

TEST(CalendarDay, DatesBecomeDaysSince1970) {
  // 2100 has no 29 February: its 1 January is day 47482, so 1 March is 47482 + 31 + 28 = 47541.
  const struct {
    int year, month, day;
    std::int32_t days;
  } cases[] = {{1970, 1, 1, 0},     {1969, 12, 31, -1},  {2000, 2, 29, 11016},
               {2024, 3, 1, 19783}, {2026, 1, 1, 20454}, {2100, 3, 1, 47541}};
  for (const auto& c : cases) {
    EXPECT_EQ(day_of_date(c.year, c.month, c.day), c.days)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(day_of_date(2026, 1, 1), virtual_first_day);
}

TEST(CalendarDay, TheDayIsTheLocalOne) {
  // 2026-01-01 23:30 UTC is already the 2nd in Tokyo and still the 1st in New York.
  const std::time_t moment = 1767310200;
  const char* old = getenv("TZ");
  // Copied first, since setenv may invalidate what getenv returned.
  const std::string saved = old != nullptr ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(local_calendar_day(moment), 20454);
  // POSIX counts offsets west of UTC, so -9 means nine hours ahead: 23:30 becomes 08:30 on the
  // next day.
  setenv("TZ", "JST-9", 1);
  tzset();
  EXPECT_EQ(local_calendar_day(moment), 20455);
  setenv("TZ", "EST5", 1);
  tzset();
  EXPECT_EQ(local_calendar_day(moment), 20454);
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(CalendarDay, TheVirtualCalendarTurnsWithTheClockAndJumpsByDays) {
  Session session;
  EXPECT_EQ(session.today(), virtual_first_day);
  session.wait_days(3);
  EXPECT_EQ(session.today(), virtual_first_day + 3);
  SessionOptions options;
  options.today = [] { return 30000; };
  Session real(options);
  real.wait_days(2);
  EXPECT_EQ(real.today(), 30002);
}

}  // namespace
}  // namespace bw::engine
