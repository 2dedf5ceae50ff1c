// Every figure is a quotient whose dividend and divisor are products and
// sums of exact decimals (typed numbers, whole factors and the beats in a
// bar). The exact values kept for a caller are that quotient in the
// decimal's 28 digits; each text is the quotient taken as an exact fraction
// and rounded once to the places shown, so a tie that the 28 digits would
// make of a value just below one never rounds up.
#include "tools/bars.h"

#include <algorithm>
#include <charconv>

#include "tools/exact_ratio.h"
#include "tools/fixed_places.h"
#include "tools/pitch.h"
#include "tools/typed_entry.h"

namespace tembrix::tools {

namespace {

using engine::Decimal;
using engine::DecimalResult;

const Decimal kZero{};

Decimal Whole(int64_t v) { return Decimal::FromInt(v); }

std::string IntText(int64_t v) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number made of digits only (no sign, no spaces inside).
std::optional<int32_t> ReadWhole(std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const std::from_chars_result r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return v;
}

// a x b + c, exact while the result is representable.
DecimalResult MultiplyAdd(const Decimal& a, const Decimal& b, const Decimal& c) {
    const DecimalResult product = Multiply(a, b);
    return product.ok() ? Add(product.value, c) : product;
}

// a x m / d: the product is exact while representable; the division rounds.
DecimalResult Quotient(const Decimal& a, const Decimal& m, const Decimal& d) {
    const DecimalResult product = Multiply(a, m);
    return product.ok() ? Divide(product.value, d) : product;
}

Decimal Shown(const Decimal& value, int places) { return engine::ParseDecimal(HalfAwayText(value, places)).value; }

// a x m / d as one exact fraction; d is not zero.
ExactRatio ExactQuotient(const Decimal& a, const Decimal& m, const Decimal& d) {
    return ExactRatio::Of(a).Times(ExactRatio::Of(m)).Over(ExactRatio::Of(d));
}

// The same, rounded once to `places` as a decimal: it is in range whenever
// the 28-digit quotient was.
Decimal ShownExactly(const Decimal& a, const Decimal& m, const Decimal& d, int places) {
    return HalfAwayDecimal(ExactQuotient(a, m, d), places).value_or(Decimal{});
}

// A typed amount that must not be negative; a blank one is zero when `blank`.
std::optional<Decimal> ReadAmount(std::string_view text, std::string_view what, bool blank, std::string& reason) {
    if (blank && Trimmed(text).empty()) return kZero;
    const DecimalResult d = engine::ParseDecimal(text);
    if (!d.ok())
        reason = "The " + std::string(what) + (d.status == engine::Status::Overflow ? " is out of range." : " is not a number.");
    else if (Compare(d.value, kZero) < 0)
        reason = "The " + std::string(what) + " must not be negative.";
    return reason.empty() ? std::optional<Decimal>(d.value) : std::nullopt;
}

std::string BeatReason(TimeSignature signature) {
    if (!IsTimeSignature(signature)) return "The time signature is out of range.";
    return "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only.";
}

// The beats of a count, n x beats per bar + extra; with the reason, none.
std::optional<Decimal> CountBeats(const BarsCount& count, std::string& reason) {
    const std::optional<Decimal> perBar = BeatsPerBar(count.signature, count.beat);
    if (!perBar) {
        reason = BeatReason(count.signature);
        return std::nullopt;
    }
    const DecimalResult beats = MultiplyAdd(count.bars, *perBar, count.extraBeats);
    if (!beats.ok()) reason = "The number of bars is out of range.";
    return beats.ok() ? std::optional<Decimal>(beats.value) : std::nullopt;
}

// The divisor that takes a loop's amount to seconds: 1, 1000 or the rate.
std::optional<Decimal> PerSecond(const LoopLength& length) {
    switch (length.unit) {
        case LengthUnit::Seconds: return Whole(1);
        case LengthUnit::Ms: return Whole(1000);
        case LengthUnit::Samples:
            if (length.sampleRateHz > 0) return Whole(length.sampleRateHz);
            return std::nullopt;
    }
    return std::nullopt;
}

std::string LoopLengthReason(const LoopLength& length) {
    if (!PerSecond(length)) return "A length in samples needs a sample rate.";
    if (Compare(length.amount, kZero) <= 0) return "The loop length must be greater than 0.";
    return "";
}

// A value not below 0 as whole units and what is left: value = whole x
// unit + left, 0 <= left < unit.
struct Split {
    Decimal whole, left;
};
Split SplitInto(const Decimal& value, const Decimal& unit) {
    Split split{Floor(Divide(value, unit).value), {}};
    split.left = Subtract(value, Multiply(split.whole, unit).value).value;
    // Past 28 digits the quotient may round up to a whole number it falls
    // short of; never down past one, as every whole number in range is
    // representable. Then one unit back puts the rest in range.
    if (Compare(split.left, kZero) < 0) {
        split.whole = Subtract(split.whole, Whole(1)).value;
        split.left = Add(split.left, unit).value;
    }
    return split;
}

}  // namespace

bool IsTimeSignature(TimeSignature signature) {
    return signature.beats >= 1 && signature.beats <= kMaxSignatureBeats &&
           std::ranges::find(kSignatureNoteValues, signature.noteValue) != kSignatureNoteValues.end();
}

std::string SignatureText(TimeSignature signature) {
    return IntText(signature.beats) + "/" + IntText(signature.noteValue);
}

SignatureRead ReadSignature(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    const size_t slash = trimmed.find('/');
    const std::optional<int32_t> upper = ReadWhole(Trimmed(trimmed.substr(0, slash)));
    const std::optional<int32_t> lower =
        slash == std::string_view::npos ? std::nullopt : ReadWhole(Trimmed(trimmed.substr(slash + 1)));
    if (!upper || !lower) return {std::nullopt, "\"" + std::string(trimmed) + "\" is not a time signature such as 6/8."};
    if (*upper < 1 || *upper > kMaxSignatureBeats)
        return {std::nullopt, "A time signature's upper number must be from 1 to 32."};
    const TimeSignature signature{*upper, *lower};
    if (!IsTimeSignature(signature))
        return {std::nullopt, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32."};
    return {signature, ""};
}

bool BeatFits(BeatUnit beat, TimeSignature signature) {
    if (!IsTimeSignature(signature)) return false;
    if (beat != BeatUnit::DottedQuarter) return true;
    return signature.noteValue == 8 && (signature.beats == 6 || signature.beats == 9 || signature.beats == 12);
}

std::string BeatCaption(BeatUnit beat, TimeSignature signature) {
    if (beat == BeatUnit::DottedQuarter) return "dotted quarters";
    switch (beat == BeatUnit::Quarter ? 4 : signature.noteValue) {
        case 1: return "whole notes";
        case 2: return "half notes";
        case 4: return "quarter notes";
        case 8: return "eighth notes";
        case 16: return "sixteenth notes";
        case 32: return "thirty-second notes";
        default: return "";
    }
}

std::optional<Decimal> BeatsPerBar(TimeSignature signature, BeatUnit beat) {
    if (!BeatFits(beat, signature)) return std::nullopt;
    // Each quotient is exact: the lower number is a power of two, and a
    // dotted quarter divides only 6, 9 and 12 eighths.
    switch (beat) {
        case BeatUnit::Quarter: return Divide(Whole(4 * signature.beats), Whole(signature.noteValue)).value;
        case BeatUnit::BarNote: return Whole(signature.beats);
        case BeatUnit::DottedQuarter: return Divide(Whole(signature.beats), Whole(3)).value;
    }
    return std::nullopt;
}

std::string ClockText(const Decimal& ms) {
    const Split split = SplitInto(Shown(ms, 0), Whole(60000));
    const std::string seconds = HalfAwayText(Divide(split.left, Whole(1000)).value, 3);
    return ToText(split.whole) + (seconds.size() < 6 ? ":0" : ":") + seconds;
}

BarsCountRead ReadBarsCount(std::string_view barsText, std::string_view extraBeatsText,
                            std::string_view signatureText, BeatUnit beat) {
    std::string reason;
    const std::optional<Decimal> bars = ReadAmount(barsText, "number of bars", false, reason);
    if (!bars) return {std::nullopt, reason};
    const std::optional<Decimal> extra = ReadAmount(extraBeatsText, "number of extra beats", true, reason);
    if (!extra) return {std::nullopt, reason};
    const SignatureRead signature = ReadSignature(signatureText);
    if (!signature.signature) return {std::nullopt, signature.reason};
    const BarsCount count{*bars, *extra, *signature.signature, beat};
    const std::optional<Decimal> beats = CountBeats(count, reason);
    if (!beats) return {std::nullopt, reason};
    if (beats->IsZero()) return {std::nullopt, "The bars and extra beats must add up to more than 0."};
    return {count, ""};
}

BarsLength LengthOfBars(const BarsCount& count, const Decimal& bpm, int32_t sampleRateHz) {
    if (Compare(bpm, kZero) <= 0) return Unreadable<BarsLength>("A tempo must be greater than 0 Bpm.");
    std::string reason;
    const std::optional<Decimal> beats = CountBeats(count, reason);
    if (!beats) return Unreadable<BarsLength>(reason);
    const DecimalResult seconds = Quotient(*beats, Whole(60), bpm);
    const DecimalResult ms = Quotient(*beats, Whole(60000), bpm);
    const DecimalResult samples =
        sampleRateHz > 0 ? Quotient(*beats, Whole(int64_t{60} * sampleRateHz), bpm) : DecimalResult{};
    if (!seconds.ok() || !ms.ok() || !samples.ok()) return Unreadable<BarsLength>("The length is out of range.");
    BarsLength out{"", seconds.value, ms.value, samples.value, {}, {}, {}, {}};
    out.secondsText = HalfAwayText(ExactQuotient(*beats, Whole(60), bpm), kBarsSecondsPlaces);
    out.msText = HalfAwayText(ExactQuotient(*beats, Whole(60000), bpm), kBarsMsPlaces);
    out.clockText = ClockText(ShownExactly(*beats, Whole(60000), bpm, 0));
    if (sampleRateHz > 0)
        out.samplesText = HalfAwayText(ExactQuotient(*beats, Whole(int64_t{60} * sampleRateHz), bpm), kBarsSamplePlaces);
    return out;
}

LoopLengthRead ReadLoopLength(std::string_view text, LengthUnit unit, int32_t sampleRateHz) {
    const DecimalResult d = engine::ParseDecimal(text);
    if (!d.ok())
        return {std::nullopt, d.status == engine::Status::Overflow ? "The loop length is out of range."
                                                                   : "The loop length is not a number."};
    const LoopLength length{d.value, unit, sampleRateHz};
    std::string reason = LoopLengthReason(length);
    if (!reason.empty()) return {std::nullopt, std::move(reason)};
    return {length, ""};
}

LoopBpm TempoOfLoop(const LoopLength& length, const BarsCount& count) {
    if (std::string reason = LoopLengthReason(length); !reason.empty()) return Unreadable<LoopBpm>(std::move(reason));
    std::string reason;
    const std::optional<Decimal> beats = CountBeats(count, reason);
    if (!beats) return Unreadable<LoopBpm>(reason);
    // 60 x beats / seconds, with seconds = amount / per second.
    const DecimalResult perMinute = Multiply(Whole(60), *PerSecond(length));
    const DecimalResult bpm = perMinute.ok() ? Quotient(*beats, perMinute.value, length.amount) : perMinute;
    if (!bpm.ok()) return Unreadable<LoopBpm>("The tempo is out of range.");
    const Decimal shown = ShownExactly(*beats, perMinute.value, length.amount, kLoopTempoPlaces);
    if (shown.IsZero()) return Unreadable<LoopBpm>("The tempo rounds to 0 Bpm: the loop is too long for its bars.");
    return {"", bpm.value, shown, HalfAwayText(shown, kLoopTempoPlaces)};
}

BarsInLength BarsOfLength(const LoopLength& length, const Decimal& bpm, TimeSignature signature, BeatUnit beat) {
    if (std::string reason = LoopLengthReason(length); !reason.empty()) return Unreadable<BarsInLength>(std::move(reason));
    if (Compare(bpm, kZero) <= 0) return Unreadable<BarsInLength>("A tempo must be greater than 0 Bpm.");
    const std::optional<Decimal> perBar = BeatsPerBar(signature, beat);
    if (!perBar) return Unreadable<BarsInLength>(BeatReason(signature));
    // beats = amount x bpm / (60 x per second); bars = beats / beats per bar.
    const DecimalResult perMinute = Multiply(Whole(60), *PerSecond(length));
    const DecimalResult perBarMinute = perMinute.ok() ? Multiply(perMinute.value, *perBar) : perMinute;
    const DecimalResult beats = perMinute.ok() ? Quotient(length.amount, bpm, perMinute.value) : perMinute;
    const DecimalResult bars = perBarMinute.ok() ? Quotient(length.amount, bpm, perBarMinute.value) : perBarMinute;
    if (!beats.ok() || !bars.ok()) return Unreadable<BarsInLength>("The number of bars is out of range.");
    const Decimal total = ShownExactly(length.amount, bpm, perMinute.value, kBarsBeatPlaces);
    const Split split = SplitInto(total, *perBar);
    return {"", bars.value, split.whole, split.left,
            HalfAwayText(ExactQuotient(length.amount, bpm, perBarMinute.value), kBarsBeatPlaces), ToText(split.whole),
            HalfAwayText(split.left, kBarsBeatPlaces)};
}

bool EnterSeconds(engine::Calculator& calc, const Decimal& seconds) {
    const std::optional<Decimal> rounded = HalfAwayDecimal(ExactRatio::Of(seconds), kBarsSecondsPlaces);
    if (!rounded || !TypeNewEntry(calc, *rounded)) return false;
    calc.state().g_SumConversion = 1;  // Seconds
    return true;
}

}  // namespace tembrix::tools
