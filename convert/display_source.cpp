#include "convert/display_source.h"

#include <string_view>

#include "convert/dispatcher.h"
#include "convert/exact_ratio.h"
#include "convert/units.h"

namespace tembrix::convert {

namespace {

constexpr int kBpm = 0, kHz = 2;

struct Target {
    int unit;
    std::string_view what;      // "a tempo"
    std::string_view noun;      // "tempo"
    std::string_view notAbove;  // the reason for a value not above 0
};

constexpr Target kTempo{kBpm, "a tempo", "tempo", "A tempo must be greater than 0 Bpm."};
constexpr Target kFrequency{kHz, "a frequency", "frequency", "A frequency must be greater than 0 Hz."};

DisplayReading Reason(std::string reason) { return {{}, "", std::move(reason)}; }

bool IsMusical(int32_t unit) { return unit >= 0 && unit <= 2; }

std::string_view Caption(int32_t unit) {
    return unit >= 0 && unit < static_cast<int32_t>(kUnits.size()) ? kUnits[static_cast<size_t>(unit)].caption : "?";
}

// The value as the window says it read it: to three places at most.
std::string Short(const engine::Decimal& value) {
    std::string text = HalfAwayText(ExactRatio::Of(value), 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "0" || text == "-0" ? ToText(value) : text;
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

DisplayReading ReadIn(const DisplaySource& source, const Target& target) {
    if (!engine::ParseDecimal(source.displayText).ok()) return Reason("The display does not show a number.");
    if (!IsMusical(source.unit))
        return Reason("The display shows a value in " + std::string(Caption(source.unit)) + ", not " +
                      std::string(target.what) + ".");
    engine::Result<ConversionInputs> in =
        ReadConversionInputs(source.displayText, source.barsText, source.beatsText, source.noteType);
    if (!in.ok()) return Reason("The number of bars or the beats per bar is not a number.");
    engine::ValueResult converted =
        source.unit == target.unit ? engine::ValueResult{in.value.value} : ConvertUnits(source.unit, target.unit, in.value);
    engine::DecimalResult value = converted.ok() ? ToDecimal(converted.value) : engine::DecimalResult{{}, converted.status};
    if (!value.ok())
        return Reason("The " + std::string(target.noun) + " is out of range: " +
                      std::string(engine::FailureText(value.status)));
    if (Compare(value.value, engine::Decimal{}) <= 0) return Reason(std::string(target.notAbove));
    std::string read = Short(value.value) + " " + std::string(Caption(target.unit));
    if (source.unit != target.unit) read += ", from " + Trimmed(source.displayText) + " " + std::string(Caption(source.unit));
    return {value.value, std::move(read), ""};
}

}  // namespace

DisplayReading ReadTempo(const DisplaySource& source) { return ReadIn(source, kTempo); }

DisplayReading ReadFrequency(const DisplaySource& source) { return ReadIn(source, kFrequency); }

DisplaySource DisplayIn(std::string displayText, int32_t unit) {
    DisplaySource source;
    source.displayText = std::move(displayText);
    source.unit = unit;
    return source;
}

}  // namespace tembrix::convert
