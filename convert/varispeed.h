// Varispeed: a tape-style speed change, where the pitch follows the speed.
// From a tempo to a target tempo, the speed ratio, the change in percent
// and the pitch change; and from a pitch change in semitones, the tempo it
// gives: semitones = 12 log2(target / tempo).
#pragma once

#include <string>
#include <string_view>

#include "convert/display_source.h"
#include "engine/decimal.h"

namespace tembrix::convert {

struct VarispeedReadout {
    std::string reason;     // non-empty: nothing else is set
    std::string ratio;      // target / tempo, six decimals
    std::string percent;    // (target - tempo) / tempo x 100, three decimals with sign
    std::string semitones;  // three decimals with sign
    std::string cents;      // one decimal with sign
};
// The display read as a tempo in Bpm (from Seconds or Hz with the panel's
// inputs), to a typed target tempo.
VarispeedReadout ReadVarispeed(const DisplaySource& source, std::string_view targetBpmText);

// The largest pitch change taken either way: 8 octaves, a speed of 1/256 to
// 256 times, further than any tape goes.
inline constexpr double kMaxShiftSemitones = 96.0;

struct ShiftedTempo {
    std::string reason;     // non-empty when there is no tempo
    engine::Decimal bpm{};  // rounded to two places, as it is shown and entered
};
// The display's tempo with its pitch moved by a number of semitones
// (fractions and a sign allowed, up to kMaxShiftSemitones either way). The
// power goes through double, so the tempo keeps to the 15 significant digits
// a double holds: one of 10^13 Bpm or more is refused, as is one that rounds
// to 0.00 Bpm.
ShiftedTempo TempoForShift(const DisplaySource& source, std::string_view semitonesText);

}  // namespace tembrix::convert
