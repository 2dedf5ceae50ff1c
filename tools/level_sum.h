// Levels in dB added as sources: uncorrelated sources add their powers,
// 10 log10(sum of 10^(L/10)); in-phase sources add their amplitudes,
// 20 log10(sum of 10^(L/20)). The sums are computed in double and shown to
// two places, rounded half away from zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "engine/decimal.h"

namespace tembrix::tools {

// A level beyond this magnitude is refused: two places of a sum are exact
// only while the sum is well within a double's 15 significant digits.
inline constexpr double kLevelLimitDb = 1000.0;
inline constexpr int kLevelPlaces = 2;

// A level text: a number with an optional "dB" after it (any case, spaces
// allowed). Either the level or the reason.
struct LevelRead {
    std::optional<double> db;
    std::string reason;
};
LevelRead ReadLevel(std::string_view text);

// A pasted column: one level a line, the first cell of a tab-separated
// line; blank lines are skipped, unreadable ones counted.
struct LevelColumn {
    std::vector<double> levels;
    int unreadable = 0;
};
LevelColumn ReadLevelColumn(std::string_view text);

struct LevelSums {
    double uncorrelated = 0, inPhase = 0;
};
// None for an empty list.
std::optional<LevelSums> SumLevels(const std::vector<double>& levels);

// n equal uncorrelated sources of `db` each: db + 10 log10(n). The count is
// a whole number of at least 1; either the level text or the reason.
struct EqualSources {
    std::optional<double> db;
    std::string reason;
};
EqualSources EqualSourcesFor(std::string_view levelText, std::string_view countText);

// `db` to two places, half away from zero, as a decimal and as its text
// ("93.01", "-3.00").
engine::Decimal LevelValue(double db);
std::string LevelText(double db);

// Types `db` as shown, to two places, onto the display as a new entry (a
// negative one gets the sign key after its digits); the unit stays what it
// is, since the calculator cannot know which dB scale is meant. Returns
// false, changing nothing, while a failure locks the keypad.
bool EnterLevel(engine::Calculator& calc, double db);

}  // namespace tembrix::tools
