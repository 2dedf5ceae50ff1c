/*
 * Checks the conversions between tempo, seconds and hertz, and the scaling by note type. Inputs
 * and results are decimal texts, so a change in the order of the rounding steps shows up in the
 * last digit. Table rows run a formula through a function pointer with value, bars and beats; zero
 * values and failures are tested apart, because there the early answer or the status matters more
 * than the digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "convert/math.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using Timing = ValueResult (*)(const Value&, const Value&, const Value&);

// Uses EXPECT_TRUE because GoogleTest's fatal assertions need a function returning void. A text
// that fails to parse is reported and the caller goes on with d.value.
Value Dec(const char* text) {
    DecimalResult d = ParseDecimal(text);
    EXPECT_TRUE(d.ok()) << text;
    return Value{d.value};
}

// Numbers are kept as text because a double could not hold the digits of a value such as
// 0.1166666666666666666666666667.
struct TimingCase {
    const char* name;
    Timing formula;
    const char* value;
    const char* bars;
    const char* beats;
    const char* text;
};

class Timings : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Timings, GiveEveryDigit) {
    const TimingCase& c = GetParam();
    ValueResult r = c.formula(Dec(c.value), Dec(c.bars), Dec(c.beats));
    ASSERT_TRUE(r.ok()) << FailureText(r.status);
    // TextOf alone would not tell a Decimal from another kind of Value with the same text.
    EXPECT_TRUE(std::holds_alternative<Decimal>(r.value));
    EXPECT_EQ(TextOf(r.value), c.text);
}

// For 120 the steps are 60 / 120 = 0.5, times 4 = 2, divided by bars times beats, 1 * 4, which
// leaves 0.5 s. Hertz is the reciprocal, 1 / 0.5 = 2.
INSTANTIATE_TEST_SUITE_P(OneBarOfFour, Timings, ::testing::Values(
    TimingCase{"BpmToSeconds", convert::Math::BpmToSeconds, "120", "1", "4", "0.5"},
    TimingCase{"BpmToHz", convert::Math::BpmToHz, "120", "1", "4", "2"},
    TimingCase{"HzToBpm", convert::Math::HzToBpm, "2", "1", "4", "120"},
    TimingCase{"SecondsToBpmIsTheSameComputation", convert::Math::SecondsToBpm, "0.5", "1", "4", "120"},
    TimingCase{"SecondsToHz", convert::Math::SecondsToHz, "0.5", "1", "4", "2"},
    TimingCase{"HzToSeconds", convert::Math::HzToSeconds, "2", "1", "4", "0.5"},
    TimingCase{"NegativeTempoIsNotRejected", convert::Math::BpmToSeconds, "-120", "1", "4", "-0.5"},
    // 60 / 7 rounded at 27 places, * 4, / 4; a single 240 / 7 / 4 would end in ...572.
    TimingCase{"SevenBpmRoundsStepByStep", convert::Math::BpmToSeconds, "7", "1", "4", "8.571428571428571428571428571"},
    TimingCase{"SevenBpmToHz", convert::Math::BpmToHz, "7", "1", "4", "0.1166666666666666666666666667"},
    // Not an exact inverse in the last digit.
    TimingCase{"HzBackToSevenBpm", convert::Math::HzToBpm, "0.1166666666666666666666666667", "1", "4",
               "7.000000000000000000000000002"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the product of bars and beats counts.
INSTANTIATE_TEST_SUITE_P(BarsAndBeats, Timings, ::testing::Values(
    TimingCase{"TwoBarsHalveSeconds", convert::Math::BpmToSeconds, "120", "2", "4", "0.25"},
    TimingCase{"EightBeatsHalveSeconds", convert::Math::BpmToSeconds, "120", "1", "8", "0.25"},
    TimingCase{"TwoBarsDoubleHz", convert::Math::BpmToHz, "120", "2", "4", "4"},
    TimingCase{"EightBeatsDoubleHz", convert::Math::BpmToHz, "120", "1", "8", "4"},
    TimingCase{"HzOverEightBeats", convert::Math::HzToBpm, "4", "2", "4", "120"},
    // 1 / 7 seconds both ways round; bars and beats cancel through the tempo.
    TimingCase{"SecondsToHzCancels", convert::Math::SecondsToHz, "7", "3", "7", "0.1428571428571428571428571429"},
    TimingCase{"HzToSecondsCancels", convert::Math::HzToSeconds, "7", "3", "7", "0.1428571428571428571428571429"}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero value is answered before the divisions, so it wins over zero bars and beats. With a
// nonzero value the same zeros give DivisionByZero, as the failure test expects.
TEST(TimingZero, EveryFormulaGivesDecimalZeroWithoutDividing) {
    // Bars and beats of 0 would divide by zero if the formula went on.
    const Value zero = Dec("0"), none = Dec("0");
    for (Timing f : {convert::Math::BpmToSeconds, convert::Math::BpmToHz, convert::Math::SecondsToBpm, convert::Math::SecondsToHz, convert::Math::HzToBpm,
                     convert::Math::HzToSeconds}) {
        ValueResult r = f(zero, none, none);
        ASSERT_TRUE(r.ok()) << FailureText(r.status);
        EXPECT_TRUE(std::holds_alternative<Decimal>(r.value));
        EXPECT_EQ(TextOf(r.value), "0");
    }
}

TEST(TimingFailures, ReportTheFailure) {
    EXPECT_EQ(convert::Math::BpmToSeconds(Dec("120"), Dec("0"), Dec("4")).status, Status::DivisionByZero);
    // Either factor alone makes the product of bars and beats zero.
    EXPECT_EQ(convert::Math::BpmToHz(Dec("120"), Dec("1"), Dec("0")).status, Status::DivisionByZero);
    EXPECT_EQ(convert::Math::HzToBpm(Dec("2"), Dec("0"), Dec("4")).status, Status::DivisionByZero);
    // 60 / 1E-28 is past the decimal range.
    EXPECT_EQ(convert::Math::BpmToSeconds(Dec("1E-28"), Dec("1"), Dec("4")).status, Status::Overflow);
    // The frequency itself would be tiny, but the seconds are worked out first here too, so the
    // same step overflows.
    EXPECT_EQ(convert::Math::BpmToHz(Dec("1E-28"), Dec("1"), Dec("4")).status, Status::Overflow);
}

struct NoteCase {
    const char* name;
    const char* value;
    int32_t noteType;
    const char* text;
};

class NoteTypes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTypes, ScaleTheValue) {
    const NoteCase& c = GetParam();
    ValueResult r = convert::Math::AdjustNoteType(Dec(c.value), c.noteType);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(TextOf(r.value), c.text);
}

// Type 1 adds a third of the value, 90 + 30 = 120, and type 2 gives one and a half times it, 120 *
// 1.5 = 180. Type 0 returns the value as it came.
INSTANTIATE_TEST_SUITE_P(All, NoteTypes, ::testing::Values(
    NoteCase{"NormalUnchanged", "7", 0, "7"},
    NoteCase{"DoubleIsFourThirds", "90", 1, "120"},
    NoteCase{"TripletIsThreeHalves", "120", 2, "180"},
    // 7 + 2.3333333333333333333333333333, rounded back to 27 places.
    NoteCase{"DoubleRoundsTheSum", "7", 1, "9.333333333333333333333333333"},
    NoteCase{"TripletSeven", "7", 2, "10.5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
