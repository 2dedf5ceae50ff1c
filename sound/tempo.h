// The metronome's tempo as an exact fraction, and where its clicks fall.
//
// A click's first sample is worked out from its index alone, in integers:
// click k of a run at `subdivision` clicks a beat starts at
// round(k * 60 * rate / (tempo * subdivision)). No interval is ever added
// to the previous click's sample, so no rounding accumulates: after an
// hour the clicks are where the tempo says, to the sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tembrix::sound {

__extension__ using uint128 = unsigned __int128;

// Bpm = numerator / denominator, in lowest terms.
struct Tempo {
    uint64_t numerator = 120;
    uint64_t denominator = 1;
    friend bool operator==(const Tempo&, const Tempo&) = default;
};

inline constexpr int kMinTempoBpm = 20;
inline constexpr int kMaxTempoBpm = 400;
// A tempo is kept to this many decimal places (a typed 128.35 stays exact;
// a display's 133.3333333333333333333333333 becomes 133.333333333).
inline constexpr int kTempoPlaces = 9;

// The tempo of a decimal text ("128.35"), or nullopt for a text that is no
// number or a tempo outside 20 to 400 Bpm.
std::optional<Tempo> ParseTempo(std::string_view text);

// The tempo held to 20 to 400 Bpm; a tempo with no denominator is the slowest.
Tempo ClampedTempo(const Tempo& tempo);

// The tempo's Bpm, for display and for the tests' own arithmetic.
double TempoBpm(const Tempo& tempo);

// round(clicks * 60 * rate / (tempo * perBeat)), halves rounded up: the
// first sample of click `clicks` counted from a beat at sample 0, with
// `perBeat` clicks a beat; also the length of `clicks` clicks. Exact for
// every clicks below 2^59 (ages of clicks), every rate below 2^32 and
// every denominator up to 10^9 (ParseTempo's).
uint64_t ClickSample(uint64_t clicks, const Tempo& tempo, uint32_t perBeat, uint32_t rate);

}  // namespace tembrix::sound
