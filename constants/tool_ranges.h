// The choices of the Mode tools, spelled once: the sample rates they offer
// and the reference pitch's range, with the value each starts on. The
// tools' figures and windows offer what is here, and the stored choices
// read back only what is here, so a rate or a range changed here is
// changed everywhere.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace tembrix::constants {

// The rates the Delay Times and Samples windows offer, in Hz.
inline constexpr std::array<int32_t, 6> kSampleRates{44100, 48000, 88200, 96000, 176400, 192000};
inline constexpr int32_t kDefaultSampleRate = 48000;

// The reference pitch for A4, in Hz, chosen and stored in tenths.
inline constexpr double kMinReferencePitchHz = 400.0;
inline constexpr double kMaxReferencePitchHz = 480.0;
inline constexpr double kDefaultReferencePitchHz = 440.0;

static_assert(std::find(kSampleRates.begin(), kSampleRates.end(), kDefaultSampleRate) != kSampleRates.end());
static_assert(kMinReferencePitchHz <= kDefaultReferencePitchHz && kDefaultReferencePitchHz <= kMaxReferencePitchHz);

}  // namespace tembrix::constants
