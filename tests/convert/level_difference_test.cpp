#include <gtest/gtest.h>

#include <string>

#include "convert/level_difference.h"

namespace tembrix {
namespace {

struct SourceCase {
    const char* name;
    const char* total;
    const char* background;
    const char* source;
};

class SourceLevels : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceLevels, TakeTheBackgroundsPowerAway) {
    const convert::SourceLevel level = convert::SourceLevelForText(GetParam().total, GetParam().background);
    ASSERT_EQ(level.reason, "");
    EXPECT_EQ(level.text, GetParam().source);
}

// 10 log10(10^(T/10) - 10^(B/10)), worked out at 50 digits and rounded by hand.
INSTANTIATE_TEST_SUITE_P(
    Backgrounds, SourceLevels,
    ::testing::Values(
        SourceCase{"TenDbBelow", "90", "80", "89.54"},                    // 90 + 10 log10(0.9) = 89.5424
        SourceCase{"ThreeDbBelow", "90", "87", "86.98"},                  // 86.9794
        SourceCase{"TenthOfADbBelow", "90", "89.9", "73.57"},             // 90 + 10 log10(1 - 10^-0.01) = 73.5723
        SourceCase{"HundredthOfADbBelow", "50 dB", "49.99", "23.62"},     // 23.6172
        SourceCase{"Negative", "-10", "-20", "-10.46"},                   // -10.4576
        SourceCase{"NineAndAHalfBelow", "94.5", "85", "93.98"},           // 93.9831
        SourceCase{"VeryLoud", "1000", "999.9", "983.57"},                // 983.5723: no power overflows
        SourceCase{"BackgroundFarBelow", "90", "-200", "90.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceLevel, BackgroundNotBelowTheTotalGivesTheReason) {
    for (const auto& [total, background] : {std::pair{"90", "90"}, std::pair{"90", "90.01"}, std::pair{"-5", "3"}})
        EXPECT_EQ(convert::SourceLevelForText(total, background).reason, "The background must be below the total level.")
            << total << " " << background;
    EXPECT_EQ(convert::SourceLevelForText("abc", "80").reason, "\"abc\" is not a level in dB.");
    EXPECT_EQ(convert::SourceLevelForText("90", "2000").reason, "A level must be from -1000 to 1000 dB.");
    // A background a hair below still leaves a level, a long way down.
    const convert::SourceLevel hair = convert::SourceLevelFor(90, 90 - 1e-9);
    EXPECT_EQ(hair.reason, "");
    EXPECT_EQ(hair.text, "-6.38");  // 90 + 10 log10(1 - 10^-1e-10) = 90 + 10 log10(2.302585e-10)
}

TEST(LevelDifference, IsTheExactDifferenceOfTheTypedLevels) {
    struct Row { const char* a; const char* b; const char* difference; };
    for (const Row& row : {Row{"90", "85.5", "4.50"}, Row{"85.5 dB", "90", "-4.50"}, Row{"90", "90", "0.00"},
                           Row{"0.125", "0", "0.13"}, Row{"-0.125", "0", "-0.13"}, Row{"0.1", "0.3", "-0.20"},
                           Row{"-0.004", "0", "0.00"}, Row{"1000", "-1000", "2000.00"}, Row{"60.005", "0", "60.01"}}) {
        const convert::LevelDifference difference = convert::LevelDifferenceFor(row.a, row.b);
        EXPECT_EQ(difference.reason, "") << row.a << " - " << row.b;
        EXPECT_EQ(difference.text, row.difference) << row.a << " - " << row.b;
    }
    EXPECT_EQ(ToText(convert::LevelDifferenceFor("0.1", "0.3").db), "-0.2");
    EXPECT_EQ(convert::LevelDifferenceFor("90", "x").reason, "\"x\" is not a level in dB.");
    EXPECT_EQ(convert::LevelDifferenceFor("-1000.5", "0").reason, "A level must be from -1000 to 1000 dB.");
}

}  // namespace
}  // namespace tembrix
