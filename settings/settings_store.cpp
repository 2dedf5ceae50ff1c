#include "settings/settings_store.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "settings/app_title.h"
#include "settings/date_time.h"
#include "settings/update_check.h"

namespace tembrix {
namespace {

// The store is opened with the application title as the organization and no
// application name: on Linux one INI file, $XDG_CONFIG_HOME/Tembrix 2005.conf
// (usually ~/.config/Tembrix 2005.conf), because the store is keyed by the
// application alone and a folder named after it would only ever hold this
// one file. Everything lives in one section:
constexpr char kSection[] = "Default";

// The three small whole-number values, in the order load and save walk them;
// "Last Auto Check" follows them.
struct NumberKey {
    const char* name;
    int16_t CalculatorState::*field;
    int16_t defaultValue;
    int16_t maxValue;  // the last menu element; 0 is always the first
};
constexpr std::array<NumberKey, 3> kNumberKeys{{
    {"Equals Function", &CalculatorState::m_EqualsMode, 0, 1},
    {"Round Function", &CalculatorState::m_RoundDigits, 3, 6},
    {"Auto Check", &CalculatorState::m_AutoCheck, 2, 3},
}};
constexpr char kLastAutoCheck[] = "Last Auto Check";

std::string_view TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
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
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string DecimalText(int16_t value) {
    std::array<char, 8> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

// Only a stored text counts; QSettings would also turn its "@Variant(...)"
// and "@ByteArray(...)" forms into strings, which we never write.
std::optional<std::string> StoredText(const QSettings& store, const char* key) {
    const QVariant v = store.value(QString::fromLatin1(key));
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString().toStdString();
}

void OpenStore(QSettings& store) {
    // Fallbacks would let a system-wide file fill keys the user's file lacks.
    store.setFallbacksEnabled(false);
    store.beginGroup(QString::fromLatin1(kSection));
}

}  // namespace

void LoadSettings(CalculatorState& state, const std::function<void(CalculatorState&)>& runScheduledCheck) {
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kAppTitle));
        OpenStore(store);
        // An unreadable or garbled file simply yields no texts, hence defaults.
        for (const NumberKey& key : kNumberKeys) {
            const auto text = StoredText(store, key.name);
            const auto value = text ? ParseInt16(*text) : std::nullopt;
            state.*key.field = value && *value >= 0 && *value <= key.maxValue ? *value : key.defaultValue;
        }
        const auto text = StoredText(store, kLastAutoCheck);
        const auto when = text ? DateTimeFromText(*text) : std::nullopt;
        state.m_LastAutoCheck = when ? *when : Startup::g_BaseDate;
    }
    if (runScheduledCheck) runScheduledCheck(state);
}

void SaveSettings(const CalculatorState& state) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kAppTitle));
    OpenStore(store);
    for (const NumberKey& key : kNumberKeys)
        store.setValue(QString::fromLatin1(key.name), QString::fromStdString(DecimalText(state.*key.field)));
    store.setValue(QString::fromLatin1(kLastAutoCheck), QString::fromStdString(DateTimeToText(state.m_LastAutoCheck)));
    store.endGroup();
    // QSettings (Qt 6.4) writes through QSaveFile: a new file beside the old
    // one, renamed over it once complete, so a run killed mid-save leaves the
    // previous file whole. Requiring it (the default, stated here) forbids the
    // fallback of writing in place when no new file can be made there.
    store.setAtomicSyncRequired(true);
    store.sync();
}

}  // namespace tembrix
