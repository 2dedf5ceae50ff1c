// A 256-bit unsigned integer, just wide enough for exact decimal
// intermediates (a 96x96-bit product, a sum aligned to 28 places, a
// coefficient times 10^28). Private to the decimal kind.
#pragma once

#include <cstdint>

namespace tembrix::wide {

using uint128 = unsigned __int128;

// 10^0 .. 10^38; 10^38 is the largest power of ten below 2^128.
inline constexpr uint128 Pow10(int n) {
    uint128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

struct U256 {
    uint64_t limb[4] = {0, 0, 0, 0};  // least significant first

    static constexpr U256 From(uint128 v) {
        U256 w;
        w.limb[0] = static_cast<uint64_t>(v);
        w.limb[1] = static_cast<uint64_t>(v >> 64);
        return w;
    }
    constexpr bool FitsU128() const { return (limb[2] | limb[3]) == 0; }
    constexpr uint128 Low128() const { return (uint128(limb[1]) << 64) | limb[0]; }
    constexpr bool IsZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
};

// w * m in place; the caller guarantees the product fits 256 bits.
inline void MulSmall(U256& w, uint64_t m) {
    uint128 carry = 0;
    for (auto& l : w.limb) {
        uint128 t = uint128(l) * m + carry;
        l = static_cast<uint64_t>(t);
        carry = t >> 64;
    }
}

// w / d in place, returns w % d; d must be nonzero.
inline uint64_t DivSmall(U256& w, uint64_t d) {
    uint128 rem = 0;
    for (int i = 3; i >= 0; --i) {
        uint128 cur = (rem << 64) | w.limb[i];
        w.limb[i] = static_cast<uint64_t>(cur / d);
        rem = cur % d;
    }
    return static_cast<uint64_t>(rem);
}

inline U256 Mul(uint128 a, uint128 b) {
    uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    uint128 p00 = uint128(a0) * b0, p01 = uint128(a0) * b1;
    uint128 p10 = uint128(a1) * b0, p11 = uint128(a1) * b1;
    U256 r;
    r.limb[0] = static_cast<uint64_t>(p00);
    uint128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    r.limb[1] = static_cast<uint64_t>(mid);
    uint128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<uint64_t>(p11);
    r.limb[2] = static_cast<uint64_t>(high);
    r.limb[3] = static_cast<uint64_t>((high >> 64) + (p11 >> 64));
    return r;
}

inline U256 Add(const U256& a, const U256& b) {
    U256 r;
    uint128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        uint128 t = uint128(a.limb[i]) + b.limb[i] + carry;
        r.limb[i] = static_cast<uint64_t>(t);
        carry = t >> 64;
    }
    return r;
}

// a - b; requires a >= b.
inline U256 Sub(const U256& a, const U256& b) {
    U256 r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        uint64_t t = a.limb[i] - b.limb[i];
        uint64_t b1 = a.limb[i] < b.limb[i];
        r.limb[i] = t - borrow;
        borrow = b1 | (t < borrow);
    }
    return r;
}

inline int Compare(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// c * 10^n for n <= 38 (fits: c < 2^96 and 10^38 < 2^127).
inline U256 MulPow10(uint128 c, int n) { return Mul(c, Pow10(n)); }

}  // namespace tembrix::wide
