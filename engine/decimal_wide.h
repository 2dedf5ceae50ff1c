// Unsigned integers wider than 64 bits for exact decimal intermediates: a
// 256-bit type (a 96x96-bit product, a sum aligned to 28 places, a
// coefficient times 10^57) and fast divisions by powers of ten. Private to
// the decimal kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__x86_64__)
#include <x86gprintrin.h>
#endif

namespace tembrix::engine::wide {

__extension__ using uint128 = unsigned __int128;

inline constexpr std::array<uint128, 39> kPow10 = [] {
    std::array<uint128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;  // 10^38 < 2^128
    return p;
}();

inline constexpr std::array<uint64_t, 20> kPow10_64 = [] {
    std::array<uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// 10^j / 2, the half of a unit after dropping j digits (j >= 1).
inline constexpr std::array<uint128, 39> kHalfPow10 = [] {
    std::array<uint128, 39> h{};
    for (std::size_t i = 1; i < h.size(); ++i) h[i] = kPow10[i] / 2;
    return h;
}();

// a + b + carry, the carry out replacing carry: chains of these compile to
// add and adc, where sums of 128-bit values spend instructions widening.
inline uint64_t AddCarry(uint64_t a, uint64_t b, unsigned char& carry) {
#if defined(__x86_64__)
    unsigned long long sum;
    carry = _addcarry_u64(carry, a, b, &sum);
    return sum;
#else
    const uint128 sum = uint128(a) + b + carry;
    carry = static_cast<unsigned char>(sum >> 64);
    return static_cast<uint64_t>(sum);
#endif
}

// (hi:lo) / d with hi < d, so that the quotient fits 64 bits: one hardware
// division, where the compiler would call its generic 128-bit routine.
inline uint64_t Div2By1(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__)
    uint64_t q, r;
    asm("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    rem = r;
    return q;
#else
    uint128 n = (uint128(hi) << 64) | lo;
    rem = static_cast<uint64_t>(n % d);
    return static_cast<uint64_t>(n / d);
#endif
}

// n / d for a 64-bit d, with the remainder.
inline uint128 DivRem(uint128 n, uint64_t d, uint64_t& rem) {
    uint64_t hi = static_cast<uint64_t>(n >> 64);
    uint64_t qh = hi / d;
    uint64_t ql = Div2By1(hi % d, static_cast<uint64_t>(n), d, rem);
    return (uint128(qh) << 64) | ql;
}

// a + c > b for c in 0..1 and a + c below 2^128, as the borrow out of
// b - a - c: GCC compiles a comparison of 128-bit values into branches
// (random operands mispredict them half the time), the borrow chain into
// two subtractions.
inline uint64_t Exceeds(uint128 a, uint64_t c, uint128 b) {
#if defined(__x86_64__)
    unsigned long long ignored;
    unsigned char borrow = _subborrow_u64(static_cast<unsigned char>(c), static_cast<uint64_t>(b),
                                          static_cast<uint64_t>(a), &ignored);
    borrow = _subborrow_u64(borrow, static_cast<uint64_t>(b >> 64), static_cast<uint64_t>(a >> 64),
                            &ignored);
    return borrow;
#else
    return a + c > b;
#endif
}

inline int BitLength(uint128 v) {
    uint64_t hi = static_cast<uint64_t>(v >> 64);
    if (hi != 0) return 128 - __builtin_clzll(hi);
    uint64_t lo = static_cast<uint64_t>(v);
    return lo == 0 ? 0 : 64 - __builtin_clzll(lo);
}

// For each bit length n (1..128): the digit count d of 2^(n-1), the least
// value of that length, and 10^d. A length spans a factor of 2, so its
// values have d digits, or d + 1 from 10^d on. Zero is counted with length
// 1 (0 and 1: none below the "power" 1, one from it on); 2^127 already has
// 39 digits, so there d is 38 and every value is at or above the "power" 0.
struct DigitsForLength {
    uint128 threshold = 1;
    int digits = 0;
};

inline constexpr std::array<DigitsForLength, 129> kDigitsForLength = [] {
    std::array<DigitsForLength, 129> table{};
    table[1] = {1, 0};
    for (int n = 2; n <= 128; ++n) {
        const uint128 least = uint128(1) << (n - 1);
        int d = 1;
        while (d < 39 && least >= kPow10[d]) ++d;
        table[n] = d == 39 ? DigitsForLength{0, 38} : DigitsForLength{kPow10[d], d};
    }
    return table;
}();

// Number of decimal digits of v (0 for 0): both table entries follow from
// the bit length, so one comparison ends it, with no product in between.
// Zero takes length 1 (lo | 1): both arms stay cheap enough for a
// conditional move, where a zero test would be a branch.
inline int Digits(uint128 v) {
    const uint64_t hi = static_cast<uint64_t>(v >> 64), lo = static_cast<uint64_t>(v);
    const int bits = hi != 0 ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(lo | 1);
    const DigitsForLength& e = kDigitsForLength[bits];
    return e.digits + int(v >= e.threshold);
}

// The high 128 bits of the 256-bit product a * b.
inline uint128 MulHigh(uint128 a, uint128 b) {
    uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    uint128 p00 = uint128(a0) * b0, p01 = uint128(a0) * b1;
    uint128 p10 = uint128(a1) * b0, p11 = uint128(a1) * b1;
    uint128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    return p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// floor(x / 10^j) for 1 <= j <= 38 by a multiplication, since a hardware
// division takes about 20 cycles and chains of them add up.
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

inline constexpr std::array<Reciprocal, 39> kReciprocals = [] {
    std::array<Reciprocal, 39> t{};
    for (int j = 1; j < 39; ++j) t[j] = MakeReciprocal(j);
    return t;
}();

static_assert(kReciprocals[1].multiplier >> 127 == 1 && kReciprocals[38].multiplier >> 127 == 1);

inline uint128 DivPow10(uint128 x, int j) {
    const Reciprocal& r = kReciprocals[j];
    return MulHigh(x >> j, r.multiplier) >> r.shift;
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
    constexpr uint128 High128() const { return (uint128(limb[3]) << 64) | limb[2]; }
};

// floor(w / 2^96) for w < 2^224.
constexpr uint128 Shift96(const U256& w) {
    return (uint128((w.limb[3] << 32) | (w.limb[2] >> 32)) << 64) | ((w.limb[2] << 32) | (w.limb[1] >> 32));
}

// w * m in place; the caller guarantees the product fits 256 bits.
constexpr void MulSmall(U256& w, uint64_t m) {
    uint128 carry = 0;
    for (auto& l : w.limb) {
        uint128 t = uint128(l) * m + carry;
        l = static_cast<uint64_t>(t);
        carry = t >> 64;
    }
}

// floor(w / 10^j) for 20 <= j <= 37, w < 2^192 and a quotient below 2^128,
// in one step: with M = floor(2^S / 10^j) in [2^127, 2^128), the top 128 bits
// h of w give h * M / 2^(S - 64), which falls short of w / 10^j by less than
// 2^64 / 10^20 + w / 2^S <= 0.43. The product of the low limbs of h and M is
// left out: it is below 2^128, one unit of the product's top half, which
// the shift S - 192 >= 2 scales to at most 0.25. The estimate thus falls
// short by less than 1, and one correction at most follows, decided by the
// remainder (below 2 * 10^j < 2^128, so taken modulo 2^128).
struct WideReciprocal {
    uint128 multiplier = 0;
    int shift = 0;  // S - 192
};

inline constexpr std::array<WideReciprocal, 38> kWideReciprocals = [] {
    std::array<WideReciprocal, 38> t{};
    for (int j = 20; j < 38; ++j) {
        uint128 d = kPow10[j];
        int log2d = 0;
        while ((d >> (log2d + 1)) != 0) ++log2d;
        int s = 128 + log2d;  // M = floor(2^s / d) then lies in [2^127, 2^128)
        uint128 q = 0, r = 0;
        for (int bit = s; bit >= 0; --bit) {  // long division, compile time only
            bool top = (r >> 127) != 0;
            r = (r << 1) | (bit == s ? 1 : 0);
            q <<= 1;
            if (top || r >= d) {
                r -= d;
                q |= 1;
            }
        }
        t[j] = {q, s - 192};
    }
    return t;
}();

// Written limb by limb: the shift is below 64 (at most 58, for j = 37) and
// only the low half of q * 10^j is needed.
inline uint128 DivPow10Wide(const U256& w, int j, uint128& rem) {
    const WideReciprocal& r = kWideReciprocals[j];
    const uint64_t m0 = static_cast<uint64_t>(r.multiplier);
    const uint64_t m1 = static_cast<uint64_t>(r.multiplier >> 64);
    const uint128 cross1 = uint128(w.limb[1]) * m1, cross2 = uint128(w.limb[2]) * m0;
    unsigned char carry = 0;
    AddCarry(static_cast<uint64_t>(cross1), static_cast<uint64_t>(cross2), carry);
    const uint128 top = uint128(w.limb[2]) * m1 + static_cast<uint64_t>(cross1 >> 64) +
                        static_cast<uint64_t>(cross2 >> 64) + carry;
    const uint64_t t1 = static_cast<uint64_t>(top >> 64), t0 = static_cast<uint64_t>(top);
    uint128 q = (uint128(t1 >> r.shift) << 64) | ((t0 >> r.shift) | (t1 << 1 << (63 - r.shift)));
    const uint64_t q0 = static_cast<uint64_t>(q), q1 = static_cast<uint64_t>(q >> 64);
    const uint64_t p0 = static_cast<uint64_t>(kPow10[j]);
    const uint64_t p1 = static_cast<uint64_t>(kPow10[j] >> 64);
    const uint128 product = uint128(q0) * p0 + (uint128(q0 * p1 + q1 * p0) << 64);
    rem = w.Low128() - product;
    if (rem >= kPow10[j]) {
        ++q;
        rem -= kPow10[j];
    }
    return q;
}

// w / 10^k in place for 1 <= k <= 19 and w < 2^192, returns w % 10^k. Two
// reciprocal divisions: the top 128 bits, then the remainder joined with the
// low limb (below 10^k * 2^64 < 2^128).
inline uint64_t DivPow10Small(U256& w, int k) {
    uint128 high = (uint128(w.limb[2]) << 64) | w.limb[1];
    uint128 qh = DivPow10(high, k);
    uint128 low = ((high - qh * kPow10[k]) << 64) | w.limb[0];
    uint128 ql = DivPow10(low, k);
    w.limb[2] = static_cast<uint64_t>(qh >> 64);
    w.limb[1] = static_cast<uint64_t>(qh);
    w.limb[0] = static_cast<uint64_t>(ql);
    return static_cast<uint64_t>(low - ql * kPow10[k]);
}

// w / d in place, returns w % d; d must be nonzero.
inline uint64_t DivSmall(U256& w, uint64_t d) {
    uint64_t rem = 0;
    int i = 3;
    while (i > 0 && w.limb[i] == 0) --i;
    for (; i >= 0; --i) w.limb[i] = Div2By1(rem, w.limb[i], d, rem);
    return rem;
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

// a * b for a, b < 2^96: the high limbs are below 2^32, so the product has
// three limbs and the product of the high limbs one.
inline U256 Mul96(uint128 a, uint128 b) {
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    const uint128 p00 = uint128(a0) * b0, p01 = uint128(a0) * b1, p10 = uint128(a1) * b0;
    U256 r;
    unsigned char first = 0, second = 0;
    r.limb[0] = static_cast<uint64_t>(p00);
    r.limb[1] = AddCarry(static_cast<uint64_t>(p00 >> 64), static_cast<uint64_t>(p01), first);
    r.limb[2] = AddCarry(static_cast<uint64_t>(p01 >> 64), a1 * b1, first);
    r.limb[1] = AddCarry(r.limb[1], static_cast<uint64_t>(p10), second);
    r.limb[2] = AddCarry(r.limb[2], static_cast<uint64_t>(p10 >> 64), second);
    return r;  // the product is below 2^192: no carry is left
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

constexpr int Compare(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// c * 10^n for c < 2^128 and n <= 57 (the product must fit 256 bits).
inline U256 MulPow10(uint128 c, int n) {
    if (n <= 38) return Mul(c, kPow10[n]);
    U256 w = Mul(c, kPow10[38]);
    MulSmall(w, kPow10_64[n - 38]);
    return w;
}

inline constexpr std::array<U256, 78> kPow10Wide = [] {
    std::array<U256, 78> p{};
    p[0].limb[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1];
        MulSmall(p[i], 10);  // 10^77 < 2^256
    }
    return p;
}();

inline int BitLength(const U256& w) {
    for (int i = 3; i > 0; --i) {
        if (w.limb[i] != 0) return 64 * i + 64 - __builtin_clzll(w.limb[i]);
    }
    return w.limb[0] == 0 ? 0 : 64 - __builtin_clzll(w.limb[0]);
}

// Number of decimal digits of w (0 for 0).
inline int Digits(const U256& w) {
    int t = (BitLength(w) * 1233) >> 12;
    return t + (Compare(w, kPow10Wide[t]) >= 0 ? 1 : 0);
}

// One quotient limb of the three-limb window (u2:u1:u0) divided by the
// normalized two-limb (v1:v0), the window's top two limbs being below the
// divisor; the remainder goes to rem. The classical estimate from u2:u1 / v1,
// corrected against v0, is already exact here: that test sees the whole
// divisor, so no add-back step follows. Since rhat * 2^64 + u0 - qhat * v0
// is the remainder and lies below 2^128, it can be taken modulo 2^128 even
// when rhat has outgrown a limb. (Corrections are rare enough that the loop
// beats a branch-free pair of them.)
inline uint64_t DivStep(uint64_t u2, uint64_t u1, uint64_t u0, uint64_t v1, uint64_t v0,
                        uint128& rem) {
    uint64_t qhat, rhat;
    bool rhatBig = false;  // rhat no longer fits a limb: the estimate is final
    if (u2 >= v1) [[unlikely]] {  // u2 == v1: the quotient limb is at most 2^64 - 1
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

// (u3:u2:u1:u0) / (v1:v0) for a divisor whose top bit is set and a window
// whose top two limbs are below it, so that the quotient fits two limbs:
// two steps of long division. The remainder goes to rem.
inline uint128 DivNormalized(const U256& u, uint64_t v1, uint64_t v0, uint128& rem) {
    const uint64_t q1 = DivStep(u.limb[3], u.limb[2], u.limb[1], v1, v0, rem);
    const uint64_t q0 = DivStep(static_cast<uint64_t>(rem >> 64), static_cast<uint64_t>(rem),
                                u.limb[0], v1, v0, rem);
    return (uint128(q1) << 64) | q0;
}

}  // namespace tembrix::engine::wide
