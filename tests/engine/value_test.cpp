/*
 * Checks the arithmetic, text and conversions of the engine's Value type. Tables of operand pairs
 * go through Apply to Add, Subtract, Multiply or Divide, and each outcome is compared by status
 * first, then by variant index and text. Further tables pin how a double is written, with at most
 * 15 significant digits and an exponent outside the plain range. Two seeded loops send random
 * decimals and doubles through TextOf and ParseDecimal and compare what comes back with what went
 * in.
 */
#include "engine/value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace tembrix::engine;
#include "tests/support/value_kinds.h"

namespace tembrix {
namespace {

// A decimal coefficient / 10^scale, built without parsing (the tables below
// are made before any test runs).
Value D(int64_t coefficient, int scale = 0) {
    // The sign travels as a flag and the magnitude as an unsigned coefficient, so D(-25, 1) is the
    // flag true with 25 / 10, that is -2.5. The most negative int64_t must not be passed, as its
    // negation does not fit the type.
    return Value{Decimal::FromParts(coefficient < 0, uint128(coefficient < 0 ? -coefficient : coefficient), scale)};
}

using enum testing::KindIndex;

// ------------------------------------------------------------- mixing rules

struct MixCase {
    // Becomes the end of the gtest name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    char op;
    Value a;
    Value b;
    // Compared only when status is Ok; the failing rows fill it with 0 and text with "".
    int kind;              // variant index of the result
    const char* text;      // TextOf the result
    Status status = Status::Ok;
};

// Every op other than '+', '-' and '*' is taken as a division.
ValueResult Apply(char op, const Value& a, const Value& b) {
    switch (op) {
        case '+': return Add(a, b);
        case '-': return Subtract(a, b);
        case '*': return Multiply(a, b);
        default: return Divide(a, b);
    }
}

class ValueMixing : public ::testing::TestWithParam<MixCase> {};

TEST_P(ValueMixing, PicksKindAndResult) {
    const MixCase& c = GetParam();
    ValueResult r = Apply(c.op, c.a, c.b);
    // A wrong status ends the test here, so the value of a result with an unexpected status is not
    // examined.
    ASSERT_EQ(r.status, c.status);
    if (c.status != Status::Ok) return;
    EXPECT_EQ(r.value.index(), static_cast<size_t>(c.kind));
    EXPECT_EQ(TextOf(r.value), c.text);
}

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// A decimal operand makes the result decimal, even beside a double. Without a decimal, a double
// makes it a double. Integers give an int32, except in a division, where 7 / 2 is the double 3.5.
// Empty counts as integer zero, so it takes the kind of the other operand's rule.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueMixing,
    ::testing::Values(
        // 0.1 enters at 15 significant digits, so the sum is exactly 1.1, not
        // the binary 1.100000000000000088817841970012523.
        MixCase{"DecimalWithDouble", '+', D(1), Value{0.1}, kDecimal, "1.1"},
        MixCase{"DoubleWithDecimal", '*', Value{0.1}, D(3), kDecimal, "0.3"},
        MixCase{"DecimalWithInt32", '/', D(1), Value{int32_t{3}}, kDecimal, "0.3333333333333333333333333333"},
        MixCase{"DoubleWithDouble", '+', Value{0.1}, Value{0.2}, kDouble, "0.3"},
        MixCase{"DoubleWithInt16", '-', Value{2.5}, Value{int16_t{3}}, kDouble, "-0.5"},
        MixCase{"Int32WithDouble", '*', Value{int32_t{4}}, Value{0.5}, kDouble, "2"},
        MixCase{"TwoIntegers", '+', Value{int16_t{2}}, Value{int32_t{3}}, kInt32, "5"},
        MixCase{"IntegerQuotientIsDouble", '/', Value{int32_t{7}}, Value{int32_t{2}}, kDouble, "3.5"},
        MixCase{"EmptyIsIntegerZero", '-', Value{}, Value{int32_t{5}}, kInt32, "-5"},
        MixCase{"EmptyWithDecimal", '+', Value{}, D(25, 1), kDecimal, "2.5"},
        MixCase{"EmptyWithEmpty", '+', Value{}, Value{}, kInt32, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The int32 rows step one past a limit: 65536 * 32768 is 2^31, and the largest int32_t is 2^31 -
// 1. 1e30 is an ordinary double but too large for a decimal, so the decimal beside it turns the
// sum into an overflow.
INSTANTIATE_TEST_SUITE_P(
    Failures, ValueMixing,
    ::testing::Values(
        MixCase{"Int32SumOverflows", '+', Value{kMax32}, Value{int32_t{1}}, 0, "", Status::Overflow},
        MixCase{"Int32DifferenceOverflows", '-', Value{kMin32}, Value{int16_t{1}}, 0, "", Status::Overflow},
        MixCase{"Int32ProductOverflows", '*', Value{int32_t{65536}}, Value{int32_t{32768}}, 0, "", Status::Overflow},
        MixCase{"DecimalByZero", '/', D(1), D(0), 0, "", Status::DivisionByZero},
        MixCase{"DoubleByZero", '/', Value{1.5}, Value{0.0}, 0, "", Status::DivisionByZero},
        MixCase{"IntegerByZero", '/', Value{int32_t{1}}, Value{int16_t{0}}, 0, "", Status::DivisionByZero},
        MixCase{"DecimalByEmpty", '/', D(1), Value{}, 0, "", Status::DivisionByZero},
        MixCase{"DoubleBeyondItsRange", '*', Value{1e308}, Value{10.0}, 0, "", Status::Overflow},
        MixCase{"DoubleBeyondDecimalRange", '+', D(1), Value{1e30}, 0, "", Status::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the overflow rows: 2147483646 + 1 lands exactly on the limit. std::get throws
// if the sum has become any other kind.
TEST(ValueMixing, LargestInt32SumStillFits) {
    ValueResult r = Add(Value{kMax32 - 1}, Value{int16_t{1}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::get<int32_t>(r.value), kMax32);
}

// --------------------------------------------------------------- double text

struct TextCase {
    const char* name;
    double value;
    const char* text;
};

class ValueDoubleText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueDoubleText, ShowsAtMost15Digits) { EXPECT_EQ(TextOf(Value{GetParam().value}), GetParam().text); }

// 0.1 + 0.2 is stored as 0.30000000000000004; its first 15 digits are 0.300000000000000, and
// dropping the trailing zeros leaves 0.3.
INSTANTIATE_TEST_SUITE_P(
    Plain, ValueDoubleText,
    ::testing::Values(
        TextCase{"SquareRootOfTwo", 1.4142135623730951, "1.4142135623731"},  // 15th digit 0 dropped
        TextCase{"Third", 1.0 / 3.0, "0.333333333333333"},
        TextCase{"TwoThirdsRoundsUp", 2.0 / 3.0, "0.666666666666667"},
        TextCase{"BinaryNoiseGone", 0.1 + 0.2, "0.3"},
        TextCase{"Whole", 100.0, "100"},
        TextCase{"Negative", -2.5, "-2.5"},
        TextCase{"Zero", 0.0, "0"},
        TextCase{"NegativeZeroHasNoSign", -0.0, "0"},
        TextCase{"LargestPlain", 999999999999999.0, "999999999999999"},
        TextCase{"SmallestPlain", 0.0001, "0.0001"},
        TextCase{"SmallFraction", 0.00015, "0.00015"},
        // Both limits apply after rounding to 15 digits.
        TextCase{"RoundsUpToSmallestPlain", 0.000099999999999999999, "0.0001"}),
    [](const auto& info) { return std::string(info.param.name); });

// 999999999999999.9 has 16 digits; rounded to 15 it becomes 1000000000000000, which has reached
// the limit and so takes an exponent. The exponent has a sign and at least two digits, as in
// 9.9E-05.
INSTANTIATE_TEST_SUITE_P(
    Exponent, ValueDoubleText,
    ::testing::Values(
        TextCase{"AtLargeLimit", 1e15, "1E+15"},
        TextCase{"RoundsUpToLargeLimit", 999999999999999.9, "1E+15"},
        TextCase{"SixteenDigitsRounded", 1234567890123456.0, "1.23456789012346E+15"},
        TextCase{"BelowSmallLimit", 0.000099, "9.9E-05"},
        TextCase{"TwoExponentDigits", 1.5e-7, "1.5E-07"},
        TextCase{"ThreeExponentDigits", -1e-100, "-1E-100"},
        TextCase{"Huge", 1.5e300, "1.5E+300"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueText, OtherKinds) {
    // Empty shows as no text, although it counts as 0 in arithmetic and in ToDecimal.
    EXPECT_EQ(TextOf(Value{}), "");
    EXPECT_EQ(TextOf(Value{int16_t{-5}}), "-5");
    EXPECT_EQ(TextOf(Value{kMin32}), "-2147483648");
    EXPECT_EQ(TextOf(D(1250, 2)), "12.5");
}

TEST(ValueConversion, ToDecimalAndBack) {
    EXPECT_EQ(ToText(ToDecimal(Value{}).value), "0");
    EXPECT_EQ(ToText(ToDecimal(Value{int32_t{-7}}).value), "-7");
    EXPECT_EQ(ToText(ToDecimal(Value{2.0 / 3.0}).value), "0.666666666666667");
    EXPECT_EQ(ToDecimal(Value{1e30}).status, Status::Overflow);
    EXPECT_EQ(ToDouble(D(5, 1)), 0.5);
    EXPECT_EQ(ToDouble(Value{int16_t{-3}}), -3.0);
    EXPECT_TRUE(IsZero(Value{}));
    EXPECT_TRUE(IsZero(Value{Decimal::FromParts(true, 0, 2)}));  // -0.00
    // 1e-300 would vanish in a decimal of 28 places, so the answer for a double cannot come from
    // its decimal form.
    EXPECT_FALSE(IsZero(Value{1e-300}));
    EXPECT_FALSE(IsEmpty(Value{int16_t{0}}));  // a zero of any kind is not empty
}

// ------------------------------------- every shown text converts back (seeded)

TEST(ValueRoundTrip, DecimalTextsConvertBackToTheSameValue) {
    // The fixed seed draws the same values in every run, so a failure can be repeated.
    std::mt19937_64 rng(20051);
    for (int i = 0; i < 20000; ++i) {
        // Two 64-bit draws fill 128 bits, and the mask keeps the coefficient from exceeding
        // kMaxCoefficient.
        uint128 c = (uint128(rng()) << 64 | rng()) & Decimal::kMaxCoefficient;
        c >>= rng() % 96;  // spread the digit counts
        Decimal d = Decimal::FromParts(rng() & 1, c, static_cast<int>(rng() % 29));
        std::string text = TextOf(Value{d});
        DecimalResult back = ParseDecimal(text);
        ASSERT_TRUE(back.ok()) << text;
        // Compared by value and not by parts: 12.50 is shown as 12.5, so the coefficient and scale
        // may differ on the way back.
        ASSERT_EQ(Compare(back.value, d), 0) << text;
    }
}

TEST(ValueRoundTrip, DoubleTextsConvertBack) {
    std::mt19937_64 rng(20052);
    for (int i = 0; i < 20000; ++i) {
        // Random bits can also form infinities and NaNs, which the next line skips.
        double d = std::bit_cast<double>(rng());
        if (!std::isfinite(d)) continue;
        if (i % 2) {
            int e = 0;
            // frexp keeps the mantissa, and ldexp gives it a new exponent from -100 to 99. Raw bit
            // patterns spread over some 2000 binary exponents, so few of them would reach the
            // digit comparison below.
            d = std::ldexp(std::frexp(d, &e), static_cast<int>(rng() % 200) - 100);  // 1e-30 to 1e30
        }
        std::string text = TextOf(Value{d});
        DecimalResult back = ParseDecimal(text);
        if (std::fabs(d) >= 7.9e28) {  // beyond the decimal range: still a number, too large
            ASSERT_EQ(back.status, Status::Overflow) << text;
            continue;
        }
        ASSERT_TRUE(back.ok()) << text;
        if (std::fabs(d) >= 1e-12) {  // the decimal keeps 28 places: only smaller values lose digits
            // Rounding to 15 digits moves a value by at most half a unit of the last one,
            // relatively 5e-15 when the leading digits are 1.0; the rest of the tolerance covers
            // the conversion back to double.
            ASSERT_NEAR(ToDouble(back.value) / d, 1.0, 6e-15) << text;
        }
    }
}

}  // namespace
}  // namespace tembrix
