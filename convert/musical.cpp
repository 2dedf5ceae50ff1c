// Musical timing: Bpm, Seconds and Hz for a number of bars and beats per bar.
// Every step is one decimal operation, rounded on its own; the steps run in
// this order because the order decides the last digits. 60 and 4 are applied
// separately on purpose: a single 240 would round differently.
#include "convert/math.h"

namespace tembrix::convert::Math {

namespace {

const Value kOne{int16_t{1}};
const Value kTwo{int16_t{2}};
const Value kThree{int16_t{3}};
const Value kFour{int16_t{4}};
const Value kSixty{int16_t{60}};

// The zero test of every timing formula: a zero value never divides.
ValueResult DecimalZero() { return {Value{Decimal{}}}; }

// value + value / divisor.
ValueResult AddShare(const Value& value, const Value& divisor) {
    ValueResult share = Divide(value, divisor);
    if (!share.ok()) return share;
    return Add(value, share.value);
}

}  // namespace

ValueResult AdjustNoteType(const Value& value, int32_t noteType) {
    switch (noteType) {
        case 1: return AddShare(value, kThree);  // double note: 4/3
        case 2: return AddShare(value, kTwo);    // triplet note: 3/2
        default: return {value};
    }
}

ValueResult BpmToSeconds(const Value& value, const Value& bars, const Value& beats) {
    if (IsZero(value)) return DecimalZero();
    ValueResult r = Divide(kSixty, value);
    if (!r.ok()) return r;
    ValueResult p = Multiply(r.value, kFour);
    if (!p.ok()) return p;
    ValueResult n = Multiply(beats, bars);
    if (!n.ok()) return n;
    return Divide(p.value, n.value);
}

// Seconds and Bpm are each other's reciprocal up to the same factor, so one
// computation serves both directions.
ValueResult SecondsToBpm(const Value& value, const Value& bars, const Value& beats) {
    return BpmToSeconds(value, bars, beats);
}

// The reciprocal of the seconds, by the same steps plus one division; not
// value * N / 240, which rounds differently.
ValueResult BpmToHz(const Value& value, const Value& bars, const Value& beats) {
    if (IsZero(value)) return DecimalZero();
    ValueResult a = Divide(kSixty, value);
    if (!a.ok()) return a;
    DecimalResult aDecimal = ToDecimal(a.value);
    if (!aDecimal.ok()) return {Value{}, aDecimal.status};
    ValueResult p = Multiply(Value{aDecimal.value}, kFour);
    if (!p.ok()) return p;
    ValueResult n = Multiply(beats, bars);
    if (!n.ok()) return n;
    ValueResult q = Divide(p.value, n.value);
    if (!q.ok()) return q;
    return Divide(kOne, q.value);
}

ValueResult HzToBpm(const Value& value, const Value& bars, const Value& beats) {
    if (IsZero(value)) return DecimalZero();
    ValueResult t = Multiply(kSixty, value);
    if (!t.ok()) return t;
    ValueResult n = Multiply(bars, beats);
    if (!n.ok()) return n;
    ValueResult u = Divide(t.value, n.value);
    if (!u.ok()) return u;
    return Multiply(u.value, kFour);
}

// Through the Bpm value, so bars and beats cancel only up to rounding.
ValueResult SecondsToHz(const Value& value, const Value& bars, const Value& beats) {
    ValueResult bpm = SecondsToBpm(value, bars, beats);
    if (!bpm.ok()) return bpm;
    return BpmToHz(bpm.value, bars, beats);
}

ValueResult HzToSeconds(const Value& value, const Value& bars, const Value& beats) {
    ValueResult bpm = HzToBpm(value, bars, beats);
    if (!bpm.ok()) return bpm;
    return BpmToSeconds(bpm.value, bars, beats);
}

}  // namespace tembrix::convert::Math
