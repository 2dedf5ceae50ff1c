#include "engine/decimal_wide.h"

namespace tembrix::wide {

namespace {

// One quotient limb of the three-limb window (u2:u1:u0) divided by the
// normalized two-limb (v1:v0), the window's top two limbs being below the
// divisor; the remainder goes to rem. The classical estimate from u2:u1 / v1,
// corrected against v0, is already exact here: that test sees the whole
// divisor, so no add-back step follows. Since rhat * 2^64 + u0 - qhat * v0
// is the remainder and lies below 2^128, it can be taken modulo 2^128 even
// when rhat has outgrown a limb.
uint64_t DivStep(uint64_t u2, uint64_t u1, uint64_t u0, uint64_t v1, uint64_t v0, uint128& rem) {
    uint64_t qhat, rhat;
    bool rhatBig = false;  // rhat no longer fits a limb: the estimate is final
    if (u2 >= v1) {        // u2 == v1: the quotient limb is at most 2^64 - 1
        qhat = ~uint64_t(0);
        uint128 r = ((uint128(u2) << 64) | u1) - uint128(qhat) * v1;
        rhatBig = (r >> 64) != 0;
        rhat = static_cast<uint64_t>(r);
    } else {
        qhat = Div2By1(u2, u1, v1, rhat);
    }
    while (!rhatBig && uint128(qhat) * v0 > ((uint128(rhat) << 64) | u0)) {
        --qhat;
        rhat += v1;
        rhatBig = rhat < v1;
    }
    rem = ((uint128(rhat) << 64) | u0) - uint128(qhat) * v0;
    return qhat;
}

// Long division by a divisor of two limbs, normalized so that its top bit is
// set; a quotient below 2^128 needs two steps.
uint128 DivTwoLimbs(const U256& n, uint128 d, uint128& remainder) {
    int shift = __builtin_clzll(static_cast<uint64_t>(d >> 64));
    d <<= shift;
    const uint64_t v1 = static_cast<uint64_t>(d >> 64), v0 = static_cast<uint64_t>(d);
    uint64_t u[4];
    for (int i = 3; i > 0; --i) {
        u[i] = shift == 0 ? n.limb[i] : (n.limb[i] << shift) | (n.limb[i - 1] >> (64 - shift));
    }
    u[0] = n.limb[0] << shift;
    // The limb shifted out of u[3] must be zero, as the quotient is below 2^128.
    uint128 rem;
    uint64_t q1 = DivStep(u[3], u[2], u[1], v1, v0, rem);
    uint64_t q0 =
        DivStep(static_cast<uint64_t>(rem >> 64), static_cast<uint64_t>(rem), u[0], v1, v0, rem);
    remainder = rem >> shift;  // the low `shift` bits of rem are zero
    return (uint128(q1) << 64) | q0;
}

}  // namespace

uint128 DivWideRem(const U256& n, uint128 d, uint128& rem) {
    if ((d >> 64) != 0) return DivTwoLimbs(n, d, rem);
    U256 q = n;
    rem = DivSmall(q, static_cast<uint64_t>(d));
    return q.Low128();
}

uint128 DivWide(const U256& n, uint128 d, bool& inexact) {
    uint128 rem;
    uint128 q = DivWideRem(n, d, rem);
    inexact = rem != 0;
    return q;
}

}  // namespace tembrix::wide
