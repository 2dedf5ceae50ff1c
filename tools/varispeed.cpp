// The ratio and the percentage are quotients of the two decimals; only the
// logarithm and the power go through double.
#include "tools/varispeed.h"

#include <cmath>

#include "tools/pitch.h"

namespace tembrix::tools {

namespace {

constexpr std::string_view kNoNumber = "The display does not show a number.";
constexpr std::string_view kNoTempo = "A tempo must be greater than 0 Bpm.";

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

VarispeedReadout ReadVarispeed(std::string_view displayText, std::string_view targetBpmText) {
    const PositiveNumber tempo = ReadPositive(displayText, kNoNumber, kNoTempo);
    if (!tempo.reason.empty()) return Unreadable<VarispeedReadout>(tempo.reason);
    if (Blank(targetBpmText)) return Unreadable<VarispeedReadout>("Type a target tempo in Bpm.");
    const PositiveNumber target = ReadPositive(targetBpmText, "The target tempo is not a number.",
                                               "The target tempo must be greater than 0 Bpm.");
    if (!target.reason.empty()) return Unreadable<VarispeedReadout>(target.reason);
    const engine::DecimalResult ratio = Divide(target.value, tempo.value);
    // target - tempo is exact for any two displays; so is x 100 of it but for
    // the largest, where the result is out of range anyway.
    const engine::DecimalResult change = Subtract(target.value, tempo.value);
    const engine::DecimalResult hundredfold =
        change.ok() ? Multiply(change.value, engine::Decimal::FromInt(100)) : change;
    const engine::DecimalResult percent =
        hundredfold.ok() ? Divide(hundredfold.value, tempo.value) : hundredfold;
    if (!ratio.ok() || !percent.ok()) return Unreadable<VarispeedReadout>("The change of tempo is out of range.");
    const LogRatio pitch = LogRatioTexts(std::log2(ToDouble(target.value) / ToDouble(tempo.value)));
    return {"", HalfAwayText(ratio.value, 6), HalfAwayText(percent.value, 3, true), pitch.semitones, pitch.cents};
}

ShiftedTempo TempoForShift(std::string_view displayText, std::string_view semitonesText) {
    const PositiveNumber tempo = ReadPositive(displayText, kNoNumber, kNoTempo);
    if (!tempo.reason.empty()) return Unreadable<ShiftedTempo>(tempo.reason);
    if (Blank(semitonesText)) return Unreadable<ShiftedTempo>("Type a pitch change in semitones.");
    const engine::DecimalResult semitones = engine::ParseDecimal(semitonesText);
    if (!semitones.ok()) return Unreadable<ShiftedTempo>("The pitch change is not a number of semitones.");
    constexpr std::string_view kOutOfRange = "The new tempo is out of range.";
    const engine::DecimalResult factor = engine::FromDouble(std::exp2(ToDouble(semitones.value) / 12.0));
    if (!factor.ok()) return Unreadable<ShiftedTempo>(kOutOfRange);
    const engine::DecimalResult bpm = Multiply(tempo.value, factor.value);
    if (!bpm.ok()) return Unreadable<ShiftedTempo>(kOutOfRange);
    const engine::DecimalResult rounded = engine::ParseDecimal(HalfAwayText(bpm.value, 2));
    if (!rounded.ok() || rounded.value.IsZero()) return Unreadable<ShiftedTempo>(kOutOfRange);
    return {"", rounded.value};
}

}  // namespace tembrix::tools
