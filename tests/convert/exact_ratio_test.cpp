#include <gtest/gtest.h>

#include <string>

#include "convert/exact_ratio.h"

namespace tembrix {
namespace {

using convert::ExactRatio;

ExactRatio Of(std::string_view text) { return ExactRatio::Of(engine::ParseDecimal(text).value); }

struct RoundCase {
    const char* name;
    ExactRatio value;
    int places;
    bool sign;
    const char* text;
};

class ExactHalfAway : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ExactHalfAway, RoundsOnceFromTheExactValue) {
    EXPECT_EQ(convert::HalfAwayText(GetParam().value, GetParam().places, GetParam().sign), GetParam().text);
}

const ExactRatio kMax = Of("79228162514264337593543950335");
const ExactRatio kTiny = Of("0.0000000000000000000000000001");

INSTANTIATE_TEST_SUITE_P(
    Values, ExactHalfAway,
    ::testing::Values(
        RoundCase{"HalfUp", Of("1.7875"), 3, false, "1.788"},
        RoundCase{"NegativeHalfAway", Of("-2.5"), 0, false, "-3"},
        RoundCase{"PadsPlaces", Of("2"), 3, false, "2.000"},
        RoundCase{"SignedPositive", Of("0.25"), 1, true, "+0.3"},
        RoundCase{"NegativeToZeroHasNoMinus", Of("-0.0004"), 3, false, "0.000"},
        RoundCase{"NegativeToZeroWithSign", Of("-0.0004"), 3, true, "+0.000"},
        RoundCase{"Zero", ExactRatio{}, 2, false, "0.00"},
        // 2.4691349999999999999999999999 / 2 is just below the half that its
        // 28-digit quotient 1.2345675 shows.
        RoundCase{"QuotientJustBelowAHalf", Of("2.4691349999999999999999999999").Over(ExactRatio::Whole(2)), 6, false,
                  "1.234567"},
        RoundCase{"Third", ExactRatio::Whole(1).Over(ExactRatio::Whole(3)), 28, false, "0.3333333333333333333333333333"},
        RoundCase{"TwoThirdsNegative", ExactRatio::Whole(-2).Over(ExactRatio::Whole(3)), 2, false, "-0.67"},
        RoundCase{"WideTerms", kMax.Times(kMax).Over(kMax), 0, false, "79228162514264337593543950335"},
        RoundCase{"TinyOverHuge", kTiny.Over(kMax), 28, false, "0.0000000000000000000000000000"},
        RoundCase{"DifferenceAcrossZero", Of("0.1").Minus(Of("0.35")), 2, false, "-0.25"},
        RoundCase{"DifferenceOfNegatives", Of("-0.1").Minus(Of("-0.35")), 2, true, "+0.25"},
        RoundCase{"DifferenceOfSigns", Of("0.1").Minus(Of("-0.35")), 3, false, "0.450"},
        RoundCase{"NegativeOverNegative", Of("-3").Over(Of("-8")), 2, false, "0.38"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactRatio, FitsTheDecimalUpToItsLargestValue) {
    EXPECT_TRUE(kMax.FitsDecimal());
    EXPECT_FALSE(kMax.Times(ExactRatio::Whole(10)).Over(ExactRatio::Whole(9)).FitsDecimal());
    EXPECT_TRUE(Of("-79228162514264337593543950335").FitsDecimal());
    EXPECT_FALSE(ExactRatio::Whole(1).Over(kTiny).Times(ExactRatio::Whole(1000)).FitsDecimal());
}

TEST(ExactRatio, EntersTheRoundedFigure) {
    EXPECT_EQ(ToText(*convert::HalfAwayDecimal(Of("78.125"), 2)), "78.13");
    EXPECT_EQ(ToText(*convert::HalfAwayDecimal(Of("-78.125"), 2)), "-78.13");
    EXPECT_FALSE(convert::HalfAwayDecimal(kMax.Times(kMax), 0).has_value());
}

}  // namespace
}  // namespace tembrix
