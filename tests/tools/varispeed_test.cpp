#include <gtest/gtest.h>

#include <string>

#include "tools/varispeed.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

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
    const tools::VarispeedReadout r = tools::ReadVarispeed(c.tempo, c.target);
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
                      "+519.6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarispeedReasons, SayWhyThereIsNone) {
    EXPECT_EQ(tools::ReadVarispeed("Not a number", "120").reason, "The display does not show a number.");
    EXPECT_EQ(tools::ReadVarispeed("0", "120").reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::ReadVarispeed("120", "").reason, "Type a target tempo in Bpm.");
    EXPECT_EQ(tools::ReadVarispeed("120", "fast").reason, "The target tempo is not a number.");
    EXPECT_EQ(tools::ReadVarispeed("120", "0").reason, "The target tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::ReadVarispeed("0.0000000000000000000000000001", "79228162514264337593543950335").reason,
              "The change of tempo is out of range.");
}

struct ShiftCase {
    const char* name;
    const char* tempo;
    const char* semitones;
    const char* bpm;
};

class PitchShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(PitchShift, GivesTheNewTempo) {
    const tools::ShiftedTempo t = tools::TempoForShift(GetParam().tempo, GetParam().semitones);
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
                      ShiftCase{"BackFromFivePercent", "126", "-0.8446719347", "120"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchShiftReasons, SayWhyThereIsNone) {
    EXPECT_EQ(tools::TempoForShift("0", "1").reason, "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(tools::TempoForShift("120", " ").reason, "Type a pitch change in semitones.");
    EXPECT_EQ(tools::TempoForShift("120", "up").reason, "The pitch change is not a number of semitones.");
    EXPECT_EQ(tools::TempoForShift("120", "12000").reason, "The new tempo is out of range.");
    EXPECT_EQ(tools::TempoForShift("120", "-1200").reason, "The new tempo is out of range.");  // rounds to 0
}

}  // namespace
}  // namespace tembrix
