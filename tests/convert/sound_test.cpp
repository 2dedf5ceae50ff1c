#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "convert/math.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using Formula = ValueResult (*)(const Value&);

// nullptr stands for the empty value.
Value Arg(const char* text) {
    if (text == nullptr) return Value{};
    DecimalResult d = ParseDecimal(text);
    EXPECT_TRUE(d.ok()) << text;
    return Value{d.value};
}

enum class Kind { Decimal, Int16Zero };

struct LevelCase {
    const char* name;
    Formula formula;
    const char* arg;
    const char* text;
    Kind kind;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, GiveEveryDigit) {
    const LevelCase& c = GetParam();
    ValueResult r = c.formula(Arg(c.arg));
    ASSERT_TRUE(r.ok()) << FailureText(r.status);
    EXPECT_EQ(TextOf(r.value), c.text);
    if (c.kind == Kind::Decimal) {
        EXPECT_TRUE(std::holds_alternative<Decimal>(r.value));
    } else {
        EXPECT_TRUE(std::holds_alternative<int16_t>(r.value));
    }
}

// The digits follow from the kinds of number at each step: ln and exp in
// double, a double meeting a decimal at 15 significant digits, decimal
// quotients and products rounded to what 96 bits hold.
INSTANTIATE_TEST_SUITE_P(TowardDecibels, Levels, ::testing::Values(
    // to decimal(ln 10) is exactly the constant, so the quotient is 1.
    LevelCase{"WattsTen", convert::Math::WattsToDbm, "10", "10", Kind::Decimal},
    LevelCase{"WattsOne", convert::Math::WattsToDbm, "1", "0", Kind::Decimal},
    LevelCase{"PascalReference", convert::Math::PascalToDbSpl, "0.00002", "0", Kind::Decimal},
    LevelCase{"VoltsDbuReference", convert::Math::VoltsToDbu, "0.775", "0", Kind::Decimal},
    LevelCase{"PascalTwenty", convert::Math::PascalToDbSpl, "0.0002", "20", Kind::Decimal},
    LevelCase{"VoltsDbuTwenty", convert::Math::VoltsToDbu, "7.75", "20", Kind::Decimal},
    LevelCase{"VoltsDbvTwenty", convert::Math::VoltsToDbv, "10", "20", Kind::Decimal},
    // ln 1000 rounded to 15 digits is not 3 times the constant.
    LevelCase{"WattsThousandIsNotThirty", convert::Math::WattsToDbm, "1000", "29.999999999999956570551809675", Kind::Decimal},
    LevelCase{"WattsTwo", convert::Math::WattsToDbm, "2", "3.010299956639804965827600292", Kind::Decimal},
    LevelCase{"WattsHalfMirrorsTwo", convert::Math::WattsToDbm, "0.5", "-3.010299956639804965827600292", Kind::Decimal},
    LevelCase{"WattsZero", convert::Math::WattsToDbm, "0", "0", Kind::Int16Zero},
    LevelCase{"PascalZero", convert::Math::PascalToDbSpl, "0", "0", Kind::Int16Zero},
    LevelCase{"VoltsDbuZero", convert::Math::VoltsToDbu, "0", "0", Kind::Int16Zero},
    LevelCase{"VoltsDbvZero", convert::Math::VoltsToDbv, "0", "0", Kind::Int16Zero},
    LevelCase{"EmptyIsZero", convert::Math::PascalToDbSpl, nullptr, "0", Kind::Int16Zero}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(FromDecibels, Levels, ::testing::Values(
    // exp(c) is 10.000000000000043 as a double; at 15 digits it is 10.
    LevelCase{"DbmTen", convert::Math::DbmToWatts, "10", "10", Kind::Decimal},
    LevelCase{"DbvTwenty", convert::Math::DbvToVolts, "20", "10", Kind::Decimal},
    // 0.775 is applied to the decimal 10, not to the double.
    LevelCase{"DbuTwenty", convert::Math::DbuToVolts, "20", "7.75", Kind::Decimal},
    // The double product 10.000000000000043 * 0.00002 rounds up in its 15th digit.
    LevelCase{"DbSplTwenty", convert::Math::DbSplToPascal, "20", "0.000200000000000001", Kind::Decimal},
    LevelCase{"DbmTwenty", convert::Math::DbmToWatts, "20", "100.000000000001", Kind::Decimal},
    // exp(-c) at 15 digits.
    LevelCase{"DbmNegativeTen", convert::Math::DbmToWatts, "-10", "0.0999999999999996", Kind::Decimal},
    // Just below the decimal range: the double's 15 digits, then zeros.
    LevelCase{"DbmNearRange", convert::Math::DbmToWatts, "288", "63095734448027100000000000000", Kind::Decimal},
    // No zero test in DbmToWatts: 0 dBm, and an empty value, are 1 milliwatt.
    LevelCase{"DbmZeroIsOne", convert::Math::DbmToWatts, "0", "1", Kind::Decimal},
    LevelCase{"DbmEmptyIsOne", convert::Math::DbmToWatts, nullptr, "1", Kind::Decimal},
    LevelCase{"DbSplZero", convert::Math::DbSplToPascal, "0", "0", Kind::Int16Zero},
    LevelCase{"DbuZero", convert::Math::DbuToVolts, "0", "0", Kind::Int16Zero},
    LevelCase{"DbvZero", convert::Math::DbvToVolts, "0", "0", Kind::Int16Zero}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelFailureCase {
    const char* name;
    Formula formula;
    const char* arg;
    Status status;
};

class LevelFailures : public ::testing::TestWithParam<LevelFailureCase> {};

TEST_P(LevelFailures, ReportTheFailure) {
    const LevelFailureCase& c = GetParam();
    EXPECT_EQ(c.formula(Arg(c.arg)).status, c.status);
}

INSTANTIATE_TEST_SUITE_P(All, LevelFailures, ::testing::Values(
    LevelFailureCase{"NegativeWatts", convert::Math::WattsToDbm, "-1", Status::InvalidArgument},
    LevelFailureCase{"NegativePascal", convert::Math::PascalToDbSpl, "-1", Status::InvalidArgument},
    LevelFailureCase{"NegativeVoltsDbu", convert::Math::VoltsToDbu, "-1", Status::InvalidArgument},
    LevelFailureCase{"NegativeVoltsDbv", convert::Math::VoltsToDbv, "-1", Status::InvalidArgument},
    // 10^28.9 is past 2^96.
    LevelFailureCase{"DbmPastRange", convert::Math::DbmToWatts, "289", Status::Overflow},
    // exp itself overflows to infinity.
    LevelFailureCase{"DbmExpInfinite", convert::Math::DbmToWatts, "10000000000", Status::Overflow},
    LevelFailureCase{"DbSplPastRange", convert::Math::DbSplToPascal, "700", Status::Overflow},
    LevelFailureCase{"DbuPastRange", convert::Math::DbuToVolts, "600", Status::Overflow},
    LevelFailureCase{"DbvPastRange", convert::Math::DbvToVolts, "600", Status::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
