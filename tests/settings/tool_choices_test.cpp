// The Mode tools' stored choices, in "Tembrix 2005 Tools.conf" beside the
// settings file: its own file, written by the same writer under the same rules.
#include "settings/tool_choices.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "constants/tool_ranges.h"
#include "tests/settings/settings_test_support.h"

namespace tembrix {
namespace {

using namespace settings_test;
using settings::ToolChoiceKey;
using settings::ToolChoices;
using settings::ToolChoicesStore;

class Tools : public Store {
protected:
    QString ToolsPath() const { return Folder() + QStringLiteral("/Tembrix 2005 Tools.conf"); }
    static std::string ToolsText(const char* pitch, const char* rate, const char* beats = "4",
                                 const char* subdivision = "1", const char* level = "-12", const char* tone = "-18") {
        // In the order the writer keeps: by key.
        return std::string("[Tools]\nMetronome%20Beats=") + beats + "\nMetronome%20Level=" + level +
               "\nMetronome%20Subdivision=" + subdivision + "\nReference%20Pitch=" + pitch +
               "\nSample%20Rate=" + rate + "\nTone%20Level=" + tone + "\n";
    }
};

TEST_F(Tools, TheFileIsBesideTheSettingsAndHoldsOnlyTheToolsChoices) {
    EXPECT_EQ(settings::UserToolChoicesPath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tembrix 2005 Tools.conf");
    ToolChoicesStore tools(ToolsPath());
    ToolChoices choices = tools.Load();
    EXPECT_EQ(choices.referencePitchHz, 440.0);
    EXPECT_EQ(choices.sampleRateHz, 48000);
    EXPECT_TRUE(Entries().isEmpty()) << "loading creates no file";
    choices.referencePitchHz = 432.5;
    tools.Changed(choices, ToolChoiceKey::ReferencePitch);
    EXPECT_TRUE(tools.Save(choices, 2s));
    EXPECT_TRUE(SaveRound(5));
    EXPECT_EQ(ReadRaw(ToolsPath()).toStdString(), ToolsText("432.5", "48000"));
    EXPECT_EQ(ReadRaw().toStdString(), FileText("0", "5", "2", BaseDateText())) << "the settings keep their four values";

    const ToolChoices back = ToolChoicesStore(ToolsPath()).Load();
    EXPECT_EQ(back.referencePitchHz, 432.5);
    EXPECT_EQ(back.sampleRateHz, 48000);
}

struct StoredToolsCase {
    const char* name;
    const char* pitch;  // as in the file
    const char* rate;
    double pitchHz;     // what Load gives
    int32_t rateHz;
};
class StoredTools : public Tools, public ::testing::WithParamInterface<StoredToolsCase> {};

TEST_P(StoredTools, ReadsEachUsableValueAndDefaultsTheRest) {
    WriteRaw(QByteArray::fromStdString(ToolsText(GetParam().pitch, GetParam().rate)), ToolsPath());
    const ToolChoices loaded = ToolChoicesStore(ToolsPath()).Load();
    EXPECT_EQ(loaded.referencePitchHz, GetParam().pitchHz);
    EXPECT_EQ(loaded.sampleRateHz, GetParam().rateHz);
}

// Some rows pair a refused value with a good one away from its default, to show the good one was
// really read: 399.9 is refused while 96000 stays, and 22050 is refused while 441.0 stays. The
// form of the text counts as well as its value: 0000000044100 is numerically an offered rate, yet
// gives 48000. The last argument names each case by its first field, which must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTools,
    ::testing::Values(StoredToolsCase{"Usual", "440.0", "48000", 440.0, 48000},
                      StoredToolsCase{"Lowest", "400", "44100", 400.0, 44100},
                      StoredToolsCase{"Highest", "480.00", "192000", 480.0, 192000},
                      StoredToolsCase{"Tenths", "\" 432.5 \"", "176400", 432.5, 176400},
                      StoredToolsCase{"BelowTheRange", "399.9", "96000", 440.0, 96000},
                      StoredToolsCase{"AboveTheRange", "480.1", "88200", 440.0, 88200},
                      StoredToolsCase{"BetweenTenths", "440.05", "48000", 440.0, 48000},
                      StoredToolsCase{"DecimalComma", "440,5", "48000", 440.0, 48000},
                      StoredToolsCase{"Exponent", "4.4e2", "48000", 440.0, 48000},
                      StoredToolsCase{"Sign", "-440", "48000", 440.0, 48000},
                      StoredToolsCase{"BarePoint", "440.", "48000", 440.0, 48000},
                      StoredToolsCase{"Empty", "", "", 440.0, 48000},
                      // Ten times this is 2^32 + 4004: read in 32 bits it would be 400.4.
                      StoredToolsCase{"WrapsIntoTheRange", "429497130.4", "48000", 440.0, 48000},
                      StoredToolsCase{"RateNotOffered", "441.0", "22050", 441.0, 48000},
                      StoredToolsCase{"RateWithFraction", "441.0", "44100.0", 441.0, 48000},
                      StoredToolsCase{"RateTooLong", "441.0", "0000000044100", 441.0, 48000}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredSoundCase {
    const char* name;
    const char* beats;  // as in the file
    const char* subdivision;
    const char* level;
    const char* tone;
    ToolChoices loaded;  // only its four sound choices are compared
};
class StoredSound : public Tools, public ::testing::WithParamInterface<StoredSoundCase> {};

ToolChoices Sound(int32_t beats, int32_t subdivision, int32_t level, int32_t tone) {
    ToolChoices choices;
    choices.metronomeBeats = beats;
    choices.metronomeSubdivision = subdivision;
    choices.metronomeLevelDb = level;
    choices.toneLevelDb = tone;
    return choices;
}

// Each sound choice falls back to its own default alone, as the others do.
TEST_P(StoredSound, ReadsEachUsableSoundChoiceAndDefaultsTheRest) {
    const StoredSoundCase& c = GetParam();
    WriteRaw(QByteArray::fromStdString(ToolsText("440.0", "48000", c.beats, c.subdivision, c.level, c.tone)),
             ToolsPath());
    const ToolChoices loaded = ToolChoicesStore(ToolsPath()).Load();
    EXPECT_EQ(loaded.metronomeBeats, c.loaded.metronomeBeats);
    EXPECT_EQ(loaded.metronomeSubdivision, c.loaded.metronomeSubdivision);
    EXPECT_EQ(loaded.metronomeLevelDb, c.loaded.metronomeLevelDb);
    EXPECT_EQ(loaded.toneLevelDb, c.loaded.toneLevelDb);
    EXPECT_EQ(loaded.sampleRateHz, 48000);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredSound,
    ::testing::Values(StoredSoundCase{"Lowest", "1", "1", "-60", "-60", Sound(1, 1, -60, -60)},
                      StoredSoundCase{"Highest", "16", "4", "0", "0", Sound(16, 4, 0, 0)},
                      StoredSoundCase{"Blanks", "\" 7 \"", "3", "-6", "-30", Sound(7, 3, -6, -30)},
                      StoredSoundCase{"BelowTheRange", "0", "0", "-61", "-61", Sound(4, 1, -12, -18)},
                      StoredSoundCase{"AboveTheRange", "17", "5", "1", "3", Sound(4, 1, -12, -18)},
                      StoredSoundCase{"NotWhole", "4.0", "2.5", "-12.5", "-1e1", Sound(4, 1, -12, -18)},
                      StoredSoundCase{"Signs", "+4", "--2", "-0", "- 6", Sound(4, 1, -12, -18)},
                      StoredSoundCase{"Words", "four", "", "loud", "-", Sound(4, 1, -12, -18)},
                      StoredSoundCase{"OneBadAmongGood", "9", "x", "-20", "-40", Sound(9, 1, -20, -40)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tools, TwoStoresOnOneFileKeepEachOthersChoice) {
    WriteRaw(QByteArray::fromStdString(ToolsText("440.0", "48000")), ToolsPath());
    ToolChoicesStore first(ToolsPath()), second(ToolsPath());
    // Both load before either saves, so b still holds 440.0 after the first store has put 415.3 in
    // the file.
    ToolChoices a = first.Load(), b = second.Load();
    a.referencePitchHz = 415.3;
    first.Changed(a, ToolChoiceKey::ReferencePitch);
    ASSERT_TRUE(first.Save(a, 2s));
    b.sampleRateHz = 96000;
    // Only the rate is marked as changed, so the save has to keep the file's 415.3 and not write
    // b's older 440.0 over it.
    second.Changed(b, ToolChoiceKey::SampleRate);
    ASSERT_TRUE(second.Save(b, 2s));
    EXPECT_EQ(ReadRaw(ToolsPath()).toStdString(), ToolsText("415.3", "96000"));

    // Chosen again in the first, where it is what that store holds: the
    // choice made last wins.
    a.sampleRateHz = 48000;
    // The file now says 96000, but the first store loaded 48000, so comparing values would show
    // nothing to write. Changed is what lets 48000 replace 96000.
    first.Changed(a, ToolChoiceKey::SampleRate);
    ASSERT_TRUE(first.Save(a, 2s));
    EXPECT_EQ(ReadRaw(ToolsPath()).toStdString(), ToolsText("415.3", "48000"));
}

TEST_F(Tools, AForeignFileIsKeptAsideAndItsUsableValuesKept) {
    // Foreign in its comment line and its unknown key; it also lacks a rate, so Load has only the
    // pitch to take from it.
    const QByteArray foreign = "; tuning\n[Tools]\nReference%20Pitch=442.0\nColour=red\n";
    WriteRaw(foreign, ToolsPath());
    ToolChoicesStore tools(ToolsPath());
    ToolChoices choices = tools.Load();
    EXPECT_EQ(choices.referencePitchHz, 442.0);
    choices.sampleRateHz = 44100;
    tools.Changed(choices, ToolChoiceKey::SampleRate);
    ::testing::internal::CaptureStderr();
    // EXPECT and not ASSERT: an early return here would leave stderr captured after the test.
    EXPECT_TRUE(tools.Save(choices, 2s));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tembrix 2005 Tools.conf.bad"), std::string::npos) << said;
    EXPECT_EQ(ReadRaw(ToolsPath() + ".bad"), foreign);
    // The pitch was not chosen in this run, yet it is carried over as 442.0; Colour survives only
    // in the .bad copy.
    EXPECT_EQ(ReadRaw(ToolsPath()).toStdString(), ToolsText("442.0", "44100"));
}

// The windows offer the rates of the tools' one list: each of them reads
// back from the file, and a rate beside one of them does not.
TEST(ToolChoiceTexts, EveryRateTheWindowsOfferReadsBack) {
    for (const int32_t rate : constants::kSampleRates) {
        EXPECT_EQ(settings::SampleRateFromText(settings::SampleRateText(rate)), rate);
        EXPECT_EQ(settings::SampleRateFromText(settings::SampleRateText(rate + 1)), std::nullopt) << rate + 1;
    }
}

// The pitch a caller hands in is stored to the nearest tenth within range.
TEST(ToolChoiceTexts, PitchIsWrittenAsItsNearestTenth) {
    EXPECT_EQ(settings::ReferencePitchText(440.0), "440.0");
    EXPECT_EQ(settings::ReferencePitchText(415.30000000000001), "415.3");
    // 4324.49 tenths round to 4324. Rounding to hundredths on the way would give 432.45 and could
    // end at 432.5.
    EXPECT_EQ(settings::ReferencePitchText(432.449), "432.4");
    // A number out of range moves to the nearer end, unlike text in the file, where 480.1 gives
    // the default 440.0.
    EXPECT_EQ(settings::ReferencePitchText(1000.0), "480.0");
    EXPECT_EQ(settings::ReferencePitchText(0.0), "400.0");
    // NaN compares false with both ends of the range, so it has no nearer end and takes the
    // default.
    EXPECT_EQ(settings::ReferencePitchText(std::numeric_limits<double>::quiet_NaN()), "440.0");
}

}  // namespace
}  // namespace tembrix
