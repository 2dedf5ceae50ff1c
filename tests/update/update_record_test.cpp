// The pure parts of the update check: the record, the address check, the
// schedule's arithmetic and the order of the two commands' steps.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/update_server.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using settings::g_BaseDate;
using testing::FakeUpdateUi;

// NaN compares false with every number, and plus infinity is greater than any date, so a plain
// "not newer than the base" test would let either through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Lays out a record as the parser reads it: signature in bytes 0 to 3, stamp in 4 to 11, address
// in 12 to 523, padded with zeros. The size is applied last, so a record of the wrong length is
// otherwise well formed.
std::string MakeRecord(std::string_view signature, double stamp, std::string_view address, size_t size = 524) {
    std::string bytes(524, '\0');
    bytes.replace(0, 4, signature.substr(0, 4));
    std::memcpy(bytes.data() + 4, &stamp, 8);  // the record is little-endian, as is this machine
    bytes.replace(12, address.size(), address);
    // Brings the length back to 524 if a short signature shrank the string or a long address grew
    // it.
    bytes.resize(524);
    // 523 cuts the last byte, 525 adds one 'X', and 0 leaves an empty record.
    bytes.resize(size, 'X');
    return bytes;
}

// The macro is a string literal and joins with the time, so the base date must be midnight at the
// start of the release day.
TEST(BaseDate, IsTheBuildsReleaseDate) {
    EXPECT_EQ(settings::DateTimeToText(settings::g_BaseDate), TEMBRIX_RELEASE_DATE "T00:00:00");
}

struct RecordCase {
    const char* name;
    // A view and not a C string, so a signature can hold a NUL, as in the row with "UPD\0" and
    // length 4.
    std::string_view signature;
    double stampOverBase;  // NaN and infinities are taken as they are
    std::string_view address;
    size_t size;
    const char* offered;  // the address handed on, nullptr: no update
};

class Record : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Record, IsJudged) {
    const RecordCase& c = GetParam();
    const double stamp = std::isfinite(c.stampOverBase) ? settings::g_BaseDate + c.stampOverBase : c.stampOverBase;
    const auto found = update::ParseUpdateRecord(MakeRecord(c.signature, stamp, c.address, c.size));
    if (c.offered) {
        // ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.offered);
    } else {
        // The streamed text is evaluated only when the expectation fails, and then found does hold
        // a value, so the dereference is valid.
        EXPECT_FALSE(found.has_value()) << *found;
    }
}

const std::string kFullField = "http://h/" + std::string(512 - 9, 'a');
// 31 December 9999 at noon: the last day the date-time kind holds.
const settings::DateTime kLastDay = settings::FromLocalParts(9999, 12, 31, 12);

// The stamps are offsets in days: 1.0 / 86400 is one second, enough to count as newer. The rows
// with kLastDay subtract the base date because the test adds it back; one day further is refused.
// The address ends at its first NUL, so "junk" is dropped, while blanks are not trimmed and make
// it invalid. Address bytes are read as Latin-1 and handed on as UTF-8: E9 becomes C3 A9.
INSTANTIATE_TEST_SUITE_P(UpdateRecord, Record, ::testing::Values(
    RecordCase{"Valid", "UPD ", 1, "http://h/x", 524, "http://h/x"},
    RecordCase{"OneSecondNewer", "UPD ", 1.0 / 86400, "http://h/x", 524, "http://h/x"},
    RecordCase{"LastDayOfTheDateKind", "UPD ", kLastDay - settings::g_BaseDate, "http://h/x", 524, "http://h/x"},
    RecordCase{"PastTheDateKind", "UPD ", kLastDay + 1 - settings::g_BaseDate, "http://h/x", 524, nullptr},
    RecordCase{"StampInfinite", "UPD ", kInf, "http://h/x", 524, nullptr},
    RecordCase{"StampHuge", "UPD ", 1e300, "http://h/x", 524, nullptr},
    RecordCase{"OneByteShort", "UPD ", 1, "http://h/x", 523, nullptr},
    RecordCase{"OneByteLong", "UPD ", 1, "http://h/x", 525, nullptr},
    RecordCase{"Empty", "UPD ", 1, "", 0, nullptr},
    RecordCase{"LowerCaseSignature", "upd ", 1, "http://h/x", 524, nullptr},
    RecordCase{"SignatureEndsInNul", std::string_view("UPD\0", 4), 1, "http://h/x", 524, nullptr},
    RecordCase{"SignatureBlankFirst", " UPD", 1, "http://h/x", 524, nullptr},
    RecordCase{"StampEqualToBase", "UPD ", 0, "http://h/x", 524, nullptr},
    RecordCase{"StampBelowBase", "UPD ", -1, "http://h/x", 524, nullptr},
    RecordCase{"StampNotANumber", "UPD ", kNaN, "http://h/x", 524, nullptr},
    RecordCase{"StampMinusInfinity", "UPD ", -kInf, "http://h/x", 524, nullptr},
    RecordCase{"StampMinusHuge", "UPD ", -1e300, "http://h/x", 524, nullptr},
    RecordCase{"AddressEndsAtFirstNul", "UPD ", 1, std::string_view("http://h/x\0junk\0", 16), 524, "http://h/x"},
    RecordCase{"AddressFillsTheField", "UPD ", 1, kFullField, 524, kFullField.c_str()},
    RecordCase{"AddressEmpty", "UPD ", 1, "", 524, nullptr},
    RecordCase{"PaddingBlanksAreNoAddress", "UPD ", 1, "http://h/x  ", 524, nullptr},
    RecordCase{"LeadingBlank", "UPD ", 1, " http://h/x", 524, nullptr},
    RecordCase{"FileAddress", "UPD ", 1, "file:///etc/passwd", 524, nullptr},
    RecordCase{"ScriptAddress", "UPD ", 1, "javascript:alert(1)", 524, nullptr},
    RecordCase{"ShellCommand", "UPD ", 1, "calc.exe & del x", 524, nullptr},
    RecordCase{"AddressWithoutHost", "UPD ", 1, "http:///x", 524, nullptr},
    RecordCase{"AddressBytesAreLatin1", "UPD ", 1, "http://h/caf\xe9", 524, "http://h/caf\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses bytes written out by hand, because MakeRecord copies a double in the machine's own order
// and could not reveal a mix-up.
TEST(UpdateRecord, StampIsReadLittleEndian) {
    std::string bytes = MakeRecord("UPD ", 0, "http://h/x");
    // 2^20 = 1048576 days, well past any base date: 0x4130000000000000.
    const unsigned char stamp[8] = {0, 0, 0, 0, 0, 0, 0x30, 0x41};
    std::memcpy(bytes.data() + 4, stamp, 8);
    EXPECT_TRUE(update::ParseUpdateRecord(bytes).has_value());
    // Reversed, the bytes read as 0x3041, a number of about 6e-320, which is far below the base
    // date. A parser with the wrong byte order would fail both expectations.
    std::reverse(bytes.begin() + 4, bytes.begin() + 12);
    EXPECT_FALSE(update::ParseUpdateRecord(bytes).has_value());
}

// Has no name field, so GoogleTest numbers these tests; the address streamed in the test tells
// which row failed.
struct AddressCase { const char* address; bool web; };

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, IsRecognised) {
    EXPECT_EQ(update::IsWebAddress(GetParam().address), GetParam().web) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Launch, WebAddress, ::testing::Values(
    AddressCase{"http://h/x", true},
    AddressCase{"https://h", true},
    AddressCase{"HTTPS://Host.Example/X", true},
    AddressCase{"http://user@h:8080/p?q=1#f", true},
    AddressCase{"http://[::1]/x", true},
    AddressCase{"http://h?x", true},
    AddressCase{"", false},
    AddressCase{"file:///etc/passwd", false},
    AddressCase{"calc.exe", false},
    AddressCase{"javascript:alert(1)", false},
    AddressCase{"ftp://h/x", false},
    AddressCase{"mailto:a@h", false},
    AddressCase{"C:\\Windows\\calc.exe", false},
    AddressCase{"\\\\server\\share\\x", false},
    AddressCase{"http:///x", false},
    AddressCase{"http://", false},
    AddressCase{"http:h/x", false},
    AddressCase{"http:/h/x", false},
    AddressCase{"http://:80/x", false},
    AddressCase{"http://user@/x", false},
    AddressCase{"http://[]/x", false},
    AddressCase{" http://h/x", false},
    AddressCase{"http://h/x y", false},
    AddressCase{"http://h/x\r\nexplorer.exe", false},
    AddressCase{"xhttp://h/x", false},
    AddressCase{"http\\://h/x", false}));

struct IntervalCase {
    const char* name;
    // 1 counts midnights, 2 the starts of Sundays, 3 the firsts of months. The other values tried,
    // 0, 4 and -1, count nothing.
    int16_t autoCheck;
    // Days since 30 December 1899, with the time as the fraction. Before that day the fraction
    // still runs forward from midnight: -1.75 is day -1 at 18:00. The day number comes from
    // cutting the fraction off, so -1.75 to 0.25 is 0 - (-1) = 1; rounding down would give 2.
    settings::DateTime last, now;
    int count;
};

class Interval : public ::testing::TestWithParam<IntervalCase> {};

// The count is of boundaries crossed, not of time passed: two minutes across midnight give 1,
// almost a whole day without a midnight gives 0. From Saturday 4 June to Sunday 12 June the weekly
// count is 2, for the 5th and the 12th. If last is later than now, the same boundaries count as
// negative.
TEST_P(Interval, CountsBoundaries) {
    const IntervalCase& c = GetParam();
    EXPECT_EQ(update::CountIntervalBoundaries(c.autoCheck, c.last, c.now), c.count)
        << settings::DateTimeToText(c.last) << " to " << settings::DateTimeToText(c.now);
}

// 4 June 2005 was a Saturday.
INSTANTIATE_TEST_SUITE_P(Schedule, Interval, ::testing::Values(
    IntervalCase{"DailyAcrossMidnight", 1, settings::FromLocalParts(2005, 6, 1, 23, 59), settings::FromLocalParts(2005, 6, 2, 0, 1), 1},
    IntervalCase{"DailySameDay", 1, settings::FromLocalParts(2005, 6, 2, 0, 1), settings::FromLocalParts(2005, 6, 2, 23, 59), 0},
    IntervalCase{"DailyThreeDays", 1, settings::FromLocalParts(2005, 6, 1, 12), settings::FromLocalParts(2005, 6, 4, 1), 3},
    IntervalCase{"DailyBeforeTheOrigin", 1, -1.75, 0.25, 1},  // 29 Dec 1899 18:00 to 30 Dec 06:00
    IntervalCase{"DailyFuture", 1, settings::FromLocalParts(2005, 6, 3), settings::FromLocalParts(2005, 6, 2), -1},
    IntervalCase{"WeeklySaturdayNightToSunday", 2, settings::FromLocalParts(2005, 6, 4, 23), settings::FromLocalParts(2005, 6, 5, 0, 30), 1},
    IntervalCase{"WeeklySundayToSaturday", 2, settings::FromLocalParts(2005, 6, 5, 9), settings::FromLocalParts(2005, 6, 11, 23, 59), 0},
    IntervalCase{"WeeklySundayToSunday", 2, settings::FromLocalParts(2005, 6, 5, 23), settings::FromLocalParts(2005, 6, 12), 1},
    IntervalCase{"WeeklySaturdayToNextWeekSunday", 2, settings::FromLocalParts(2005, 6, 4), settings::FromLocalParts(2005, 6, 12), 2},
    IntervalCase{"WeeklyFromTheOrigin", 2, 0.0, 1.0, 1},  // Saturday 30 Dec 1899 to Sunday
    IntervalCase{"WeeklyBeforeTheOrigin", 2, -7.0, 1.0, 2},  // Saturday 23 Dec 1899: the 24th and 31st
    IntervalCase{"WeeklyFuture", 2, settings::FromLocalParts(2005, 6, 12), settings::FromLocalParts(2005, 6, 4), -2},
    IntervalCase{"MonthlyLastToFirstDay", 3, settings::FromLocalParts(2005, 1, 31, 23), settings::FromLocalParts(2005, 2, 1), 1},
    IntervalCase{"MonthlyFirstToLastDay", 3, settings::FromLocalParts(2005, 1, 1), settings::FromLocalParts(2005, 1, 31, 23, 59), 0},
    IntervalCase{"MonthlyAcrossTheYear", 3, settings::FromLocalParts(2005, 12, 31), settings::FromLocalParts(2006, 1, 1), 1},
    IntervalCase{"MonthlyFuture", 3, settings::FromLocalParts(2005, 3, 1), settings::FromLocalParts(2005, 2, 28), -1},
    IntervalCase{"ManualNever", 0, 0.0, settings::FromLocalParts(2026, 1, 1), 0},
    IntervalCase{"UnknownNever", 4, 0.0, settings::FromLocalParts(2026, 1, 1), 0},
    IntervalCase{"NegativeNever", -1, 0.0, settings::FromLocalParts(2026, 1, 1), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScheduleCase {
    const char* name;
    int16_t autoCheck;
    // Negative values lie in the past, positive ones in the future.
    double lastDaysFromNow;
    bool due;
};

class Scheduled : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Scheduled, IsDueOnlyOnceItsIntervalHasPassed) {
    const ScheduleCase& c = GetParam();
    CalculatorState state;
    state.m_AutoCheck = c.autoCheck;
    // Read once and used for both the last check and the question, so the distance between them is
    // exactly the row's, however long the test takes.
    const settings::DateTime now = settings::Now();
    state.m_LastAutoCheck = now + c.lastDaysFromNow;
    EXPECT_EQ(update::ScheduledCheckDue(state, now), c.due);
}

// The distances hold on whatever day the test runs: one day back crosses one midnight, seven days
// one Sunday, and 32 days at least one first of a month, since no month is longer than 31. A last
// check 400 days ahead gives a negative count, so being due takes a count above zero, not just one
// other than zero.
INSTANTIATE_TEST_SUITE_P(Intervals, Scheduled, ::testing::Values(
    ScheduleCase{"DailyDue", 1, -1, true},
    ScheduleCase{"WeeklyDue", 2, -7, true},
    ScheduleCase{"MonthlyDue", 3, -32, true},
    ScheduleCase{"WeeklyJustChecked", 2, 0, false},
    ScheduleCase{"DailyInTheFuture", 1, 400, false},
    ScheduleCase{"WeeklyInTheFuture", 2, 400, false},
    ScheduleCase{"MonthlyInTheFuture", 3, 400, false},
    ScheduleCase{"Manual", 0, -4000, false},
    ScheduleCase{"Unknown", 9, -4000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests above run under the suite name Intervals/Scheduled, so this plain test
// can use the name Scheduled without mixing two fixtures in one suite.
TEST(Scheduled, FirstStartIsDueFromTheBaseDate) {
    CalculatorState state;  // weekly, never checked
    state.m_LastAutoCheck = settings::g_BaseDate;
    EXPECT_TRUE(update::ScheduledCheckDue(state, settings::Now()));
}

TEST(OfferUpdate, AsksThenOpensOnlyOnYes) {
    // One day past the base date, since a record that is not newer would be refused before the
    // question is asked.
    const std::string record = MakeRecord("UPD ", settings::g_BaseDate + 1, "http://h/x");
    for (const bool answer : {true, false}) {
        // A new object for each answer, so the events of the first round do not show up in the
        // second.
        FakeUpdateUi ui;
        ui.answer = answer;
        EXPECT_TRUE(update::OfferUpdate(ui, record));
        const std::vector<std::string> expected =
            answer ? std::vector<std::string>{"ask", "open http://h/x"} : std::vector<std::string>{"ask"};
        EXPECT_EQ(ui.events, expected);
    }
    FakeUpdateUi ui;
    // An empty record is what a failed download passes on. It must be refused before the user is
    // asked, hence the empty event list.
    EXPECT_FALSE(update::OfferUpdate(ui, ""));
    EXPECT_TRUE(ui.events.empty());
}

}  // namespace
}  // namespace tembrix
