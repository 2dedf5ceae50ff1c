#include "convert/samples.h"

#include "convert/exact_ratio.h"
#include "convert/fixed_places.h"

namespace tembrix::convert {

namespace {

const engine::Decimal kZero{};
const engine::Decimal kThousand = engine::Decimal::FromInt(1000);

// a x m / d, rounded after each step (each exact for the figures shown).
engine::DecimalResult Scaled(const engine::Decimal& a, const engine::Decimal& m, const engine::Decimal& d) {
    // Multiplying first keeps the rounding of the quotient from being scaled up: one sample at
    // 48000 Hz is 1000 / 48000, not a rounded 1 / 48000 times 1000.
    engine::DecimalResult product = Multiply(a, m);
    if (!product.ok()) return product;
    return Divide(product.value, d);
}

engine::Decimal Rate(int32_t rateHz) { return engine::Decimal::FromInt(rateHz); }

std::string OutOfRange(engine::Status s) { return "The result is out of range: " + std::string(engine::FailureText(s)) + "."; }

// A number from a box that must not be below 0 (or, with `positive`, must
// be above it); `what` names it in the reason.
engine::Result<engine::Decimal> ReadAmount(std::string_view text, std::string_view what, bool positive,
                                           std::string& reason) {
    engine::DecimalResult d = engine::ParseDecimal(text);
    if (!d.ok()) {
        // Overflow is told apart because such a text is a number, only too large to hold.
        reason = "The " + std::string(what) + (d.status == engine::Status::Overflow ? " is out of range." : " is not a number.");
        return {{}, d.status};
    }
    const int sign = Compare(d.value, kZero);
    // Zero passes unless `positive` is set: a length of 0 converts to 0, but a loop length of 0
    // would be a divisor.
    if (sign < 0 || (positive && sign == 0)) {
        reason = "The " + std::string(what) + (positive ? " must be greater than 0." : " must not be negative.");
        return {{}, engine::Status::InvalidArgument};
    }
    return d;
}

ExactRatio ExactRate(int32_t rateHz) { return ExactRatio::Whole(rateHz); }

// amount x m / d exactly, rounded once as it is shown.
Readout Shown(const engine::Decimal& amount, const ExactRatio& m, const ExactRatio& d, int places) {
    const ExactRatio value = ExactRatio::Of(amount).Times(m).Over(d);
    if (!value.FitsDecimal()) return {"", OutOfRange(engine::Status::Overflow)};
    return {HalfAwayText(value, places), ""};
}

}  // namespace

std::string SampleRateText(int32_t rateHz) {
    engine::DecimalResult khz = Divide(Rate(rateHz), kThousand);
    // ToText is used instead of a fixed number of places, so 44100 gives "44.1 kHz" and 48000
    // plain "48 kHz".
    return ToText(khz.value) + " kHz";
}

engine::DecimalResult MsToSamples(const engine::Decimal& ms, int32_t rateHz) { return Scaled(ms, Rate(rateHz), kThousand); }

engine::DecimalResult SamplesToMs(const engine::Decimal& samples, int32_t rateHz) {
    return Scaled(samples, kThousand, Rate(rateHz));
}

Readout SamplesForMsText(std::string_view msText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> ms = ReadAmount(msText, "length in ms", false, reason);
    if (!ms.ok()) return {"", reason};
    return Shown(ms.value, ExactRate(rateHz), ExactRatio::Whole(1000), kSamplePlaces);
}

Readout MsForSamplesText(std::string_view samplesText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> samples = ReadAmount(samplesText, "length in samples", false, reason);
    if (!samples.ok()) return {"", reason};
    return Shown(samples.value, ExactRatio::Whole(1000), ExactRate(rateHz), kMsPlaces);
}

LatencyReadout LatencyFor(std::string_view bufferText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> buffer = ReadAmount(bufferText, "buffer size", true, reason);
    if (buffer.ok() && Compare(Floor(buffer.value), buffer.value) != 0) {
        buffer.status = engine::Status::InvalidArgument;
        reason = "The buffer size must be a whole number of samples.";
    }
    if (!buffer.ok()) return {"", "", reason};
    // The round trip from the samples, not from the rounded one way.
    const Readout oneWay = Shown(buffer.value, ExactRatio::Whole(1000), ExactRate(rateHz), kMsPlaces);
    const Readout both = Shown(buffer.value, ExactRatio::Whole(2000), ExactRate(rateHz), kMsPlaces);
    if (!oneWay.reason.empty() || !both.reason.empty()) return {"", "", oneWay.reason.empty() ? both.reason : oneWay.reason};
    return {oneWay.text, both.text, ""};
}

LoopTempo LoopTempoFor(std::string_view samplesText, std::string_view beatsText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> samples = ReadAmount(samplesText, "loop length", true, reason);
    if (!samples.ok()) return {std::nullopt, "", reason};
    engine::Result<engine::Decimal> beats = ReadAmount(beatsText, "number of beats", true, reason);
    if (!beats.ok()) return {std::nullopt, "", reason};
    const Readout bpm = Shown(beats.value, ExactRatio::Whole(int64_t{60} * rateHz), ExactRatio::Of(samples.value),
                              kTempoPlaces);
    if (!bpm.reason.empty()) return {std::nullopt, "", bpm.reason};
    const engine::DecimalResult entered = engine::ParseDecimal(bpm.text);
    if (!entered.ok() || entered.value.IsZero())
        return {std::nullopt, "", "The loop's tempo is below 0.005 Bpm, so it would be 0.00 Bpm: no tempo to use."};
    return {entered.value, bpm.text, ""};
}

}  // namespace tembrix::convert
