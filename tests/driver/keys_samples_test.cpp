// The key driver's sample, latency and level-sum tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_run.h"

namespace tembrix::testing {
namespace {

struct TokenCase {
    const char* name;
    std::vector<std::string> args;
    const char* out;
};

class SampleTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(SampleTokens, PrintWhereTheyStand) {
    const DriverRun run = Keys(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

// The delay table at 120 Bpm with its lengths x 48000 / 1000 in samples.
constexpr const char* kDelays120At48k =
    "1/1\t2000.000\t3000.000\t1333.333\t0.500\t0.333\t0.750\t96000.00\t144000.00\t64000.00\n"
    "1/2\t1000.000\t1500.000\t666.667\t1.000\t0.667\t1.500\t48000.00\t72000.00\t32000.00\n"
    "1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\t24000.00\t36000.00\t16000.00\n"
    "1/8\t250.000\t375.000\t166.667\t4.000\t2.667\t6.000\t12000.00\t18000.00\t8000.00\n"
    "1/16\t125.000\t187.500\t83.333\t8.000\t5.333\t12.000\t6000.00\t9000.00\t4000.00\n"
    "1/32\t62.500\t93.750\t41.667\t16.000\t10.667\t24.000\t3000.00\t4500.00\t2000.00\n"
    "1/64\t31.250\t46.875\t20.833\t32.000\t21.333\t48.000\t1500.00\t2250.00\t1000.00\n";

INSTANTIATE_TEST_SUITE_P(
    Tokens, SampleTokens,
    ::testing::Values(
        TokenCase{"DelaysAtARateForSoundUnit", {"--unit", "3", "20{DELAYS 48000}"},
                  "The display shows a value in dBspl, not a tempo.\n20\n"},
        // 256000 / 48000 = 5.333..; the round trip 10.666.. from the samples.
        TokenCase{"Latency", {"{LATENCY 256 48000}"}, "5.333\t10.667\n0\n"},
        TokenCase{"LatencyRoundTripNotTwiceTheRounded", {"{LATENCY 128 44100}"}, "2.902\t5.805\n0\n"},
        TokenCase{"LatencyBeforeKeys", {"{LATENCY", "64 96000}7"}, "0.667\t1.333\n7\n"},
        // 90 + 10 log10 2 and 90 + 20 log10 2.
        TokenCase{"TwoEqualLevels", {"{LEVELSUM 90,90}"}, "93.01\t96.02\n0\n"},
        TokenCase{"OneLevel", {"{LEVELSUM 90}"}, "90.00\t90.00\n0\n"},
        TokenCase{"NegativeLevelsWithDb", {"{LEVELSUM -10, -10 dB}"}, "-6.99\t-3.98\n0\n"},
        TokenCase{"QuietBesideLoud", {"{LEVELSUM 140,-200}"}, "140.00\t140.00\n0\n"},
        // 10 log10(10^9 - 10^8.5): 90 + 10 log10(1 - 10^-0.5).
        TokenCase{"SourceOverItsBackground", {"{LEVELDIFF 90,85}"}, "88.35\n0\n"},
        TokenCase{"BackgroundNotBelowTheTotal", {"{LEVELDIFF 90,90 dB}"}, "The background must be below the total level.\n0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleTokensOutput, DelaysWithARateAddTheSampleColumns) {
    EXPECT_EQ(Keys({"120{DELAYS 48000}"}).out, std::string(kDelays120At48k) + "120\n");
    // 1/4 at 120 Bpm and 44.1 kHz: 500, 750 and 333.33.. ms x 44.1.
    const std::string at44k1 = Keys({"--unit", "1", "--beats", "4", "0.5{DELAYS 44100}"}).out;
    EXPECT_NE(at44k1.find("\n1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\t22050.00\t33075.00\t14700.00\n"),
              std::string::npos)
        << at44k1;
}

TEST(SampleTokensErrors, MalformedArgumentsExitWith2) {
    for (const char* token : {"{DELAYS 999}", "{DELAYS 48k}", "{DELAYS 1000001}", "{LATENCY}", "{LATENCY 256}",
                              "{LATENCY 256 48000 1}", "{LATENCY 64.5 48000}", "{LATENCY x 48000}",
                              "{LATENCY 0 48000}", "{LEVELSUM}", "{LEVELSUM 90,,90}", "{LEVELSUM 90,x}",
                              "{LEVELSUM 2000}", "{LEVELDIFF 90}", "{LEVELDIFF 90,x}", "{LEVELDIFF 90,85,80}"}) {
        const DriverRun run = Keys({std::string("1") + token});
        EXPECT_EQ(run.exitCode, 2) << token;
        EXPECT_EQ(run.out, "") << token;
    }
}

}  // namespace
}  // namespace tembrix::testing
