// Whole numbers as vectors of 32-bit limbs, with the few operations a
// fraction needs; nothing is reduced, as the figures' terms stay small
// (a few hundred bits) and are rounded once at the end.
#include "convert/exact_ratio.h"

#include <algorithm>

namespace tembrix::convert {

namespace {

using Limbs = ExactRatio::Limbs;

void Trim(Limbs& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

Limbs FromWide(engine::uint128 v) {
    Limbs a;
    for (; v != 0; v >>= 32) a.push_back(static_cast<uint32_t>(v));
    return a;
}

Limbs Product(const Limbs& a, const Limbs& b) {
    if (a.empty() || b.empty()) return {};
    Limbs p(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const uint64_t t = uint64_t{a[i]} * b[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        p[i + b.size()] = static_cast<uint32_t>(carry);
    }
    Trim(p);
    return p;
}

int CompareLimbs(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Limbs Sum(const Limbs& a, const Limbs& b) {
    Limbs s(std::max(a.size(), b.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        carry += uint64_t{i < a.size() ? a[i] : 0u} + (i < b.size() ? b[i] : 0u);
        s[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    Trim(s);
    return s;
}

// a x 2 + low (low 0 or 1), in place.
void Double(Limbs& a, uint32_t low) {
    uint32_t carry = low;
    for (uint32_t& limb : a) {
        const uint32_t out = limb >> 31;
        limb = (limb << 1) | carry;
        carry = out;
    }
    if (carry != 0) a.push_back(carry);
}

// a -= b for a >= b, in place.
void Reduce(Limbs& a, const Limbs& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int64_t t = int64_t{a[i]} - (i < b.size() ? b[i] : 0u) - borrow;
        borrow = t < 0;
        a[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    Trim(a);
}

// a - b for a >= b.
Limbs Difference(Limbs a, const Limbs& b) {
    Reduce(a, b);
    return a;
}

// floor(n / d) for d > 0, bit by bit: the terms are a few hundred bits.
Limbs Quotient(const Limbs& n, const Limbs& d) {
    Limbs q(n.size(), 0), rem;
    for (size_t bit = n.size() * 32; bit-- > 0;) {
        Double(rem, (n[bit / 32] >> (bit % 32)) & 1u);
        if (CompareLimbs(rem, d) >= 0) {
            Reduce(rem, d);
            q[bit / 32] |= uint32_t{1} << (bit % 32);
        }
    }
    Trim(q);
    return q;
}

Limbs PowerOfTen(int exponent) {
    Limbs p{1};
    for (int i = 0; i < exponent; ++i) p = Product(p, Limbs{10});
    return p;
}

// Decimal digits of a, "0" for zero.
std::string DigitsOf(Limbs a) {
    std::string digits;
    while (!a.empty()) {
        uint64_t rem = 0;
        for (size_t i = a.size(); i-- > 0;) {
            const uint64_t t = (rem << 32) | a[i];
            a[i] = static_cast<uint32_t>(t / 10);
            rem = t % 10;
        }
        Trim(a);
        digits.push_back(static_cast<char>('0' + rem));
    }
    if (digits.empty()) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace

ExactRatio ExactRatio::Of(const engine::Decimal& value) {
    ExactRatio r;
    r.m_Negative = value.negative();
    r.m_Numerator = FromWide(value.coefficient());
    r.m_Denominator = PowerOfTen(value.scale());
    return r;
}

ExactRatio ExactRatio::Whole(int64_t value) {
    ExactRatio r;
    r.m_Negative = value < 0;
    r.m_Numerator = FromWide(value < 0 ? engine::uint128(0) - engine::uint128(value) : engine::uint128(value));
    return r;
}

ExactRatio ExactRatio::Times(const ExactRatio& other) const {
    ExactRatio r;
    r.m_Negative = m_Negative != other.m_Negative;
    r.m_Numerator = Product(m_Numerator, other.m_Numerator);
    r.m_Denominator = Product(m_Denominator, other.m_Denominator);
    return r;
}

ExactRatio ExactRatio::Over(const ExactRatio& other) const {
    ExactRatio r;
    r.m_Negative = m_Negative != other.m_Negative;
    r.m_Numerator = Product(m_Numerator, other.m_Denominator);
    r.m_Denominator = Product(m_Denominator, other.m_Numerator);
    return r;
}

ExactRatio ExactRatio::Minus(const ExactRatio& other) const {
    const Limbs a = Product(m_Numerator, other.m_Denominator);
    const Limbs b = Product(other.m_Numerator, m_Denominator);
    // a/D - b/D with the signs: a sum of magnitudes when the signs differ.
    ExactRatio r;
    r.m_Denominator = Product(m_Denominator, other.m_Denominator);
    if (Negative() != other.Negative()) {
        r.m_Negative = Negative();
        r.m_Numerator = Sum(a, b);
    } else if (CompareLimbs(a, b) >= 0) {
        r.m_Negative = Negative();
        r.m_Numerator = Difference(a, b);
    } else {
        r.m_Negative = !Negative();
        r.m_Numerator = Difference(b, a);
    }
    return r;
}

// floor((2 N 10^places + D) / 2D): a half goes up, away from zero.
ExactRatio::Limbs ExactRatio::RoundedMagnitude(int places) const {
    const Limbs n = Product(m_Numerator, PowerOfTen(places));
    const Limbs twiceD = Sum(m_Denominator, m_Denominator);
    return Quotient(Sum(Sum(n, n), m_Denominator), twiceD);
}

bool ExactRatio::FitsDecimal() const {
    const Limbs bound = Product(m_Denominator, FromWide(engine::Decimal::kMaxCoefficient));
    return CompareLimbs(m_Numerator, bound) <= 0;
}

std::string HalfAwayText(const ExactRatio& value, int places, bool sign) {
    const size_t keep = static_cast<size_t>(std::clamp(places, 0, engine::Decimal::kMaxScale));
    const Limbs rounded = value.RoundedMagnitude(static_cast<int>(keep));
    std::string digits = DigitsOf(rounded);
    if (digits.size() <= keep) digits.insert(0, keep + 1 - digits.size(), '0');
    std::string out = value.Negative() && !rounded.empty() ? "-" : sign ? "+" : "";
    out.append(digits, 0, digits.size() - keep);
    if (keep > 0) out.append(".").append(digits, digits.size() - keep, keep);
    return out;
}

std::optional<engine::Decimal> HalfAwayDecimal(const ExactRatio& value, int places) {
    const engine::DecimalResult d = engine::ParseDecimal(HalfAwayText(value, places));
    if (!d.ok()) return std::nullopt;
    return d.value;
}

}  // namespace tembrix::convert
