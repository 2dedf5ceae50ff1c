// The date-time kind: a double counting days from 30 December 1899 00:00 in
// local time; the fraction is the time of day. Pure calendar arithmetic on
// the local calendar; only Now() asks the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tembrix::settings {

using DateTime = double;

struct LocalParts {
    int year, month, day;        // month 1..12, day 1..31
    int hour, minute, second;
    int dayOfWeek;               // 0 Sunday .. 6 Saturday
};

// The release date of this build: the last check of a first start, and the
// date an update record must be newer than.
extern const DateTime g_BaseDate;

DateTime Now();  // the current local date and time, to the second
DateTime FromLocalParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
LocalParts ToLocalParts(DateTime t);  // rounded to the nearest second

// ISO 8601 local time "YYYY-MM-DDTHH:MM:SS"; reads back to the same value to the second.
std::string DateTimeToText(DateTime t);
std::optional<DateTime> DateTimeFromText(std::string_view text);

}  // namespace tembrix::settings
