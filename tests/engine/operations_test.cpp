// The operator table, the semitone shift among them, on operand kinds that
// keys alone rarely produce (a double or an integer as a): these reach
// Evaluate through "=" repeats and through values written by the panels.
#include "engine/operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/key_codes.h"
#include "tests/support/value_kinds.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using enum testing::KindIndex;

Value D(int64_t coefficient, int scale = 0) {
    return Value{Decimal::FromParts(coefficient < 0, uint128(coefficient < 0 ? -coefficient : coefficient), scale)};
}

struct OpCase {
    const char* name;
    int32_t op;
    Value a;
    Value b;
    int kind;
    const char* text;
    Status status = Status::Ok;
};

class Operations : public ::testing::TestWithParam<OpCase> {};

TEST_P(Operations, GiveKindAndText) {
    const OpCase& c = GetParam();
    ValueResult r = Operate(c.op, c.a, c.b);
    ASSERT_EQ(r.status, c.status);
    if (c.status != Status::Ok) return;
    EXPECT_EQ(r.value.index(), static_cast<size_t>(c.kind));
    EXPECT_EQ(TextOf(r.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Operations,
    ::testing::Values(
        OpCase{"IntDivDoubleOperandRounds", keys::kIntDivide, Value{7.5}, D(2), kInt32, "4"},
        OpCase{"IntDivDoubleOperandTiesToEven", keys::kIntDivide, Value{6.5}, D(1), kInt32, "6"},
        OpCase{"IntDivDoubleBeyond32Bits", keys::kIntDivide, Value{3e9}, D(1), 0, "", Status::Overflow},
        OpCase{"IntDivInt32", keys::kIntDivide, Value{int32_t{-7}}, D(2), kInt32, "-3"},
        OpCase{"PowerOfInt32", keys::kPower, Value{int32_t{3}}, D(2), kDouble, "9"},
        OpCase{"MeanInt32AndDecimal", keys::kMean, Value{int32_t{7}}, D(8), kDecimal, "7.5"},
        OpCase{"MeanOfDoubles", keys::kMean, Value{1e308}, Value{1e308}, kDouble, "1E+308"},
        OpCase{"IntKeepsDouble", keys::kInt, Value{-2.5}, Value{-2.5}, kDouble, "-3"},
        OpCase{"IntKeepsInt32", keys::kInt, Value{int32_t{4}}, Value{int32_t{4}}, kInt32, "4"},
        OpCase{"SqrOfInt32", keys::kSqrt, Value{int32_t{16}}, Value{int32_t{16}}, kDouble, "4"},
        OpCase{"SqrOfNegativeDouble", keys::kSqrt, Value{-1e-300}, Value{}, 0, "", Status::InvalidArgument},
        // A double rounds as the 15 digits shown: the binary 1.015 lies just
        // below 1.015 but rounds like the text, ties to even, to 1.02.
        OpCase{"RoundDoubleAsShown", keys::kRound, Value{1.015}, Value{int16_t{2}}, kDouble, "1.02"},
        OpCase{"RoundDoubleTieDown", keys::kRound, Value{1.025}, Value{int16_t{2}}, kDouble, "1.02"},
        OpCase{"RoundWholeDoubleUnchanged", keys::kRound, Value{1e300}, Value{int16_t{0}}, kDouble, "1E+300"},
        OpCase{"RoundKeepsInt32", keys::kRound, Value{int32_t{3}}, Value{int16_t{2}}, kInt32, "3"},
        OpCase{"RoundPlacesBeyond32Bits", keys::kRound, D(1), D(3000000000), 0, "", Status::Overflow},
        OpCase{"UnknownOperator", 0, D(1), D(1), 0, "", Status::InvalidArgument},
        // "ss": a / 2^(b / -12), the factor converted at 15 digits when a is a
        // decimal.
        OpCase{"SemitoneOctaveUp", keys::kSemitone, D(440), D(12), kDecimal, "880"},
        OpCase{"SemitoneOctaveDown", keys::kSemitone, D(440), D(-12), kDecimal, "220"},
        // f = 2^(-1/12) = 0.943874312681693 (15 digits); 440 / f exactly at 28 digits.
        OpCase{"SemitoneOneUp", keys::kSemitone, D(440), D(1), kDecimal, "466.16376151808966780704948562"},
        OpCase{"SemitoneDoubleStaysDouble", keys::kSemitone, Value{440.0}, D(1), kDouble, "466.16376151809"},
        OpCase{"SemitoneInt32GivesDouble", keys::kSemitone, Value{int32_t{440}}, D(-24), kDouble, "110"},
        OpCase{"SemitoneFactorBeyondDecimalRange", keys::kSemitone, D(1), D(-1200), 0, "", Status::Overflow},  // f = 2^100
        OpCase{"SemitoneFactorBeyondDoubles", keys::kSemitone, Value{1.0}, D(-13000), 0, "", Status::Overflow},
        // f = 2^-1000 is a double but 0 at 15 digits in decimal; 2^-1083 is 0
        // already as a double. Either way a / f divides by zero.
        OpCase{"SemitoneFactorZeroAsDecimal", keys::kSemitone, D(5), D(12000), 0, "", Status::DivisionByZero},
        OpCase{"SemitoneFactorUnderflows", keys::kSemitone, D(5), D(13000), 0, "", Status::DivisionByZero},
        OpCase{"SemitoneZeroOverUnderflow", keys::kSemitone, D(0), D(13000), 0, "", Status::DivisionByZero},
        OpCase{"SemitoneDoubleOverUnderflow", keys::kSemitone, Value{1.0}, D(13000), 0, "", Status::DivisionByZero},
        OpCase{"SemitoneDoubleOverTinyFactor", keys::kSemitone, Value{1.0}, D(12000), kDouble, "1.07150860718627E+301"},
        OpCase{"SemitoneDoubleOverSubnormalFactor", keys::kSemitone, Value{1.0}, D(12800), 0, "", Status::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
