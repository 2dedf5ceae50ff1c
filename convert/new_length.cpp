#include "convert/new_length.h"

#include "convert/fixed_places.h"
#include "convert/pitch.h"

namespace tembrix::convert {

namespace {

NewLength Shown(const engine::DecimalResult& product, const engine::Decimal& divisor) {
    const engine::DecimalResult seconds = product.ok() ? Divide(product.value, divisor) : product;
    if (!seconds.ok()) return Unreadable<NewLength>("The new length is out of range.");
    return {"", seconds.value, HalfAwayText(seconds.value, kNewLengthPlaces)};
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
    return Shown(Multiply(clip.value, tempo.value), target.value);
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
    return Shown(Multiply(clip.value, hundred), speed.value);
}

}  // namespace tembrix::convert
