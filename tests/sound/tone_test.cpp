// The reference tone: its frequency, its phase after ten minutes, its
// fades and its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sound/tone.h"

namespace tembrix::sound {
namespace {

std::vector<float> Next(ToneGenerator& g, size_t samples) {
    std::vector<float> out(samples);
    g.Render(out);
    return out;
}

double Level(double db) { return std::pow(10.0, db / 20); }

// The frequency that the upward zero crossings show: the whole cycles
// between the first and the last, over the time between them (each
// crossing placed between its two samples by linear interpolation).
double MeasuredHz(const std::vector<float>& s, uint32_t rate) {
    double first = -1, last = -1;
    long cycles = -1;
    for (size_t i = 1; i < s.size(); ++i) {
        if (!(s[i - 1] < 0 && s[i] >= 0)) continue;
        const double at = static_cast<double>(i - 1) + s[i - 1] / (double{s[i - 1]} - s[i]);
        if (first < 0) first = at;
        last = at;
        ++cycles;
    }
    return static_cast<double>(cycles) / ((last - first) / rate);
}

struct FrequencyCase {
    const char* name;
    double hz;
    uint32_t rate;
};

class ToneFrequency : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(ToneFrequency, WithinAHundredthOfACentOverTenSeconds) {
    const FrequencyCase& c = GetParam();
    ToneGenerator g(c.rate, c.hz);
    const double hz = MeasuredHz(Next(g, 10 * size_t{c.rate}), c.rate);
    EXPECT_LT(std::abs(1200 * std::log2(hz / c.hz)), 0.01) << hz;
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneFrequency,
    ::testing::Values(FrequencyCase{"A4At48k", 440.0, 48000}, FrequencyCase{"LowestAt44k1", 20.0, 44100},
                      // C4 against A4 = 440: 440 * 2^(-9/12).
                      FrequencyCase{"MiddleCAt96k", 261.6255653005986, 96000},
                      FrequencyCase{"UnevenAt192k", 1234.5678, 192000},
                      // Barely two samples a cycle.
                      FrequencyCase{"HighestAt44k1", 20000.0, 44100}),
    [](const auto& info) { return std::string(info.param.name); });

// A tone that summed a rounded phase step would be off by now: 0.01 cent at
// 440.5 Hz is 1.5 cycles in ten minutes. Here every sample is the sine of
// its own index, to a few float steps.
TEST(TonePhase, NoDriftAfterTenMinutes) {
    constexpr uint32_t rate = 48000;
    constexpr double hz = 440.5;
    ToneGenerator g(rate, hz, -6.0);
    std::vector<float> block(1 << 16);
    const uint64_t tenMinutes = 600ull * rate;
    while (g.position() < tenMinutes)
        g.Render({block.data(), static_cast<size_t>(std::min<uint64_t>(block.size(), tenMinutes - g.position()))});
    const std::vector<float> out = Next(g, 4800);
    double worst = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // The phase in cycles, exactly: (n * 881 / 96000) mod 1.
        const uint64_t n = tenMinutes + i;
        const double cycles = static_cast<double>(n * 881 % 96000) / 96000;
        const double ideal = Level(-6.0) * std::sin(2 * std::numbers::pi * cycles);
        worst = std::max(worst, std::abs(out[i] - ideal));
    }
    EXPECT_LT(worst, 1e-6);
}

// The greatest step from one sample to the next: a tone that starts or
// stops without a fade jumps by up to its level at once.
double LargestStep(const std::vector<float>& s) {
    double step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(double{s[i]} - s[i - 1]));
    return step;
}

double Peak(const float* s, size_t n) {
    double peak = 0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, double{std::abs(s[i])});
    return peak;
}

TEST(ToneFades, RisesOverTenMillisecondsFromSilence) {
    ToneGenerator g(48000, 1000.0);
    const std::vector<float> out = Next(g, 4800);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_LT(Peak(out.data(), 48), 0.03 * Level(-18));    // the first ms: sin^2(pi/20) of the level
    EXPECT_LT(Peak(out.data() + 200, 48), 0.7 * Level(-18));  // still under sin^2(pi/2 * 248/480)
    EXPECT_GT(Peak(out.data() + 480, 48), 0.999 * Level(-18));
    // No step larger than the steady tone's own: 2 pi 1000 / 48000 of the level.
    EXPECT_LT(LargestStep(out), 1.001 * 2 * std::numbers::pi * 1000 / 48000 * Level(-18));
}

struct StopCase {
    const char* name;
    uint64_t stopAt;  // when Stop is called, in samples
};

class ToneStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ToneStop, FadesOutOverTenMillisecondsThenIsSilent) {
    const uint64_t stop = GetParam().stopAt;
    ToneGenerator g(48000, 1000.0);
    std::vector<float> out = Next(g, static_cast<size_t>(stop));
    g.Stop();
    EXPECT_FALSE(g.finished());
    const std::vector<float> fade = Next(g, 480);
    EXPECT_FALSE(g.finished());
    const std::vector<float> after = Next(g, 4800);
    EXPECT_TRUE(g.finished());
    out.insert(out.end(), fade.begin(), fade.end());
    EXPECT_LT(LargestStep(out), 1.001 * 2 * std::numbers::pi * 1000 / 48000 * Level(-18));
    EXPECT_GT(Peak(fade.data(), 24), 0.5 * Peak(out.data() + stop - 48, 48));  // still sounding as it starts
    // Never louder than where the fade-in had got to: sin^2(pi/2 * stop / 480).
    const double reached = std::pow(std::sin(std::numbers::pi / 2 * std::min<double>(stop, 480) / 480), 2);
    EXPECT_LE(Peak(fade.data(), fade.size()), reached * Level(-18) + 1e-7);
    EXPECT_LT(Peak(fade.data() + 432, 48), 0.03 * Level(-18));              // nearly gone at its last ms
    EXPECT_EQ(Peak(after.data(), after.size()), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Stops, ToneStop,
                         ::testing::Values(StopCase{"WhileSteady", 48000}, StopCase{"DuringTheFadeIn", 200},
                                           StopCase{"AtTheEndOfTheFadeIn", 480}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToneStop, StopAtAFutureSampleEndsSilentAtItsFadesEnd) {
    ToneGenerator g(44100, 440.0);
    g.StopAt(10000);  // the fade is 441 samples: 10000 to 10441, silent from there
    const std::vector<float> out = Next(g, 12000);
    EXPECT_GT(Peak(out.data() + 9900, 100), 0.99 * Level(-18));
    EXPECT_GT(std::abs(out[10439]), 0.0f);
    EXPECT_EQ(Peak(out.data() + 10441, 12000 - 10441), 0.0);
}

TEST(ToneRate, ARateOfZeroIsHeldToTheLowest) {
    ToneGenerator none(0, 440.0), slowest(8000, 440.0);
    EXPECT_EQ(Next(none, 8000), Next(slowest, 8000));
    EXPECT_EQ(none.step(), slowest.step());
}

// 20 kHz at 8 kHz would be 2.5 cycles a sample, past what the step holds.
TEST(ToneRate, AFrequencyIsHeldToHalfTheRate) {
    EXPECT_EQ(ToneGenerator(8000, 20000.0).step(), uint64_t{1} << 63);
    EXPECT_EQ(ToneGenerator(8000, 4000.0).step(), uint64_t{1} << 63);
    EXPECT_LT(ToneGenerator(8000, 3999.0).step(), uint64_t{1} << 63);
}

// Every level from -60 to 0 dBFS, out-of-range ones held to the range: no
// sample past it, and the tone reaches it.
TEST(ToneLevel, NoSampleGoesPastTheLevel) {
    for (double db : {-80.0, -60.0, -18.0, -6.0206, -0.001, 0.0, 6.0}) {
        ToneGenerator g(44100, 997.0, db);
        const std::vector<float> out = Next(g, 44100);
        const double level = Level(std::clamp(db, -60.0, 0.0));
        EXPECT_LE(Peak(out.data(), out.size()), level) << db;
        EXPECT_GT(Peak(out.data(), out.size()), 0.9999 * level) << db;
    }
}

}  // namespace
}  // namespace tembrix::sound
