// The ratio and the percentage are exact quotients of the two tempos,
// rounded once; only the logarithm and the power go through double.
#include "convert/varispeed.h"

#include <cmath>

#include "convert/exact_ratio.h"
#include "convert/pitch.h"

namespace tembrix::convert {

namespace {

// A double carries 15 significant digits: a new tempo shown to two places
// keeps to them below 10^13 Bpm.
constexpr double kLargestShiftedBpm = 1e13;

// An empty text counts as blank too, since find_first_not_of then returns npos. Only spaces are
// skipped, so a tab is content.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

VarispeedReadout ReadVarispeed(const DisplaySource& source, std::string_view targetBpmText) {
    const DisplayReading tempo = ReadTempo(source);
    if (!tempo.reason.empty()) return Unreadable<VarispeedReadout>(tempo.reason);
    if (Blank(targetBpmText)) return Unreadable<VarispeedReadout>("Type a target tempo in Bpm.");
    const PositiveNumber target = ReadPositive(targetBpmText, "The target tempo is not a number.",
                                               "The target tempo must be greater than 0 Bpm.");
    if (!target.reason.empty()) return Unreadable<VarispeedReadout>(target.reason);
    const ExactRatio from = ExactRatio::Of(tempo.value), to = ExactRatio::Of(target.value);
    const ExactRatio ratio = to.Over(from);
    const ExactRatio percent = to.Minus(from).Times(ExactRatio::Whole(100)).Over(from);
    if (!ratio.FitsDecimal() || !percent.FitsDecimal())
        return Unreadable<VarispeedReadout>("The change of tempo is out of range.");
    const LogRatio pitch = LogRatioTexts(std::log2(ToDouble(target.value) / ToDouble(tempo.value)));
    return {"", HalfAwayText(ratio, 6), HalfAwayText(percent, 3, true), pitch.semitones, pitch.cents};
}

ShiftedTempo TempoForShift(const DisplaySource& source, std::string_view semitonesText) {
    const DisplayReading tempo = ReadTempo(source);
    if (!tempo.reason.empty()) return Unreadable<ShiftedTempo>(tempo.reason);
    if (Blank(semitonesText)) return Unreadable<ShiftedTempo>("Type a pitch change in semitones.");
    constexpr std::string_view kRange =
        "A pitch change is from -96 to +96 semitones (1/256 to 256 times the speed): no tape goes further.";
    const engine::DecimalResult semitones = engine::ParseDecimal(semitonesText);
    if (semitones.status == engine::Status::Overflow) return Unreadable<ShiftedTempo>(kRange);
    if (!semitones.ok()) return Unreadable<ShiftedTempo>("The pitch change is not a number of semitones.");
    const double shift = ToDouble(semitones.value);
    if (std::fabs(shift) > kMaxShiftSemitones) return Unreadable<ShiftedTempo>(kRange);
    const double bpm = ToDouble(tempo.value) * std::exp2(shift / 12.0);
    if (!(bpm < kLargestShiftedBpm)) return Unreadable<ShiftedTempo>("The new tempo is out of range.");
    const std::optional<std::string> text = HalfAwayText(bpm, 2);
    if (!text) return Unreadable<ShiftedTempo>("The new tempo is out of range.");
    const engine::DecimalResult rounded = engine::ParseDecimal(*text);
    if (!rounded.ok() || rounded.value.IsZero())
        return Unreadable<ShiftedTempo>("The new tempo would be 0.00 Bpm: it is below 0.005 Bpm.");
    return {"", rounded.value};
}

}  // namespace tembrix::convert
