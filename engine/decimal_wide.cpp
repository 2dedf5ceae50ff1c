#include "engine/decimal_wide.h"

namespace tembrix::wide {

namespace {

// floor(x / 10^j) = floor((x >> j) / 5^j), and (x >> j) < 2^(128 - j) is
// small enough that a 128-bit reciprocal of 5^j is exact for all of it:
// with s = 128 + floor(log2 5^j) and M = ceil(2^s / 5^j), the error of M
// (below 5^j) times 2^(128 - j) stays under 2^s, so
// floor(y * M / 2^s) = floor(y / 5^j). M lies in [2^127, 2^128).
struct Reciprocal {
    uint128 multiplier = 0;
    int shift = 0;  // s - 128
};

constexpr Reciprocal MakeReciprocal(int j) {
    uint128 d = 1;
    for (int i = 0; i < j; ++i) d *= 5;
    int log2d = 0;
    while ((d >> (log2d + 1)) != 0) ++log2d;
    int s = 128 + log2d;
    // Long division of 2^s by d, bit by bit (compile time only).
    uint128 q = 0, r = 0;
    for (int bit = s; bit >= 0; --bit) {
        r = (r << 1) | (bit == s ? 1 : 0);
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1;
        }
    }
    if (r != 0) ++q;  // the ceiling
    return {q, log2d};
}

constexpr std::array<Reciprocal, 39> kReciprocals = [] {
    std::array<Reciprocal, 39> t{};
    for (int j = 1; j < 39; ++j) t[j] = MakeReciprocal(j);
    return t;
}();

static_assert(kReciprocals[1].multiplier >> 127 == 1 && kReciprocals[38].multiplier >> 127 == 1);

}  // namespace

uint128 DivPow10(uint128 x, int j) {
    const Reciprocal& r = kReciprocals[j];
    return MulHigh(x >> j, r.multiplier) >> r.shift;
}

// Long division by a two-limb divisor, limb by limb: each quotient limb is
// estimated from the top limbs (one hardware division), corrected against
// the second divisor limb, and fixed by at most one add-back.
namespace {

uint128 DivTwoLimbs(const U256& n, uint128 d, bool& inexact) {
    int shift = __builtin_clzll(static_cast<uint64_t>(d >> 64));
    d <<= shift;
    const uint64_t v1 = static_cast<uint64_t>(d >> 64), v0 = static_cast<uint64_t>(d);
    uint64_t u[5];
    u[4] = shift == 0 ? 0 : n.limb[3] >> (64 - shift);
    for (int i = 3; i > 0; --i) {
        u[i] = shift == 0 ? n.limb[i] : (n.limb[i] << shift) | (n.limb[i - 1] >> (64 - shift));
    }
    u[0] = n.limb[0] << shift;
    uint64_t q[3] = {0, 0, 0};
    for (int j = 2; j >= 0; --j) {
        uint64_t qhat, rhat;
        bool rhatBig = false;  // rhat no longer fits a limb: the estimate is final
        if (u[j + 2] >= v1) {
            qhat = ~uint64_t(0);
            uint128 r = ((uint128(u[j + 2]) << 64) | u[j + 1]) - uint128(qhat) * v1;
            rhatBig = (r >> 64) != 0;
            rhat = static_cast<uint64_t>(r);
        } else {
            qhat = Div2By1(u[j + 2], u[j + 1], v1, rhat);
        }
        while (!rhatBig && uint128(qhat) * v0 > ((uint128(rhat) << 64) | u[j])) {
            --qhat;
            uint64_t old = rhat;
            rhat += v1;
            rhatBig = rhat < old;
        }
        // u[j..j+2] -= qhat * (v1:v0)
        uint128 p0 = uint128(qhat) * v0, p1 = uint128(qhat) * v1;
        uint128 t = uint128(u[j]) - static_cast<uint64_t>(p0);
        u[j] = static_cast<uint64_t>(t);
        uint64_t borrow = static_cast<uint64_t>(t >> 64) & 1;
        uint128 mid = uint128(static_cast<uint64_t>(p0 >> 64)) + static_cast<uint64_t>(p1) + borrow;
        t = uint128(u[j + 1]) - static_cast<uint64_t>(mid);
        u[j + 1] = static_cast<uint64_t>(t);
        borrow = static_cast<uint64_t>(t >> 64) & 1;
        uint128 top = uint128(static_cast<uint64_t>(p1 >> 64)) + static_cast<uint64_t>(mid >> 64) + borrow;
        t = uint128(u[j + 2]) - top;
        u[j + 2] = static_cast<uint64_t>(t);
        if ((t >> 64) != 0) {  // qhat was one too large: add the divisor back
            --qhat;
            uint128 s = uint128(u[j]) + v0;
            u[j] = static_cast<uint64_t>(s);
            s = uint128(u[j + 1]) + v1 + static_cast<uint64_t>(s >> 64);
            u[j + 1] = static_cast<uint64_t>(s);
            u[j + 2] += static_cast<uint64_t>(s >> 64);
        }
        q[j] = qhat;
    }
    inexact = (u[0] | u[1]) != 0;
    return (uint128(q[1]) << 64) | q[0];
}

}  // namespace

uint128 DivWide(const U256& n, uint128 d, bool& inexact) {
    if ((d >> 64) != 0) return DivTwoLimbs(n, d, inexact);
    U256 q = n;
    inexact = DivSmall(q, static_cast<uint64_t>(d)) != 0;
    return q.Low128();
}

}  // namespace tembrix::wide
