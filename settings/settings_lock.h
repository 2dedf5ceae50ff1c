// The lock file a save takes beside a settings file, "<file>.lock": the
// same QLockFile earlier versions took, so that two instances (or an old
// version and this one) never write the file at the same time.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

namespace tembrix::settings {

// How long a save waits for a lock that a live process holds. Saves take
// milliseconds; a lock held this long belongs to a process that hangs, and
// the save then goes ahead without it, saying so on stderr.
inline constexpr std::chrono::milliseconds kLockPatience{4000};

// Takes the lock of the settings file `path`, waiting up to kLockPatience.
// A lock file naming no owner and older than a second is what a process
// killed while taking the lock leaves, and one whose owner is gone is stale
// too: both are removed while waiting. Null when the save goes ahead
// without the lock: after the wait (said on stderr), or when no lock file
// can be made there (which the save's own writing then reports).
std::unique_ptr<QLockFile> TakeSettingsLock(const QString& path);

}  // namespace tembrix::settings
