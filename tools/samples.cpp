#include "tools/samples.h"

#include "tools/fixed_places.h"

namespace tembrix::tools {

namespace {

const engine::Decimal kZero{};
const engine::Decimal kThousand = engine::Decimal::FromInt(1000);

// a x m / d, rounded after each step (each exact for the figures shown).
engine::DecimalResult Scaled(const engine::Decimal& a, const engine::Decimal& m, const engine::Decimal& d) {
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
        reason = "The " + std::string(what) + (d.status == engine::Status::Overflow ? " is out of range." : " is not a number.");
        return {{}, d.status};
    }
    const int sign = Compare(d.value, kZero);
    if (sign < 0 || (positive && sign == 0)) {
        reason = "The " + std::string(what) + (positive ? " must be greater than 0." : " must not be negative.");
        return {{}, engine::Status::InvalidArgument};
    }
    return d;
}

Readout Shown(const engine::DecimalResult& value, int places) {
    if (!value.ok()) return {"", OutOfRange(value.status)};
    return {HalfAwayText(value.value, places), ""};
}

}  // namespace

std::string SampleRateText(int32_t rateHz) {
    engine::DecimalResult khz = Divide(Rate(rateHz), kThousand);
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
    return Shown(MsToSamples(ms.value, rateHz), kSamplePlaces);
}

Readout MsForSamplesText(std::string_view samplesText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> samples = ReadAmount(samplesText, "length in samples", false, reason);
    if (!samples.ok()) return {"", reason};
    return Shown(SamplesToMs(samples.value, rateHz), kMsPlaces);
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
    engine::DecimalResult oneWay = SamplesToMs(buffer.value, rateHz);
    engine::DecimalResult both = Scaled(buffer.value, engine::Decimal::FromInt(2000), Rate(rateHz));
    if (!oneWay.ok() || !both.ok()) return {"", "", OutOfRange(oneWay.ok() ? both.status : oneWay.status)};
    return {HalfAwayText(oneWay.value, kMsPlaces), HalfAwayText(both.value, kMsPlaces), ""};
}

LoopTempo LoopTempoFor(std::string_view samplesText, std::string_view beatsText, int32_t rateHz) {
    std::string reason;
    engine::Result<engine::Decimal> samples = ReadAmount(samplesText, "loop length", true, reason);
    if (!samples.ok()) return {std::nullopt, "", reason};
    engine::Result<engine::Decimal> beats = ReadAmount(beatsText, "number of beats", true, reason);
    if (!beats.ok()) return {std::nullopt, "", reason};
    engine::DecimalResult perMinute = Multiply(beats.value, engine::Decimal::FromInt(int64_t{60} * rateHz));
    if (!perMinute.ok()) return {std::nullopt, "", OutOfRange(perMinute.status)};
    engine::DecimalResult bpm = Divide(perMinute.value, samples.value);
    if (!bpm.ok()) return {std::nullopt, "", OutOfRange(bpm.status)};
    std::string text = HalfAwayText(bpm.value, kTempoPlaces);
    return {engine::ParseDecimal(text).value, std::move(text), ""};
}

}  // namespace tembrix::tools
