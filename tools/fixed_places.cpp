#include "tools/fixed_places.h"

#include <cmath>

namespace tembrix::tools {

namespace {

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}

}  // namespace

std::string FixedPlacesText(const engine::Decimal& value, int places) {
    engine::DecimalResult rounded = RoundPlaces(value, places);
    std::string text = ToText(rounded.ok() ? rounded.value : value);
    if (places <= 0) return text;
    size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    const size_t digits = text.size() - point - 1;
    if (digits < static_cast<size_t>(places)) text.append(static_cast<size_t>(places) - digits, '0');
    return text;
}

std::string HalfAwayText(const engine::Decimal& value, int places, bool sign) {
    std::string text = ToText(value);
    const bool negative = text.starts_with('-');
    if (negative) text.erase(0, 1);
    const size_t point = text.find('.');
    std::string digits = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const size_t keep = static_cast<size_t>(places);
    const bool up = fraction.size() > keep && fraction[keep] >= '5';
    fraction.resize(keep, '0');
    digits += fraction;
    if (up) Increment(digits);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : sign ? "+" : "";
    out.append(digits, 0, digits.size() - keep);
    if (keep > 0) out.append(".").append(digits, digits.size() - keep, keep);
    return out;
}

std::optional<std::string> HalfAwayText(double value, int places, bool sign) {
    if (!std::isfinite(value)) return std::nullopt;
    const engine::DecimalResult d = engine::FromDouble(value);
    if (!d.ok()) return std::nullopt;
    return HalfAwayText(d.value, places, sign);
}

}  // namespace tembrix::tools
