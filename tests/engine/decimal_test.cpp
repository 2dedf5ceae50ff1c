/*
 * Checks the decimal type and its 256-bit helpers against results fixed in tables or computed with
 * GMP. Most rows travel as text: Dec parses the operands, the operation runs, and ToText turns the
 * result back for comparison, so a fault in parsing or printing can make arithmetic rows fail too.
 * Values that text cannot express, such as a negative zero or a chosen scale, are built with
 * FromParts. The division tests go below the decimal type and pass limbs to and from GMP through
 * ToMpz and FromMpz.
 */
#include "engine/decimal.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "engine/decimal_wide.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

constexpr const char* kMaxText = "79228162514264337593543950335";  // 2^96 - 1, odd
constexpr const char* kMinText = "-79228162514264337593543950335";
constexpr const char* kTiny = "0.0000000000000000000000000001";  // 10^-28

// For operands that must parse. It uses EXPECT because the ASSERT macros return without a value
// and so cannot stand in a function that returns one; after a failure the test goes on with
// whatever value the result holds.
Decimal Dec(std::string_view text) {
    DecimalResult r = ParseDecimal(text);
    EXPECT_TRUE(r.ok()) << "does not parse: " << text;
    return r.value;
}

// Serves failure messages, where a result may hold either a value or only a status.
std::string TextOr(const DecimalResult& r) {
    return r.ok() ? ToText(r.value) : std::string(FailureText(r.status));
}

// Works for any row type with a name member. The name becomes part of the test's name, so it must
// be unique within its instantiation and free of spaces and punctuation.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Failure reports name the row rather than dumping its bytes.
template <class Case>
void PrintCase(const Case& c, std::ostream* os) {
    *os << c.name;
}

// ---------------------------------------------------------------- arithmetic

struct ArithCase {
    const char* name;
    char op;
    const char* a;
    const char* b;
    const char* expected;  // text of the result; unused unless status is Ok
    // Comes last with a default so that successful rows can leave it out; failing rows give "" as
    // their expected text.
    Status status = Status::Ok;
};

// Any character other than the three named ones divides, so a row's op must be one of + - * /.
// Using default for "/" also gives every path a return value.
DecimalResult Apply(char op, const Decimal& a, const Decimal& b) {
    switch (op) {
        case '+': return Add(a, b);
        case '-': return Subtract(a, b);
        case '*': return Multiply(a, b);
        default: return Divide(a, b);
    }
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the row type. The non-template overload forwards to PrintCase.
void PrintTo(const ArithCase& c, std::ostream* os) { PrintCase(c, os); }

class Arithmetic : public ::testing::TestWithParam<ArithCase> {};

TEST_P(Arithmetic, GivesRoundedResult) {
    const ArithCase& c = GetParam();
    DecimalResult r = Apply(c.op, Dec(c.a), Dec(c.b));
    // The status comes first and ends the test on a mismatch, so that the value of a failed
    // operation is not compared as if it were a result.
    ASSERT_EQ(r.status, c.status) << c.a << ' ' << c.op << ' ' << c.b << " gave " << TextOr(r);
    if (c.status == Status::Ok) {
        EXPECT_EQ(ToText(r.value), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
        // The text cannot prove these limits, since ToText drops trailing zeros: a value with too
        // large a scale could print correctly. Both bounds are therefore checked on the stored
        // parts.
        EXPECT_LE(r.value.coefficient(), Decimal::kMaxCoefficient);
        EXPECT_LE(r.value.scale(), Decimal::kMaxScale);
    }
}

// Expected values: the exact result, rounded half-even at the largest scale
// <= 28 whose coefficient fits 96 bits (worked out by hand, digits checked
// with an exact decimal calculator).
INSTANTIATE_TEST_SUITE_P(Exact, Arithmetic, ::testing::Values(
    ArithCase{"AddMixedScales", '+', "12.5", "0.25", "12.75"},
    ArithCase{"SubtractToNegative", '-', "0", "5", "-5"},
    ArithCase{"SubtractToZero", '-', "0.10", "0.1", "0"},
    ArithCase{"AddOppositeSigns", '+', "-7.5", "2.25", "-5.25"},
    ArithCase{"MultiplySigns", '*', "-1.5", "-4", "6"},
    ArithCase{"DivideTerminates", '/', "1", "8", "0.125"},
    ArithCase{"DivideNegative", '/', "-10", "4", "-2.5"},
    ArithCase{"ScaleTwentyEightSum", '+', "1", kTiny, "1.0000000000000000000000000001"},
    ArithCase{"ScaleTwentyEightDifference", '-', "1", kTiny, "0.9999999999999999999999999999"},
    ArithCase{"MaxTimesOne", '*', kMaxText, "1", kMaxText},
    ArithCase{"MaxDividedByOne", '/', kMaxText, "1", kMaxText},
    ArithCase{"MaxDividedByMinusOne", '/', kMaxText, "-1", kMinText},
    ArithCase{"LargeProduct", '*', "100000000000000", "100000000000000",
              "10000000000000000000000000000"}),
    CaseName<ArithCase>);

// The number of places follows from the result, not from the operands. In
// 8000000000000000000000000000 - 1000000000000000000000000000.5 the first operand at one place
// would be 8 * 10^28, beyond 96 bits, yet the difference needs only 69999999999999999999999999995,
// which fits, so the .5 must be kept. The opposite happens in CarryDropsAPlace, where both
// operands fit at 28 places and their sum does not.
INSTANTIATE_TEST_SUITE_P(Rounded, Arithmetic, ::testing::Values(
    ArithCase{"OneThird", '/', "1", "3", "0.3333333333333333333333333333"},
    ArithCase{"TwoThirds", '/', "2", "3", "0.6666666666666666666666666667"},
    ArithCase{"ThirdOfMinusTwo", '/', "-2", "3", "-0.6666666666666666666666666667"},
    // 10 + 10^-28 needs 30 digits: one fraction digit goes, rounding down.
    ArithCase{"SumLosesTinyPart", '+', "10", kTiny, "10"},
    // 7.9228162514264337593543950336 does not fit at 28 places: rounded at 27.
    ArithCase{"CarryDropsAPlace", '+', "7.9228162514264337593543950335", kTiny,
              "7.922816251426433759354395034"},
    // 22 / 7 = 3.142857142857142857142857142857..., 28 places.
    ArithCase{"QuotientAtScaleTwentyEight", '/', "22", "7", "3.1428571428571428571428571429"},
    // 7922816251426433759354395033.5714...: at one place the quotient's floor
    // is the largest coefficient and rounding carries past it, so none.
    ArithCase{"QuotientCarriesPastTheLimit", '/', "55459713759985036315480765235", "7",
              "7922816251426433759354395034"},
    // 1/3 * 3 at 28 places: 0.9999999999999999999999999999 exactly.
    ArithCase{"ProductOfRoundedThird", '*', "0.3333333333333333333333333333", "3",
              "0.9999999999999999999999999999"},
    // 0.1234567890123456789012345678^2 = 0.0152415787532388367504953515...
    // 10^28 - 0.5 needs 30 digits at one place: a tie at scale 0, and
    // 9999999999999999999999999999 is odd.
    ArithCase{"DifferenceTieCarriesUp", '-', "10000000000000000000000000000", "0.5",
              "10000000000000000000000000000"},
    // The difference loses a leading digit, so one more place fits.
    ArithCase{"DifferenceLosingADigitKeepsAPlace", '-', "8000000000000000000000000000",
              "1000000000000000000000000000.5", "6999999999999999999999999999.5"},
    ArithCase{"NegativeDifferenceLosingADigit", '+', "-8000000000000000000000000000",
              "1000000000000000000000000000.5", "-6999999999999999999999999999.5"},
    ArithCase{"SquareAtScaleTwentyEight", '*', "0.1234567890123456789012345678",
              "0.1234567890123456789012345678", "0.0152415787532388367504953515"}),
    CaseName<ArithCase>);

// A half at the last kept digit goes to the even neighbour; anything beyond
// the half (the sticky tail) goes up.
INSTANTIATE_TEST_SUITE_P(Ties, Arithmetic, ::testing::Values(
    // ...330.5 and ...331.5 at scale 0 (30 digits do not fit).
    ArithCase{"AddTieToEvenDown", '+', "79228162514264337593543950330", "0.5",
              "79228162514264337593543950330"},
    ArithCase{"AddTieToEvenUp", '+', "79228162514264337593543950331", "0.5",
              "79228162514264337593543950332"},
    // ...033.45 and ...033.35 kept at one place.
    ArithCase{"AddTieAtOnePlaceDown", '+', "7922816251426433759354395033.4", "0.05",
              "7922816251426433759354395033.4"},
    ArithCase{"AddTieAtOnePlaceUp", '+', "7922816251426433759354395033.3", "0.05",
              "7922816251426433759354395033.4"},
    ArithCase{"SubtractTie", '-', "-79228162514264337593543950330", "0.5",
              "-79228162514264337593543950330"},
    // 0.5 * 10^-28 = 0.5 units at 28 places: even neighbour 0.
    ArithCase{"MultiplyTieToZero", '*', "0.5", kTiny, "0"},
    ArithCase{"MultiplyTieUp", '*', "1.5", kTiny, "0.0000000000000000000000000002"},
    ArithCase{"MultiplyTieDown", '*', "2.5", kTiny, "0.0000000000000000000000000002"},
    ArithCase{"MultiplyTieNegative", '*', "-3.5", kTiny, "-0.0000000000000000000000000004"},
    // (0.5 + 10^-28) * 10^-28: a half unit plus a tail far below it, so up.
    ArithCase{"MultiplyStickyTail", '*', "0.5000000000000000000000000001", kTiny, kTiny},
    // 81 - 18 * 10^-28 + 10^-56 keeps only 26 places: ...99|82 rounds up to 81.
    ArithCase{"MultiplyCarriesIntoWhole", '*', "8.9999999999999999999999999999",
              "8.9999999999999999999999999999", "81"},
    ArithCase{"DivideTieToZero", '/', kTiny, "2", "0"},
    ArithCase{"DivideTieUp", '/', "0.0000000000000000000000000003", "2",
              "0.0000000000000000000000000002"},
    ArithCase{"DivideTieDown", '/', "0.0000000000000000000000000005", "2",
              "0.0000000000000000000000000002"},
    // 10^-28 / 1.9999 = 0.50001... units: just above the half, so up.
    ArithCase{"DivideJustAboveHalf", '/', kTiny, "1.9999", "0.0000000000000000000000000001"},
    // 10^-28 / 2.0001 = 0.49997... units: just below, so down.
    ArithCase{"DivideJustBelowHalf", '/', kTiny, "2.0001", "0"},
    // kMax / 2 = ...975167.5 at scale 0: 167 is odd, so 168.
    ArithCase{"DivideMaxByTwo", '/', kMaxText, "2", "39614081257132168796771975168"}),
    CaseName<ArithCase>);

// kMax ends in 5 (odd): kMax + 0.5 is a tie whose even neighbour is kMax + 1.
INSTANTIATE_TEST_SUITE_P(Range, Arithmetic, ::testing::Values(
    ArithCase{"MaxPlusBelowHalfRoundsToMax", '+', kMaxText, "0.4", kMaxText},
    ArithCase{"MaxPlusHalfOverflows", '+', kMaxText, "0.5", "", Status::Overflow},
    ArithCase{"MaxPlusAboveHalfOverflows", '+', kMaxText, "0.5000000000000000000000000001", "",
              Status::Overflow},
    ArithCase{"MaxMinusHalfGoesToEven", '-', kMaxText, "0.5", "79228162514264337593543950334"},
    ArithCase{"MaxPlusOneOverflows", '+', kMaxText, "1", "", Status::Overflow},
    ArithCase{"MinMinusOneOverflows", '-', kMinText, "1", "", Status::Overflow},
    ArithCase{"MaxPlusMaxOverflows", '+', kMaxText, kMaxText, "", Status::Overflow},
    ArithCase{"MaxMinusMaxIsZero", '-', kMaxText, kMaxText, "0"},
    ArithCase{"ProductOverflows", '*', "1000000000000000", "100000000000000", "",
              Status::Overflow},
    ArithCase{"NegativeProductOverflows", '*', kMinText, "1.0000000000000000000000000001", "",
              Status::Overflow},
    // kMax * 0.9999999999999999999999999999 is below kMax: it fits.
    ArithCase{"ProductJustBelowMax", '*', kMaxText, "0.9999999999999999999999999999",
              "79228162514264337593543950327"},
    // Results whose coefficient lands exactly on the limit, or just past it.
    ArithCase{"ProductExactlyAtMax", '*', "7922816251426433759354395033.5",
              "1.0000000000000000000000000000", "7922816251426433759354395033.5"},
    ArithCase{"ProductJustPastMaxLosesAPlace", '*', "7.9228162514264337593543950335",
              "1.00000000000000000000000001", "7.922816251426433759354395113"},
    ArithCase{"QuotientExactlyAtMax", '/', kMaxText, "1", kMaxText},
    ArithCase{"QuotientJustPastMaxOverflows", '/', kMaxText, "0.9999999999999999999999999999",
              "", Status::Overflow},
    ArithCase{"QuotientOverflows", '/', kMaxText, "0.1", "", Status::Overflow},
    ArithCase{"QuotientOfTinyOverflows", '/', "10000000000", kTiny, "", Status::Overflow},
    ArithCase{"DivisionByZero", '/', "1", "0", "", Status::DivisionByZero},
    ArithCase{"ZeroByZero", '/', "0", "0.000", "", Status::DivisionByZero},
    ArithCase{"ZeroDividedIsZero", '/', "0", "-3", "0"}),
    CaseName<ArithCase>);

// ---------------------------------------------------------------- compare, negate

TEST(DecimalCompare, OrdersByValueWhateverTheScale) {
    // Equal values with differently written fractions must compare as 0, not merely print alike.
    EXPECT_EQ(Compare(Dec("1.50"), Dec("1.5")), 0);
    EXPECT_EQ(Compare(Dec("1.5"), Dec("1.49999999999999999999999999")), 1);
    EXPECT_EQ(Compare(Dec("-2"), Dec("-1.9")), -1);
    EXPECT_EQ(Compare(Dec("-1"), Dec("0.0000000000000000000000000001")), -1);
    // Both numbers have the same digits and differ only in scale, 0 against 28, so a comparison of
    // coefficients alone would call them equal.
    EXPECT_EQ(Compare(Dec(kMaxText), Dec("7.9228162514264337593543950335")), 1);
    EXPECT_EQ(Compare(Dec(kMinText), Dec(kMaxText)), -1);
}

TEST(DecimalNegativeZero, EqualsZeroAndPrintsZero) {
    // FromParts is used to ask for a sign on a zero coefficient. Whatever the type does with that
    // sign, it must not show in the text, in comparisons or in sums.
    Decimal negativeZero = Decimal::FromParts(true, 0, 3);
    EXPECT_EQ(ToText(negativeZero), "0");
    EXPECT_EQ(Compare(negativeZero, Decimal()), 0);
    EXPECT_EQ(Compare(Decimal(), negativeZero), 0);
    // Zero is below the smallest positive value even when it was built as negative.
    EXPECT_EQ(Compare(negativeZero, Dec(kTiny)), -1);
    EXPECT_EQ(ToText(Negate(Decimal())), "0");
    EXPECT_EQ(ToText(Dec("-0")), "0");
    EXPECT_EQ(ToText(Multiply(Dec("-5"), Decimal()).value), "0");
    // A signed zero must leave the other operand unchanged: -0 + -0.5 is -0.5.
    EXPECT_EQ(ToText(Add(negativeZero, Dec("-0.5")).value), "-0.5");
    EXPECT_EQ(ToText(Negate(Dec("-0.25"))), "0.25");
}

// ---------------------------------------------------------------- rounding

struct RoundCase {
    // The calculator tests have a different type of this name. The unnamed namespaces keep the two
    // apart as long as each source file is compiled by itself.
    const char* name;
    const char* a;
    // Digits to keep after the point. Zero rounds to a whole number, more places than the value
    // has changes nothing, and a negative count is an invalid argument.
    int32_t places;
    const char* expected;
    Status status = Status::Ok;
};

void PrintTo(const RoundCase& c, std::ostream* os) { PrintCase(c, os); }

class RoundPlacesCases : public ::testing::TestWithParam<RoundCase> {};

// Rounds to the nearest neighbour and, on an exact half, to the one whose last digit is even:
// 2.545 lies midway between 2.54 and 2.55 and gives 2.54, while 2.5451 is past the middle and
// gives 2.55.
TEST_P(RoundPlacesCases, RoundsTiesToEven) {
    const RoundCase& c = GetParam();
    DecimalResult r = RoundPlaces(Dec(c.a), c.places);
    ASSERT_EQ(r.status, c.status) << c.a;
    if (c.status == Status::Ok) {
        EXPECT_EQ(ToText(r.value), c.expected) << c.a;
    }
}

// In TieAtLastOfTwentyEight the operand has 29 places, so Dec already rounds 1.5 * 10^-28 to 2 *
// 10^-28, and RoundPlaces then has nothing left to remove. DropsToWhole is a tie between 2.000 and
// 2.001; the even one wins and prints as 2.
INSTANTIATE_TEST_SUITE_P(Decimal, RoundPlacesCases, ::testing::Values(
    RoundCase{"TieDownToEven", "2.545", 2, "2.54"},
    RoundCase{"TieUpToEven", "2.555", 2, "2.56"},
    RoundCase{"AboveTie", "2.5451", 2, "2.55"},
    RoundCase{"NegativeTie", "-2.545", 2, "-2.54"},
    RoundCase{"ThreePlaces", "1.23456", 3, "1.235"},
    RoundCase{"DropsToWhole", "2.0005", 3, "2"},
    RoundCase{"HalfToZero", "0.5", 0, "0"},
    RoundCase{"OneAndHalfToTwo", "1.5", 0, "2"},
    RoundCase{"MorePlacesUnchanged", "2.5", 5, "2.5"},
    RoundCase{"SamePlacesUnchanged", "2.545", 3, "2.545"},
    RoundCase{"ScaleTwentyEightToWhole", "7.9228162514264337593543950335", 0, "8"},
    RoundCase{"TieAtLastOfTwentyEight", "0.00000000000000000000000000015", 28,
              "0.0000000000000000000000000002"},
    RoundCase{"NegativePlaces", "2.5", -1, "", Status::InvalidArgument}),
    CaseName<RoundCase>);

TEST(DecimalFloor, GoesDownForNegatives) {
    // A negative value moves down only if its fraction is not zero: -2.000 stays -2, while -10^-28
    // goes all the way to -1.
    struct {
        const char* a;
        const char* expected;
    } cases[] = {{"-2.5", "-3"}, {"2.5", "2"}, {"-2", "-2"}, {"-2.000", "-2"},
                 {"0.9999999999999999999999999999", "0"}, {"-0.0000000000000000000000000001", "-1"},
                 {"7.9228162514264337593543950335", "7"}, {kMinText, kMinText}};
    // Floor returns a plain Decimal without a status. The step down cannot leave the range: a
    // value with a fraction has at least one decimal place, so its magnitude is at most a tenth of
    // the largest coefficient, and the smallest value is whole already.
    for (const auto& c : cases) EXPECT_EQ(ToText(Floor(Dec(c.a))), c.expected) << c.a;
}

TEST(DecimalToInt32, RoundsTiesToEvenWithinBounds) {
    // The bounds apply after rounding. 2147483646.5 is a tie that goes to the even 2147483646 and
    // fits, and 2147483647.4999999999999999999 rounds down to the upper bound.
    struct {
        const char* a;
        int32_t expected;
    } fits[] = {{"2.5", 2}, {"3.5", 4}, {"-3.5", -4}, {"-2.5", -2}, {"0.4999", 0},
                {"2147483647", 2147483647}, {"2147483646.5", 2147483646},
                {"2147483647.4999999999999999999", 2147483647}, {"-2147483648", INT32_MIN},
                // -2147483648.5 is a tie whose even neighbour is -2147483648.
                {"-2147483648.5", INT32_MIN}};
    for (const auto& c : fits) {
        Result<int32_t> r = ToInt32(Dec(c.a));
        ASSERT_TRUE(r.ok()) << c.a;
        EXPECT_EQ(r.value, c.expected) << c.a;
    }
    // 2147483647.5 lies above the upper bound by a half, and its even neighbour is 2147483648, so
    // it overflows. -2147483648.51 is past the half and rounds to -2147483649, one below the lower
    // bound.
    for (const char* a : {"2147483647.5", "2147483648", "-2147483648.51", "-2147483649", kMaxText,
                          kMinText}) {
        EXPECT_EQ(ToInt32(Dec(a)).status, Status::Overflow) << a;
    }
}

// ---------------------------------------------------------------- doubles

TEST(DecimalFromDouble, TakesFifteenSignificantDigits) {
    // The double is first cut to 15 significant digits, which hides binary noise:
    // 10.000000000000043 becomes 10.0000000000000 and prints as 10, and 123456789012345678 becomes
    // 123456789012346000. Only then is it rounded to 28 places, so 1.5e-28 is an exact tie that
    // goes up to the even 2, and 5e-29 one that goes down to 0.
    struct {
        double d;
        const char* expected;
    } cases[] = {
        {10.000000000000043, "10"},
        {2.302585092994046, "2.30258509299405"},
        {0.1, "0.1"},
        {-1.0 / 3.0, "-0.333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {7.9e28, "79000000000000000000000000000"},
        {1e-28, kTiny},
        {1.5e-28, "0.0000000000000000000000000002"},  // 15 digits exact, then a tie
        {5e-29, "0"},                                 // a tie at 28 places: even 0
        {1e-300, "0"},
        {std::numeric_limits<double>::denorm_min(), "0"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) {
        DecimalResult r = FromDouble(c.d);
        ASSERT_TRUE(r.ok()) << c.expected;
        EXPECT_EQ(ToText(r.value), c.expected);
    }
}

TEST(DecimalFromDouble, FailsOutsideTheRange) {
    // The limit is about 7.92e28, so -7.93e28 is already outside. Infinities count as too large,
    // but NaN has no magnitude and is reported as an invalid argument.
    EXPECT_EQ(FromDouble(1e29).status, Status::Overflow);
    EXPECT_EQ(FromDouble(-7.93e28).status, Status::Overflow);
    EXPECT_EQ(FromDouble(std::numeric_limits<double>::max()).status, Status::Overflow);
    EXPECT_EQ(FromDouble(std::numeric_limits<double>::infinity()).status, Status::Overflow);
    EXPECT_EQ(FromDouble(-std::numeric_limits<double>::infinity()).status, Status::Overflow);
    EXPECT_EQ(FromDouble(std::nan("")).status, Status::InvalidArgument);
}

TEST(DecimalToDouble, GivesNearestDouble) {
    // The comparisons are exact on purpose: the conversion has to give the nearest double, and a
    // tolerance would hide an error in the last bit.
    EXPECT_EQ(ToDouble(Dec("0.1")), 0.1);
    EXPECT_EQ(ToDouble(Dec("-2.5")), -2.5);
    EXPECT_EQ(ToDouble(Dec("0.3333333333333333333333333333")), 1.0 / 3.0);
    EXPECT_EQ(ToDouble(Dec(kMaxText)), std::ldexp(1.0, 96));  // 2^96 - 1 rounds to 2^96
    EXPECT_EQ(ToDouble(Dec(kTiny)), 1e-28);
    // 2^53 + 1 is halfway between two doubles: ties to even gives 2^53.
    EXPECT_EQ(ToDouble(Dec("9007199254740993")), 9007199254740992.0);
    // The tail of 10^-12 lifts the value just above the midpoint, so it must go up to 2^53 + 2. A
    // conversion that rounded the whole part first would lose the tail and settle on 2^53.
    EXPECT_EQ(ToDouble(Dec("9007199254740993.000000000001")), 9007199254740994.0);
    EXPECT_EQ(ToDouble(Decimal()), 0.0);
}

// ---------------------------------------------------------------- text

struct ParseCase {
    const char* name;
    // Only a pointer, so a text built at run time must outlive the test; the long ones below are
    // namespace-scope strings for this reason.
    const char* text;
    const char* expected;  // ToText of the parsed value
    Status status = Status::Ok;
};

void PrintTo(const ParseCase& c, std::ostream* os) { PrintCase(c, os); }

class Parse : public ::testing::TestWithParam<ParseCase> {};

// Texts of about 100,000 digits with an exponent part beyond 100,000: the
// value is the mantissa's own power of ten and the exponent's together.
std::string Padded(const char* head, size_t zeros, const char* tail) {
    // Puts the given number of zeros between head and tail: Padded("1", 3, "E-3") would be
    // 1000E-3, which is 1.
    return head + std::string(zeros, '0') + tail;
}
// 1 followed by 100010 zeros is 10^100010, and the exponent takes it back to 1. A parser that
// capped either the digit count or the exponent at 100,000 would get another value.
const std::string kLongOne = Padded("1", 100010, "E-100010");
// The 1 stands at place 100010 after the point, so the text means 10^-100010 * 10^100010 = 1.
const std::string kLongFractionOne = Padded("0.", 100009, "1E100010");
const std::string kLongTop = Padded("1", 100038, "E-100010");     // 10^28
const std::string kLongBottom = Padded("1", 100010, "E-100038");  // 10^-28
// One zero more than kLongTop: 100039 - 100010 leaves 10^29, just past the largest value.
const std::string kLongBeyondTop = Padded("1", 100039, "E-100010");
// This exponent does not fit 64 bits, so it cannot simply be accumulated in such an integer. The
// 100009 zeros after the point are far too few to offset it, and the value overflows.
const std::string kLongHugeExponent = Padded("0.", 100009, "1E99999999999999999999");
// The mirror case: the mantissa's 100010 zeros cannot make up for the exponent, so the value
// rounds to 0.
const std::string kLongHugeNegative = Padded("1", 100010, "E-99999999999999999999");

TEST_P(Parse, AcceptsOnlyNumbers) {
    const ParseCase& c = GetParam();
    DecimalResult r = ParseDecimal(c.text);
    ASSERT_EQ(r.status, c.status) << '"' << c.text << "\" gave " << TextOr(r);
    if (c.status == Status::Ok) {
        EXPECT_EQ(ToText(r.value), c.expected) << c.text;
    }
}

// The LongTail rows differ only beyond the 28th place. A 5 followed by zeros is a tie, so a last
// digit 3 goes up to 4 and a last digit 2 stays; a 1 far down the tail makes it more than a half,
// so the parser may not ignore late digits. A zero mantissa stays 0 whatever its exponent, where
// any other digit with that exponent would overflow.
INSTANTIATE_TEST_SUITE_P(Accepted, Parse, ::testing::Values(
    ParseCase{"Integer", "7", "7"},
    ParseCase{"LeadingZeros", "007", "7"},
    ParseCase{"Spaces", "  12.5  ", "12.5"},
    ParseCase{"Plus", "+3", "3"},
    ParseCase{"Minus", "-0.25", "-0.25"},
    ParseCase{"MinusZero", "-0", "0"},
    ParseCase{"TrailingPoint", "12.", "12"},
    ParseCase{"LeadingPoint", ".5", "0.5"},
    ParseCase{"TrailingFractionZeros", "12.50", "12.5"},
    ParseCase{"Exponent", "1.5E3", "1500"},
    ParseCase{"LowerExponent", "25e-2", "0.25"},
    ParseCase{"SignedExponent", "-2E+2", "-200"},
    ParseCase{"ExponentLeadingZeros", "1E0003", "1000"},
    ParseCase{"PointThenExponent", "5.E1", "50"},
    ParseCase{"TwentyEightNines", "9999999999999999999999999999", "9999999999999999999999999999"},
    ParseCase{"TwentyNineOnes", "11111111111111111111111111111", "11111111111111111111111111111"},
    ParseCase{"Max", kMaxText, kMaxText},
    ParseCase{"Min", kMinText, kMinText},
    ParseCase{"MaxAsExponent", "7.9228162514264337593543950335E28", kMaxText},
    // Past the precision: digits are rounded away, ties to even.
    ParseCase{"RoundsPastScaleTwentyEight", "0.00000000000000000000000000015",
              "0.0000000000000000000000000002"},
    ParseCase{"TieToEvenPastScaleTwentyEight", "0.00000000000000000000000000025",
              "0.0000000000000000000000000002"},
    ParseCase{"ThirtyDigitsRoundDown", "1.23456789012345678901234567891",
              "1.2345678901234567890123456789"},
    ParseCase{"LongTailAboveHalf", "0.333333333333333333333333333350000000000000000000001",
              "0.3333333333333333333333333334"},
    ParseCase{"LongTailExactHalf", "0.333333333333333333333333333350000000000000000000000",
              "0.3333333333333333333333333334"},
    ParseCase{"LongTailEvenHalf", "0.333333333333333333333333333250000000000000000000000",
              "0.3333333333333333333333333332"},
    ParseCase{"WholeTieToEven", "79228162514264337593543950334.5", "79228162514264337593543950334"},
    ParseCase{"WholeBelowMaxRoundsToMax", "79228162514264337593543950335.4999999", kMaxText},
    ParseCase{"TinyIsZero", "1E-29", "0"},
    ParseCase{"HugeNegativeExponent", "5E-99999999999999999999999", "0"},
    ParseCase{"ZeroWithHugeExponent", "0E99999999999999999999", "0"},
    ParseCase{"ManyLeadingFractionZeros",
              "0.000000000000000000000000000000000000000000000000000000000000000001E60",
              "0.000001"},
    ParseCase{"LongMantissaNegativeExponent", kLongOne.c_str(), "1"},
    ParseCase{"LongFractionPositiveExponent", kLongFractionOne.c_str(), "1"},
    ParseCase{"LongMantissaToTop", kLongTop.c_str(), "10000000000000000000000000000"},
    ParseCase{"LongMantissaToBottom", kLongBottom.c_str(), kTiny},
    ParseCase{"LongMantissaHugeNegativeExponent", kLongHugeNegative.c_str(), "0"}),
    CaseName<ParseCase>);

// These texts are malformed, which is a different status from being too large. At least one
// mantissa digit is needed, so "." and "E5" fail, and so does an exponent mark without digits
// after it. Spaces are allowed around the number but not inside it, and a tab is not taken as a
// space.
INSTANTIATE_TEST_SUITE_P(Rejected, Parse, ::testing::Values(
    ParseCase{"Empty", "", "", Status::ConversionFailure},
    ParseCase{"LoneMinus", "-", "", Status::ConversionFailure},
    ParseCase{"LoneSpace", " ", "", Status::ConversionFailure},
    ParseCase{"LonePoint", ".", "", Status::ConversionFailure},
    ParseCase{"TwoPointsTogether", "1..2", "", Status::ConversionFailure},
    ParseCase{"TwoPoints", "1.2.3", "", Status::ConversionFailure},
    ParseCase{"Letters", "abc", "", Status::ConversionFailure},
    // The neighbours of '0' and '9' amid a long run of digits.
    ParseCase{"SlashAmidDigits", "12345/789012", "", Status::ConversionFailure},
    ParseCase{"ColonAmidDigits", "1234567:9012", "", Status::ConversionFailure},
    ParseCase{"PointAfterLongRun", "1234567890123456789.01.2", "", Status::ConversionFailure},
    ParseCase{"FailureText", "Not a number", "", Status::ConversionFailure},
    ParseCase{"OverflowText", "Overflow", "", Status::ConversionFailure},
    ParseCase{"ExponentWithoutDigits", "1E", "", Status::ConversionFailure},
    ParseCase{"ExponentSignWithoutDigits", "1E+", "", Status::ConversionFailure},
    ParseCase{"ExponentWithoutMantissa", "E5", "", Status::ConversionFailure},
    ParseCase{"PointAndExponentOnly", ".E5", "", Status::ConversionFailure},
    ParseCase{"InnerSpace", "1 2", "", Status::ConversionFailure},
    ParseCase{"SpaceAfterSign", "- 2", "", Status::ConversionFailure},
    ParseCase{"TwoSigns", "--2", "", Status::ConversionFailure},
    ParseCase{"TrailingSign", "2-", "", Status::ConversionFailure},
    ParseCase{"Comma", "1,5", "", Status::ConversionFailure},
    ParseCase{"Tab", "\t1", "", Status::ConversionFailure},
    ParseCase{"PointInExponent", "1E2.5", "", Status::ConversionFailure},
    ParseCase{"Hex", "0x10", "", Status::ConversionFailure}),
    CaseName<ParseCase>);

// Well-formed numbers beyond the range. MaxPlusHalf is a tie whose even neighbour is one past the
// largest coefficient, so rounding itself pushes it out, whereas the same number ending in
// .4999999 is accepted. TwentyNineNines has as many digits as the largest value, so counting
// digits is not enough.
INSTANTIATE_TEST_SUITE_P(OutOfRange, Parse, ::testing::Values(
    ParseCase{"TwentyNineNines", "99999999999999999999999999999", "", Status::Overflow},
    ParseCase{"MaxPlusOne", "79228162514264337593543950336", "", Status::Overflow},
    ParseCase{"MaxPlusHalf", "79228162514264337593543950335.5", "", Status::Overflow},
    ParseCase{"Exponent", "1E30", "", Status::Overflow},
    ParseCase{"NegativeExponent", "-1E29", "", Status::Overflow},
    ParseCase{"LongMantissa", "1234567890123456789012345678901234567890", "", Status::Overflow},
    ParseCase{"HugeExponent", "1E99999999999999999999999999", "", Status::Overflow},
    ParseCase{"LongMantissaBeyondTop", kLongBeyondTop.c_str(), "", Status::Overflow},
    ParseCase{"LongFractionHugeExponent", kLongHugeExponent.c_str(), "", Status::Overflow}),
    CaseName<ParseCase>);

// Nothing measures the time here: work that grows with the square of the length would only show as
// a test that runs very long. Each text has about a million characters.
TEST(DecimalParse, LongTextTakesLinearTime) {
    std::string digits(1'000'000, '1');
    EXPECT_EQ(ParseDecimal(digits).status, Status::Overflow);
    // The value is 10^-1000001, far below half a unit at 28 places. It must parse successfully as
    // zero and not be taken for a failure.
    std::string fraction = "0." + std::string(1'000'000, '0') + "1";
    DecimalResult r = ParseDecimal(fraction);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value.IsZero());
    // An exponent of a million nines overflows any built-in integer, so it must saturate or be cut
    // short while staying negative; the value is then 0.
    std::string exponent = "1E-" + std::string(1'000'000, '9');
    EXPECT_TRUE(ParseDecimal(exponent).value.IsZero());
}

// FromParts gives exact control of coefficient and scale, so 1250 at scale 2 shows that a trailing
// fraction zero is dropped. Zeros of the whole part have to stay: 1000000000 at scale 0 keeps them
// all, and 100 * 10^19 at scale 19 loses its 19 fraction zeros but still prints 100.
TEST(DecimalToText, DropsTrailingZerosAndNeverUsesExponents) {
    struct {
        Decimal d;
        const char* expected;
    } cases[] = {
        {Decimal::FromParts(false, 1250, 2), "12.5"},
        {Decimal::FromParts(false, 30, 1), "3"},
        {Decimal::FromParts(true, 25, 2), "-0.25"},
        {Decimal::FromParts(false, 5, 2), "0.05"},
        {Decimal::FromParts(false, 0, 28), "0"},
        {Decimal::FromParts(true, 0, 0), "0"},
        {Decimal::FromParts(false, 1, 28), kTiny},
        {Decimal::FromParts(true, Decimal::kMaxCoefficient, 28), "-7.9228162514264337593543950335"},
        {Decimal::FromParts(false, Decimal::kMaxCoefficient, 0), kMaxText},
        {Decimal::FromParts(false, 1000000000, 0), "1000000000"},
        {Decimal::FromInt(-42), "-42"},
        // Digits are written in pieces split at 10^10 and 10^19: zeros
        // inside a piece and whole zero pieces must survive.
        {Decimal::FromParts(false, uint128(10000000000000000000ULL), 0), "10000000000000000000"},
        {Decimal::FromParts(false, uint128(9999999999999999999ULL), 0), "9999999999999999999"},
        {Decimal::FromParts(false, uint128(123) * 10000000000000000000ULL + 70000000005ULL, 20),
         "12.30000000070000000005"},
        {Decimal::FromParts(false, uint128(100) * 10000000000000000000ULL, 19), "100"},
    };
    // No case label is needed, since a mismatch prints the expected text itself.
    for (const auto& c : cases) EXPECT_EQ(ToText(c.d), c.expected);
}

// ---------------------------------------------------------------- wide division

mpz_class ToMpz(const wide::U256& w) {
    mpz_class r;
    // Reads four 64-bit words, least significant first (the -1), in the machine's byte order and
    // with no unused bits. This fixes limb[0] as the lowest limb.
    mpz_import(r.get_mpz_t(), 4, -1, sizeof(uint64_t), 0, 0, w.limb);
    return r;
}

// The value must be non-negative and below 2^256: mpz_export ignores the sign and would write past
// the four limbs for a larger one.
wide::U256 FromMpz(const mpz_class& v) {
    wide::U256 w;
    // mpz_export writes only as many words as the value needs, and none for zero. The limbs above
    // them keep their initial contents, so the result is right only if a default-constructed U256
    // is zero.
    mpz_export(w.limb, nullptr, -1, sizeof(uint64_t), 0, 0, v.get_mpz_t());
    return w;
}

// The digit count comes from a table by bit length: every power of ten and
// its neighbours below is where a wrong entry would show, and the ends.
TEST(WideDigits, CountsAtEveryPowerOfTen) {
    EXPECT_EQ(wide::Digits(0), 0);
    EXPECT_EQ(wide::Digits(1), 1);
    // 10^38 is the largest power of ten below 2^128, so the loop ends there. For d = 3 it checks
    // that 999 has 3 digits and 1000 has 4.
    for (int d = 1; d <= 38; ++d) {
        EXPECT_EQ(wide::Digits(wide::kPow10[d] - 1), d) << d;
        EXPECT_EQ(wide::Digits(wide::kPow10[d]), d + 1) << d;
    }
    // 2^127 and 2^128 - 1 are the two ends of the top bit length, and both have 39 digits.
    EXPECT_EQ(wide::Digits(uint128(1) << 127), 39);
    EXPECT_EQ(wide::Digits(~uint128(0)), 39);
}

// Windows whose top limb equals the divisor's top limb are about 2^-64
// likely from random operands, so they are built here: a remainder of d - 1
// after the first quotient limb puts v1 on top of the second window.
TEST(WideDivision, ExactWhereTheWindowTopMeetsTheDivisor) {
    // The base of one limb: multiplying by b moves a value up by 64 bits.
    const mpz_class b = mpz_class(1) << 64;
    struct {
        // The divisor's high and low limb, the first quotient limb and the dividend's lowest limb.
        // v1 needs its top bit set, and v0 must not be 0, or d - 1 would have v1 - 1 on top and
        // the window would miss its mark.
        uint64_t v1, v0, q1, u0;
    } cases[] = {
        {0x8000000000000001ull, 5, 7, 3},
        {0xffffffffffffffffull, 1, 0, 0},                   // rhat overflows at once
        {0x8000000000000000ull, 0xffffffffffffffffull, 1, ~0ull},
        {0xc000000000000000ull, 2, 0xffffffffull, 1},
    };
    for (const auto& c : cases) {
        // The casts pick a constructor that gmpxx has; they keep the full limb only where unsigned
        // long has 64 bits.
        mpz_class d =
            mpz_class(static_cast<unsigned long>(c.v1)) * b + static_cast<unsigned long>(c.v0);
        // The part above the lowest limb is (q1 + 1) * d - 1 = q1 * d + (d - 1), so the first step
        // gives q1 and leaves d - 1. With base 10 for b, v1=8, v0=5, q1=7 and u0=3: d is 85, 8 *
        // 85 - 1 is 679 = 7 * 85 + 84, and the remainder's top digit is again 8.
        mpz_class n = ((mpz_class(static_cast<unsigned long>(c.q1)) + 1) * d - 1) * b +
                      static_cast<unsigned long>(c.u0);
        uint128 rem = 0;
        uint128 q = wide::DivNormalized(FromMpz(n), c.v1, c.v0, rem);
        EXPECT_EQ(ToMpz(wide::U256::From(q)), mpz_class(n / d)) << c.v1 << ' ' << c.v0;
        EXPECT_EQ(ToMpz(wide::U256::From(rem)), mpz_class(n % d)) << c.v1 << ' ' << c.v0;
    }
}

// Random normalized divisors and dividends up to the largest with a
// quotient below 2^128: the estimate of a quotient limb is one or two too
// large often enough here that both corrections are taken, and checked.
TEST(WideDivision, MatchesExactQuotientAndRemainder) {
    // A fixed seed makes a failure repeatable, and the loop index in the message tells which pair
    // it was.
    std::mt19937_64 rng(0x0d1u);
    for (int i = 0; i < 50000; ++i) {
        // Setting bit 63 makes the divisor normalized, as DivNormalized expects of its high limb.
        const uint64_t v1 = rng() | (uint64_t(1) << 63), v0 = rng();
        const uint128 d = (uint128(v1) << 64) | v0;
        // n = q * d + r with q < 2^128 and r < d; every seventh remainder is
        // d - 1, the largest, where a correction is most likely missed.
        mpz_class q = ToMpz(wide::U256::From((uint128(rng()) << 64) | rng()));
        // Taking the value modulo d ensures r < d; without that, q and r would not be the true
        // quotient and remainder of n.
        uint128 r = ((uint128(rng()) << 64) | rng()) % d;
        if (i % 7 == 0) r = d - 1;
        // The largest possible n is (2^128 - 1) * d + d - 1 = 2^128 * d - 1, which is below 2^256
        // and so fits the four limbs. Because n is built from q and r, the expected results need
        // no second division to compute them.
        mpz_class n = q * ToMpz(wide::U256::From(d)) + ToMpz(wide::U256::From(r));
        uint128 rem = 0;
        uint128 got = wide::DivNormalized(FromMpz(n), v1, v0, rem);
        ASSERT_EQ(ToMpz(wide::U256::From(got)), q) << i;
        ASSERT_EQ(rem, r) << i;
    }
}

// The one-step division by 10^j estimates from the top 128 bits and may fall
// one short: exact multiples of 10^j with nonzero low bits are where it does.
TEST(WideDivision, DividesWideValuesByLargePowersOfTen) {
    const mpz_class limit = mpz_class(1) << 192;
    // 20 is the smallest power for which every dividend below 2^192 has a quotient within 128
    // bits: 2^192 / 10^20 is about 6.3 * 10^37, while 10^19 would give 6.3 * 10^38, above 2^128.
    for (int j = 20; j <= 37; ++j) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, j);
        // The smallest nonzero quotient, one close to the largest possible, one in the middle and
        // the largest coefficient. The mpz_class wrappers turn gmpxx's unevaluated expressions
        // into values of one type for the array.
        const mpz_class quotients[] = {mpz_class(1), mpz_class(limit / p - 1),
                                       mpz_class(limit / p / 3), (mpz_class(1) << 96) - 1};
        // Remainder 0 gives the exact multiples, where an estimate one too small would leave a
        // remainder of a whole p. p - 1 is the other end, where correcting once too often would
        // show.
        const mpz_class remainders[] = {mpz_class(0), mpz_class(1), mpz_class(p / 2),
                                        mpz_class(p - 1)};
        for (const mpz_class& q : quotients) {
            for (const mpz_class& r : remainders) {
                mpz_class w = q * p + r;
                // Drops the products outside the 192-bit range. This happens to the quotient 2^96
                // - 1 from j = 29 on, as (2^96 - 1) * 10^29 is about 7.9 * 10^57 against a limit
                // of about 6.3 * 10^57.
                if (w >= limit) continue;
                uint128 rem = 0;
                uint128 got = wide::DivPow10Wide(FromMpz(w), j, rem);
                EXPECT_EQ(ToMpz(wide::U256::From(got)), q) << j;
                EXPECT_EQ(ToMpz(wide::U256::From(rem)), r) << j;
            }
        }
    }
}

}  // namespace
}  // namespace tembrix
