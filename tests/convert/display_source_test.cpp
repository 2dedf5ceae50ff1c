#include <gtest/gtest.h>

#include <string>

#include "convert/display_source.h"

namespace tembrix {
namespace {

struct ReadingCase {
    const char* name;
    convert::DisplayReading (*reader)(const convert::DisplaySource&);
    convert::DisplaySource source;  // display, unit (0 Bpm, 1 Seconds, 2 Hz, 3 dBspl, 4 Pa), bars, beats, note type
    const char* value;              // ToText of the value read
    const char* read;
    const char* reason;
};

class DisplayReadings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(DisplayReadings, TakeTheDisplayFromItsUnit) {
    const ReadingCase& c = GetParam();
    const convert::DisplayReading r = c.reader(c.source);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.read, c.read);
    if (r.reason.empty()) {
        EXPECT_EQ(ToText(r.value), c.value);
    }
}

// The tempos are the Bpm button's: 0.5 Seconds a bar of 4 beats is 120 Bpm,
// dotted 90 and triplet 80; 2 Hz is 120 Bpm.
INSTANTIATE_TEST_SUITE_P(
    Sources, DisplayReadings,
    ::testing::Values(
        ReadingCase{"TempoFromBpm", convert::ReadTempo, {"120", 0, "1", "4", 0}, "120", "120 Bpm", ""},
        ReadingCase{"TempoFromSeconds", convert::ReadTempo, {"0.5", 1, "1", "4", 0}, "120",
                    "120 Bpm, from 0.5 Seconds", ""},
        ReadingCase{"TempoFromDottedSeconds", convert::ReadTempo, {"0.5", 1, "1", "4", 1}, "90",
                    "90 Bpm, from 0.5 Seconds", ""},
        ReadingCase{"TempoFromTripletSeconds", convert::ReadTempo, {"0.5", 1, "1", "4", 2}, "80",
                    "80 Bpm, from 0.5 Seconds", ""},
        ReadingCase{"TempoFromHzWithTwoBars", convert::ReadTempo, {"2", 2, "2", "4", 0}, "60", "60 Bpm, from 2 Hz", ""},
        ReadingCase{"TempoSaidToThreePlaces", convert::ReadTempo, {"0.7", 1, "1", "3", 0},
                    "114.28571428571428571428571428", "114.286 Bpm, from 0.7 Seconds", ""},
        // The Hz button's own steps leave it a hair under 440.
        ReadingCase{"FrequencyFromBpm", convert::ReadFrequency, {"26400", 0, "1", "4", 0}, "439.99999999999999999999999472",
                    "440 Hz, from 26400 Bpm", ""},
        ReadingCase{"FrequencyFromSeconds", convert::ReadFrequency, {" 0.5 ", 1, "1", "4", 0}, "2",
                    "2 Hz, from 0.5 Seconds", ""},
        ReadingCase{"FrequencyFromHz", convert::ReadFrequency, {"440", 2, "1", "4", 0}, "440", "440 Hz", ""},
        ReadingCase{"TempoOfASoundLevel", convert::ReadTempo, {"90", 3, "1", "4", 0}, "", "",
                    "The display shows a value in dBspl, not a tempo."},
        ReadingCase{"FrequencyOfPascals", convert::ReadFrequency, {"2", 4, "1", "4", 0}, "", "",
                    "The display shows a value in Pa, not a frequency."},
        ReadingCase{"NotANumber", convert::ReadFrequency, {"Division by zero", 2, "1", "4", 0}, "", "",
                    "The display does not show a number."},
        ReadingCase{"BeatsNotANumber", convert::ReadTempo, {"0.5", 1, "1", ".", 0}, "", "",
                    "The number of bars or the beats per bar is not a number."},
        ReadingCase{"NegativeTempo", convert::ReadTempo, {"-0.5", 1, "1", "4", 0}, "", "",
                    "A tempo must be greater than 0 Bpm."},
        ReadingCase{"ZeroFrequency", convert::ReadFrequency, {"0", 0, "1", "4", 0}, "", "",
                    "A frequency must be greater than 0 Hz."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
