#include "update/update_check.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tembrix::update {

using settings::DateTime;
using settings::FromLocalParts;
using settings::LocalParts;
using settings::ToLocalParts;

namespace {

constexpr std::string_view kSignature = "UPD ";
constexpr std::size_t kStampOffset = 4;
constexpr std::size_t kAddressOffset = 12;
// 1 January 10000: the date-time kind ends the day before.
const DateTime kEndOfDates = FromLocalParts(10000, 1, 1);

static_assert(std::endian::native == std::endian::little, "the record's stamp is read in place");

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The host part of "//authority": after any "user@", before any ":port".
std::string_view HostOf(std::string_view authority) {
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string UpdateAddress() {
    return std::string("http://") + TEMBRIX_UPDATE_HOST + "/tembrix//software/tembrix04/support/update.txt";
}

std::optional<std::string> ParseUpdateRecord(std::string_view bytes) {
    if (bytes.size() != kUpdateRecordSize) return std::nullopt;
    if (bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
    double stamp = 0;
    std::memcpy(&stamp, bytes.data() + kStampOffset, sizeof stamp);
    // NaN is never greater; an infinite or far-off stamp is no date at all.
    if (!(stamp > settings::g_BaseDate && stamp < kEndOfDates)) return std::nullopt;
    std::string_view address = bytes.substr(kAddressOffset);
    address = address.substr(0, address.find('\0'));
    // An address that would never be opened is not offered: Yes would do nothing.
    if (!IsWebAddress(address)) return std::nullopt;
    return Latin1ToUtf8(address);
}

bool IsWebAddress(std::string_view address) {
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(address[0])) return false;
    const std::string scheme = Lower(address.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    return !HostOf(rest.substr(0, rest.find_first_of("/?#"))).empty();
}

bool OfferUpdate(UpdateUi& ui, std::string_view bytes) {
    const auto downloadAddress = ParseUpdateRecord(bytes);
    if (!downloadAddress) return false;
    // Handed to the desktop as one URL, never as part of a command line: a
    // forged record must not be able to run or open anything else.
    if (ui.AskUpdateFound()) ui.OpenUrl(*downloadAddress);
    return true;
}

namespace {

int64_t DayNumber(const LocalParts& p) {
    return static_cast<int64_t>(std::floor(FromLocalParts(p.year, p.month, p.day)));
}

// Sundays on or before a day number; day 1 (31 December 1899) was a Sunday.
int64_t SundaysThrough(int64_t day) {
    const int64_t d = day - 1;
    return d >= 0 ? d / 7 + 1 : -((-d - 1) / 7);
}

}  // namespace

int CountIntervalBoundaries(int16_t autoCheck, DateTime last, DateTime now) {
    const LocalParts l = ToLocalParts(last);
    const LocalParts n = ToLocalParts(now);
    switch (autoCheck) {
        case 1: return static_cast<int>(DayNumber(n) - DayNumber(l));
        case 2: return static_cast<int>(SundaysThrough(DayNumber(n)) - SundaysThrough(DayNumber(l)));
        case 3: return (n.year * 12 + n.month) - (l.year * 12 + l.month);
        default: return 0;
    }
}

bool ScheduledCheckDue(const engine::CalculatorState& state, DateTime now) {
    return CountIntervalBoundaries(state.m_AutoCheck, state.m_LastAutoCheck, now) >= 1;
}

}  // namespace tembrix::update
