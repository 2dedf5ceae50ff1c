// The key driver's tokens for bars of a time signature.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_run.h"

namespace tembrix::testing {
namespace {

struct BarsTokenCase {
    const char* name;
    std::vector<std::string> args;
    const char* out;
};

class BarsTokens : public ::testing::TestWithParam<BarsTokenCase> {};

TEST_P(BarsTokens, PrintWhereTheyStand) {
    const DriverRun run = Keys(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, BarsTokens,
    ::testing::Values(
        // 16 quarters x 60 / 92 s.
        BarsTokenCase{"FourBarsOfFourFour", {"92{BARS 4 4/4}"}, "10.434783\t10434.783\n92\n"},
        // A bar of 6/8 is three quarters, as Bpm counts quarter notes.
        BarsTokenCase{"CompoundTime", {"120{BARS 2 6/8}"}, "3.000000\t3000.000\n120\n"},
        BarsTokenCase{"PartOfABar", {"120{BARS 2.5 3/4}"}, "3.750000\t3750.000\n120\n"},
        // 0.5 Seconds a bar of 4 beats is 120 Bpm.
        BarsTokenCase{"DisplayInSeconds", {"--unit", "1", "--beats", "4", "0.5{BARS 1 4/4}"},
                      "2.000000\t2000.000\n0.5\n"},
        BarsTokenCase{"DisplayInASoundUnit", {"--unit", "3", "20{BARS 1 4/4}"},
                      "The display shows a value in dBspl, not a tempo.\n20\n"},
        // Six quarters in 3.5 s: 360 / 3.5 Bpm.
        BarsTokenCase{"LoopTempo", {"{LOOPTEMPO 3.5 2 3/4}"}, "102.857\n0\n"},
        // 14 eighths are 7 quarters: 420 / 4 Bpm.
        BarsTokenCase{"LoopTempoOfEighths", {"{LOOPTEMPO 4 2 7/8}"}, "105.000\n0\n"},
        BarsTokenCase{"LoopTempoRoundingToZero", {"{LOOPTEMPO 120001 0.25 1/4}"},
                      "The tempo rounds to 0 Bpm: the loop is too long for its bars.\n0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarsTokenErrors, MalformedArgumentsExitWith2AndPrintNothing) {
    for (const char* events : {"{BARS}", "{BARS 4}", "{BARS x 4/4}", "{BARS 4 5/3}", "{BARS 4 33/4}", "{BARS -1 4/4}",
                               "{BARS 0 4/4}", "{BARS 1 2 4/4}", "{LOOPTEMPO 2 3/4}", "{LOOPTEMPO 0 2 3/4}",
                               "{LOOPTEMPO x 2 3/4}", "{LOOPTEMPO 1 1 2 3/4}", "{LOOPTEMPO 2 2 3/5}"}) {
        const DriverRun run = Keys({events});
        EXPECT_EQ(run.exitCode, 2) << events;
        EXPECT_EQ(run.out, "") << events;
    }
}

}  // namespace
}  // namespace tembrix::testing
