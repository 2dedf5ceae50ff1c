/*
 * Connects a CalculatorState to its save queue. Changed and Save copy the state into texts before
 * handing them over, so the save thread does not touch the state. Load should come first: without
 * a starting point the queue counts every value as changed.
 */
#include "settings/settings_store.h"

#include <QStandardPaths>

#include "constants/app_title.h"
#include "settings/save_queue.h"

namespace tembrix::settings {

SettingsStore::SettingsStore(QString path) : m_Queue(SaveQueue::Create(DefaultsFileLayout(), std::move(path))) {}

SettingsStore::~SettingsStore() { m_Queue->Stop(); }

void SettingsStore::Load(engine::CalculatorState& state) {
    const auto values = m_Queue->Load();
    for (SettingKey key : kSettingKeys) {
        const auto& text = values[Index(key)];
        if (!text || !ReadSettingText(state, key, *text)) SetSettingDefault(state, key);
    }
    // Taken after the defaults are filled in, so a default is not counted as this instance's
    // change and cannot overwrite a value another instance stores meanwhile.
    m_Queue->SetStartingPoint(SettingTextsOf(state));
}

void SettingsStore::Changed(const engine::CalculatorState& state, SettingKey key) { m_Queue->Request(SettingTextsOf(state), Index(key)); }

bool SettingsStore::Save(const engine::CalculatorState& state, std::chrono::milliseconds wait) {
    const uint64_t request = m_Queue->Request(SettingTextsOf(state), std::nullopt);
    return m_Queue->WaitFor(request, wait) == SaveOutcome::Saved;
}

QString UserSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QString::fromLatin1(constants::kAppTitle) + QStringLiteral(".conf");
}

}  // namespace tembrix::settings
