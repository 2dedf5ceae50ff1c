#include "convert/new_length.h"

#include "convert/exact_ratio.h"
#include "convert/fixed_places.h"
#include "convert/pitch.h"

namespace tembrix::convert {

namespace {

// clip x factor / divisor: the value in the decimal's digits, the text
// rounded once from the exact fraction.
NewLength Shown(const engine::Decimal& clip, const engine::Decimal& factor, const engine::Decimal& divisor) {
    const engine::DecimalResult product = Multiply(clip, factor);
    const engine::DecimalResult seconds = product.ok() ? Divide(product.value, divisor) : product;
    if (!seconds.ok()) return Unreadable<NewLength>("The new length is out of range.");
    const ExactRatio exact = ExactRatio::Of(clip).Times(ExactRatio::Of(factor)).Over(ExactRatio::Of(divisor));
    return {"", seconds.value, HalfAwayText(exact, kNewLengthPlaces)};
}

PositiveNumber ReadClip(std::string_view secondsText) {
    return ReadPositive(secondsText, "The clip length is not a number.", "The clip length must be greater than 0 s.");
}

}  // namespace

NewLength NewLengthForTempo(std::string_view displayText, std::string_view secondsText,
                            std::string_view targetBpmText) {
    const PositiveNumber tempo =
        ReadPositive(displayText, "The display does not show a number.", "A tempo must be greater than 0 Bpm.");
    if (!tempo.reason.empty()) return Unreadable<NewLength>(tempo.reason);
    const PositiveNumber clip = ReadClip(secondsText);
    if (!clip.reason.empty()) return Unreadable<NewLength>(clip.reason);
    const PositiveNumber target = ReadPositive(targetBpmText, "The target tempo is not a number.",
                                               "The target tempo must be greater than 0 Bpm.");
    if (!target.reason.empty()) return Unreadable<NewLength>(target.reason);
    return Shown(clip.value, tempo.value, target.value);
}

NewLength NewLengthForPercent(std::string_view secondsText, std::string_view percentText) {
    const PositiveNumber clip = ReadClip(secondsText);
    if (!clip.reason.empty()) return Unreadable<NewLength>(clip.reason);
    const engine::DecimalResult percent = engine::ParseDecimal(percentText);
    if (!percent.ok()) return Unreadable<NewLength>("The speed change is not a number of percent.");
    const engine::Decimal hundred = engine::Decimal::FromInt(100);
    const engine::DecimalResult speed = Add(hundred, percent.value);
    if (!speed.ok()) return Unreadable<NewLength>("The speed change is out of range.");
    if (Compare(speed.value, engine::Decimal{}) <= 0)
        return Unreadable<NewLength>("The speed change must be above -100%.");
    return Shown(clip.value, hundred, speed.value);
}

}  // namespace tembrix::convert
