// Reading a tempo text, and where click k falls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sound/tempo.h"

namespace tembrix::sound {
namespace {

struct TempoCase {
    const char* name;
    const char* text;
    std::optional<Tempo> tempo;
};

class TempoText : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoText, ReadsAsAnExactFraction) { EXPECT_EQ(ParseTempo(GetParam().text), GetParam().tempo); }

INSTANTIATE_TEST_SUITE_P(
    Tempos, TempoText,
    ::testing::Values(TempoCase{"Whole", "120", Tempo{120, 1}},
                      // 12835 / 100 in lowest terms.
                      TempoCase{"TwoPlaces", "128.35", Tempo{2567, 20}}, TempoCase{"OnePlace", "97.3", Tempo{973, 10}},
                      TempoCase{"Slowest", "20", Tempo{20, 1}}, TempoCase{"Fastest", "400.000", Tempo{400, 1}},
                      TempoCase{"Exponent", "1.5e2", Tempo{150, 1}},
                      // A display's third kept to nine places: 133333333333 / 10^9.
                      TempoCase{"ThirdToNinePlaces", "133.3333333333333333333333333", Tempo{133333333333, 1000000000}},
                      TempoCase{"TooSlow", "19.999", std::nullopt}, TempoCase{"TooFast", "400.0001", std::nullopt},
                      TempoCase{"Negative", "-120", std::nullopt}, TempoCase{"NoNumber", "fast", std::nullopt},
                      TempoCase{"Empty", "", std::nullopt}, TempoCase{"Comma", "128,35", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClickSample, RoundsTheExactQuotientHalvesUp) {
    // 60 * 48000 / 128.35 = 22438.644..: click 1 at 22439 and click 2 at
    // 44877.289.. (not 2 * 22439).
    EXPECT_EQ(ClickSample(1, Tempo{2567, 20}, 1, 48000), 22439u);
    EXPECT_EQ(ClickSample(2, Tempo{2567, 20}, 1, 48000), 44877u);
    // 60 * 44100 / 400 = 6615 a beat; in fours 1653.75: 1654, 3307.5 -> 3308.
    EXPECT_EQ(ClickSample(1, Tempo{400, 1}, 4, 44100), 1654u);
    EXPECT_EQ(ClickSample(2, Tempo{400, 1}, 4, 44100), 3308u);
    // A year of sixteenths at 97.3 Bpm and 192 kHz: no overflow on the way.
    // 97.3 * 4 / 60 clicks a second * 31536000 s = 204563520 clicks, which
    // are exactly 31536000 * 192000 samples.
    EXPECT_EQ(ClickSample(204563520, Tempo{973, 10}, 4, 192000), 31536000ull * 192000);
}

}  // namespace
}  // namespace tembrix::sound
