// Varispeed: a tape-style speed change, where the pitch follows the speed.
// From a tempo to a target tempo, the speed ratio, the change in percent
// and the pitch change; and from a pitch change in semitones, the tempo it
// gives: semitones = 12 log2(target / tempo).
#pragma once

#include <string>
#include <string_view>

#include "engine/decimal.h"

namespace tembrix::tools {

struct VarispeedReadout {
    std::string reason;     // non-empty: nothing else is set
    std::string ratio;      // target / tempo, six decimals
    std::string percent;    // (target - tempo) / tempo x 100, three decimals with sign
    std::string semitones;  // three decimals with sign
    std::string cents;      // one decimal with sign
};
// The display's number read as a tempo in Bpm, to a typed target tempo.
VarispeedReadout ReadVarispeed(std::string_view displayText, std::string_view targetBpmText);

struct ShiftedTempo {
    std::string reason;     // non-empty when there is no tempo
    engine::Decimal bpm{};  // rounded to two places, as it is shown and entered
};
// The display's tempo with its pitch moved by a number of semitones
// (fractions and a sign allowed).
ShiftedTempo TempoForShift(std::string_view displayText, std::string_view semitonesText);

}  // namespace tembrix::tools
