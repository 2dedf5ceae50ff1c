// A settings file on disk: reading it, and one save as a short sequence of
// steps that a kill at any point leaves harmless. A save takes the lock file
// beside the settings (the same "<file>.lock" QLockFile earlier versions
// took), reads the file again, applies this instance's changes, writes a
// temporary copy beside it and renames that over the file. Every failure is
// said on stderr.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_lock.h"

namespace tembrix::settings {

// The start of a run: removes what interrupted saves left beside the file,
// then reads it. Trouble reading is said on stderr and reads as an empty file.
SettingsFileContent LoadSettingsFile(const FileLayout& layout, const QString& path);

// What one save writes: the texts of all the layout's values and which of
// them this instance changed. An unchanged value keeps what the file holds; a
// value the file lacks gets this instance's text.
struct SettingsChanges {
    ValueTexts values;
    std::vector<bool> changed;  // by key; missing entries count as unchanged
};

// The points of a save after which a kill leaves something on disk.
enum class SaveStep { Locked, TempCreated, TempWritten, KeptAside, Replaced };
using SaveStepHook = std::function<void(SaveStep)>;

// What a save writes, asked for once the save holds the lock or has waited
// it out, so that choices made while it waited are in it. Called exactly
// once by every save, whatever it then finds.
using ChangesSource = std::function<SettingsChanges()>;

// One save, on a thread that may wait. The lock is waited for up to
// kLockPatience, stale locks cleared meanwhile (TakeSettingsLock). A file holding anything but
// our settings is first kept whole under a second name, "<file>.bad" (or
// ".bad.1", ".bad.2", ...), unless a copy kept before holds the same bytes,
// and only then replaced; a save that then fails leaves no copy of its own.
// A read-only file is never replaced, nor a file or folder of another user
// than the one this process runs as, nor a missing folder made under one:
// that is said once in a run. A symbolic link is written through only to a
// regular file of the user this process runs as, and a linked file holding
// more than our settings is left as it is. Returns true when the file holds
// this instance's values afterwards.
bool WriteSettingsFile(const FileLayout& layout, const QString& path, const ChangesSource& takeChanges,
                       const SaveStepHook& onStep = {});
// The same for changes known before the save starts.
bool WriteSettingsFile(const FileLayout& layout, const QString& path, const SettingsChanges& changes,
                       const SaveStepHook& onStep = {});

// One line on stderr, starting with the application title.
void ReportSettingsProblem(const QString& message);

}  // namespace tembrix::settings
