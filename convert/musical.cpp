// Musical timing: Bpm, Seconds and Hz for a number of bars and beats per bar.
// Every step is one decimal operation, rounded on its own; the steps run in
// this order because the order decides the last digits. 60 and 4 are applied
// separately on purpose: a single 240 would round differently.
#include "convert/math.h"

namespace tembrix::convert::Math {

namespace {

const engine::Value kOne{int16_t{1}};
const engine::Value kTwo{int16_t{2}};
const engine::Value kThree{int16_t{3}};
const engine::Value kFour{int16_t{4}};
const engine::Value kSixty{int16_t{60}};

// The zero test of every timing formula: a zero value never divides.
engine::ValueResult DecimalZero() { return {engine::Value{engine::Decimal{}}}; }

// value + value / divisor.
engine::ValueResult AddShare(const engine::Value& value, const engine::Value& divisor) {
    engine::ValueResult share = Divide(value, divisor);
    if (!share.ok()) return share;
    return Add(value, share.value);
}

}  // namespace

engine::ValueResult AdjustNoteType(const engine::Value& value, int32_t noteType) {
    switch (noteType) {
        case 1: return AddShare(value, kThree);  // double note: 4/3
        case 2: return AddShare(value, kTwo);    // triplet note: 3/2
        default: return {value};
    }
}

engine::ValueResult BpmToSeconds(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    if (IsZero(value)) return DecimalZero();
    engine::ValueResult r = Divide(kSixty, value);
    if (!r.ok()) return r;
    engine::ValueResult p = Multiply(r.value, kFour);
    if (!p.ok()) return p;
    engine::ValueResult n = Multiply(beats, bars);
    if (!n.ok()) return n;
    return Divide(p.value, n.value);
}

// Seconds and Bpm are each other's reciprocal up to the same factor, so one
// computation serves both directions.
engine::ValueResult SecondsToBpm(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    return BpmToSeconds(value, bars, beats);
}

// The reciprocal of the seconds, by the same steps plus one division; not
// value * N / 240, which rounds differently.
engine::ValueResult BpmToHz(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    if (IsZero(value)) return DecimalZero();
    engine::ValueResult a = Divide(kSixty, value);
    if (!a.ok()) return a;
    engine::DecimalResult aDecimal = ToDecimal(a.value);
    if (!aDecimal.ok()) return {engine::Value{}, aDecimal.status};
    engine::ValueResult p = Multiply(engine::Value{aDecimal.value}, kFour);
    if (!p.ok()) return p;
    engine::ValueResult n = Multiply(beats, bars);
    if (!n.ok()) return n;
    engine::ValueResult q = Divide(p.value, n.value);
    if (!q.ok()) return q;
    return Divide(kOne, q.value);
}

engine::ValueResult HzToBpm(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    if (IsZero(value)) return DecimalZero();
    engine::ValueResult t = Multiply(kSixty, value);
    if (!t.ok()) return t;
    engine::ValueResult n = Multiply(bars, beats);
    if (!n.ok()) return n;
    engine::ValueResult u = Divide(t.value, n.value);
    if (!u.ok()) return u;
    return Multiply(u.value, kFour);
}

// Through the Bpm value, so bars and beats cancel only up to rounding.
engine::ValueResult SecondsToHz(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    engine::ValueResult bpm = SecondsToBpm(value, bars, beats);
    if (!bpm.ok()) return bpm;
    return BpmToHz(bpm.value, bars, beats);
}

engine::ValueResult HzToSeconds(const engine::Value& value, const engine::Value& bars, const engine::Value& beats) {
    engine::ValueResult bpm = HzToBpm(value, bars, beats);
    if (!bpm.ok()) return bpm;
    return BpmToSeconds(bpm.value, bars, beats);
}

}  // namespace tembrix::convert::Math
