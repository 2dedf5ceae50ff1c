// Levels in dB taken apart: a source's level with the background noise
// taken away, 10 log10(10^(T/10) - 10^(B/10)), and the difference T - B of
// two levels. Both are shown to two places, rounded half away from zero.
#pragma once

#include <string>
#include <string_view>

#include "engine/decimal.h"

namespace tembrix::convert {

// The level of a source measured as `totalDb` over a background of
// `backgroundDb`; the background must be below the total.
struct SourceLevel {
    std::string reason;  // non-empty: nothing else is set
    double db = 0;
    std::string text;
};
SourceLevel SourceLevelFor(double totalDb, double backgroundDb);
// From two level texts, read as Level Sum reads them ("90", "85.5 dB").
SourceLevel SourceLevelForText(std::string_view totalText, std::string_view backgroundText);

// a - b of two level texts, exact in the decimal.
struct LevelDifference {
    std::string reason;
    engine::Decimal db{};
    std::string text;
};
LevelDifference LevelDifferenceFor(std::string_view aText, std::string_view bText);

}  // namespace tembrix::convert
