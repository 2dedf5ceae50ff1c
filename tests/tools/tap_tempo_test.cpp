#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_display.h"
#include "tools/tap_tempo.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using testing::FakeDisplay;

struct TapCase {
    const char* name;
    std::vector<uint64_t> taps;  // milliseconds
    const char* tempo;           // one decimal place, "" for none
    int tapsInRun;
};

class TapSequences : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapSequences, GiveTheTempoOfTheCurrentRun) {
    tools::TapTempo tempo;
    for (uint64_t ms : GetParam().taps) tempo.Tap(ms);
    EXPECT_EQ(tools::TempoText(tempo), GetParam().tempo);
    EXPECT_EQ(tempo.Taps(), GetParam().tapsInRun);
}

// Expected tempos are 60000 x intervals / span of the last run.
INSTANTIATE_TEST_SUITE_P(
    Runs, TapSequences,
    ::testing::Values(
        TapCase{"NoTap", {}, "", 0},
        TapCase{"SingleTap", {700}, "", 1},
        TapCase{"TwoTapsGiveATempo", {0, 500}, "120.0", 2},
        TapCase{"Steady", {0, 500, 1000, 1500}, "120.0", 4},
        TapCase{"JitterAveragesOut", {0, 510, 990, 1505, 2000}, "120.0", 5},
        TapCase{"JitterRoundsToOnePlace", {0, 497, 1003, 1499}, "120.1", 4},  // 180000 / 1499
        // 2001 ms is under twice the 1500 ms mean: only the pause rule ends the run.
        TapCase{"PauseStartsANewRun", {0, 1500, 3000, 5001}, "", 1},
        TapCase{"PauseThenTaps", {0, 1500, 3000, 5001, 6501}, "40.0", 2},
        TapCase{"TwoSecondsIsNoPause", {0, 1500, 3000, 5000}, "36.0", 4},  // 180000 / 5000
        // 1010 ms is over twice the 500 ms mean: the run restarts at 1500.
        TapCase{"HalvedTempo", {0, 500, 1000, 1500, 2510, 3510}, "59.7", 3},  // 120000 / 2010
        TapCase{"ExactlyTwiceTheMeanStays", {0, 500, 1000, 2000}, "90.0", 4},
        TapCase{"DoubleTempo", {0, 500, 1000, 1240, 1490}, "244.9", 3},  // 120000 / 490
        TapCase{"ExactlyHalfTheMeanStays", {0, 500, 1000, 1250}, "144.0", 4},
        TapCase{"SameMillisecondIsOneTap", {0, 500, 500, 1000}, "120.0", 3},
        TapCase{"EarlierTimeStartsANewRun", {5000, 5500, 100}, "", 1},
        TapCase{"EarlierTimeThenTaps", {5000, 5500, 100, 600}, "120.0", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapTempo, ResetForgetsTheRun) {
    tools::TapTempo tempo;
    tempo.Tap(0);
    tempo.Tap(500);
    tempo.Reset();
    tempo.Tap(10000);
    EXPECT_EQ(tempo.Taps(), 1);
    EXPECT_FALSE(tempo.Bpm());
}

// A tap on another clock may fall at any time, within the pause or at the
// last tap's very millisecond: it is the first of a new run all the same.
TEST(TapTempo, EndedRunStartsAfreshWhateverTheNextTime) {
    tools::TapTempo tempo;
    for (uint64_t ms : {1000, 1500, 2000}) tempo.Tap(ms);
    tempo.Double();
    tempo.EndRun();
    EXPECT_EQ(tools::TempoText(tempo), "240.0") << "shown until the next tap";
    tempo.Tap(2000);
    EXPECT_EQ(tempo.Taps(), 1);
    EXPECT_FALSE(tempo.Bpm());
    tempo.Tap(2250);
    EXPECT_EQ(tools::TempoText(tempo), "480.0") << "the doubling stays";
}

// 0, 450, 900 is 133.333.. Bpm; doubled and halved exactly in decimal.
TEST(TapTempo, DoublesAndHalvesThroughNewRunsUntilReset) {
    tools::TapTempo tempo;
    for (uint64_t ms : {0, 450, 900}) tempo.Tap(ms);
    tempo.Double();
    EXPECT_EQ(tools::TempoText(tempo), "266.7");
    tempo.Halve();
    tempo.Halve();
    EXPECT_EQ(tools::TempoText(tempo), "66.7");
    EXPECT_EQ(ToText(*tempo.Bpm()), "66.666666666666666666666666665");  // 133.33.. (28 places) / 2
    for (uint64_t ms : {5000, 5500}) tempo.Tap(ms);  // a new run, still halved
    EXPECT_EQ(tools::TempoText(tempo), "60.0");
    for (int i = 0; i < 20; ++i) tempo.Double();
    EXPECT_EQ(tempo.Doublings(), tools::TapTempo::kMaxDoublings);
    EXPECT_EQ(tools::TempoText(tempo), "30720.0");  // 120 x 256
    tempo.Reset();
    EXPECT_EQ(tempo.Doublings(), 0);
    tempo.Halve();  // before any tap: no tempo to show
    EXPECT_FALSE(tempo.Bpm());
}

class EnterTempoTest : public ::testing::Test {
protected:
    void Keys(std::string_view keys) {
        for (char k : keys) calc.OnKeyExecute(static_cast<int16_t>(k));
    }
    static Decimal Dec(std::string_view text) { return ParseDecimal(text).value; }
    FakeDisplay display;
    Calculator calc{display};
};

TEST_F(EnterTempoTest, IsANewTypedEntryInBpm) {
    calc.state().g_SumConversion = 1;
    Keys("2+1.5");  // a half-typed number is replaced, not extended
    ASSERT_TRUE(tools::EnterTempo(calc, Dec("133.3333")));
    EXPECT_EQ(display.text, "133.33");
    EXPECT_EQ(calc.state().g_SumConversion, 0);
    EXPECT_TRUE(calc.state().m_HasPoint);
    EXPECT_FALSE(calc.state().m_NewEntry);
    // As typed: nothing is stored until an operator, and a digit extends it.
    EXPECT_TRUE(IsEmpty(calc.state().m_Operands[1]));
    Keys("5=");
    EXPECT_EQ(display.text, "135.335");
}

TEST_F(EnterTempoTest, RoundsToTwoPlacesHalfAwayFromZero) {
    ASSERT_TRUE(tools::EnterTempo(calc, Dec("120.004")));
    EXPECT_EQ(display.text, "120");
    EXPECT_FALSE(calc.state().m_HasPoint);
    ASSERT_TRUE(tools::EnterTempo(calc, Dec("99.125")));
    EXPECT_EQ(display.text, "99.13");
    ASSERT_TRUE(tools::EnterTempo(calc, Dec("99.135")));
    EXPECT_EQ(display.text, "99.14");
}

// Taps 768 ms apart are 78.125 Bpm exactly; three intervals over 3200 ms
// are 56.25 Bpm. Each figure is a half at the places shown and goes up.
TEST_F(EnterTempoTest, TapFiguresRoundHalvesAwayFromZero) {
    tools::TapTempo taps;
    taps.Tap(0);
    taps.Tap(768);
    EXPECT_EQ(tools::TempoText(taps), "78.1");
    ASSERT_TRUE(tools::EnterTempo(calc, *taps.Bpm()));
    EXPECT_EQ(display.text, "78.13");
    taps.Reset();
    for (uint64_t ms : {0, 1066, 2133, 3200}) taps.Tap(ms);
    EXPECT_EQ(tools::TempoText(taps), "56.3");
    taps.Halve();
    EXPECT_EQ(tools::TempoText(taps), "28.1");  // 28.125
    taps.Halve();
    EXPECT_EQ(tools::TempoText(taps), "14.1");  // 14.0625
    ASSERT_TRUE(tools::EnterTempo(calc, *taps.Bpm()));
    EXPECT_EQ(display.text, "14.06");
}

TEST_F(EnterTempoTest, DoesNothingWhileAFailureLocksTheKeypad) {
    Keys("1/0=");
    const std::string failure = display.text;
    calc.state().g_SumConversion = 2;
    EXPECT_FALSE(tools::EnterTempo(calc, Dec("120")));
    EXPECT_EQ(display.text, failure);
    EXPECT_EQ(calc.state().g_SumConversion, 2);
}

}  // namespace
}  // namespace tembrix
