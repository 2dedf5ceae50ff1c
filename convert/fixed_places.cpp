#include "convert/fixed_places.h"

namespace tembrix::convert {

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

}  // namespace tembrix::convert
