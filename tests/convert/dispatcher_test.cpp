#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <variant>

#include "convert/dispatcher.h"
#include "convert/units.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using testing::FakeDisplay;

Decimal Dec(std::string_view text) {
    DecimalResult d = ParseDecimal(text);
    EXPECT_TRUE(d.ok()) << text;
    return d.value;
}

struct Row {
    const char* display;                 // value shown before the click, in the row's unit
    std::array<const char*, 11> result;  // display after choosing unit 0..10
};

// Every current x chosen pair, triplet note, 1 bar of 4 beats. The triplet
// note tells the adjusted, scaled-back and plain values apart. Musical cells:
// Bpm->Seconds is 60/180*4/4 at 28 places; Hz->Bpm is 2 - 2/3 scaled back, and
// its quotient ...9999995 rounds to even, to 20, before the final * 4.
// Sound cells: 20 dB in each formula; Watts 100 goes through 10*ln(100)/c.
const std::array<Row, 11> kTable{{
    {"120", {"0", "0.3333333333333333333333333333", "3.0000000000000000000000000003", "120", "0", "120", "1",
             "120", "0", "120", "0"}},
    {"0.5", {"80", "0", "2", "0.5", "0", "0.5", "1", "0.5", "0", "0.5", "0"}},
    {"2", {"80", "0.5", "0", "2", "0", "2", "1", "2", "0", "2", "0"}},
    {"20", {"20", "20", "20", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"0.0002", {"0", "0", "0", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"20", {"20", "20", "20", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"100", {"0", "0", "0", "19.999999999999956570551809675", "0.0002", "19.999999999999956570551809675",
             "99.9999999999999", "19.999999999999956570551809675", "7.74999999999999225",
             "19.999999999999956570551809675", "9.99999999999999"}},
    {"20", {"20", "20", "20", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"7.75", {"0", "0", "0", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"20", {"20", "20", "20", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
    {"10", {"0", "0", "0", "20", "0.000200000000000001", "20", "100.000000000001", "20", "7.75", "20", "10"}},
}};

class UnitPairs : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(UnitPairs, ConvertAndTakeTheChosenUnit) {
    const auto [current, chosen] = GetParam();
    FakeDisplay display;
    Calculator calc(display);
    CalculatorState& s = calc.state();
    display.text = kTable[current].display;
    s.g_SumConversion = current;
    s.m_NoteType = 2;
    s.m_OperandIndex = 1;
    s.m_NewEntry = true;

    convert::OptConvClick(calc, static_cast<int16_t>(chosen), "1", "4");

    const std::string expected = kTable[current].result[chosen];
    EXPECT_EQ(display.text, expected);
    ASSERT_TRUE(std::holds_alternative<Decimal>(s.m_Operands[1]));
    EXPECT_EQ(ToText(std::get<Decimal>(s.m_Operands[1])), expected);
    EXPECT_TRUE(IsEmpty(s.m_Operands[0]));
    EXPECT_EQ(s.g_SumConversion, chosen);
    EXPECT_FALSE(s.m_NewEntry);
    EXPECT_FALSE(s.m_ErrorLock);
}

INSTANTIATE_TEST_SUITE_P(All, UnitPairs, ::testing::Combine(::testing::Range(0, 11), ::testing::Range(0, 11)),
                         [](const auto& info) {
                             return std::string(convert::kUnits[std::get<0>(info.param)].caption) + "To" +
                                    std::string(convert::kUnits[std::get<1>(info.param)].caption);
                         });

struct FailureCase {
    const char* name;
    int current;
    const char* display;
    const char* bars;
    const char* beats;
    int chosen;
    uint8_t operandIndex;
    Status status;
};

class ConversionFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConversionFailures, ShowTheFailureAndChangeNothingElse) {
    const FailureCase& c = GetParam();
    FakeDisplay display;
    Calculator calc(display);
    CalculatorState& s = calc.state();
    display.text = c.display;
    s.g_SumConversion = c.current;
    s.m_OperandIndex = c.operandIndex;
    s.m_Operands = {Value{Dec("7")}, Value{Dec("8")}};

    convert::OptConvClick(calc, static_cast<int16_t>(c.chosen), c.bars, c.beats);

    EXPECT_EQ(display.text, FailureText(c.status));
    EXPECT_EQ(s.g_SumConversion, c.current);
    EXPECT_EQ(TextOf(s.m_Operands[0]), "7");
    EXPECT_EQ(TextOf(s.m_Operands[1]), "8");
    EXPECT_TRUE(s.m_ErrorLock);
    EXPECT_TRUE(s.m_NewEntry);
}

INSTANTIATE_TEST_SUITE_P(All, ConversionFailures, ::testing::Values(
    FailureCase{"NegativeWattsToDbm", 6, "-1", "1", "4", 5, 0, Status::InvalidArgument},
    FailureCase{"NegativePascalInFirstStage", 4, "-1", "1", "4", 6, 1, Status::InvalidArgument},
    FailureCase{"DbmPastRange", 5, "289", "1", "4", 6, 0, Status::Overflow},
    FailureCase{"TinyTempo", 0, "0.0000000000000000000000000001", "1", "4", 1, 0, Status::Overflow},
    // The display still shows an earlier failure; the dispatcher tries it anyway.
    FailureCase{"FailureTextOnDisplay", 0, "Overflow", "1", "4", 1, 0, Status::ConversionFailure},
    // A box text is converted for a Sound pair too.
    FailureCase{"BarsNotANumber", 3, "20", "1..2", "4", 4, 0, Status::ConversionFailure},
    FailureCase{"BeatsEmpty", 3, "20", "1", "", 4, 1, Status::ConversionFailure},
    FailureCase{"BarsZero", 0, "120", "0", "4", 1, 0, Status::DivisionByZero},
    FailureCase{"OperandIndexOutOfRange", 3, "20", "1", "4", 4, 2, Status::InvalidArgument}),
    [](const auto& info) { return std::string(info.param.name); });

struct Panel {
    FakeDisplay display;
    Calculator calc{display};
    CalculatorState& s = calc.state();
    void Click(int chosen, const char* bars = "1", const char* beats = "4") {
        convert::OptConvClick(calc, static_cast<int16_t>(chosen), bars, beats);
    }
    void Keys(std::string_view keys) {
        for (char k : keys) calc.OnKeyExecute(k);
    }
};

TEST(Conversion, NextDigitExtendsTheResult) {
    Panel p;
    p.Keys("120");
    p.Click(1);
    EXPECT_EQ(p.display.text, "0.5");
    EXPECT_EQ(TextOf(p.s.m_Operands[0]), "0.5");
    EXPECT_EQ(p.s.g_SumConversion, 1);
    p.Keys("5");
    EXPECT_EQ(p.display.text, "0.55");
}

TEST(Conversion, TripletHzScaledBackToTempo) {
    Panel p;
    p.display.text = "3";
    p.s.g_SumConversion = 2;
    p.s.m_NoteType = 2;
    p.Click(0);
    EXPECT_EQ(p.display.text, "120");  // 3 - 3/3 = 2 Hz, one bar of 4 beats
}

TEST(Conversion, WorksWhileTheKeypadIsLocked) {
    Panel p;
    p.calc.ShowError(Status::Overflow);
    p.display.text = "120";  // as Paste would write it; Paste does not unlock
    p.Click(1);
    EXPECT_EQ(p.display.text, "0.5");
    EXPECT_TRUE(p.s.m_ErrorLock);
    p.Keys("5");  // still locked until Clear
    EXPECT_EQ(p.display.text, "0.5");
}

TEST(Conversion, MusicalPanelShownAgainConvertsBpmToBpm) {
    Panel p;
    p.Keys("20");
    p.s.g_SumConversion = 3;
    p.Click(4);  // 20 dBspl in pascal
    p.s.g_SumConversion = 0;  // the panel switch
    p.Click(0);
    EXPECT_EQ(p.display.text, "0");
    EXPECT_EQ(p.s.g_SumConversion, 0);
}

TEST(Conversion, KeysTypedOnAUnitButtonReachTheCalculator) {
    Panel p;
    EXPECT_EQ(convert::OptConvKeyPress(p.calc, 3, '7'), '7');
    EXPECT_EQ(convert::OptConvKeyPress(p.calc, 3, '+'), '+');
    EXPECT_EQ(p.display.text, "7");
    EXPECT_EQ(p.s.m_Operator, '+');
}

// Bpm -> Seconds -> Bpm and Bpm -> Hz -> Bpm through the buttons. Each of
// the up to nine decimal steps on the way rounds at 28 fraction digits or
// 29 significant digits, and for these tempos and bar products every
// intermediate keeps at least 25 significant digits, so the tempo comes back
// within a relative 1E-24 (a sweep of tempos 1 to 1000 stayed below 8E-26,
// these cases below 2E-26). Exact equality is not promised: 1 Bpm as a
// double note comes back from Hz as 0.999999999999999999999999996.
struct TripCase {
    const char* tempo;
    const char* bars;
    const char* beats;
};

class RoundTrips : public ::testing::TestWithParam<std::tuple<int, TripCase, int>> {};

TEST_P(RoundTrips, ReturnTheTempo) {
    const auto [noteType, trip, via] = GetParam();
    Panel p;
    p.display.text = trip.tempo;
    p.s.m_NoteType = noteType;
    p.Click(via, trip.bars, trip.beats);
    p.Click(0, trip.bars, trip.beats);
    ASSERT_FALSE(p.s.m_ErrorLock) << p.display.text;

    const Decimal start = Dec(trip.tempo);
    DecimalResult diff = Subtract(Dec(p.display.text), start);
    DecimalResult bound = Multiply(start, Dec("1E-24"));
    ASSERT_TRUE(diff.ok() && bound.ok());
    const Decimal magnitude = diff.value.negative() ? Negate(diff.value) : diff.value;
    EXPECT_LE(Compare(magnitude, bound.value), 0) << trip.tempo << " came back as " << p.display.text;
}

INSTANTIATE_TEST_SUITE_P(AllNoteTypes, RoundTrips,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(TripCase{"120", "1", "4"}, TripCase{"1", "1", "4"},
                                                              TripCase{"7", "3", "7"}, TripCase{"90", "1", "4"},
                                                              TripCase{"333.3", "16", "12"},
                                                              TripCase{"1000", "2", "3"}),
                                            ::testing::Values(1, 2)));

}  // namespace
}  // namespace tembrix
