// The four values that outlive a run, kept in a settings file, section
// "Default": the user's is $XDG_CONFIG_HOME/Tembrix 2005.conf (usually
// ~/.config). A store is handed to whatever reads or saves them.
// Saves write only this instance's changes and run on a thread of their own
// (QueuedStore); the window's thread never waits for the disk or the lock.
#pragma once

#include <QString>

#include <chrono>

#include "engine/calculator.h"
#include "settings/queued_store.h"
#include "settings/setting_values.h"

namespace tembrix::settings {

class SettingsStore : public QueuedStore {
public:
    explicit SettingsStore(QString path);

    // Removes what an interrupted save left behind, then reads the four
    // values; a missing, malformed or out-of-range value gives its default
    // (0, 3, 2, the base date). What it reads is this instance's starting point.
    void Load(engine::CalculatorState& state);

    // This instance changed `key`, whose new value is in `state`: saves now,
    // in the background, even if the value equals the starting point.
    void Changed(const engine::CalculatorState& state, SettingKey key);

    // Saves this instance's changes and waits at most `wait` for the save
    // (zero: not at all; FinishPendingSaves waits at the program's end).
    // True when the file holds them. A failed save keeps them pending for the
    // next one; the running program keeps its values either way.
    bool Save(const engine::CalculatorState& state, std::chrono::milliseconds wait);
};

// $XDG_CONFIG_HOME/Tembrix 2005.conf, where QSettings kept it too. Only the
// program's start makes a store on it; everything else is handed its store.
QString UserSettingsPath();

}  // namespace tembrix::settings
