/*
 * Checks the conversions between a date serial (days since 30 December 1899, with the time as a
 * fraction), its calendar parts and a strict text form. A table runs each row through both
 * directions, and further tests cover fields out of range, rounding, extreme values and rejected
 * text. A random round trip then ties the text form back to the serial. The last test changes the
 * process's time zone for a moment to compare the current time with a known offset.
 */
#include "settings/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <string>

namespace tembrix {
namespace {

// One date seen from both sides. In the rows below Monday is 1 and Saturday is 6; none of them
// falls on a Sunday.
struct SerialCase {
    const char* name;
    int year, month, day, hour, minute, second;
    double serial;
    int dayOfWeek;
};

class Serial : public ::testing::TestWithParam<SerialCase> {};

// Expected serials are the classic date serial's: 2 is 1 January 1900,
// 36526 is 1 January 2000, -1.25 is 29 December 1899 06:00.
TEST_P(Serial, PartsAndSerialAgree) {
    const SerialCase& c = GetParam();
    EXPECT_DOUBLE_EQ(settings::FromLocalParts(c.year, c.month, c.day, c.hour, c.minute, c.second), c.serial);
    const settings::LocalParts p = settings::ToLocalParts(c.serial);
    EXPECT_EQ(p.year, c.year);
    EXPECT_EQ(p.month, c.month);
    EXPECT_EQ(p.day, c.day);
    EXPECT_EQ(p.hour, c.hour);
    EXPECT_EQ(p.minute, c.minute);
    EXPECT_EQ(p.second, c.second);
    EXPECT_EQ(p.dayOfWeek, c.dayOfWeek);
}

// Before the origin the whole part counts days backwards while the fraction still counts forwards
// from midnight. So -1.25 and -1.75 are both 29 December, at 06:00 and 18:00, and the smaller
// number is the later time. A plain floor would get these rows wrong.
INSTANTIATE_TEST_SUITE_P(Calendar, Serial, ::testing::Values(
    SerialCase{"Origin", 1899, 12, 30, 0, 0, 0, 0.0, 6},
    SerialCase{"OriginNoon", 1899, 12, 30, 12, 0, 0, 0.5, 6},
    SerialCase{"FirstOf1900", 1900, 1, 1, 0, 0, 0, 2.0, 1},
    SerialCase{"Y2K", 2000, 1, 1, 0, 0, 0, 36526.0, 6},
    SerialCase{"LeapDayAfternoon", 2024, 2, 29, 18, 0, 0, 45351.75, 4},
    SerialCase{"ReleaseDefault", 2005, 6, 1, 0, 0, 0, 38504.0, 3},
    SerialCase{"DayBeforeOriginMorning", 1899, 12, 29, 6, 0, 0, -1.25, 5},
    SerialCase{"DayBeforeOriginEvening", 1899, 12, 29, 18, 0, 0, -1.75, 5},
    SerialCase{"Year1800", 1800, 1, 1, 0, 0, 0, -36522.0, 3},
    // 1900 is not a leap year, 2000 is; the first and the last second of the span.
    SerialCase{"CenturyNotLeap", 1900, 3, 1, 0, 0, 0, 61.0, 4},
    SerialCase{"LeapCentury", 2000, 2, 29, 0, 0, 0, 36585.0, 2},
    SerialCase{"FirstDayOfYearOne", 1, 1, 1, 0, 0, 0, -693593.0, 1},
    SerialCase{"LastSecondOf9999", 9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 / 86400, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTime, OutOfRangeFieldsCarryOver) {
    EXPECT_EQ(settings::FromLocalParts(2005, 13, 1), settings::FromLocalParts(2006, 1, 1));
    EXPECT_EQ(settings::FromLocalParts(2005, 0, 1), settings::FromLocalParts(2004, 12, 1));
    EXPECT_EQ(settings::FromLocalParts(2005, 3, 0), settings::FromLocalParts(2005, 2, 28));
    EXPECT_EQ(settings::FromLocalParts(2005, 6, 1, 23, 59, 60), settings::FromLocalParts(2005, 6, 2));
    // One second before the origin is not a tiny negative number: it is day -1 with almost a full
    // day as its fraction, close to -1.99999.
    EXPECT_EQ(settings::FromLocalParts(1899, 12, 30, 0, 0, -1), settings::FromLocalParts(1899, 12, 29, 23, 59, 59));
    EXPECT_EQ(settings::FromLocalParts(2004, 2, 30), settings::FromLocalParts(2004, 3, 1));
    // Month 0 is December of the year before, so -11 counts eleven further back, to January 2004.
    EXPECT_EQ(settings::FromLocalParts(2005, -11, 1), settings::FromLocalParts(2004, 1, 1));
}

TEST(DateTime, PartsRoundToTheNearestSecondAcrossMidnight) {
    const settings::LocalParts late = settings::ToLocalParts(1.0 - 0.2 / 86400);  // 30 Dec 1899 23:59:59.8
    EXPECT_EQ(late.day, 31);
    EXPECT_EQ(late.hour, 0);
    EXPECT_EQ(late.second, 0);
    // Before the origin the fraction still runs forward, into 30 December.
    const settings::LocalParts before = settings::ToLocalParts(-1.0 - (1.0 - 0.2 / 86400));
    EXPECT_EQ(before.day, 30);
    EXPECT_EQ(before.hour, 0);
    const settings::LocalParts mid = settings::ToLocalParts(45351.0 + 0.4 / 86400);
    EXPECT_EQ(mid.second, 0);
}

// NaN has no place in the order of dates and becomes the origin, while values too large or too
// small stop at the last or first second of the span.
TEST(DateTime, NonFiniteAndHugeSerialsStayWithinFourDigitYears) {
    EXPECT_EQ(settings::DateTimeToText(std::numeric_limits<double>::quiet_NaN()), "1899-12-30T00:00:00");
    EXPECT_EQ(settings::DateTimeToText(1e300), "9999-12-31T23:59:59");
    EXPECT_EQ(settings::DateTimeToText(-std::numeric_limits<double>::infinity()), "0001-01-01T00:00:00");
}

TEST(DateTimeText, WritesIsoLocalTime) {
    EXPECT_EQ(settings::DateTimeToText(settings::FromLocalParts(2005, 6, 1, 13, 4, 5)), "2005-06-01T13:04:05");
    EXPECT_EQ(settings::DateTimeToText(-1.25), "1899-12-29T06:00:00");
    EXPECT_EQ(settings::DateTimeFromText("1899-12-29T06:00:00"), -1.25);
    EXPECT_EQ(settings::DateTimeFromText("2004-02-29T23:59:59"), settings::FromLocalParts(2004, 2, 29, 23, 59, 59));
    EXPECT_EQ(settings::DateTimeFromText("2000-02-29T00:00:00"), 36585.0);
}

TEST(DateTimeText, RejectsAnythingButTheStrictForm) {
    // Several entries keep the full nineteen characters and put a space or sign where a digit
    // belongs, which a lenient number parser would accept. Others are well formed but name days or
    // times that don't exist. The last literal is split because a hex escape would otherwise
    // swallow the digits that follow it.
    for (const char* text : {"", "2005-06-01", "2005-06-01 13:04:05", "2005-06-01t13:04:05",
                             "2005-6-01T13:04:05", "2005-06-01T13:04:05Z", "2005-06-01T13:04:05.0",
                             " 2005-06-01T13:04:0", "+005-06-01T13:04:05", "2005-06-01T13:04:+5",
                             "2005-02-29T00:00:00", "1900-02-29T00:00:00", "2100-02-29T00:00:00", "2005-04-31T00:00:00",
                             "2005-01-32T00:00:00",
                             "2005-13-01T00:00:00", "2005-00-01T00:00:00", "2005-06-00T00:00:00",
                             "2005-06-01T24:00:00", "2005-06-01T23:60:00", "2005-06-01T23:59:60",
                             "0000-01-01T00:00:00", "2005\xef\xbc\x8d""06-01T1:04:05"}) {
        EXPECT_FALSE(settings::DateTimeFromText(text).has_value()) << '"' << text << '"';
    }
}

TEST(DateTimeText, EverySecondReadsBack) {
    // The fixed seed repeats the same dates on each run of one build, so a failure can be
    // reproduced.
    std::mt19937 rng(20050601);
    std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 31), hour(0, 23), minsec(0, 59);
    for (int i = 0; i < 2000; ++i) {
        // Day 31 may meet a shorter month; FromLocalParts carries it over, for example 31 April to
        // 1 May, so each draw is still a real date.
        const settings::DateTime t = settings::FromLocalParts(year(rng), month(rng), day(rng), hour(rng), minsec(rng), minsec(rng));
        const std::string text = settings::DateTimeToText(t);
        const auto back = settings::DateTimeFromText(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compares exactly, without a tolerance: reading the text must rebuild the very same
        // double.
        EXPECT_EQ(*back, t) << text;
    }
}

TEST(DateTime, NowIsTheLocalClock) {
    // A zone five hours behind UTC with no daylight saving: local midnight
    // of a UTC day is 05:00 UTC.
    const char* old = std::getenv("TZ");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "XST5", 1);
    tzset();
    // The clock is read on both sides of Now, so the test holds even if a second passes in
    // between.
    const std::time_t before = std::time(nullptr);
    const settings::DateTime now = settings::Now();
    const std::time_t after = std::time(nullptr);
    // A variable that was unset is removed again and not left empty, and tzset then makes the C
    // library pick up the old zone for later tests.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    const double unixEpoch = 25569.0;  // serial of 1970-01-01
    // For s = 18000, which is 05:00 UTC on 1 January 1970, the offset cancels out and the result
    // is exactly 25569.
    const auto expected = [&](std::time_t s) { return unixEpoch + (static_cast<double>(s) - 5 * 3600) / 86400; };
    EXPECT_GE(now, expected(before) - 1e-9);
    EXPECT_LE(now, expected(after) + 1e-9);
    const double seconds = now * 86400;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-4) << "whole seconds";
}

}  // namespace
}  // namespace tembrix
