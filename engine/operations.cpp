#include "engine/operations.h"

#include <cmath>

#include "engine/key_codes.h"

namespace tembrix::engine {

namespace {

ValueResult Fail(Status s) { return {Value{}, s}; }

ValueResult FromDecimalResult(const DecimalResult& r) {
    if (!r.ok()) return Fail(r.status);
    return {Value{r.value}, Status::Ok};
}

// Doubles of this magnitude or more have no fraction bits left.
constexpr double kWholeDoubles = 4503599627370496.0;  // 2^52

}  // namespace

Result<int32_t> RoundToInt32(const Value& v) {
    if (auto* d = std::get_if<Decimal>(&v)) return ToInt32(*d);
    if (auto* i = std::get_if<int16_t>(&v)) return {*i, Status::Ok};
    if (auto* i = std::get_if<int32_t>(&v)) return {*i, Status::Ok};
    if (auto* d = std::get_if<double>(&v)) {
        double r = std::nearbyint(*d);  // the default rounding mode: ties to even
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) return {0, Status::Overflow};
        return {static_cast<int32_t>(r), Status::Ok};
    }
    return {0, Status::Ok};  // empty takes part as 0
}

// "\" rounds each operand to a whole number (ties to even) before dividing,
// so 7.5 \ 2 is 8 \ 2 = 4, not trunc(3.75) = 3.
ValueResult IntegerDivide(const Value& a, const Value& b) {
    Result<int32_t> x = RoundToInt32(a);
    if (!x.ok()) return Fail(x.status);
    Result<int32_t> y = RoundToInt32(b);
    if (!y.ok()) return Fail(y.status);
    if (y.value == 0) return Fail(Status::DivisionByZero);
    if (x.value == INT32_MIN && y.value == -1) return Fail(Status::Overflow);  // 2^31 does not fit
    return {Value{static_cast<int32_t>(x.value / y.value)}, Status::Ok};      // truncates toward zero
}

ValueResult Power(const Value& a, const Value& b) {
    double x = ToDouble(a), y = ToDouble(b);
    // 0 to a negative power is 1 / 0: reported as a division by zero rather
    // than as the infinity pow would return.
    if (x == 0.0 && y < 0.0) return Fail(Status::DivisionByZero);
    double r = std::pow(x, y);
    if (std::isnan(r)) return Fail(Status::InvalidArgument);  // negative base, fractional exponent
    if (std::isinf(r)) return Fail(Status::Overflow);
    return {Value{r}, Status::Ok};
}

// Each half first, then the sum: halving before adding keeps two values near
// the top of the decimal range from overflowing.
ValueResult Mean(const Value& a, const Value& b) {
    const Value two{int32_t{2}};
    ValueResult x = Divide(a, two);
    if (!x.ok()) return x;
    ValueResult y = Divide(b, two);
    if (!y.ok()) return y;
    return Add(x.value, y.value);
}

ValueResult IntegerPart(const Value& a) {
    if (auto* d = std::get_if<Decimal>(&a)) return {Value{Floor(*d)}, Status::Ok};
    if (auto* d = std::get_if<double>(&a)) return {Value{std::floor(*d)}, Status::Ok};
    return {a, Status::Ok};  // integers are whole already
}

ValueResult SquareRoot(const Value& a) {
    double x = ToDouble(a);
    if (x < 0.0) return Fail(Status::InvalidArgument);
    return {Value{std::sqrt(x)}, Status::Ok};
}

ValueResult RoundTo(const Value& a, const Value& places) {
    Result<int32_t> n = RoundToInt32(places);
    if (!n.ok()) return Fail(n.status);
    if (n.value < 0) return Fail(Status::InvalidArgument);
    if (auto* d = std::get_if<Decimal>(&a)) return FromDecimalResult(RoundPlaces(*d, n.value));
    if (auto* d = std::get_if<double>(&a)) {
        // A double rounds as the 15-digit number the display shows for it, so
        // a shown 1.015 rounds to 1.02 (ties to even), although the double
        // itself lies just below 1.015.
        if (!(std::fabs(*d) < kWholeDoubles)) return {a, Status::Ok};
        DecimalResult shown = FromDouble(*d);
        if (!shown.ok()) return Fail(shown.status);
        DecimalResult r = RoundPlaces(shown.value, n.value);
        if (!r.ok()) return Fail(r.status);
        return {Value{ToDouble(r.value)}, Status::Ok};
    }
    return {a, Status::Ok};  // integers have no places to drop
}

ValueResult Operate(int32_t op, const Value& a, const Value& b) {
    switch (op) {
        case keys::kAdd: return Add(a, b);
        case keys::kSubtract: return Subtract(a, b);
        case keys::kMultiply: return Multiply(a, b);
        case keys::kDivide: return Divide(a, b);
        case keys::kIntDivide: return IntegerDivide(a, b);
        case keys::kPower: return Power(a, b);
        case keys::kSemitone: return SemitoneShift(a, b);
        case keys::kMean: return Mean(a, b);
        case keys::kInt: return IntegerPart(a);
        case keys::kSqrt: return SquareRoot(a);
        case keys::kRound: return RoundTo(a, b);
    }
    return Fail(Status::InvalidArgument);
}

}  // namespace tembrix::engine
