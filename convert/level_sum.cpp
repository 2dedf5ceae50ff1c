// Both sums factor out the loudest level, L + k log10(sum of 10^((Li - L)/k)),
// so that no power overflows a double however loud the sources, and one
// level sums to itself exactly.
#include "convert/level_sum.h"

#include <algorithm>
#include <cmath>

#include "convert/fixed_places.h"
#include "convert/typed_entry.h"

namespace tembrix::convert {

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool EndsWithDb(std::string_view text) {
    if (text.size() < 2) return false;
    const char d = text[text.size() - 2], b = text[text.size() - 1];
    return (d == 'd' || d == 'D') && (b == 'b' || b == 'B');
}

// The loudest level contributes 1 to the sum and the others at most 1 each, so the logarithm is
// never taken of zero. Two levels of 90 with k = 10 give 90 + 10 log10(2), about 93.01; with k =
// 20 they give about 96.02.
double PowerSum(const std::vector<double>& levels, double loudest, double k) {
    double sum = 0;
    for (double level : levels) sum += std::pow(10.0, (level - loudest) / k);
    return loudest + k * std::log10(sum);
}

}  // namespace

LevelRead ReadLevel(std::string_view text) {
    std::string_view number = Trimmed(text);
    if (EndsWithDb(number)) number = Trimmed(number.substr(0, number.size() - 2));
    constexpr std::string_view kRange = "A level must be from -1000 to 1000 dB.";
    engine::DecimalResult d = engine::ParseDecimal(number);
    // Beyond the decimal's range (1e309) is beyond the levels' range too.
    if (d.status == engine::Status::Overflow) return {std::nullopt, std::string(kRange)};
    const std::string shown(Trimmed(text));
    if (!d.ok() && std::any_of(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return {std::nullopt, "\"" + shown + "\" is not a level in dB: type it in plain digits, as in 90 or -6.5."};
    if (!d.ok()) return {std::nullopt, "\"" + shown + "\" is not a level in dB."};
    const double db = ToDouble(d.value);
    if (std::fabs(db) > kLevelLimitDb) return {std::nullopt, std::string(kRange)};
    return {db, ""};
}

LevelColumn ReadLevelColumn(std::string_view text) {
    LevelColumn column;
    for (size_t start = 0; start < text.size();) {
        // Capping the end at the text size lets a last line without a line break be read like the
        // others.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Cut before the blank test, so a line whose first cell is empty is skipped and not
        // counted as unreadable, whatever its other cells hold.
        line = line.substr(0, line.find('\t'));
        if (Trimmed(line).empty()) continue;
        LevelRead level = ReadLevel(line);
        if (level.db)
            column.levels.push_back(*level.db);
        else
            ++column.unreadable;
    }
    return column;
}

std::optional<LevelSums> SumLevels(const std::vector<double>& levels) {
    if (levels.empty()) return std::nullopt;
    const double loudest = *std::max_element(levels.begin(), levels.end());
    return LevelSums{PowerSum(levels, loudest, 10), PowerSum(levels, loudest, 20)};
}

EqualSources EqualSourcesFor(std::string_view levelText, std::string_view countText) {
    LevelRead level = ReadLevel(levelText);
    if (!level.db) return {std::nullopt, level.reason};
    engine::DecimalResult n = engine::ParseDecimal(countText);
    // A number is whole when its floor equals it, so 2.5 is refused and 4.0 passes. A text that
    // failed to parse makes this false, and the range tests are then not reached.
    const bool whole = n.ok() && Compare(Floor(n.value), n.value) == 0;
    if (!whole || Compare(n.value, engine::Decimal::FromInt(1)) < 0 ||
        Compare(n.value, engine::Decimal::FromInt(1000000000)) > 0)
        return {std::nullopt, "The number of sources must be a whole number from 1 to 1000000000."};
    // Four sources of 80 dB give 80 + 10 log10(4), about 86.02; a count of 1 adds 0.
    return {*level.db + 10 * std::log10(ToDouble(n.value)), ""};
}

engine::Decimal LevelValue(double db) {
    // Taken at 15 significant digits first, so a sum that is a tie in
    // decimal (x.xx5) is not pushed off it by the last bit of the double.
    const engine::DecimalResult d = engine::FromDouble(db);
    return engine::ParseDecimal(HalfAwayText(d.value, kLevelPlaces)).value;
}

// LevelValue has already rounded, so FixedPlacesText only adds missing zeros and its ties-to-even
// rounding has nothing to decide. EnterLevel takes the same value, so the text and the typed entry
// agree.
std::string LevelText(double db) { return FixedPlacesText(LevelValue(db), kLevelPlaces); }

bool EnterLevel(engine::Calculator& calc, double db) { return TypeNewEntry(calc, LevelValue(db)); }

}  // namespace tembrix::convert
