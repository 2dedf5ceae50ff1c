// The source's level factors out the total, T + 10 log10(1 - 10^((B - T)/10)),
// so no power overflows a double however loud the levels; expm1 keeps the
// digits of 1 - 10^x when the background is a hair below the total.
#include "convert/level_difference.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "convert/fixed_places.h"
#include "convert/level_sum.h"

namespace tembrix::convert {

SourceLevel SourceLevelFor(double totalDb, double backgroundDb) {
    if (!(backgroundDb < totalDb)) return {"The background must be below the total level.", 0, ""};
    const double left = -std::expm1((backgroundDb - totalDb) / 10.0 * std::numbers::ln10);
    const double db = totalDb + 10.0 * std::log10(left);
    return {"", db, LevelText(db)};
}

SourceLevel SourceLevelForText(std::string_view totalText, std::string_view backgroundText) {
    const LevelRead total = ReadLevel(totalText);
    if (!total.db) return {total.reason, 0, ""};
    const LevelRead background = ReadLevel(backgroundText);
    if (!background.db) return {background.reason, 0, ""};
    return SourceLevelFor(*total.db, *background.db);
}

LevelDifference LevelDifferenceFor(std::string_view aText, std::string_view bText) {
    const LevelRead a = ReadLevel(aText);
    if (!a.db) return {a.reason, {}, ""};
    const LevelRead b = ReadLevel(bText);
    if (!b.db) return {b.reason, {}, ""};
    // A level within 1000 dB keeps its typed digits through the double at 15
    // significant digits, so the subtraction is of the typed values.
    const engine::Decimal difference =
        Subtract(engine::FromDouble(*a.db).value, engine::FromDouble(*b.db).value).value;
    return {"", difference, HalfAwayText(difference, kLevelPlaces)};
}

}  // namespace tembrix::convert
