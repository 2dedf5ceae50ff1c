// A clip's new length after a tape-style speed change: a clip of s seconds
// at tempo t1 played at tempo t2 lasts s x t1 / t2; a change of p percent
// plays it at t1 x (1 + p / 100), so it lasts 100 s / (100 + p). Each is
// one quotient of exact decimals, shown to three places half away from zero.
#pragma once

#include <string>
#include <string_view>

#include "engine/decimal.h"

namespace tembrix::convert {

inline constexpr int kNewLengthPlaces = 3;

struct NewLength {
    std::string reason;  // non-empty: nothing else is set
    engine::Decimal seconds{};
    std::string text;
};

// The display's number read as the clip's tempo in Bpm, the clip's length
// in seconds and the tempo it is played at, all as typed.
NewLength NewLengthForTempo(std::string_view displayText, std::string_view secondsText,
                            std::string_view targetBpmText);
// The clip's length and the speed change in percent (above -100).
NewLength NewLengthForPercent(std::string_view secondsText, std::string_view percentText);

}  // namespace tembrix::convert
