#include "engine/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tembrix::engine {

namespace {

// The kind an operation between two values is done in.
enum class Kind { Decimal, Double, Integer };

// The one place that decides promotion: a decimal on either side wins, then a
// double; integers and empty values (taken as 0) stay integers.
Kind Promote(const Value& a, const Value& b) {
    if (std::holds_alternative<Decimal>(a) || std::holds_alternative<Decimal>(b)) return Kind::Decimal;
    if (std::holds_alternative<double>(a) || std::holds_alternative<double>(b)) return Kind::Double;
    return Kind::Integer;
}

int64_t ToInteger(const Value& v) {
    if (auto* i = std::get_if<int16_t>(&v)) return *i;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    return 0;  // empty
}

// An infinite or NaN double never leaves this file as a value.
ValueResult CheckedDouble(double d) {
    if (std::isnan(d)) return {Value{}, Status::InvalidArgument};
    if (std::isinf(d)) return {Value{}, Status::Overflow};
    return {Value{d}, Status::Ok};
}

ValueResult CheckedInt32(int64_t r) {
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return {Value{}, Status::Overflow};
    return {Value{static_cast<int32_t>(r)}, Status::Ok};
}

enum class Op { Add, Subtract, Multiply, Divide };

ValueResult InDecimal(Op op, const Value& a, const Value& b) {
    DecimalResult x = ToDecimal(a);
    if (!x.ok()) return {Value{}, x.status};
    DecimalResult y = ToDecimal(b);
    if (!y.ok()) return {Value{}, y.status};
    DecimalResult r;
    switch (op) {
        case Op::Add: r = Add(x.value, y.value); break;
        case Op::Subtract: r = Subtract(x.value, y.value); break;
        case Op::Multiply: r = Multiply(x.value, y.value); break;
        case Op::Divide: r = Divide(x.value, y.value); break;
    }
    if (!r.ok()) return {Value{}, r.status};
    return {Value{r.value}, Status::Ok};
}

ValueResult InDouble(Op op, double x, double y) {
    switch (op) {
        case Op::Add: return CheckedDouble(x + y);
        case Op::Subtract: return CheckedDouble(x - y);
        case Op::Multiply: return CheckedDouble(x * y);
        case Op::Divide:
            if (y == 0.0) return {Value{}, Status::DivisionByZero};
            return CheckedDouble(x / y);
    }
    return {Value{}, Status::InvalidArgument};
}

// Two integers: +, - and * in 32 bits (64-bit intermediates cannot overflow
// for 32-bit inputs); "/" would lose the fraction, so it is done as a double.
ValueResult InInteger(Op op, int64_t x, int64_t y) {
    switch (op) {
        case Op::Add: return CheckedInt32(x + y);
        case Op::Subtract: return CheckedInt32(x - y);
        case Op::Multiply: return CheckedInt32(x * y);
        case Op::Divide: return InDouble(op, static_cast<double>(x), static_cast<double>(y));
    }
    return {Value{}, Status::InvalidArgument};
}

ValueResult Apply(Op op, const Value& a, const Value& b) {
    switch (Promote(a, b)) {
        case Kind::Decimal: return InDecimal(op, a, b);
        case Kind::Double: return InDouble(op, ToDouble(a), ToDouble(b));
        case Kind::Integer: return InInteger(op, ToInteger(a), ToInteger(b));
    }
    return {Value{}, Status::InvalidArgument};
}

std::string IntegerText(int64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// A double's text: at most 15 significant digits, no trailing fraction zeros.
// Plain digits while the magnitude, after rounding to 15 digits, is in
// [1e-4, 1e15); outside it the exponent form "d.dddE+XX" (at least two
// exponent digits), so a 15-digit text never needs padding zeros to the
// left of the point or beyond the 15 significant digits to the right of it.
std::string DoubleText(double d) {
    if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
    if (d == 0.0) return "0";  // also -0.0: a zero never shows a sign
    // Scientific with 14 fraction digits is the value rounded to 15 significant
    // digits; its exponent is the magnitude after that rounding (9.99999999999999999
    // becomes 1.00000000000000e+01).
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
    std::string_view sci(buf, res.ptr - buf);
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t e = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    std::string digits;  // the 15 significant digits, trailing zeros dropped
    digits += sci[0];
    digits.append(sci.substr(2, e - 2));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "E-" : "E+";
        int mag = std::abs(exponent);
        if (mag < 10) out += '0';
        out += IntegerText(mag);
    } else if (exponent < 0) {
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else {
        size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out.append(digits).append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits).append(".").append(digits, intDigits);
        }
    }
    return out;
}

}  // namespace

DecimalResult ToDecimal(const Value& v) {
    if (auto* d = std::get_if<Decimal>(&v)) return {*d, Status::Ok};
    if (auto* d = std::get_if<double>(&v)) return FromDouble(*d);
    return {Decimal::FromInt(ToInteger(v)), Status::Ok};
}

double ToDouble(const Value& v) {
    if (auto* d = std::get_if<Decimal>(&v)) return ToDouble(*d);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return static_cast<double>(ToInteger(v));
}

std::string TextOf(const Value& v) {
    if (IsEmpty(v)) return "";
    if (auto* d = std::get_if<Decimal>(&v)) return ToText(*d);
    if (auto* d = std::get_if<double>(&v)) return DoubleText(*d);
    return IntegerText(ToInteger(v));
}

ValueResult Add(const Value& a, const Value& b) { return Apply(Op::Add, a, b); }
ValueResult Subtract(const Value& a, const Value& b) { return Apply(Op::Subtract, a, b); }
ValueResult Multiply(const Value& a, const Value& b) { return Apply(Op::Multiply, a, b); }
ValueResult Divide(const Value& a, const Value& b) { return Apply(Op::Divide, a, b); }

bool IsZero(const Value& v) {
    if (auto* d = std::get_if<Decimal>(&v)) return d->IsZero();
    if (auto* d = std::get_if<double>(&v)) return *d == 0.0;
    return ToInteger(v) == 0;
}

}  // namespace tembrix::engine
