#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "constants/tool_ranges.h"
#include "convert/delay_table.h"
#include "convert/fixed_places.h"
#include "convert/samples.h"

namespace tembrix {
namespace {

// from_chars leaves v alone when the text does not start with a number, so such text reads as 0.
long double Number(const std::string& text) {
    long double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

struct LengthCase {
    const char* name;
    const char* input;
    int32_t rate;
    const char* samplesForMs;  // the input read as ms
    const char* msForSamples;  // the input read as samples
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, ConvertBothWays) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(convert::SamplesForMsText(c.input, c.rate).text, c.samplesForMs);
    EXPECT_EQ(convert::MsForSamplesText(c.input, c.rate).text, c.msForSamples);
}

// ms x rate / 1000 and samples x 1000 / rate, worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    EveryRate, Lengths,
    ::testing::Values(
        LengthCase{"At44k1", "500", 44100, "22050.00", "11.338"},      // 500000 / 44100 = 11.3378...
        LengthCase{"At48k", "500", 48000, "24000.00", "10.417"},       // 10.41666...
        LengthCase{"At88k2", "500", 88200, "44100.00", "5.669"},       // 5.66893...
        LengthCase{"At96k", "500", 96000, "48000.00", "5.208"},        // 5.208333...
        LengthCase{"At176k4", "500", 176400, "88200.00", "2.834"},     // 2.83446...
        LengthCase{"At192k", "500", 192000, "96000.00", "2.604"},      // 2.6041666...
        LengthCase{"FractionOfASample", "0.01", 44100, "0.44", "0.000"},  // 0.441 samples; 0.01 samples 0.0002 ms
        LengthCase{"Zero", "0", 48000, "0.00", "0.000"},
        LengthCase{"OneSampleAt44k1", "1", 44100, "44.10", "0.023"},  // 1000 / 44100 = 0.022675...
        // 31.25 x 44.1 = 1378.125 exactly: a half goes away from zero, not to even.
        LengthCase{"TieGoesAwayFromZero", "31.25", 44100, "1378.13", "0.709"}),  // 31250 / 44100 = 0.70862...
    [](const auto& info) { return std::string(info.param.name); });

// Unreadable, negative and too large lengths each have their own wording, and the unit named
// follows the direction. The "-0.5" line checks the other half of a failure, that the text stays
// empty. 1e29 is above what a 96-bit decimal holds, about 7.9e28, and gets the range wording
// rather than the unreadable one.
TEST(Samples, UnreadableOrNegativeLengthsGiveTheReason) {
    EXPECT_EQ(convert::SamplesForMsText("12a", 48000).reason, "The length in ms is not a number.");
    EXPECT_EQ(convert::SamplesForMsText("-1", 48000).reason, "The length in ms must not be negative.");
    EXPECT_EQ(convert::MsForSamplesText("", 48000).reason, "The length in samples is not a number.");
    EXPECT_EQ(convert::MsForSamplesText("-0.5", 48000).text, "");
    EXPECT_EQ(convert::SamplesForMsText("1e29", 48000).reason, "The length in ms is out of range.");
}

TEST(Samples, RatesReadInKilohertz) {
    EXPECT_EQ(convert::SampleRateText(44100), "44.1 kHz");
    EXPECT_EQ(convert::SampleRateText(48000), "48 kHz");
    EXPECT_EQ(convert::SampleRateText(176400), "176.4 kHz");
}

struct LatencyCase {
    const char* name;
    const char* buffer;
    int32_t rate;
    const char* oneWay;
    const char* roundTrip;
};

class Latency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(Latency, IsTheBufferInMsAndTwiceThat) {
    const convert::LatencyReadout latency = convert::LatencyFor(GetParam().buffer, GetParam().rate);
    EXPECT_EQ(latency.reason, "");
    EXPECT_EQ(latency.oneWayMs, GetParam().oneWay);
    EXPECT_EQ(latency.roundTripMs, GetParam().roundTrip);
}

// buffer x 1000 / rate; the round trip is worked out from the buffer, so
// 128 at 44.1 kHz is 5.805 (5.8049...), not twice the rounded 2.902.
INSTANTIATE_TEST_SUITE_P(
    Buffers, Latency,
    ::testing::Values(LatencyCase{"Smallest", "32", 96000, "0.333", "0.667"},
                      LatencyCase{"Common", "256", 48000, "5.333", "10.667"},
                      LatencyCase{"RoundTripFromTheSamples", "128", 44100, "2.902", "5.805"},
                      LatencyCase{"Largest", "4096", 192000, "21.333", "42.667"},
                      LatencyCase{"Typed", "441", 44100, "10.000", "20.000"},
                      LatencyCase{"Spaces", " 64 ", 88200, "0.726", "1.451"},  // 0.72562, 1.45124
                      LatencyCase{"TieGoesAwayFromZero", "3", 48000, "0.063", "0.125"}),  // 0.0625 exactly
    [](const auto& info) { return std::string(info.param.name); });

// The loop asks only for some reason, whatever its wording, and prints the input that lacked one.
// 64.5 is readable and positive, so it needs the whole-number wording, with no latency text beside
// it.
TEST(Samples, BufferSizeMustBeAWholeNumberAboveZero) {
    for (const char* bad : {"0", "-64", "x", ""})
        EXPECT_NE(convert::LatencyFor(bad, 48000).reason, "") << bad;
    const convert::LatencyReadout half = convert::LatencyFor("64.5", 48000);
    EXPECT_EQ(half.reason, "The buffer size must be a whole number of samples.");
    EXPECT_EQ(half.oneWayMs, "");
}

struct LoopCase {
    const char* name;
    const char* samples;
    const char* beats;
    int32_t rate;
    const char* bpm;
};

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, GiveTheirTempo) {
    const convert::LoopTempo tempo = convert::LoopTempoFor(GetParam().samples, GetParam().beats, GetParam().rate);
    EXPECT_EQ(tempo.reason, "");
    EXPECT_EQ(tempo.text, GetParam().bpm);
    // Ends the case when there is no tempo, because the checks below dereference the optional.
    ASSERT_TRUE(tempo.bpm);
    // "Use" enters the tempo as shown, a tie included.
    EXPECT_EQ(convert::FixedPlacesText(*tempo.bpm, 2), GetParam().bpm);
    // The text check could also pass for an unrounded value, so this one compares numbers: bpm
    // must already be 1.13, not 1.125. EnterTempo rounds ties to even, so 1.125 would reach the
    // keypad as 1.12 while the readout shows 1.13.
    EXPECT_EQ(Compare(*tempo.bpm, engine::ParseDecimal(GetParam().bpm).value), 0);
}

// 60 x beats x rate / samples.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Loops,
    ::testing::Values(LoopCase{"OneBarAt120", "96000", "4", 48000, "120.00"},
                      LoopCase{"OneBarAt44k1", "88200", "4", 44100, "120.00"},
                      LoopCase{"TwoBarsAtHighRate", "352800", "8", 176400, "240.00"},
                      LoopCase{"Uneven", "123457", "4", 48000, "93.31"},      // 11520000 / 123457 = 93.3118...
                      LoopCase{"FractionalBeats", "100000", "2.5", 48000, "72.00"},
                      LoopCase{"TieGoesAwayFromZero", "2560000", "1", 48000, "1.13"}),  // 2880000 / 2560000 = 1.125
    [](const auto& info) { return std::string(info.param.name); });

TEST(Samples, LoopNeedsALengthAndBeatsAboveZero) {
    EXPECT_EQ(convert::LoopTempoFor("0", "4", 48000).reason, "The loop length must be greater than 0.");
    EXPECT_EQ(convert::LoopTempoFor("96000", "0", 48000).reason, "The number of beats must be greater than 0.");
    EXPECT_EQ(convert::LoopTempoFor("96000", "four", 48000).reason, "The number of beats is not a number.");
    EXPECT_FALSE(convert::LoopTempoFor("x", "4", 48000).bpm);
    // 60 x 44100 / 10^9 = 0.002646 Bpm would be used as 0.00: refused.
    const convert::LoopTempo tooSlow = convert::LoopTempoFor("1000000000", "1", 44100);
    EXPECT_FALSE(tooSlow.bpm);
    EXPECT_EQ(tooSlow.reason, "The loop's tempo is below 0.005 Bpm, so it would be 0.00 Bpm: no tempo to use.");
    EXPECT_EQ(convert::LoopTempoFor("529200000", "1", 44100).text, "0.01");  // 0.005 exactly goes up
}

// The sample columns of the delay table: straight, dotted and triplet
// lengths x rate / 1000, from the exact lengths (the 1/4 triplet at 120 Bpm
// is 333.33... ms, 16000 samples at 48 kHz, not 333.333 x 48).
TEST(DelaySamples, FollowTheLengthsAtEveryRate) {
    const engine::Decimal bpm = engine::Decimal::FromInt(120);
    for (int32_t rate : constants::kSampleRates) {
        const convert::DelayTable table = convert::DelayTableForBpm(bpm, rate);
        ASSERT_EQ(table.rows.size(), convert::kDelayNoteValues.size());
        for (const convert::DelayRow& row : table.rows) {
            const auto cells = convert::DelaySampleCells(row);
            const long double straight = 2000.0L / row.noteValue * rate / 1000.0L;
            const long double lengths[] = {straight, straight * 1.5L, straight * 2.0L / 3.0L};
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(cells[k][cells[k].size() - 3], '.') << cells[k];
                EXPECT_LE(std::fabs(Number(cells[k]) - lengths[k]), 0.005L + 1e-9L)
                    << rate << " Hz, 1/" << row.noteValue << " column " << k << ": " << cells[k];
            }
        }
    }
    const convert::DelayTable at48k = convert::DelayTableForBpm(bpm, 48000);
    EXPECT_EQ(convert::DelaySampleCells(at48k.rows[2]), (std::array<std::string, 3>{"24000.00", "36000.00", "16000.00"}));
    // 1/64 at 44.1 kHz: 31.25 ms is 1378.125 samples, a tie that goes up.
    const convert::DelayTable at44k1 = convert::DelayTableForBpm(bpm, 44100);
    EXPECT_EQ(convert::DelaySampleCells(at44k1.rows[6]), (std::array<std::string, 3>{"1378.13", "2067.19", "918.75"}));
}

TEST(DelaySamples, AppearInTheTextOnlyWithARate) {
    convert::DelaySource source{"120", 0, "1", "1", 0};
    const std::string plain = convert::DelayTableText(convert::DelayTableFor(source), true);
    EXPECT_EQ(plain.substr(0, plain.find('\n')), "Note\tStraight ms\tDotted ms\tTriplet ms\tStraight Hz\tDotted Hz\tTriplet Hz");
    EXPECT_EQ(plain.find("samples"), std::string::npos);
    source.sampleRateHz = 48000;
    const std::string text = convert::DelayTableText(convert::DelayTableFor(source), true);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Note\tStraight ms\tDotted ms\tTriplet ms\tStraight Hz\tDotted Hz\tTriplet Hz"
              "\tStraight samples\tDotted samples\tTriplet samples");
    // The line breaks at both ends make this match a complete row, with nothing before or after
    // its cells. The Hz cells are 1000 / ms, so 750 ms gives 1.333.
    EXPECT_NE(text.find("\n1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\t24000.00\t36000.00\t16000.00\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace tembrix
