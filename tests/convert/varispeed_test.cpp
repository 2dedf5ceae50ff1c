#include <gtest/gtest.h>

#include <string>

#include "convert/varispeed.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

// The display showing `text` in Bpm.
convert::DisplaySource Bpm(std::string text) { return convert::DisplayIn(std::move(text), 0); }

struct VarispeedCase {
    const char* name;
    const char* tempo;
    const char* target;
    const char* ratio;
    const char* percent;
    const char* semitones;
    const char* cents;
};

class Varispeed : public ::testing::TestWithParam<VarispeedCase> {};

TEST_P(Varispeed, GivesSpeedAndPitchChange) {
    const VarispeedCase& c = GetParam();
    const convert::VarispeedReadout r = convert::ReadVarispeed(Bpm(c.tempo), c.target);
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(r.ratio, c.ratio);
    EXPECT_EQ(r.percent, c.percent);
    EXPECT_EQ(r.semitones, c.semitones);
    EXPECT_EQ(r.cents, c.cents);
}

// Pitch change 12 log2(target / tempo), worked out to eight places.
INSTANTIATE_TEST_SUITE_P(
    Tempos, Varispeed,
    ::testing::Values(
        VarispeedCase{"Same", "120", "120", "1.000000", "+0.000", "+0.000", "+0.0"},
        VarispeedCase{"DoubleSpeed", "120", "240", "2.000000", "+100.000", "+12.000", "+1200.0"},
        VarispeedCase{"HalfSpeed", "120", "60", "0.500000", "-50.000", "-12.000", "-1200.0"},
        VarispeedCase{"FivePercentUp", "120", "126", "1.050000", "+5.000", "+0.845", "+84.5"},  // 0.84467193
        // 128/120 = 1.0666...: percent 6.6666... rounds up at the third place.
        VarispeedCase{"RepeatingFraction", "120", "128", "1.066667", "+6.667", "+1.117", "+111.7"},  // 1.11731285
        // 33 1/3 to 45 rpm as a tempo: 1.35, 12 log2(1.35) = 5.19551289
        VarispeedCase{"RecordSpeeds", "33.3333333333333333333333333333", "45", "1.350000", "+35.000", "+5.196",
                      "+519.6"},
        // 1.23456749999...95 and 23.4567499...95 exactly: rounded once, not
        // from the 28-digit quotient's half 1.2345675.
        VarispeedCase{"JustBelowAHalf", "2", "2.4691349999999999999999999999", "1.234567", "+23.457", "+3.648",
                      "+364.8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarispeedReasons, SayWhyThereIsNone) {
    EXPECT_EQ(convert::ReadVarispeed(Bpm("Not a number"), "120").reason, "The display does not show a number.");
    EXPECT_EQ(convert::ReadVarispeed(Bpm("0"), "120").reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(convert::ReadVarispeed(Bpm("120"), "").reason, "Type a target tempo in Bpm.");
    EXPECT_EQ(convert::ReadVarispeed(Bpm("120"), "fast").reason, "The target tempo is not a number.");
    EXPECT_EQ(convert::ReadVarispeed(Bpm("120"), "0").reason, "The target tempo must be greater than 0 Bpm.");
    EXPECT_EQ(convert::ReadVarispeed(Bpm("0.0000000000000000000000000001"), "79228162514264337593543950335").reason,
              "The change of tempo is out of range.");
    EXPECT_EQ(convert::ReadVarispeed(convert::DisplayIn("90", 3), "120").reason,
              "The display shows a value in dBspl, not a tempo.");
}

// 0.5 Seconds a bar of 4 beats is 120 Bpm, 2 Hz too; the tempo is what the
// Bpm button would show, not the number on the display.
TEST(VarispeedReasons, DisplayInSecondsOrHzIsReadAsBpm) {
    EXPECT_EQ(convert::ReadVarispeed(convert::DisplayIn("0.5", 1), "240").ratio, "2.000000");
    EXPECT_EQ(convert::ReadVarispeed(convert::DisplayIn("2", 2), "60").percent, "-50.000");
    convert::DisplaySource dotted = convert::DisplayIn("0.5", 1);
    dotted.noteType = 1;  // 90 Bpm
    EXPECT_EQ(convert::ReadVarispeed(dotted, "180").ratio, "2.000000");
    EXPECT_EQ(ToText(convert::TempoForShift(dotted, "12").bpm), "180");
    EXPECT_EQ(convert::TempoForShift(convert::DisplayIn("90", 3), "1").reason,
              "The display shows a value in dBspl, not a tempo.");
}

struct ShiftCase {
    const char* name;
    const char* tempo;
    const char* semitones;
    const char* bpm;
};

class PitchShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(PitchShift, GivesTheNewTempo) {
    const convert::ShiftedTempo t = convert::TempoForShift(Bpm(GetParam().tempo), GetParam().semitones);
    EXPECT_EQ(t.reason, "");
    EXPECT_EQ(ToText(t.bpm), GetParam().bpm);
}

// tempo x 2^(s / 12), rounded half away from zero at two places.
INSTANTIATE_TEST_SUITE_P(
    Semitones, PitchShift,
    ::testing::Values(ShiftCase{"None", "120", "0", "120"}, ShiftCase{"OctaveUp", "120", "12", "240"},
                      ShiftCase{"OctaveDown", "120", "-12", "60"},
                      ShiftCase{"SemitoneUp", "120", "1", "127.14"},          // 127.13557132
                      ShiftCase{"HalfSemitoneUp", "120", "0.5", "123.52"},    // 123.51626840
                      ShiftCase{"BackFromFivePercent", "126", "-0.8446719347", "120"},
                      ShiftCase{"EightOctavesUp", "120", "96", "30720"},
                      ShiftCase{"EightOctavesDown", "120", "-96", "0.47"},      // 0.46875
                      ShiftCase{"ThirteenDigits", "1000000000000", "12", "2000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchShiftReasons, SayWhyThereIsNone) {
    EXPECT_EQ(convert::TempoForShift(Bpm("0"), "1").reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(convert::TempoForShift(Bpm("120"), " ").reason, "Type a pitch change in semitones.");
    EXPECT_EQ(convert::TempoForShift(Bpm("120"), "up").reason, "The pitch change is not a number of semitones.");
    // No tape goes 8 octaves: 1000 semitones up would show digits a double
    // does not have.
    constexpr const char* kRange =
        "A pitch change is from -96 to +96 semitones (1/256 to 256 times the speed): no tape goes further.";
    for (const char* far : {"1000", "-1000", "96.001", "-96.5", "1e309"})
        EXPECT_EQ(convert::TempoForShift(Bpm("120"), far).reason, kRange) << far;
    // 10^13 Bpm and more would have more digits at two places than the 15 a double holds.
    EXPECT_EQ(convert::TempoForShift(Bpm("5000000000000"), "12").reason, "The new tempo is out of range.");
    EXPECT_EQ(convert::TempoForShift(Bpm("1"), "-96").reason, "The new tempo would be 0.00 Bpm: it is below 0.005 Bpm.");
}

}  // namespace
}  // namespace tembrix
