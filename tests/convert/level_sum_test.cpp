#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/level_sum.h"
#include "engine/key_codes.h"
#include "tests/support/fake_display.h"

namespace tembrix {
namespace {

// The name becomes part of the test's name, so it must be unique in its table and made of letters
// and digits. The expected sums are texts after rounding.
struct SumCase {
    const char* name;
    std::vector<double> levels;
    const char* uncorrelated;
    const char* inPhase;
};

// Inside tembrix a plain testing:: finds tembrix::testing, where FakeDisplay lives, so the
// GoogleTest names need the leading colons.
class LevelSums : public ::testing::TestWithParam<SumCase> {};

TEST_P(LevelSums, AddPowersOrAmplitudes) {
    const std::optional<convert::LevelSums> sums = convert::SumLevels(GetParam().levels);
    ASSERT_TRUE(sums);
    EXPECT_EQ(convert::LevelText(sums->uncorrelated), GetParam().uncorrelated);
    EXPECT_EQ(convert::LevelText(sums->inPhase), GetParam().inPhase);
}

// Worked out with the textbook formulas, 10 log10(sum of 10^(L/10)) and
// 20 log10(sum of 10^(L/20)), and rounded by hand.
INSTANTIATE_TEST_SUITE_P(
    Sources, LevelSums,
    ::testing::Values(
        SumCase{"OneLevelIsItself", {85.37}, "85.37", "85.37"},
        SumCase{"TwoEqual", {90, 90}, "93.01", "96.02"},              // + 3.0103, + 6.0206
        SumCase{"ThreeEqual", {80, 80, 80}, "84.77", "89.54"},        // + 4.7712, + 9.5424
        SumCase{"TenDbApart", {90, 80}, "90.41", "92.39"},            // 90.4139, 92.3866
        SumCase{"Three", {60, 65, 70}, "71.51", "75.48"},             // 71.5113, 75.4765
        SumCase{"Negative", {-10, -10}, "-6.99", "-3.98"},            // -6.9897, -3.9794
        SumCase{"VeryQuietBesideLoud", {140, -200}, "140.00", "140.00"},
        SumCase{"VeryLoud", {1000, 1000}, "1003.01", "1006.02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSum, EmptyListHasNoSum) { EXPECT_FALSE(convert::SumLevels({})); }

// Ties go away from zero, taken at 15 significant digits so that 2.675
// (2.67499999... as a double) is still a tie.
TEST(LevelSum, ShownToTwoPlacesHalfAwayFromZero) {
    EXPECT_EQ(convert::LevelText(0.125), "0.13");
    EXPECT_EQ(convert::LevelText(-0.125), "-0.13");
    EXPECT_EQ(convert::LevelText(2.675), "2.68");
    EXPECT_EQ(convert::LevelText(-0.004), "0.00");
    EXPECT_EQ(convert::LevelText(93), "93.00");
}

TEST(LevelSum, ReadsLevelsWithOrWithoutDb) {
    struct Row { const char* text; std::optional<double> db; };
    for (const Row& row : {Row{"90", 90.0}, Row{" 90 dB ", 90.0}, Row{"-3.5db", -3.5}, Row{"1e2", 100.0},
                           Row{"-1000", -1000.0}, Row{"dB", {}}, Row{"abc", {}}, Row{"", {}}, Row{"1000.01", {}},
                           Row{"90 dBA", {}}}) {
        const convert::LevelRead level = convert::ReadLevel(row.text);
        EXPECT_EQ(level.db, row.db) << row.text;
        EXPECT_EQ(level.reason.empty(), row.db.has_value()) << row.text;
    }
    EXPECT_EQ(convert::ReadLevel(" abc ").reason, "\"abc\" is not a level in dB.");
    EXPECT_EQ(convert::ReadLevel("2000").reason, "A level must be from -1000 to 1000 dB.");
    // Beyond the decimal is beyond the levels too; wide digits are named.
    EXPECT_EQ(convert::ReadLevel("1e309").reason, "A level must be from -1000 to 1000 dB.");
    EXPECT_EQ(convert::ReadLevel("-1e309 dB").reason, "A level must be from -1000 to 1000 dB.");
    EXPECT_EQ(convert::ReadLevel("\uFF19\uFF10").reason,
              "\"\uFF19\uFF10\" is not a level in dB: type it in plain digits, as in 90 or -6.5.");
}

TEST(LevelSum, PastedColumnTakesTheFirstCellOfEachLine) {
    // Blank lines count neither as levels nor as unreadable, so "abc" is the one failure. "85\t1"
    // gives 85 and drops the second cell, and the \r before a line break is ignored.
    const convert::LevelColumn column = convert::ReadLevelColumn("90\n90 dB\r\n\n  \nabc\n85\t1\n-3\t\n7");
    EXPECT_EQ(column.levels, (std::vector<double>{90, 90, 85, -3, 7}));
    EXPECT_EQ(column.unreadable, 1);
    EXPECT_TRUE(convert::ReadLevelColumn("").levels.empty());
}

TEST(LevelSum, EqualSourcesAddTenLogOfTheirCount) {
    struct Row { const char* level; const char* count; const char* db; };
    for (const Row& row : {Row{"90", "2", "93.01"}, Row{"90", "1", "90.00"}, Row{"90", "10", "100.00"},
                           Row{"-20 dB", "4", "-13.98"}}) {  // -20 + 6.0206
        const convert::EqualSources sum = convert::EqualSourcesFor(row.level, row.count);
        ASSERT_TRUE(sum.db) << row.level << " x " << row.count << ": " << sum.reason;
        EXPECT_EQ(convert::LevelText(*sum.db), row.db);
    }
    for (const char* count : {"0", "2.5", "-2", "x", "1000000001"})
        EXPECT_EQ(convert::EqualSourcesFor("90", count).reason,
                  "The number of sources must be a whole number from 1 to 1000000000.")
            << count;
    EXPECT_EQ(convert::EqualSourcesFor("loud", "2").reason, "\"loud\" is not a level in dB.");
}

class EnterLevelTest : public ::testing::Test {
protected:
    void Keys(std::string_view keys) {
        for (char k : keys) calc.OnKeyExecute(static_cast<int16_t>(k));
    }
    testing::FakeDisplay display;
    // Built on display, so display has to be declared first: members are initialised in
    // declaration order.
    engine::Calculator calc{display};
};

TEST_F(EnterLevelTest, TypesTheShownFigureAndKeepsTheUnit) {
    // Starts from a value other than 0 so that a reset by EnterLevel would show below.
    calc.state().g_SumConversion = 5;
    Keys("2+1.5");  // a half-typed number is replaced, not extended
    ASSERT_TRUE(convert::EnterLevel(calc, 93.0103));
    EXPECT_EQ(display.text, "93.01");
    EXPECT_EQ(calc.state().g_SumConversion, 5);
    // The pending 2+ is still there, and the calculator holds the rounded 93.01: with 93.0103 the
    // sum would be 95.0103.
    Keys("=");
    EXPECT_EQ(display.text, "95.01");
}

TEST_F(EnterLevelTest, NegativeLevelGetsItsSign) {
    Keys("10-");
    ASSERT_TRUE(convert::EnterLevel(calc, -6.9897));
    EXPECT_EQ(display.text, "-6.99");
    // 10 - (-6.99) = 16.99: the sign belongs to the entered number and does not replace the
    // pending minus.
    Keys("=");
    EXPECT_EQ(display.text, "16.99");
    ASSERT_TRUE(convert::EnterLevel(calc, -0.001));  // shown as 0.00
    EXPECT_EQ(display.text, "0");
}

TEST_F(EnterLevelTest, DoesNothingWhileAFailureLocksTheKeypad) {
    // Division by zero leaves its failure text on the display, which must survive the refused
    // entry.
    Keys("1/0=");
    const std::string failure = display.text;
    EXPECT_FALSE(convert::EnterLevel(calc, 90));
    EXPECT_EQ(display.text, failure);
}

}  // namespace
}  // namespace tembrix
