#include "settings/setting_values.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "settings/date_time.h"

namespace tembrix::settings {
namespace {

// The three small whole-number values; "Last Auto Check" follows them.
struct NumberKey {
    const char* name;
    int16_t engine::CalculatorState::*field;
    int16_t defaultValue;
    int16_t maxValue;  // the last menu element; 0 is always the first
};
constexpr std::array<NumberKey, 3> kNumberKeys{{
    {"Equals Function", &engine::CalculatorState::m_EqualsMode, 0, 1},
    {"Round Function", &engine::CalculatorState::m_RoundDigits, 3, 6},
    {"Auto Check", &engine::CalculatorState::m_AutoCheck, 2, 3},
}};
constexpr char kLastAutoCheck[] = "Last Auto Check";

// The table has to keep the order of the first three SettingKey enumerators, because the key's
// number is used directly as the index; LastAutoCheck, number 3, would lie past its end and is
// turned away first.
const NumberKey* NumberKeyOf(SettingKey key) {
    return key == SettingKey::LastAutoCheck ? nullptr : &kNumberKeys[Index(key)];
}

// A whole number in decimal digits with an optional sign and nothing else
// but surrounding blanks; no exponent, no fraction, within 16 bits.
std::optional<int16_t> ParseInt16(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes only "-"
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int16_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters and overflow both fail: "3.5" stops at the point, and "40000" exceeds
    // 32767.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string DecimalText(int16_t value) {
    // The longest text, "-32768", has six characters, so the conversion cannot run out of room and
    // its error code needs no check.
    std::array<char, 8> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

}  // namespace

const char* SettingName(SettingKey key) {
    const NumberKey* number = NumberKeyOf(key);
    return number ? number->name : kLastAutoCheck;
}

std::string SettingText(const engine::CalculatorState& state, SettingKey key) {
    const NumberKey* number = NumberKeyOf(key);
    return number ? DecimalText(state.*number->field) : DateTimeToText(state.m_LastAutoCheck);
}

SettingTexts SettingTextsOf(const engine::CalculatorState& state) {
    SettingTexts texts(kSettingCount);
    for (SettingKey key : kSettingKeys) texts[Index(key)] = SettingText(state, key);
    return texts;
}

const FileLayout& DefaultsFileLayout() {
    // Built once and kept for the process, since SaveQueue holds only a reference to it.
    static const FileLayout layout = [] {
        FileLayout l{"Default", {}};
        for (SettingKey key : kSettingKeys)
            l.keys.push_back({SettingName(key), [key](std::string_view text) -> std::optional<std::string> {
                                  // Reading into a throwaway state and writing it out again gives
                                  // the program's own spelling: " +3 " for Round Function becomes
                                  // 3 and then "3", while "7" is above its maximum of 6 and gives
                                  // nullopt.
                                  engine::CalculatorState scratch;
                                  if (!ReadSettingText(scratch, key, text)) return std::nullopt;
                                  return SettingText(scratch, key);
                              }});
        return l;
    }();
    return layout;
}

bool ReadSettingText(engine::CalculatorState& state, SettingKey key, std::string_view text) {
    if (const NumberKey* number = NumberKeyOf(key)) {
        const auto value = ParseInt16(text);
        if (!value || *value < 0 || *value > number->maxValue) return false;
        state.*number->field = *value;
        return true;
    }
    const auto when = DateTimeFromText(text);
    if (when) state.m_LastAutoCheck = *when;
    return when.has_value();
}

int16_t* NumberField(engine::CalculatorState& state, SettingKey key) {
    const NumberKey* number = NumberKeyOf(key);
    return number ? &(state.*number->field) : nullptr;
}

void SetSettingDefault(engine::CalculatorState& state, SettingKey key) {
    if (const NumberKey* number = NumberKeyOf(key))
        state.*number->field = number->defaultValue;
    else
        state.m_LastAutoCheck = settings::g_BaseDate;
}

}  // namespace tembrix::settings
