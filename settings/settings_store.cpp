#include "settings/settings_store.h"

#include <QStandardPaths>

#include "constants/app_title.h"

namespace tembrix::settings {

SettingsStore::SettingsStore(QString path) : QueuedStore(DefaultsFileLayout(), std::move(path)) {}

void SettingsStore::Load(engine::CalculatorState& state) {
    const auto values = LoadTexts();
    for (SettingKey key : kSettingKeys) {
        const auto& text = values[Index(key)];
        if (!text || !ReadSettingText(state, key, *text)) SetSettingDefault(state, key);
    }
    SetStartingPoint(SettingTextsOf(state));
}

void SettingsStore::Changed(const engine::CalculatorState& state, SettingKey key) { SaveChanged(SettingTextsOf(state), Index(key)); }

bool SettingsStore::Save(const engine::CalculatorState& state, std::chrono::milliseconds wait) {
    return SaveAndWait(SettingTextsOf(state), wait);
}

QString UserSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QString::fromLatin1(constants::kAppTitle) + QStringLiteral(".conf");
}

}  // namespace tembrix::settings
