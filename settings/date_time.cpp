#include "settings/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace tembrix::settings {
namespace {

namespace chr = std::chrono;

constexpr int64_t kSecondsPerDay = chr::seconds{chr::days{1}}.count();

// Constant-initialised, so the base date of another file may use it at start-up.
constexpr chr::sys_days kOrigin = chr::year{1899} / chr::December / 30;

// The serial's text form and its parts cover years 1..9999; anything beyond
// (and NaN) is pinned into that span, well inside the range of chrono::year
// (-32767..32767) and of the seconds the conversions count.
constexpr double kMinSerial = (chr::sys_days{chr::year{1} / chr::January / 1} - kOrigin).count();
constexpr double kMaxSerial = (chr::sys_days{chr::year{10000} / chr::January / 1} - kOrigin).count();

// A serial before the origin keeps its time of day as a positive fraction
// counted forward from its whole day: -1.25 is 29 December 1899 06:00, not
// 28 December 18:00. So the serial is not monotonic across 0; both
// directions go through this linear day count instead.
double SerialToLinear(DateTime t) {
    const double whole = std::trunc(t);
    return whole + std::fabs(t - whole);
}

DateTime LinearToSerial(double linear) {
    const double whole = std::floor(linear);
    const double fraction = linear - whole;
    return whole >= 0 ? whole + fraction : whole - fraction;
}

// The linear day count of a time: its whole days and the fraction of the next.
double LinearDays(chr::seconds sinceOrigin) {
    const chr::days whole = chr::floor<chr::days>(sinceOrigin);
    return static_cast<double>(whole.count()) +
           static_cast<double>((sinceOrigin - whole).count()) / kSecondsPerDay;
}

void PutDigits(std::string& out, int value, int width) {
    char buf[4];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, width);
}

// Reads exactly `width` ASCII digits at `pos`; -1 when any is not a digit.
int GetDigits(std::string_view text, size_t pos, size_t width) {
    int value = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

DateTime FromLocalParts(int year, int month, int day, int hour, int minute, int second) {
    // Fields out of their range carry over (month 13 is January of the next
    // year, day 0 the last day of the previous month, minute 60 the next hour).
    const chr::year_month yearMonth = chr::year{year} / chr::January + chr::months{month - 1};
    const chr::sys_seconds t = chr::sys_days{yearMonth / 1} + chr::days{day - 1} + chr::hours{hour} +
                               chr::minutes{minute} + chr::seconds{second};
    return LinearToSerial(LinearDays(t - kOrigin));
}

const DateTime g_BaseDate = FromLocalParts(TEMBRIX_RELEASE_YEAR, TEMBRIX_RELEASE_MONTH, TEMBRIX_RELEASE_DAY);

LocalParts ToLocalParts(DateTime t) {
    if (std::isnan(t)) t = 0.0;
    if (t < kMinSerial) t = kMinSerial;
    if (t > kMaxSerial) t = kMaxSerial;
    double linear = SerialToLinear(t);
    if (linear > kMaxSerial - 1.0 / kSecondsPerDay) linear = kMaxSerial - 1.0 / kSecondsPerDay;
    const chr::sys_seconds when = kOrigin + chr::seconds{std::llround(linear * kSecondsPerDay)};
    const chr::sys_days date = chr::floor<chr::days>(when);
    const chr::year_month_day ymd{date};
    const chr::hh_mm_ss time{when - date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(chr::weekday{date}.c_encoding())};
}

DateTime Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromLocalParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
}

std::string DateTimeToText(DateTime t) {
    const LocalParts p = ToLocalParts(t);
    std::string out;
    out.reserve(19);
    PutDigits(out, p.year, 4);
    out += '-';
    PutDigits(out, p.month, 2);
    out += '-';
    PutDigits(out, p.day, 2);
    out += 'T';
    PutDigits(out, p.hour, 2);
    out += ':';
    PutDigits(out, p.minute, 2);
    out += ':';
    PutDigits(out, p.second, 2);
    return out;
}

std::optional<DateTime> DateTimeFromText(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": no zone, no fraction, no blanks, no sign.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = GetDigits(text, 0, 4), month = GetDigits(text, 5, 2), day = GetDigits(text, 8, 2);
    const int hour = GetDigits(text, 11, 2), minute = GetDigits(text, 14, 2), second = GetDigits(text, 17, 2);
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const chr::year_month_day date{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;  // also 29 February of a common year
    return FromLocalParts(year, month, day, hour, minute, second);
}

}  // namespace tembrix::settings
