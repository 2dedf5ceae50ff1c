// Lengths at a sample rate: milliseconds and samples both ways, a buffer's
// latency and the tempo of a loop. Every step is one decimal operation, so
// 500 ms at 48 kHz is exactly 24000 samples.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/decimal.h"

namespace tembrix::convert {

// The windows offer the rates of constants::kSampleRates; the driver
// takes any whole rate in this range.
inline constexpr int32_t kLowestSampleRate = 1000, kHighestSampleRate = 1000000;
// The buffer sizes offered; any other whole number may be typed.
inline constexpr std::array<int32_t, 8> kBufferSizes{32, 64, 128, 256, 512, 1024, 2048, 4096};

// Places shown, each rounded half away from zero: samples to two,
// milliseconds to three, a tempo to two (what "Use" enters).
inline constexpr int kSamplePlaces = 2, kMsPlaces = 3, kTempoPlaces = 2;

// "44.1 kHz", "48 kHz".
std::string SampleRateText(int32_t rateHz);

// ms x rate / 1000.
engine::DecimalResult MsToSamples(const engine::Decimal& ms, int32_t rateHz);
// samples x 1000 / rate.
engine::DecimalResult SamplesToMs(const engine::Decimal& samples, int32_t rateHz);

// A figure ready to show (its places fixed, without its unit), or the
// reason there is none.
struct Readout {
    std::string text;
    std::string reason;
};

// From the text of a box: a length that is not a number, or is negative,
// gives the reason.
Readout SamplesForMsText(std::string_view msText, int32_t rateHz);
Readout MsForSamplesText(std::string_view samplesText, int32_t rateHz);

// A buffer of a whole number of samples (at least 1): its latency one way
// and for a round trip (in and out again, twice the one way) in ms.
struct LatencyReadout {
    std::string oneWayMs, roundTripMs;
    std::string reason;
};
LatencyReadout LatencyFor(std::string_view bufferText, int32_t rateHz);

// A loop of `samples` holding `beats` beats: 60 x beats x rate / samples
// Bpm. Both must be above 0.
struct LoopTempo {
    std::optional<engine::Decimal> bpm;  // as shown: "Use" enters it
    std::string text;                    // bpm to two places
    std::string reason;
};
LoopTempo LoopTempoFor(std::string_view samplesText, std::string_view beatsText, int32_t rateHz);

}  // namespace tembrix::convert
