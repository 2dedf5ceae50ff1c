// The key driver's pitch and varispeed tokens and its --a4 option, run on
// the real tembrix05-keys binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_run.h"

namespace {

using tembrix::testing::DriverRun;
using tembrix::testing::Keys;

struct PitchTokenCase {
    const char* name;
    std::vector<std::string> args;
    const char* out;
};

class PitchTokens : public ::testing::TestWithParam<PitchTokenCase> {};

TEST_P(PitchTokens, PrintWhereTheyStand) {
    const DriverRun run = Keys(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

// The figures are the Pitch and Varispeed windows'; each line is followed
// by the final display.
INSTANTIATE_TEST_SUITE_P(
    Tokens, PitchTokens,
    ::testing::Values(
        PitchTokenCase{"PitchOfA440", {"--unit", "2", "440{PITCH}"}, "A4\t69\t+0.0\t440.000\n440\n"},
        // 1200 log2(440 / 443) = -11.76 cents
        PitchTokenCase{"PitchAgainstA443", {"--unit", "2", "--a4", "443", "440{PITCH}"}, "A4\t69\t-11.8\t443.000\n440\n"},
        PitchTokenCase{"PitchAboveMidi127HasNoMidiNumber", {"--unit", "2", "13000{PITCH}"},
                       "G#9\t-\t-38.2\t13289.750\n13000\n"},
        PitchTokenCase{"PitchBelowTheLowestNote", {"--unit", "2", "7.7{PITCH}"},
                       "The frequency is outside the notes named, C-1 to B10 (7.7 Hz).\n7.7\n"},
        // 26400 Bpm a bar of 4 beats is 440 Hz, as the Hz button gives it.
        PitchTokenCase{"PitchOfATempo", {"--beats", "4", "26400{PITCH}"}, "A4\t69\t+0.0\t440.000\n26400\n"},
        PitchTokenCase{"PitchOfASoundLevel", {"--unit", "3", "90{PITCH}"},
                       "The display shows a value in dBspl, not a frequency.\n90\n"},
        PitchTokenCase{"NoteAboveMidi127", {"{NOTE G#9}{PITCH}"}, "G#9\t-\t+0.0\t13289.750\n13289.75\n"},
        PitchTokenCase{"PitchOfNoFrequency", {"--unit", "2", "0{PITCH}"}, "A frequency must be greater than 0 Hz.\n0\n"},
        // 432 x 2^(-9/12) = 256.8687368
        PitchTokenCase{"NoteEntersRoundedHz", {"--a4", "432", "--state", "{NOTE C4}"},
                       "256.869\n{\"m_Operands\":[{\"kind\":\"empty\",\"text\":\"\"},{\"kind\":\"empty\",\"text\":\"\"}],"
                       "\"m_OperandIndex\":0,\"m_Operator\":0,\"m_HasPoint\":true,\"m_NewEntry\":false,"
                       "\"m_ErrorLock\":false,\"m_NoteType\":0,\"g_SumConversion\":2,\"clipboard\":\"\"}\n"},
        PitchTokenCase{"NoteIsATypedOperand", {"2+{NOTE A4+25}="}, "448.4\n"},  // 440 x 2^(25/1200) = 446.39995
        PitchTokenCase{"NoteTextWithSpaceSpansArguments", {"{NOTE", "C3", "-12.5}"}, "129.872\n"},
        PitchTokenCase{"NoteWhileAFailureIsShown", {"1/0={NOTE A4}"}, "Division by zero\n"},
        PitchTokenCase{"Interval", {"--unit", "2", "440{INTERVAL 660}"}, "1.500000\t+702.0\t+7.020\n440\n"},
        PitchTokenCase{"IntervalFromNegativeDisplay", {"--unit", "2", "440s{INTERVAL 660}"},  // s: change sign
                       "A frequency must be greater than 0 Hz.\n-440\n"},
        PitchTokenCase{"IntervalRoundedOnce", {"--unit", "2", "2{INTERVAL 2.4691349999999999999999999999}"},
                       "1.234567\t+364.8\t+3.648\n2\n"},
        // 0.5 Seconds a bar of 4 beats is 120 Bpm; a dB level is no tempo.
        PitchTokenCase{"VarispeedFromSeconds", {"--unit", "1", "--beats", "4", "0.5{VARISPEED 240}"},
                       "2.000000\t+100.000\t+12.000\n0.5\n"},
        PitchTokenCase{"VarispeedFromASoundLevel", {"--unit", "3", "90{VARISPEED 120}"},
                       "The display shows a value in dBspl, not a tempo.\n90\n"},
        PitchTokenCase{"Varispeed", {"120{VARISPEED 126}"}, "1.050000\t+5.000\t+0.845\n120\n"},
        PitchTokenCase{"VarispeedDown", {"120{VARISPEED 60}"}, "0.500000\t-50.000\t-12.000\n120\n"},
        // 10 s x 120 / 90; 0.5 Seconds a bar of 4 beats is 120 Bpm.
        PitchTokenCase{"NewLength", {"120{NEWLENGTH 10 90}"}, "13.333\n120\n"},
        PitchTokenCase{"NewLengthFromSeconds", {"--unit", "1", "--beats", "4", "0.5{NEWLENGTH 10 240}"}, "5.000\n0.5\n"},
        PitchTokenCase{"NewLengthFromASoundLevel", {"--unit", "3", "90{NEWLENGTH 10 120}"},
                       "The display shows a value in dBspl, not a tempo.\n90\n"},
        // 331.3 x sqrt(1 + t / 273.15) m/s, over the display's frequency.
        PitchTokenCase{"WavelengthAtRoomTemperature", {"--unit", "2", "343{WAVELENGTH 20}"}, "343.21\t1.0006\n343\n"},
        PitchTokenCase{"WavelengthInTheCold", {"--unit", "2", "440{WAVELENGTH -20}"}, "318.94\t0.7249\n440\n"},
        // 120 Bpm, a bar of 4 beats, is 0.5 Hz, as the Hz button would give.
        PitchTokenCase{"WavelengthOfATempo", {"120{WAVELENGTH 0}"}, "331.30\t662.6000\n120\n"},
        PitchTokenCase{"WavelengthOfASoundLevel", {"--unit", "3", "90{WAVELENGTH 20}"},
                       "The display shows a value in dBspl, not a frequency.\n90\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchTokenErrors, MalformedArgumentsExitWith2AndPrintNothing) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"{NOTE H4}"}, {"{NOTE}"}, {"{NOTE A4+200}"}, {"{NOTE A-0}"}, {"{NOTE C11}"}, {"{PITCH 4}"}, {"{INTERVAL 0}"}, {"{INTERVAL Hz}"},
             {"{VARISPEED -120}"}, {"{VARISPEED}"}, {"{NEWLENGTH 10}"}, {"{NEWLENGTH 0 120}"}, {"{NEWLENGTH 10 x}"},
             {"{WAVELENGTH -300}"}, {"{WAVELENGTH warm}"}, {"{WAVELENGTH}"}, {"--a4", "399.9", "1"}, {"--a4", "480.1", "1"},
             {"--a4", "A4", "1"}, {"--a4"}}) {
        const DriverRun run = Keys(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
    }
}

TEST(PitchTokenErrors, ReferencePitchRangeIsInclusive) {
    EXPECT_EQ(Keys({"--a4", "400", "{NOTE A4}"}).out, "400\n");
    EXPECT_EQ(Keys({"--a4", "480", "{NOTE A4}"}).out, "480\n");
    EXPECT_EQ(Keys({"--a4", "442.5", "{NOTE A5}"}).out, "885\n");
}

}  // namespace
