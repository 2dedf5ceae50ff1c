#include "settings/date_time.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace tembrix {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 in the proleptic Gregorian calendar; month 1..12.
// Eras of 400 years make every step exact integer arithmetic, also before 1970.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil { int64_t year; int month, day; };

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Constant-initialised, so the base date of another file may use them at start-up.
constexpr int64_t kOriginDays = DaysFromCivil(1899, 12, 30);

// The serial's text form and its parts cover years 1..9999; anything beyond
// (and NaN) is pinned into that span rather than overflowing the integer maths.
constexpr double kMinSerial = static_cast<double>(DaysFromCivil(1, 1, 1) - kOriginDays);
constexpr double kMaxSerial = static_cast<double>(DaysFromCivil(10000, 1, 1) - kOriginDays);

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

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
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
    const int64_t monthIndex = static_cast<int64_t>(year) * 12 + (month - 1);
    const int64_t y = FloorDiv(monthIndex, 12);
    const int m = static_cast<int>(monthIndex - y * 12) + 1;
    const int64_t days = DaysFromCivil(y, m, 1) + (day - 1) - kOriginDays;
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    const int64_t totalDays = days + FloorDiv(seconds, kSecondsPerDay);
    const int64_t secondOfDay = seconds - FloorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    return LinearToSerial(static_cast<double>(totalDays) +
                          static_cast<double>(secondOfDay) / kSecondsPerDay);
}

LocalParts ToLocalParts(DateTime t) {
    if (std::isnan(t)) t = 0.0;
    if (t < kMinSerial) t = kMinSerial;
    if (t > kMaxSerial) t = kMaxSerial;
    double linear = SerialToLinear(t);
    if (linear > kMaxSerial - 1.0 / kSecondsPerDay) linear = kMaxSerial - 1.0 / kSecondsPerDay;
    const auto seconds = static_cast<int64_t>(std::llround(linear * kSecondsPerDay));
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const auto secondOfDay = static_cast<int>(seconds - days * kSecondsPerDay);
    const int64_t unixDays = days + kOriginDays;
    const Civil c = CivilFromDays(unixDays);
    // 1 January 1970 was a Thursday.
    const auto dayOfWeek = static_cast<int>(unixDays + 4 - FloorDiv(unixDays + 4, 7) * 7);
    return {static_cast<int>(c.year), c.month, c.day,
            secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, dayOfWeek};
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
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    if (day > DaysInMonth(year, month)) return std::nullopt;
    return FromLocalParts(year, month, day, hour, minute, second);
}

}  // namespace tembrix
