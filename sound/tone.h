// The reference tone: a sine of 20 Hz to 20 kHz at a level of -60 to
// 0 dBFS, faded in over its first 10 ms and out over 10 ms once asked to
// stop, so that it neither starts nor ends with a click.
//
// The phase of sample n is n times the phase step, a fixed-point fraction
// of a cycle, taken modulo one cycle in integers: nothing is summed from
// sample to sample, so the phase never drifts however long the tone plays.
// Render never allocates, locks or does I/O: it may run in an audio
// callback. StopAt and Render are called on the same thread.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "sound/levels.h"

namespace tembrix::sound {

inline constexpr double kMinToneHz = 20.0;
inline constexpr double kMaxToneHz = 20000.0;
inline constexpr double kDefaultToneLevelDb = -18.0;

// The samples of a 10 ms fade at `rate`.
uint64_t FadeSamples(uint32_t rate);

class ToneGenerator {
public:
    // hz held to 20 Hz to 20 kHz and to half the rate at most, the level to
    // -60 to 0 dBFS, the rate to the range of levels.h.
    ToneGenerator(uint32_t rate, double hz, double levelDb = kDefaultToneLevelDb);

    void Render(std::span<float> out);
    // Fades out from the next sample to be rendered.
    void Stop() { StopAt(position_); }
    // Fades out from `sample` (or the next, if that is past): the fade's
    // last sample, FadeSamples() later, is silent, and so is all after it.
    // A stop during the fade-in fades out from where the tone had got to.
    void StopAt(uint64_t sample);

    bool finished() const { return position_ > stopAt_ + fade_; }
    uint64_t position() const { return position_; }
    // The phase step: 2^64 is one cycle a sample.
    uint64_t step() const { return step_; }

private:
    float Envelope(uint64_t n) const;

    uint64_t step_;
    float level_;
    uint64_t fade_;
    uint64_t stopAt_ = std::numeric_limits<uint64_t>::max() / 2;
    uint64_t position_ = 0;
};

}  // namespace tembrix::sound
