/*
 * Types key strings into the calculator engine and compares what it shows and stores with fixed
 * expectations. Every case builds a fresh display and engine, mostly through Rig, so no state
 * passes between cases and the order of the keys is the whole input. The table-driven suites check
 * the display text, the error lock or the kind of value held in slot 0. The plain tests stop
 * between keys to read the operand index, operator, flags and slots, which the display alone
 * cannot show.
 */
#include "engine/calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/calculator_fixture.h"
#include "tests/support/value_kinds.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using test::Rig;

using enum testing::KindIndex;

// Keys are characters: "\a" is Clear (7), "\b" Backspace (8), "\r" Enter (13),
// "s" sign change, "q" sqr, "i" int, "r" rnd, "#" ss, "b" btw, "p" x^y.
struct KeysCase {
    const char* name;
    // Owns its text, because some rows build their keys by concatenation, such as k28 + "1".
    std::string keys;
    std::string display;
    bool locked = false;
};

// GoogleTest appends this to the test name, so a row's name must be unique within its
// instantiation and hold only letters, digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; }

class CalcKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(CalcKeys, ShowsText) {
    const KeysCase& c = GetParam();
    Rig rig;
    rig.Keys(c.keys);
    EXPECT_EQ(rig.display.text, c.display) << c.keys;
    EXPECT_EQ(rig.state().m_ErrorLock, c.locked) << c.keys;
    // The flag is checked for locked rows only, because without a failure it depends on the last
    // key: it is set after "2+" but not after "2q".
    if (c.locked) {
        EXPECT_TRUE(rig.state().m_NewEntry);
    }
}

// Ones keep the value in range at full length: 29 ones are below the largest decimal, while 29
// nines pass the same length limit and overflow by value.
const std::string k28(28, '1');
const std::string k29(29, '1');

// Backspace shows the converted remainder: "0.05" leaves "0.0", shown as 0, and "-5" leaves "-",
// which is no number, so the engine locks. A refused point does not stop the digit after it, so
// "1.2.3" ends as 1.23.
INSTANTIATE_TEST_SUITE_P(
    NumberEntry, CalcKeys,
    ::testing::Values(
        KeysCase{"StartsAtZero", "", "0"},
        KeysCase{"DigitReplacesZero", "7", "7"},
        KeysCase{"LeadingZerosVanish", "00", "0"},
        KeysCase{"ZeroAfterDigit", "10", "10"},
        KeysCase{"ZerosAfterPointStay", "0.05", "0.05"},
        KeysCase{"PointOnZero", ".", "0."},
        KeysCase{"PointAfterDigits", "12.", "12."},
        KeysCase{"SecondPointIgnored", "1.2.3", "1.23"},
        KeysCase{"SignOnNumber", "12.5s", "-12.5"},
        KeysCase{"SignTwice", "3ss", "3"},
        KeysCase{"SignDropsTrailingPoint", "0.s", "0"},
        KeysCase{"DigitAfterSignedPointAppendsRaw", "0.s5", "05"},
        KeysCase{"BackspaceDropsFraction", "12.5\b", "12"},
        KeysCase{"BackspaceNormalizes", "0.05\b", "0"},
        KeysCase{"BackspaceOnOneCharacter", "7\b", "0"},
        KeysCase{"BackspaceLeavingLoneMinus", "5s\b", "Not a number", true},
        KeysCase{"UnknownKeyDoesNothing", "12x", "12"},
        KeysCase{"ClearShowsZero", "12.5\a", "0"},
        // A new entry finds an empty display.
        KeysCase{"DigitAfterOperator", "2+7", "7"},
        KeysCase{"PointAfterOperator", "2+.", "Not a number", true},
        KeysCase{"SignAfterOperator", "2+s", "Not a number", true},
        KeysCase{"BackspaceAfterOperator", "2+\b", "Invalid argument", true},
        KeysCase{"UnknownKeyAfterOperator", "2+x", ""},
        // Limits: a digit joins a text of at most 28 characters, a point one of 29.
        KeysCase{"TwentyNinthDigit", k28 + "1", k29},
        KeysCase{"ThirtiethDigitRefused", k29 + "1", k29},
        KeysCase{"PointAt29", k29 + ".", k29 + "."},
        KeysCase{"NothingAt30", k29 + ".11", k29 + "."},
        KeysCase{"TwentyNineNinesOverflow", "99999999999999999999999999999", "Overflow", true}),
    CaseName);

// "=" keeps the second operand, so "2+3==" goes 5, then 5+3=8. An operator first completes the
// pending one: in "2+3*4=" the "*" makes 5, then 5*4=20. A digit after "=" extends the result,
// hence 51.
INSTANTIATE_TEST_SUITE_P(
    Chain, CalcKeys,
    ::testing::Values(
        KeysCase{"Adds", "2+3=", "5"},
        KeysCase{"EnterIsEquals", "2+3\r", "5"},
        KeysCase{"EqualsRepeats", "2+3==", "8"},
        KeysCase{"EqualsRepeatsAgain", "2+3===", "11"},
        KeysCase{"OperatorCompletesPending", "2+3*", "5"},
        KeysCase{"LeftToRight", "2+3*4=", "20"},
        KeysCase{"SubtractThenAdd", "10-3+", "7"},
        KeysCase{"SubtractThenAddEquals", "10-3+1=", "8"},
        KeysCase{"AddZero", "2+0=", "2"},
        KeysCase{"NegativeResult", "0-5=", "-5"},
        KeysCase{"Divides", "1/3=", "0.3333333333333333333333333333"},  // 28 places
        KeysCase{"DivisionByZero", "5/0=", "Division by zero", true},
        KeysCase{"DigitAppendsToResult", "2+3=1", "51"},
        KeysCase{"EqualsBeforeOperator", "12=", "12"},
        KeysCase{"EqualsWithEmptySecond", "2+=", ""},
        KeysCase{"OperatorAfterFailureKeepsLock", "1/0=5+", "Division by zero", true}),
    CaseName);

// Integer division rounds both operands half-even before dividing: 7.5\2 is 8\2=4, and 5\0.4 is
// 5\0. The lowest 32-bit integer divided by -1 gives 2147483648, which no longer fits. "#" divides
// by its factor: 440#12 is 440/0.5=880. At b=12000 the factor 2^-1000 is still a nonzero double
// but 0 at 28 decimal places; at 13000 the double itself is 0. The root of 2 shows as
// 1.4142135623731, so the digit 2 joins as a fifteenth.
INSTANTIATE_TEST_SUITE_P(
    Operators, CalcKeys,
    ::testing::Values(
        KeysCase{"IntDivTruncates", "7\\2=", "3"},
        KeysCase{"IntDivRoundsOperandsFirst", "7.5\\2=", "4"},
        KeysCase{"IntDivOperandTiesToEven", "2.5\\1=", "2"},
        KeysCase{"IntDivTowardZero", "7s\\2=", "-3"},
        KeysCase{"IntDivByRoundedZero", "5\\0.4=", "Division by zero", true},
        KeysCase{"IntDivOperandBeyond32Bits", "3000000000\\1=", "Overflow", true},
        KeysCase{"IntDivQuotientBeyond32Bits", "2147483648s\\1s=", "Overflow", true},
        KeysCase{"PowerOfZero", "2p0=", "1"},
        KeysCase{"PowerIsDouble", "2p0.5=", "1.4142135623731"},
        KeysCase{"PowerExponentForm", "2p60=", "1.15292150460685E+18"},
        KeysCase{"PowerBeyondDoubles", "10p400=", "Overflow", true},
        KeysCase{"ZeroToNegativePower", "0p1s=", "Division by zero", true},
        KeysCase{"NegativeBaseFractionalExponent", "4sp0.5=", "Invalid argument", true},
        KeysCase{"NegativeBaseWholeExponent", "2sp3=", "-8"},
        KeysCase{"SemitoneUpOctave", "440#12=", "880"},
        KeysCase{"SemitoneDownOctave", "440#12s=", "220"},
        // The factor 2^(-b/12) is 0 in decimal, or already as a double.
        KeysCase{"SemitoneFactorZero", "5#12000=", "Division by zero", true},
        KeysCase{"SemitoneFactorUnderflows", "5#13000=", "Division by zero", true},
        KeysCase{"SemitoneOfZeroFactorUnderflows", "0#13000=", "Division by zero", true},
        KeysCase{"SemitoneFactorBeyondDoubles", "5#13000s=", "Overflow", true},
        KeysCase{"Mean", "3b8=", "5.5"},
        // Halves first: the sum of the two would overflow.
        KeysCase{"MeanNearTheTop", "79228162514264337593543950334b79228162514264337593543950334=",
                 "79228162514264337593543950334"},
        KeysCase{"SquareRoot", "9q", "3"},
        KeysCase{"SquareRootRepeats", "9q=", "1.73205080756888"},
        KeysCase{"SquareRootReplacesPending", "2+9q", "3"},
        KeysCase{"SquareRootAfterPendingRepeats", "2+9q=", "1.73205080756888"},
        KeysCase{"SquareRootOfNegative", "4sq", "Invalid argument", true},
        KeysCase{"DigitAppendsToImmediateResult", "2q2", "1.41421356237312"},
        KeysCase{"IntOfNegative", "2.5si", "-3"},
        KeysCase{"IntOfPositive", "2.5i", "2"},
        KeysCase{"IntOfSquareRoot", "10qi", "3"},
        KeysCase{"OperatorAfterIntDivResult", "7\\2=+0.5=", "3.5"}),
    CaseName);

// ---------------------------------------------------------- kinds and state

struct KindCase {
    const char* name;
    const char* keys;
    int kind;  // of slot 0
};

// Different kinds can print the same text, as a decimal 3, an int32 3 and a double 3 do, so the
// kind is read from the slot and not from the display.
class CalcResultKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CalcResultKind, KeepsKind) {
    Rig rig;
    rig.Keys(GetParam().keys);
    EXPECT_EQ(rig.state().m_Operands[0].index(), static_cast<size_t>(GetParam().kind)) << GetParam().keys;
}

// In "9q" slot 0 holds a double; the "+" of "9q+" then stores the shown "3" over it as a decimal.
// A repeated "=" works on the slot itself, so int32 and double survive it.
INSTANTIATE_TEST_SUITE_P(
    Slot0, CalcResultKind,
    ::testing::Values(KindCase{"KeysGiveDecimals", "2+3=", kDecimal}, KindCase{"SemitoneOfDecimal", "440#1=", kDecimal},
                      KindCase{"IntDivGivesInt32", "7\\2=", kInt32}, KindCase{"RepeatOnInt32", "7\\2==", kInt32},
                      KindCase{"PowerGivesDouble", "2p2=", kDouble}, KindCase{"SqrGivesDouble", "9q", kDouble},
                      KindCase{"RepeatOnDouble", "9q=", kDouble},
                      // An operator key and an immediate function store the display text, a decimal.
                      KindCase{"OperatorStoresDecimal", "9q+", kDecimal},
                      KindCase{"ImmediateReadsDisplay", "9qi", kDecimal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcState, OperatorThenOperandThenEquals) {
    Rig rig;
    rig.Keys("2+");
    EXPECT_EQ(rig.state().m_OperandIndex, 1);
    EXPECT_EQ(rig.state().m_Operator, '+');
    EXPECT_TRUE(rig.state().m_NewEntry);
    EXPECT_EQ(rig.display.text, "2");  // emptied only by the next key
    rig.Keys("3.5=");
    EXPECT_EQ(rig.state().m_OperandIndex, 0);
    EXPECT_FALSE(rig.state().m_HasPoint);  // "=" clears it although 5.5 has a point
    EXPECT_EQ(TextOf(rig.state().m_Operands[0]), "5.5");
    // The second operand stays after "=", because a repeated "=" applies it again.
    EXPECT_EQ(TextOf(rig.state().m_Operands[1]), "3.5");
}

TEST(CalcState, ImmediateResultWithPointSetsHasPoint) {
    Rig rig;
    rig.Keys("2q");
    // Unlike "=", an immediate function sets the flag from its result, here 1.4142135623731. The
    // operator is kept as 'q' so that a following "=" takes the root again.
    EXPECT_TRUE(rig.state().m_HasPoint);
    EXPECT_EQ(rig.state().m_Operator, 'q');
    EXPECT_EQ(rig.state().m_OperandIndex, 0);
    EXPECT_FALSE(rig.state().m_NewEntry);
}

TEST(CalcState, BackspaceTracksPoint) {
    Rig rig;
    rig.Keys("1.5");
    EXPECT_TRUE(rig.state().m_HasPoint);
    rig.Keys("\b");
    EXPECT_EQ(rig.display.text, "1");  // "1." converts to 1: the point goes with the 5
    EXPECT_FALSE(rig.state().m_HasPoint);
    // The point is accepted again only because the flag was cleared: 1 becomes 12, 12. and 12.5,
    // then Backspace leaves 12.
    rig.Keys("2.5\b");
    EXPECT_EQ(rig.display.text, "12");
}

TEST(CalcState, OperatorOnEmptyDisplayStoresNothing) {
    Rig rig;
    rig.Keys("2+=");  // nothing computed, index still 1
    rig.Keys("+");    // empty display fails to convert
    EXPECT_TRUE(rig.state().m_ErrorLock);
    EXPECT_EQ(rig.state().m_OperandIndex, 1);
}

TEST(CalcState, FailedEvaluationStillTakesOperator) {
    Rig rig;
    // The "*" first evaluates the pending 1/0, which fails, and yet replaces "/" as the stored
    // operator.
    rig.Keys("1/0*");
    EXPECT_EQ(rig.display.text, "Division by zero");
    EXPECT_TRUE(rig.state().m_ErrorLock);
    EXPECT_EQ(rig.state().m_Operator, '*');
    EXPECT_EQ(rig.state().m_OperandIndex, 0);  // 1 -> 0, the operands kept
    EXPECT_EQ(TextOf(rig.state().m_Operands[1]), "0");
}

TEST(CalcState, LockIgnoresEveryKeyButClear) {
    Rig rig;
    rig.Keys("5/0=");
    // A copy, so that the keys typed below cannot change the values compared against.
    const CalculatorState before = rig.state();
    rig.Keys("7.s+=q\b\r");
    EXPECT_EQ(rig.display.text, "Division by zero");
    EXPECT_TRUE(rig.state().m_NewEntry);
    EXPECT_EQ(rig.state().m_Operator, before.m_Operator);
    EXPECT_EQ(rig.state().m_OperandIndex, before.m_OperandIndex);
    EXPECT_EQ(TextOf(rig.state().m_Operands[0]), TextOf(before.m_Operands[0]));
    rig.Keys("\a");
    EXPECT_EQ(rig.display.text, "0");
    EXPECT_FALSE(rig.state().m_ErrorLock);
    EXPECT_FALSE(rig.state().m_NewEntry);
    rig.Keys("4+4=");
    EXPECT_EQ(rig.display.text, "8");
}

TEST(CalcState, FailedPointKeepsHasPoint) {
    Rig rig;
    rig.Keys("2+.");
    EXPECT_TRUE(rig.state().m_ErrorLock);
    EXPECT_TRUE(rig.state().m_HasPoint);
}

// The engine itself reads no more than 32 characters, whatever the display
// holder returns.
TEST(CalcState, ReadsFirst32Characters) {
    // Only the 32 zeros may be read, so "+" stores 0 and the sum is 1. Reading on into the fives
    // would give 5555556.
    struct RawDisplay : Display {
        std::string text = std::string(32, '0') + "5555555";
        std::string GetDisplayText() const override { return text; }
        void SetDisplayText(std::string_view t) override { text = t; }
        void Beep() override {}
    } display;
    Calculator calc(display);
    for (char k : std::string_view("+1=")) calc.OnKeyExecute(k);
    EXPECT_EQ(display.text, "1");
}

// -------------------------------------------------------------- mended faults

TEST(CalcMends, ClearStartsAtFirstOperand) {
    // The first row clears while the second operand is awaited, the second while the engine is
    // locked. In both, the 3 typed next must become the first operand.
    for (const char* keys : {"5+\a3+2=", "5/0=\a3+2="}) {
        Rig rig;
        rig.Keys(keys);
        EXPECT_EQ(rig.display.text, "5") << keys;
    }
}

TEST(CalcMends, ClearKeepsOperator) {
    Rig rig;
    rig.Keys("5+\a");
    EXPECT_EQ(rig.state().m_OperandIndex, 0);
    EXPECT_EQ(rig.state().m_Operator, '+');
    EXPECT_TRUE(IsEmpty(rig.state().m_Operands[0]));
    EXPECT_TRUE(IsEmpty(rig.state().m_Operands[1]));
}

TEST(CalcMends, PointOnResultWithPointOnlyBeeps) {
    Rig rig;
    // The result 0.5 has a point although "=" cleared the flag, so the flag alone cannot refuse
    // another one. The refusal beeps without locking, and the 3 still joins the text.
    rig.Keys("1/2=");
    ASSERT_FALSE(rig.state().m_HasPoint);
    rig.Keys(".");
    EXPECT_EQ(rig.display.text, "0.5");
    EXPECT_EQ(rig.display.beeps, 1);
    EXPECT_FALSE(rig.state().m_ErrorLock);
    rig.Keys("3");
    EXPECT_EQ(rig.display.text, "0.53");
}

TEST(CalcMends, SecondPointBeeps) {
    Rig rig;
    rig.Keys("1..");
    EXPECT_EQ(rig.display.text, "1.");
    EXPECT_EQ(rig.display.beeps, 1);
}

// ------------------------------------------------------------------ rounding

struct RoundCase {
    const char* name;
    // Places for rounding. With 0, "r" takes its places from a second operand; with 3, it rounds
    // the display at once.
    int16_t roundDigits;
    // With 1, "=" also rounds what it shows to roundDigits places.
    int16_t equalsMode;
    const char* keys;
    const char* display;
};

class CalcRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CalcRounding, ShowsRounded) {
    const RoundCase& c = GetParam();
    Rig rig(c.roundDigits, c.equalsMode);
    rig.Keys(c.keys);
    EXPECT_EQ(rig.display.text, c.display) << c.keys;
}

// The places operand is itself rounded half-even, so 2.5 places means 2 and 2.545 gives 2.54. An
// immediate "r" drops a pending operation: "2+1.23456r" shows 1.235, with no sum.
INSTANTIATE_TEST_SUITE_P(
    Rnd, CalcRounding,
    ::testing::Values(
        RoundCase{"ManualTieToEvenDown", 0, 0, "2.545r2=", "2.54"},
        RoundCase{"ManualTieToEvenUp", 0, 0, "2.555r2=", "2.56"},
        RoundCase{"ManualPlacesTieToEven", 0, 0, "2.545r2.5=", "2.54"},
        RoundCase{"ManualNegativePlaces", 0, 0, "2.5r1s=", "Invalid argument"},
        RoundCase{"ManualMorePlacesThanValue", 0, 0, "2.5r6=", "2.5"},
        RoundCase{"ImmediateThreePlaces", 3, 0, "1.23456r", "1.235"},
        RoundCase{"ImmediateDropsZeros", 3, 0, "2.0005r", "2"},
        RoundCase{"ImmediateReplacesPending", 3, 0, "2+1.23456r", "1.235"},
        RoundCase{"RepeatRoundsResultAgain", 0, 0, "2.5678r2==", "2.57"}),
    [](const auto& info) { return std::string(info.param.name); });

// 0.026*10 is 0.26, shown as 0.3; the second "=" gives 2.6, where a rounded slot would give 3.
// Rounding reads the display text back, so an empty display or "Division by zero" ends as "Not a
// number".
INSTANTIATE_TEST_SUITE_P(
    AutoRound, CalcRounding,
    ::testing::Values(
        RoundCase{"ThreePlaces", 3, 1, "1/3=", "0.333"},
        RoundCase{"ManualMeansNoPlaces", 0, 1, "1/3=", "0"},
        RoundCase{"TieToEven", 1, 1, "0.25*1=", "0.2"},
        RoundCase{"BeforeAnyOperator", 3, 1, "1.23456=", "1.235"},
        // Only the display is rounded: the repeat works on 0.26, not 0.3.
        RoundCase{"SlotKeepsUnrounded", 1, 1, "0.026*10==", "2.6"},
        RoundCase{"EmptyDisplayFails", 3, 1, "2+=", "Not a number"},
        RoundCase{"FailureDescriptionFails", 3, 1, "5/0=", "Not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
