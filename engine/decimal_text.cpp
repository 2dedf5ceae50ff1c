// Text and double conversions of the decimal kind. Locale-free throughout:
// digits are read and written by hand, doubles go through to_chars/from_chars.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/decimal.h"
#include "engine/decimal_round.h"
#include "engine/decimal_wide.h"

namespace tembrix::engine {

namespace {

// Enough significant digits to hold every kept digit of a result (at most 29)
// and the digit after it; the rest of a long mantissa only matters as sticky.
constexpr int kKeptDigits = 30;

// The digits of an exponent part are read up to this bound, so that they
// cannot overflow. It lies far beyond any text's length, which bounds the
// mantissa's own power of ten: their sum still tells overflow from zero.
constexpr int64_t kExponentClamp = 100'000'000'000'000'000;  // 10^17

struct Mantissa {
    uint128 digits = 0;    // the first kKeptDigits significant digits
    int count = 0;         // how many of them
    int64_t exponent = 0;  // value = digits * 10^exponent (+ tail)
    bool sticky = false;   // a nonzero digit beyond the kept ones
    bool any = false;      // at least one digit seen
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the eight characters at p when all are digits (read as one
// little-endian word: the first character is the lowest byte), by combining
// neighbours 1, 2 and 4 digits wide with a multiplication each.
bool EightDigits(const char* p, uint64_t& value) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL, kZeros = 0x3030303030303030ULL;
    // Every byte 0x30..0x39: its high nibble is 3, and adding 6 keeps it 3.
    if ((v & kHighNibbles) != kZeros || ((v + 0x0606060606060606ULL) & kHighNibbles) != kZeros) {
        return false;
    }
    v -= kZeros;
    v = (v * 2561) >> 8;  // 10 * 2^8 + 1: each byte pair to a 2-digit value
    v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;        // 100 * 2^16 + 1
    value = ((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;  // 10^4 * 2^32 + 1
    return true;
}

// Reads digits with at most one point from text[i..]; stops at anything else.
// Kept digits gather in 64 bits, 19 at a time, and join the 128-bit total
// once per group rather than once per digit.
void ReadMantissa(std::string_view text, size_t& i, Mantissa& m) {
    bool point = false, any = false, sticky = false;
    int count = 0, group = 0;
    int64_t exponent = 0;
    uint64_t groupValue = 0;
    uint128 digits = 0;
    for (; i < text.size(); ++i) {
        // Eight kept digits at once where they fit the text and leave the
        // group short of full, so that the digit path below still flushes it.
        uint64_t eight;
        if (count != 0 && count + 8 <= kKeptDigits && group + 8 < 19 && i + 8 <= text.size() &&
            EightDigits(text.data() + i, eight)) {
            groupValue = groupValue * 100000000 + eight;
            group += 8;
            count += 8;
            if (point) exponent -= 8;
            i += 7;
            continue;
        }
        char c = text[i];
        if (c == '.') {
            if (point) break;
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        any = true;
        int d = c - '0';
        if (count == 0 && d == 0) {
            if (point) --exponent;  // a leading zero only shifts the point
        } else if (count < kKeptDigits) {
            groupValue = groupValue * 10 + static_cast<uint64_t>(d);
            if (++group == 19) {
                digits = digits * wide::kPow10_64[19] + groupValue;
                group = 0;
                groupValue = 0;
            }
            ++count;
            if (point) --exponent;
        } else {
            sticky = sticky || d != 0;
            if (!point) ++exponent;
        }
    }
    m.digits = digits * wide::kPow10_64[group] + groupValue;
    m.count = count;
    m.exponent = exponent;
    m.sticky = sticky;
    m.any = any;
}

// Reads an exponent part ("E" or "e", optional sign, digits) at text[i..].
bool ReadExponent(std::string_view text, size_t& i, int64_t& exponent) {
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return true;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t start = i;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = std::min(kExponentClamp, value * 10 + (text[i] - '0'));
    }
    if (i == start) return false;
    exponent = negative ? -value : value;
    return true;
}

DecimalResult FromMantissa(const Mantissa& m, bool negative) {
    if (m.digits == 0) return {Decimal::FromParts(negative, 0, 0)};
    const int64_t exponent = m.exponent;
    // With a sticky tail the mantissa holds 30 digits (>= 10^29), so any
    // exponent >= 0 is beyond the range, and a negative one drops digits.
    if (exponent >= 0) {
        if (m.sticky || exponent > 29) return {Decimal{}, Status::Overflow};
        return decimal_detail::RoundToFit(wide::MulPow10(m.digits, int(exponent)), 0, false,
                                          negative);
    }
    // Below 10^-(28 + 32) even 10^30 digits stay under half a unit at 28 places.
    if (exponent < -(Decimal::kMaxScale + 32)) return {Decimal::FromParts(negative, 0, 0)};
    return decimal_detail::RoundToFit(wide::U256::From(m.digits), int(-exponent), m.sticky,
                                      negative);
}

// "00" to "99": two digits per division halves the chain of dependent
// divisions a number's text costs.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// The decimal digits of v, at least minDigits of them (zero-padded), written
// backwards so that they end at `end`; returns where they begin.
char* WriteDigits64(uint64_t v, char* end, int minDigits) {
    char* p = end;
    while (v >= 100) {
        const uint64_t pair = v % 100;
        v /= 100;
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * pair], 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * v], 2);
    } else if (v != 0 || p == end) {
        *--p = static_cast<char>('0' + v);
    }
    while (end - p < minDigits) *--p = '0';
    return p;
}

// The digits of c (at least one), in pieces of 10, 9 and at most 10 digits
// (c < 2^96 has at most 29): every step is a 64-bit division by a constant
// rather than a 128-bit library call, and the pieces are independent, so
// their divisions overlap.
char* WriteDigits(uint128 c, char* end) {
    const uint128 high = wide::DivPow10(c, 19);
    const uint64_t low = static_cast<uint64_t>(c - high * wide::kPow10_64[19]);
    if (high == 0) return WriteDigits64(low, end, 1);
    constexpr uint64_t k1e10 = 10000000000ULL;
    WriteDigits64(low % k1e10, end, 10);
    WriteDigits64(low / k1e10, end - 10, 9);
    return WriteDigits64(static_cast<uint64_t>(high), end - 19, 1);  // below 2^96 / 10^19 < 2^64
}

}  // namespace

DecimalResult ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    Mantissa m;
    ReadMantissa(text, i, m);
    if (!m.any) return {Decimal{}, Status::ConversionFailure};
    int64_t exponent = 0;
    if (!ReadExponent(text, i, exponent)) return {Decimal{}, Status::ConversionFailure};
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return {Decimal{}, Status::ConversionFailure};
    m.exponent += exponent;
    return FromMantissa(m, negative);
}

std::string ToText(const Decimal& a) {
    char buf[64];
    char* end = buf + sizeof buf;
    char* p = WriteDigits(a.coefficient(), end);
    int scale = a.scale();
    while (end - p <= scale) *--p = '0';  // at least one integer digit
    char* fractionEnd = end;
    while (fractionEnd > end - scale && fractionEnd[-1] == '0') --fractionEnd;
    const bool minus = a.negative() && !a.IsZero();
    char* fraction = end - scale;
    const size_t fractionLength = static_cast<size_t>(fractionEnd - fraction);
    // One allocation: appending piece by piece may grow the string twice.
    std::string out;
    out.reserve(size_t(minus) + static_cast<size_t>(fraction - p) + 1 + fractionLength);
    if (minus) out += '-';
    out.append(p, fraction);
    if (fractionLength != 0) {
        out += '.';
        out.append(fraction, fractionEnd);
    }
    return out;
}

DecimalResult FromDouble(double d) {
    if (std::isnan(d)) return {Decimal{}, Status::InvalidArgument};
    if (std::isinf(d)) return {Decimal{}, Status::Overflow};
    char buf[40];
    // Scientific with 14 digits after the point: the double correctly rounded
    // to 15 significant digits, which is then taken exactly.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
    if (ec != std::errc{}) return {Decimal{}, Status::InvalidArgument};
    return ParseDecimal(std::string_view(buf, end - buf));
}

double ToDouble(const Decimal& a) {
    std::string text = ToText(a);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

}  // namespace tembrix::engine
