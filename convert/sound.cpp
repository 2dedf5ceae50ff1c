// Sound levels: each decibel scale and its linear unit. The kind of number at
// each step is part of the result: the decimal steps round as decimals, ln
// and exp run in double, and a double meets a decimal at 15 significant
// digits. That is why DbSplToPascal(20) is 0.000200000000000001 and
// WattsToDbm(1000) is not exactly 30.
#include <cmath>

#include "convert/math.h"

namespace tembrix::convert::Math {

namespace {

// ln 10 written to 15 digits, not the double nearest ln 10
// (2.302585092994046): at 15 digits it becomes exactly the decimal
// 2.30258509299405, so WattsToDbm(10) is exactly 10.
constexpr double kLn10 = 2.30258509299405;
constexpr double kReferencePressure = 0.00002;
constexpr double kReferenceVoltage = 0.775;

const engine::Value kPowerFactor{int16_t{10}};
const engine::Value kAmplitudeFactor{int16_t{20}};

// The zero test of the sound formulas gives the integer 0, not a decimal.
engine::ValueResult IntegerZero() { return {engine::Value{int16_t{0}}}; }

engine::ValueResult Failure(engine::Status status) { return {engine::Value{}, status}; }

// factor * (to decimal(ln r) / c); r is the value already divided by its reference.
engine::ValueResult TowardDecibels(const engine::Value& r, const engine::Value& factor) {
    const double x = ToDouble(r);
    if (!(x > 0)) return Failure(engine::Status::InvalidArgument);
    engine::DecimalResult d = engine::FromDouble(std::log(x));
    if (!d.ok()) return Failure(d.status);
    engine::ValueResult q = Divide(engine::Value{d.value}, engine::Value{kLn10});
    if (!q.ok()) return q;
    return Multiply(factor, q.value);
}

// exp((q * c) in double) for a quotient q already taken.
engine::Result<double> ExpOfLog(const engine::Value& q) {
    engine::ValueResult m = Multiply(q, engine::Value{kLn10});
    if (!m.ok()) return {0.0, m.status};
    return {std::exp(ToDouble(m.value))};
}

// The first steps shared by the three from-decibel formulas that have a zero
// test: exp((value / 20 * c) in double).
engine::Result<double> AmplitudeExp(const engine::Value& value) {
    engine::ValueResult q = Divide(value, kAmplitudeFactor);
    if (!q.ok()) return {0.0, q.status};
    return ExpOfLog(q.value);
}

engine::ValueResult FromDoubleResult(double d) {
    engine::DecimalResult r = engine::FromDouble(d);
    if (!r.ok()) return Failure(r.status);
    return {engine::Value{r.value}};
}

// to decimal(e) * constant, a decimal product.
engine::ValueResult ScaledDecimal(double e, const engine::Value& constant) {
    engine::DecimalResult r = engine::FromDouble(e);
    if (!r.ok()) return Failure(r.status);
    return Multiply(engine::Value{r.value}, constant);
}

}  // namespace

engine::ValueResult WattsToDbm(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    return TowardDecibels(value, kPowerFactor);
}

engine::ValueResult PascalToDbSpl(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::ValueResult r = Divide(value, engine::Value{kReferencePressure});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

engine::ValueResult VoltsToDbu(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::ValueResult r = Divide(value, engine::Value{kReferenceVoltage});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

engine::ValueResult VoltsToDbv(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::ValueResult r = Divide(value, engine::Value{int16_t{1}});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

// No zero test: 0 dBm (and an empty value) is 1 milliwatt.
engine::ValueResult DbmToWatts(const engine::Value& value) {
    engine::ValueResult q = Divide(value, kPowerFactor);
    if (!q.ok()) return q;
    engine::DecimalResult qDecimal = ToDecimal(q.value);
    if (!qDecimal.ok()) return Failure(qDecimal.status);
    engine::Result<double> e = ExpOfLog(engine::Value{qDecimal.value});
    if (!e.ok()) return Failure(e.status);
    return FromDoubleResult(e.value);
}

// The reference is applied to the double before it becomes a decimal; the
// double product is what rounds 20 dBspl up to 0.000200000000000001.
engine::ValueResult DbSplToPascal(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return FromDoubleResult(e.value * kReferencePressure);
}

// Here the reference is applied after the conversion, as a decimal product:
// exp(c) = 10.000000000000043 becomes 10 first, so 20 dBu is exactly 7.75.
engine::ValueResult DbuToVolts(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return ScaledDecimal(e.value, engine::Value{kReferenceVoltage});
}

engine::ValueResult DbvToVolts(const engine::Value& value) {
    if (IsZero(value)) return IntegerZero();
    engine::Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return ScaledDecimal(e.value, engine::Value{engine::Decimal::FromInt(1)});
}

}  // namespace tembrix::convert::Math
