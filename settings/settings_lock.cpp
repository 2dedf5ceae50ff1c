#include "settings/settings_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "settings/settings_writer.h"

namespace tembrix::settings {
namespace {

using namespace std::chrono_literals;

// A lock is tried in slices, so that a nameless lock that turns a second old
// while this save waits is cleared then, not only before the wait.
constexpr auto kLockSlice = 100ms;
constexpr qint64 kOrphanLockAgeMs = 1000;

// QLockFile waits until a lock file is 30 s old before it calls a lock
// stale when the file names no owner, which is what a process killed between
// creating and filling the file leaves; an owner that is gone it sees itself.
// A second lock, as QLockFile uses for the same purpose, keeps two processes
// from removing the same file while a third takes a new lock of that name.
void RemoveOrphanLock(const QString& lockPath) {
    const auto orphaned = [&lockPath] {
        const QFileInfo info(lockPath);
        qint64 pid = 0;
        QString host, app;
        return info.exists() && !QLockFile(lockPath).getLockInfo(&pid, &host, &app) &&
               qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) > kOrphanLockAgeMs;
    };
    if (!orphaned()) return;
    QLockFile removal(lockPath + QStringLiteral(".rmlock"));
    if (removal.tryLock(0) && orphaned()) QFile::remove(lockPath);
}

QString LockHolder(QLockFile& lock) {
    qint64 pid = 0;
    QString host, app;
    return lock.getLockInfo(&pid, &host, &app) ? QStringLiteral("is held by process %1 (%2 on %3)").arg(pid).arg(app, host)
                                               : QStringLiteral("names no owner");
}

}  // namespace

std::unique_ptr<QLockFile> TakeSettingsLock(const QString& path) {
    const QString lockPath = path + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockPath);
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    do {
        RemoveOrphanLock(lockPath);
        if (lock->tryLock(static_cast<int>(kLockSlice.count()))) return lock;
        // Any other error (a read-only folder) shows again, and is reported,
        // when the file itself is written.
        if (lock->error() != QLockFile::LockFailedError) return nullptr;
    } while (std::chrono::steady_clock::now() < deadline);
    ReportSettingsProblem(QStringLiteral("the lock file %1 %2 after %3 s of waiting; saving without the lock")
                              .arg(QDir::toNativeSeparators(lockPath), LockHolder(*lock))
                              .arg(std::chrono::duration_cast<std::chrono::seconds>(kLockPatience).count()));
    return nullptr;
}

}  // namespace tembrix::settings
