#include "engine/decimal_wide.h"

namespace tembrix::wide {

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
    // A quotient below 2^128 has no third limb: u[4..2] is already below d.
    uint64_t q[2] = {0, 0};
    for (int j = 1; j >= 0; --j) {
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
