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

const Value kPowerFactor{int16_t{10}};
const Value kAmplitudeFactor{int16_t{20}};

// The zero test of the sound formulas gives the integer 0, not a decimal.
ValueResult IntegerZero() { return {Value{int16_t{0}}}; }

ValueResult Failure(Status status) { return {Value{}, status}; }

// factor * (to decimal(ln r) / c); r is the value already divided by its reference.
ValueResult TowardDecibels(const Value& r, const Value& factor) {
    const double x = ToDouble(r);
    if (!(x > 0)) return Failure(Status::InvalidArgument);
    DecimalResult d = FromDouble(std::log(x));
    if (!d.ok()) return Failure(d.status);
    ValueResult q = Divide(Value{d.value}, Value{kLn10});
    if (!q.ok()) return q;
    return Multiply(factor, q.value);
}

// exp((q * c) in double) for a quotient q already taken.
Result<double> ExpOfLog(const Value& q) {
    ValueResult m = Multiply(q, Value{kLn10});
    if (!m.ok()) return {0.0, m.status};
    return {std::exp(ToDouble(m.value))};
}

// The first steps shared by the three from-decibel formulas that have a zero
// test: exp((value / 20 * c) in double).
Result<double> AmplitudeExp(const Value& value) {
    ValueResult q = Divide(value, kAmplitudeFactor);
    if (!q.ok()) return {0.0, q.status};
    return ExpOfLog(q.value);
}

ValueResult FromDoubleResult(double d) {
    DecimalResult r = FromDouble(d);
    if (!r.ok()) return Failure(r.status);
    return {Value{r.value}};
}

// to decimal(e) * constant, a decimal product.
ValueResult ScaledDecimal(double e, const Value& constant) {
    DecimalResult r = FromDouble(e);
    if (!r.ok()) return Failure(r.status);
    return Multiply(Value{r.value}, constant);
}

}  // namespace

ValueResult WattsToDbm(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    return TowardDecibels(value, kPowerFactor);
}

ValueResult PascalToDbSpl(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    ValueResult r = Divide(value, Value{kReferencePressure});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

ValueResult VoltsToDbu(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    ValueResult r = Divide(value, Value{kReferenceVoltage});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

ValueResult VoltsToDbv(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    ValueResult r = Divide(value, Value{int16_t{1}});
    if (!r.ok()) return r;
    return TowardDecibels(r.value, kAmplitudeFactor);
}

// No zero test: 0 dBm (and an empty value) is 1 milliwatt.
ValueResult DbmToWatts(const Value& value) {
    ValueResult q = Divide(value, kPowerFactor);
    if (!q.ok()) return q;
    DecimalResult qDecimal = ToDecimal(q.value);
    if (!qDecimal.ok()) return Failure(qDecimal.status);
    Result<double> e = ExpOfLog(Value{qDecimal.value});
    if (!e.ok()) return Failure(e.status);
    return FromDoubleResult(e.value);
}

// The reference is applied to the double before it becomes a decimal; the
// double product is what rounds 20 dBspl up to 0.000200000000000001.
ValueResult DbSplToPascal(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return FromDoubleResult(e.value * kReferencePressure);
}

// Here the reference is applied after the conversion, as a decimal product:
// exp(c) = 10.000000000000043 becomes 10 first, so 20 dBu is exactly 7.75.
ValueResult DbuToVolts(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return ScaledDecimal(e.value, Value{kReferenceVoltage});
}

ValueResult DbvToVolts(const Value& value) {
    if (IsZero(value)) return IntegerZero();
    Result<double> e = AmplitudeExp(value);
    if (!e.ok()) return Failure(e.status);
    return ScaledDecimal(e.value, Value{Decimal::FromInt(1)});
}

}  // namespace tembrix::convert::Math
