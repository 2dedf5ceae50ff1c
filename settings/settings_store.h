// The four values that outlive a run, kept in the per-user settings file
// $XDG_CONFIG_HOME/Tembrix 2005.conf (usually ~/.config), section "Default".
//
// Several instances may run at once, so a save writes only what this
// instance changed: it reads the file again, applies this instance's
// changes and replaces the file in one step. A value counts as changed when
// it differs from what this instance last loaded or wrote, or when it was
// marked changed. Saves run on a thread of their own; the window's thread
// never waits for the disk or the lock, except at unload, and then briefly.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "engine/calculator.h"
#include "settings/setting_values.h"

namespace tembrix::settings {

class SettingsStore {
public:
    explicit SettingsStore(QString path);
    ~SettingsStore();  // a save still running finishes on its own
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Removes what an interrupted save left behind, then reads the four
    // values; a missing, malformed or out-of-range value gives its default
    // (0, 3, 2, the base date). What it reads is this instance's starting point.
    void Load(engine::CalculatorState& state);

    // This instance changed `key`, whose new value is in `state`: saves now,
    // in the background, even if the value equals the starting point.
    void Changed(const engine::CalculatorState& state, SettingKey key);

    // Saves this instance's changes and waits at most `wait` for the save.
    // True when the file holds them. A failed save keeps them pending for the
    // next one; the running program keeps its values either way.
    bool Save(const engine::CalculatorState& state, std::chrono::milliseconds wait);

private:
    class Writer;
    std::shared_ptr<Writer> m_Writer;
};

// $XDG_CONFIG_HOME/Tembrix 2005.conf, where QSettings kept it too.
QString UserSettingsPath();
// The store of this process on that file; it lives until the process ends.
SettingsStore& UserSettings();

// Load step 1 of the main window: reads the four values into the state. The
// scheduled update check runs later, once the window is shown.
void LoadSettings(engine::CalculatorState& state);

// A value this instance changed (a Defaults choice, the time of an update
// check it ran) is saved at once, in the background. Call it on the thread
// that owns the state, after the field is set.
void SettingChanged(const engine::CalculatorState& state, SettingKey key);

// The last step of unload: saves this instance's changes, waiting for the
// save for at most 0.7 s.
bool SaveSettings(const engine::CalculatorState& state);

}  // namespace tembrix::settings
