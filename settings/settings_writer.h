// The settings file on disk: reading it, and one save as a short sequence of
// steps that a kill at any point leaves harmless. A save takes the lock file
// beside the settings (the same "<file>.lock" QLockFile earlier versions
// took), reads the file again, applies this instance's changes, writes a
// temporary copy beside it and renames that over the file. Nothing here waits
// longer than a fraction of a second; every failure is said on stderr.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string>

#include "settings/setting_values.h"

namespace tembrix::settings {

struct StoredFile {
    bool exists = false;
    QString readError;  // set when something is there that cannot be read
    std::string bytes;
};

// Follows a symbolic link to the file it names, as saving does.
StoredFile ReadStoredFile(const QString& path);

// What one save writes: the texts of all four values and which of them this
// instance changed. An unchanged value keeps what the file holds; a value the
// file lacks gets this instance's text.
struct SettingsChanges {
    SettingTexts values;
    std::array<bool, kSettingCount> changed{};
};

// The points of a save after which a kill leaves something on disk.
enum class SaveStep { Locked, TempCreated, TempWritten, Replaced };
using SaveStepHook = std::function<void(SaveStep)>;

// One save. A lock that cannot be had within 0.15 s (another process holds
// it) is reported and the save goes ahead without it: the rename still
// replaces the file in one step, and the file is read again just before, so
// only a save of another instance in the same instant could be overtaken. A lock file naming no owner and older than a second is what a
// process killed while taking the lock leaves; it is removed. A file holding
// anything but our settings is first moved aside whole, to "<file>.bad" (or
// ".bad.1", ".bad.2", ...). A read-only file is never replaced. Returns true
// when the file holds this instance's values afterwards.
bool WriteSettingsFile(const QString& path, const SettingsChanges& changes, const SaveStepHook& onStep = {});

// Removes the temporary copies that saves killed before their rename left
// beside the file: only names of our own pattern, and only of processes that
// are gone.
void RemoveStraySaveFiles(const QString& path);

// One line on stderr, starting with the application title.
void ReportSettingsProblem(const QString& message);

}  // namespace tembrix::settings
