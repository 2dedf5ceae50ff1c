#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/fake_display.h"
#include "tools/bars.h"
#include "tools/tap_tempo.h"

namespace tembrix {
namespace {

using tools::BeatUnit;
using tools::LengthUnit;
using tools::TimeSignature;
constexpr BeatUnit Q = BeatUnit::Quarter, N = BeatUnit::BarNote, D = BeatUnit::DottedQuarter;

engine::Decimal Dec(const char* text) { return engine::ParseDecimal(text).value; }

TEST(TimeSignatures, ReadTypedTextsOrGiveTheReason) {
    struct Row { const char* text; std::optional<TimeSignature> signature; const char* reason; };
    const char* notOne = " is not a time signature such as 6/8.";
    for (const Row& row : {Row{"6/8", TimeSignature{6, 8}, ""}, Row{" 12 / 8 ", TimeSignature{12, 8}, ""},
                           Row{"11/16", TimeSignature{11, 16}, ""}, Row{"1/1", TimeSignature{1, 1}, ""},
                           Row{"32/32", TimeSignature{32, 32}, ""}, Row{"004/04", TimeSignature{4, 4}, ""},
                           Row{"33/4", {}, "A time signature's upper number must be from 1 to 32."},
                           Row{"0/4", {}, "A time signature's upper number must be from 1 to 32."},
                           Row{"4/3", {}, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32."},
                           Row{"4/64", {}, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32."},
                           Row{"4/0", {}, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32."},
                           Row{"4", {}, notOne}, Row{"4/", {}, notOne}, Row{"/4", {}, notOne},
                           Row{"-3/4", {}, notOne}, Row{"+3/4", {}, notOne}, Row{"3.5/4", {}, notOne},
                           Row{"4/4/4", {}, notOne}, Row{"4 4/4", {}, notOne}, Row{"", {}, notOne},
                           Row{"99999999999/4", {}, notOne}}) {
        const tools::SignatureRead read = tools::ReadSignature(row.text);
        EXPECT_EQ(read.signature, row.signature) << row.text;
        EXPECT_TRUE(read.reason.ends_with(row.reason)) << row.text << ": " << read.reason;
        EXPECT_EQ(read.reason.empty(), row.signature.has_value()) << row.text;
    }
    EXPECT_EQ(tools::ReadSignature(" 4/ x ").reason, "\"4/ x\" is not a time signature such as 6/8.");
    for (TimeSignature common : tools::kCommonSignatures)
        EXPECT_EQ(tools::ReadSignature(tools::SignatureText(common)).signature, common);
    EXPECT_EQ(tools::SignatureText({12, 8}), "12/8");
}

TEST(TimeSignatures, BeatsPerBarInEachBeatThatFits) {
    struct Row { TimeSignature signature; BeatUnit beat; const char* perBar; const char* caption; };
    for (const Row& row : {Row{{4, 4}, Q, "4", "quarter notes"},      Row{{2, 4}, Q, "2", "quarter notes"},
                           Row{{3, 4}, N, "3", "quarter notes"},      Row{{6, 8}, Q, "3", "quarter notes"},
                           Row{{6, 8}, N, "6", "eighth notes"},       Row{{6, 8}, D, "2", "dotted quarters"},
                           Row{{9, 8}, D, "3", "dotted quarters"},    Row{{12, 8}, D, "4", "dotted quarters"},
                           Row{{7, 8}, Q, "3.5", "quarter notes"},    Row{{7, 8}, D, "", ""},
                           Row{{3, 8}, D, "", ""},                    Row{{6, 4}, D, "", ""},
                           Row{{12, 16}, D, "", ""},                  Row{{11, 16}, Q, "2.75", "quarter notes"},
                           Row{{11, 16}, N, "11", "sixteenth notes"}, Row{{2, 2}, Q, "4", "quarter notes"},
                           Row{{2, 2}, N, "2", "half notes"},         Row{{1, 32}, Q, "0.125", "quarter notes"},
                           Row{{3, 32}, N, "3", "thirty-second notes"}, Row{{1, 1}, N, "1", "whole notes"},
                           Row{{33, 4}, Q, "", ""},                   Row{{4, 5}, N, "", ""}}) {
        const std::string name = tools::SignatureText(row.signature) + " in " + tools::BeatCaption(row.beat, {4, 4});
        const std::optional<engine::Decimal> perBar = tools::BeatsPerBar(row.signature, row.beat);
        EXPECT_EQ(perBar ? ToText(*perBar) : "", row.perBar) << name;
        EXPECT_EQ(tools::BeatFits(row.beat, row.signature), perBar.has_value()) << name;
        if (perBar) {
            EXPECT_EQ(tools::BeatCaption(row.beat, row.signature), row.caption) << name;
        }
    }
}

TEST(Bars, ClockTextRoundsToWholeMsHalfAwayFromZero) {
    struct Row { const char* ms; const char* clock; };
    for (const Row& row : {Row{"65250", "1:05.250"}, Row{"0", "0:00.000"}, Row{"312.5", "0:00.313"},
                           Row{"9999.4999", "0:09.999"}, Row{"59999.5", "1:00.000"}, Row{"3600000", "60:00.000"},
                           Row{"6000000.4", "100:00.000"}, Row{"119999.9", "2:00.000"},
                           // 10^24 minutes less 1 ms: the minutes' quotient rounds up to 10^24.
                           Row{"59999999999999999999999999999", "999999999999999999999999:59.999"}})
        EXPECT_EQ(tools::ClockText(Dec(row.ms)), row.clock) << row.ms;
}

struct LengthCase {
    const char* name;
    const char* bars;
    const char* extraBeats;
    const char* signature;
    BeatUnit beat;
    const char* bpm;
    int32_t rate;
    const char* seconds;
    const char* ms;
    const char* clock;
    const char* samples;
};

class BarsLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BarsLength, LastsBeatsTimesSixtyOverTheTempo) {
    const LengthCase& c = GetParam();
    const tools::BarsCountRead count = tools::ReadBarsCount(c.bars, c.extraBeats, c.signature, c.beat);
    ASSERT_TRUE(count.count) << count.reason;
    const tools::BarsLength length = tools::LengthOfBars(*count.count, Dec(c.bpm), c.rate);
    ASSERT_EQ(length.reason, "");
    EXPECT_EQ(length.secondsText, c.seconds);
    EXPECT_EQ(length.msText, c.ms);
    EXPECT_EQ(length.clockText, c.clock);
    EXPECT_EQ(length.samplesText, c.samples);
}

// seconds = 60 x (bars x beats per bar + extra beats) / tempo, worked out
// as fractions by hand; ms and samples are seconds x 1000 and x the rate.
INSTANTIATE_TEST_SUITE_P(
    Signatures, BarsLength,
    ::testing::Values(
        // 16 quarters: 960 / 92 = 10.4347826...
        LengthCase{"FourBarsOfFourFour", "4", "", "4/4", Q, "92", 48000, "10.434783", "10434.783", "0:10.435", "500869.57"},
        LengthCase{"TwoFour", "1", "", "2/4", Q, "120", 44100, "1.000000", "1000.000", "0:01.000", "44100.00"},
        LengthCase{"ThreeFourWithoutRate", "2", "", "3/4", Q, "90", 0, "4.000000", "4000.000", "0:04.000", ""},
        // 15 quarters: 900 / 140 = 6.428571...
        LengthCase{"FiveFour", "3", "", "5/4", Q, "140", 48000, "6.428571", "6428.571", "0:06.429", "308571.43"},
        LengthCase{"SixEightInQuarters", "4", "", "6/8", Q, "120", 48000, "6.000000", "6000.000", "0:06.000", "288000.00"},
        LengthCase{"SixEightInEighths", "4", "", "6/8", N, "120", 48000, "12.000000", "12000.000", "0:12.000", "576000.00"},
        LengthCase{"SixEightInDottedQuarters", "4", "", "6/8", D, "120", 48000, "4.000000", "4000.000", "0:04.000",
                   "192000.00"},
        // 7 quarters: 420 / 100; in eighths 14 beats.
        LengthCase{"SevenEight", "2", "", "7/8", Q, "100", 44100, "4.200000", "4200.000", "0:04.200", "185220.00"},
        LengthCase{"SevenEightInEighths", "2", "", "7/8", N, "100", 44100, "8.400000", "8400.000", "0:08.400", "370440.00"},
        LengthCase{"NineEightInDottedQuarters", "1", "", "9/8", D, "60", 96000, "3.000000", "3000.000", "0:03.000",
                   "288000.00"},
        // 32 dotted quarters: 1920 / 72 = 26.6666...; in quarters 48 beats.
        LengthCase{"TwelveEightInDottedQuarters", "8", "", "12/8", D, "72", 48000, "26.666667", "26666.667", "0:26.667",
                   "1280000.00"},
        LengthCase{"TwelveEightInQuarters", "8", "", "12/8", Q, "72", 48000, "40.000000", "40000.000", "0:40.000",
                   "1920000.00"},
        // 8.25 quarters: 495 / 133 = 3.7218045...; in sixteenths 33: 1980 / 133.
        LengthCase{"ElevenSixteen", "3", "", "11/16", Q, "133", 48000, "3.721805", "3721.805", "0:03.722", "178646.62"},
        LengthCase{"ElevenSixteenInSixteenths", "3", "", "11/16", N, "133", 48000, "14.887218", "14887.218", "0:14.887",
                   "714586.47"},
        LengthCase{"CutTime", "16", "", "2/2", Q, "100", 48000, "38.400000", "38400.000", "0:38.400", "1843200.00"},
        LengthCase{"CutTimeInHalves", "16", "", "2/2", N, "100", 48000, "19.200000", "19200.000", "0:19.200", "921600.00"},
        LengthCase{"FractionalBars", "2.5", "", "4/4", Q, "120", 48000, "5.000000", "5000.000", "0:05.000", "240000.00"},
        LengthCase{"FractionOfOneBar", "0.25", "", "3/4", Q, "60", 48000, "0.750000", "750.000", "0:00.750", "36000.00"},
        LengthCase{"ExtraBeats", "2", "1", "3/4", Q, "120", 48000, "3.500000", "3500.000", "0:03.500", "168000.00"},
        // Extra beats count in the chosen beat: 2 + 1.5 dotted quarters at 80.
        LengthCase{"ExtraDottedQuarters", "1", "1.5", "6/8", D, "80", 48000, "2.625000", "2625.000", "0:02.625",
                   "126000.00"},
        LengthCase{"OnlyExtraBeats", "0", "3", "4/4", Q, "120", 48000, "1.500000", "1500.000", "0:01.500", "72000.00"},
        // 1000 quarters: 60000 / 97.5 = 615.384615...
        LengthCase{"LongPiece", "250", "", "4/4", Q, "97.5", 192000, "615.384615", "615384.615", "10:15.385",
                   "118153846.15"},
        // Ties go away from zero where ties to even would not: 180 / 102.4 =
        // 1.7578125 s; a 1/16 bar at 96 is 6890.625 samples at 44.1 kHz; a
        // 1/4 bar at 192 is 312.5 ms.
        LengthCase{"SecondsAndMsTie", "1", "", "3/4", Q, "102.4", 44100, "1.757813", "1757.813", "0:01.758", "77519.53"},
        LengthCase{"SamplesTie", "1", "", "1/16", Q, "96", 44100, "0.156250", "156.250", "0:00.156", "6890.63"},
        LengthCase{"ClockTie", "1", "", "1/4", Q, "192", 48000, "0.312500", "312.500", "0:00.313", "15000.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bars, ExactFiguresAreEachOneQuotient) {
    // 16 quarters at 92 Bpm: 960 / 92 s, and 960000 / 92 ms, not the
    // seconds' 28 digits times 1000.
    const tools::BarsLength length = tools::LengthOfBars({Dec("4"), {}, {4, 4}, Q}, Dec("92"), 48000);
    EXPECT_EQ(ToText(length.seconds), "10.434782608695652173913043478");
    EXPECT_EQ(ToText(length.ms), "10434.782608695652173913043478");
    EXPECT_EQ(ToText(length.samples), "500869.56521739130434782608696");
}

// Just below a tie, where a quotient in 28 digits would round up to the
// tie and the text then round up once more: each text is rounded once from
// the exact fraction.
TEST(Bars, EachTextIsRoundedOnceFromTheExactQuotient) {
    // 2.4691349999999999999999999999 quarters at 120 Bpm last
    // 1.23456749999999999999999999995 s.
    const tools::BarsLength length =
        tools::LengthOfBars({{}, Dec("2.4691349999999999999999999999"), {4, 4}, Q}, Dec("120"), 0);
    EXPECT_EQ(length.secondsText, "1.234567");
    EXPECT_EQ(length.msText, "1234.567");
    // 2.4689999999999999999999999999 quarters in 120 s: 1.23449999... Bpm.
    const tools::BarsCount beats{{}, Dec("2.4689999999999999999999999999"), {4, 4}, Q};
    const tools::LoopBpm tempo = tools::TempoOfLoop({Dec("120"), LengthUnit::Seconds, 0}, beats);
    EXPECT_EQ(tempo.text, "1.234");
    EXPECT_EQ(ToText(tempo.shownBpm), "1.234");
    // The same length in seconds at 30 Bpm is 1.23449999... quarters.
    const tools::BarsInLength bars = tools::BarsOfLength(
        {Dec("2.4689999999999999999999999999"), LengthUnit::Seconds, 0}, Dec("30"), {4, 4}, Q);
    EXPECT_EQ(bars.beatsText, "1.234");
}

TEST(Bars, UnreadableCountsGiveTheReason) {
    struct Row { const char* bars; const char* extra; const char* signature; BeatUnit beat; const char* reason; };
    for (const Row& row : {Row{"x", "", "4/4", Q, "The number of bars is not a number."},
                           Row{"", "", "4/4", Q, "The number of bars is not a number."},
                           Row{"-1", "", "4/4", Q, "The number of bars must not be negative."},
                           Row{"1e29", "", "4/4", Q, "The number of bars is out of range."},
                           Row{"4", "x", "4/4", Q, "The number of extra beats is not a number."},
                           Row{"4", "-0.5", "4/4", Q, "The number of extra beats must not be negative."},
                           Row{"4", "", "4/5", Q, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32."},
                           Row{"4", "", "7/8", D, "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only."},
                           Row{"0", "", "4/4", Q, "The bars and extra beats must add up to more than 0."},
                           Row{"0", " ", "6/8", D, "The bars and extra beats must add up to more than 0."},
                           Row{"70000000000000000000000000000", "", "32/1", Q, "The number of bars is out of range."}}) {
        const tools::BarsCountRead read = tools::ReadBarsCount(row.bars, row.extra, row.signature, row.beat);
        EXPECT_FALSE(read.count) << row.bars;
        EXPECT_EQ(read.reason, row.reason) << row.bars << " " << row.signature;
    }
}

TEST(Bars, TempoNotAboveZeroOrLengthOutOfRangeGivesTheReason) {
    const tools::BarsCount count{Dec("4"), {}, {4, 4}, Q};
    EXPECT_EQ(tools::LengthOfBars(count, Dec("0")).reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::LengthOfBars(count, Dec("-120")).reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::LengthOfBars(count, Dec("0.0000000000000000000000000001")).reason, "The length is out of range.");
    EXPECT_EQ(tools::LengthOfBars({Dec("4"), {}, {7, 8}, D}, Dec("120")).reason,
              "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only.");
    const tools::BarsLength refused = tools::LengthOfBars(count, Dec("0"));
    EXPECT_EQ(refused.secondsText + refused.msText + refused.clockText, "");
}

struct LoopCase {
    const char* name;
    const char* length;
    LengthUnit unit;
    int32_t rate;
    const char* bars;
    const char* extraBeats;
    const char* signature;
    BeatUnit beat;
    const char* bpm;
};

class LoopTempo : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTempo, IsSixtyTimesBeatsOverSeconds) {
    const LoopCase& c = GetParam();
    const tools::LoopLengthRead length = tools::ReadLoopLength(c.length, c.unit, c.rate);
    ASSERT_TRUE(length.length) << length.reason;
    const tools::BarsCountRead count = tools::ReadBarsCount(c.bars, c.extraBeats, c.signature, c.beat);
    ASSERT_TRUE(count.count) << count.reason;
    const tools::LoopBpm tempo = tools::TempoOfLoop(*length.length, *count.count);
    ASSERT_EQ(tempo.reason, "");
    EXPECT_EQ(tempo.text, c.bpm);
    EXPECT_EQ(ToText(tempo.shownBpm), ToText(Dec(c.bpm)));
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTempo,
    ::testing::Values(
        LoopCase{"TwoBarsOfThreeFour", "3.5", LengthUnit::Seconds, 0, "2", "", "3/4", Q, "102.857"},  // 360 / 3.5
        LoopCase{"LongLoop", "180", LengthUnit::Seconds, 0, "64", "", "4/4", Q, "85.333"},          // 15360 / 180
        LoopCase{"HourLongBar", "3600", LengthUnit::Seconds, 0, "1", "", "4/4", Q, "0.067"},        // 240 / 3600
        // 0.0005 Bpm goes up to the smallest tempo shown.
        LoopCase{"SlowestShown", "120000", LengthUnit::Seconds, 0, "0", "1", "4/4", Q, "0.001"},
        LoopCase{"ShortLoop", "10", LengthUnit::Ms, 0, "1", "", "1/16", Q, "1500.000"},             // 15000 / 10
        LoopCase{"ShortLoopInSixteenths", "10", LengthUnit::Ms, 0, "1", "", "1/16", N, "6000.000"},
        LoopCase{"InSamples", "441000", LengthUnit::Samples, 44100, "4", "", "4/4", Q, "96.000"},
        LoopCase{"SevenEightInSamples", "100000", LengthUnit::Samples, 96000, "2", "", "7/8", N, "806.400"},
        LoopCase{"SixEightInQuarters", "2000", LengthUnit::Ms, 0, "1", "", "6/8", Q, "90.000"},
        LoopCase{"SixEightInEighths", "2000", LengthUnit::Ms, 0, "1", "", "6/8", N, "180.000"},
        LoopCase{"SixEightInDottedQuarters", "2000", LengthUnit::Ms, 0, "1", "", "6/8", D, "60.000"},
        LoopCase{"ElevenSixteen", "2.2", LengthUnit::Seconds, 0, "4", "", "11/16", Q, "300.000"},   // 660 / 2.2
        // 14.5 quarters: 870 / 7 = 124.2857...
        LoopCase{"FractionalBarsAndBeats", "7", LengthUnit::Seconds, 0, "2.5", "2", "5/4", Q, "124.286"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopTempo, RefusesLengthsNotAboveZeroAndTemposThatRoundToZero) {
    struct Row { const char* length; LengthUnit unit; int32_t rate; const char* reason; };
    for (const Row& row : {Row{"0", LengthUnit::Seconds, 0, "The loop length must be greater than 0."},
                           Row{"-2", LengthUnit::Ms, 0, "The loop length must be greater than 0."},
                           Row{"x", LengthUnit::Seconds, 0, "The loop length is not a number."},
                           Row{"1e40", LengthUnit::Seconds, 0, "The loop length is out of range."},
                           Row{"48000", LengthUnit::Samples, 0, "A length in samples needs a sample rate."}})
        EXPECT_EQ(tools::ReadLoopLength(row.length, row.unit, row.rate).reason, row.reason) << row.length;
    const tools::BarsCount oneBeat{{}, Dec("1"), {4, 4}, Q};
    // 60 / 120001 s is 0.000499996 Bpm: below the half that rounds up.
    EXPECT_EQ(tools::TempoOfLoop({Dec("120001"), LengthUnit::Seconds, 0}, oneBeat).reason,
              "The tempo rounds to 0 Bpm: the loop is too long for its bars.");
    EXPECT_EQ(tools::TempoOfLoop({Dec("0"), LengthUnit::Seconds, 0}, oneBeat).reason,
              "The loop length must be greater than 0.");
    EXPECT_EQ(tools::TempoOfLoop({Dec("0.0000000000000000000000000001"), LengthUnit::Seconds, 0},
                                 {Dec("10000000000000000000000"), {}, {4, 4}, Q})
                  .reason,
              "The tempo is out of range.");
}

struct BarsInCase {
    const char* name;
    const char* length;
    LengthUnit unit;
    int32_t rate;
    const char* bpm;
    TimeSignature signature;
    BeatUnit beat;
    const char* bars;
    const char* wholeBars;
    const char* beats;
};

class BarsInLength : public ::testing::TestWithParam<BarsInCase> {};

TEST_P(BarsInLength, SplitsIntoWholeBarsAndBeatsLeft) {
    const BarsInCase& c = GetParam();
    const tools::BarsInLength in =
        tools::BarsOfLength({Dec(c.length), c.unit, c.rate}, Dec(c.bpm), c.signature, c.beat);
    ASSERT_EQ(in.reason, "");
    EXPECT_EQ(in.barsText, c.bars);
    EXPECT_EQ(in.wholeBarsText, c.wholeBars);
    EXPECT_EQ(in.beatsText, c.beats);
}

// beats = seconds x tempo / 60; bars = beats / beats per bar.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BarsInLength,
    ::testing::Values(
        BarsInCase{"WholeBars", "10", LengthUnit::Seconds, 0, "120", {4, 4}, Q, "5.000", "5", "0.000"},
        BarsInCase{"BarsAndBeats", "10", LengthUnit::Seconds, 0, "92", {4, 4}, Q, "3.833", "3", "3.333"},  // 15.333 beats
        BarsInCase{"SevenEightInQuarters", "3.5", LengthUnit::Seconds, 0, "130", {7, 8}, Q, "2.167", "2", "0.583"},
        BarsInCase{"SevenEightInEighths", "3.5", LengthUnit::Seconds, 0, "120", {7, 8}, N, "1.000", "1", "0.000"},
        BarsInCase{"SixEightInDottedQuarters", "5000", LengthUnit::Ms, 0, "90", {6, 8}, D, "3.750", "3", "1.500"},
        // 100000 / 48000 s at 133: 4.6180555... quarters, 2.75 a bar.
        BarsInCase{"ElevenSixteenInSamples", "100000", LengthUnit::Samples, 48000, "133", {11, 16}, Q, "1.679", "1",
                   "1.868"},
        // 15.9996 beats round to 16.000: four bars, never three and 4.000 beats.
        BarsInCase{"JustShortOfFourBars", "7.9998", LengthUnit::Seconds, 0, "120", {4, 4}, Q, "4.000", "4", "0.000"},
        BarsInCase{"JustPastFourBars", "8.0012", LengthUnit::Seconds, 0, "120", {4, 4}, Q, "4.001", "4", "0.002"},
        // 5836.37833... beats of 3/4.
        BarsInCase{"LongLoop", "3599", LengthUnit::Seconds, 0, "97.3", {3, 4}, Q, "1945.459", "1945", "1.378"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarsInLength, RefusesWhatHasNoBars) {
    const tools::LoopLength tenSeconds{Dec("10"), LengthUnit::Seconds, 0};
    EXPECT_EQ(tools::BarsOfLength(tenSeconds, Dec("0"), {4, 4}, Q).reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::BarsOfLength({Dec("-1"), LengthUnit::Ms, 0}, Dec("120"), {4, 4}, Q).reason,
              "The loop length must be greater than 0.");
    EXPECT_EQ(tools::BarsOfLength(tenSeconds, Dec("120"), {9, 4}, D).reason,
              "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only.");
    EXPECT_EQ(tools::BarsOfLength(tenSeconds, Dec("120"), {40, 4}, Q).reason, "The time signature is out of range.");
}

// Any length of bars, timed back as a loop, gives the tempo it was timed at,
// and as many bars and beats.
TEST(Bars, LengthTimedBackGivesTheTempoAndTheBars) {
    std::mt19937 random(20250104);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    for (int i = 0; i < 500; ++i) {
        const TimeSignature signature{1 + pick(random) % 32, tools::kSignatureNoteValues[pick(random) % 6]};
        const BeatUnit beat = pick(random) % 2 ? Q : N;
        const int wholeBars = pick(random) % 200;
        const engine::Decimal bpm = engine::Decimal::FromParts(false, 2000 + pick(random) % 28000, 2);
        const tools::BarsCount count{engine::Decimal::FromInt(wholeBars + 1), {}, signature, beat};
        const tools::BarsLength length = tools::LengthOfBars(count, bpm, 0);
        ASSERT_EQ(length.reason, "");
        const tools::LoopLength loop{length.seconds, LengthUnit::Seconds, 0};
        const std::string name = tools::SignatureText(signature) + " at " + ToText(bpm);
        EXPECT_EQ(ToText(tools::TempoOfLoop(loop, count).shownBpm), ToText(bpm)) << name;
        const tools::BarsInLength in = tools::BarsOfLength(loop, bpm, signature, beat);
        EXPECT_EQ(in.wholeBarsText, ToText(count.bars)) << name;
        EXPECT_EQ(in.beatsText, "0.000") << name;
    }
}

// What the Bars window's two "Use" buttons enter: the length at the six
// places it shows, in Seconds, and a loop's tempo at its three, in Bpm; each
// a new entry that a typed digit extends, and nothing while a failure shows.
TEST(BarsEntries, TypeTheFiguresAsShown) {
    testing::FakeDisplay display;
    engine::Calculator calc{display};
    const auto keys = [&calc](std::string_view typed) {
        for (char k : typed) calc.OnKeyExecute(static_cast<int16_t>(k));
    };
    keys("2+1.5");  // a half-typed number is replaced, not extended
    ASSERT_TRUE(tools::EnterSeconds(calc, Dec("10.4347826086956521739130434783")));
    EXPECT_EQ(display.text, "10.434783");
    EXPECT_EQ(calc.state().g_SumConversion, 1);
    ASSERT_TRUE(tools::EnterSeconds(calc, Dec("0.0000005")));  // a half at the sixth place goes up
    EXPECT_EQ(display.text, "0.000001");
    ASSERT_TRUE(tools::EnterSeconds(calc, Dec("8.0000004")));
    EXPECT_EQ(display.text, "8");
    keys("1");
    EXPECT_EQ(display.text, "81");

    calc.state().g_SumConversion = 2;
    ASSERT_TRUE(tools::EnterTempo(calc, Dec("102.8571428571"), tools::kLoopTempoPlaces));
    EXPECT_EQ(display.text, "102.857");
    EXPECT_EQ(calc.state().g_SumConversion, 0);

    keys("1/0=");
    const std::string failure = display.text;
    EXPECT_FALSE(tools::EnterSeconds(calc, Dec("2")));
    EXPECT_EQ(display.text, failure);
    EXPECT_EQ(calc.state().g_SumConversion, 0);
}

}  // namespace
}  // namespace tembrix
