#include "settings/settings_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "constants/app_title.h"
#include "settings/settings_file.h"
#include "settings/settings_lock.h"

namespace tembrix::settings {
namespace {

// Ours is about a hundred bytes; anything far larger is not ours to parse.
constexpr qint64 kMaxFileBytes = 64 * 1024;
constexpr char kTempInfix[] = ".saving-";

void Step(const SaveStepHook& onStep, SaveStep step) {
    if (onStep) onStep(step);
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

bool Fail(const QString& message) {
    ReportSettingsProblem(message);
    return false;
}

// Where the bytes live: a settings file that is a symbolic link (kept with
// the user's other dotfiles, say) stays one; its target is rewritten.
QString TargetOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Where a save may write. A settings file that is a symbolic link (kept with
// the user's other dotfiles, say) stays one and its target is rewritten, but
// only a regular file of the user this process runs as: run as root (as
// "sudo -E" does), a link to another user's file would otherwise have that
// file replaced by one root owns. `refusal` says why not.
struct WriteTarget {
    QString file;
    bool linked = false;
    QString refusal;
};

WriteTarget WriteTargetOf(const QString& path) {
    if (!QFileInfo(path).isSymLink()) return {path, false, {}};
    const QString linkText = QFileInfo(path).symLinkTarget();
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return {{}, true, QStringLiteral("it is a symbolic link to %1, which cannot be reached: %2").arg(Native(linkText), ErrnoText(errno))};
    if (!S_ISREG(target.st_mode))
        return {{}, true, QStringLiteral("it is a symbolic link to %1, which is not a regular file").arg(Native(linkText))};
    if (target.st_uid != ::geteuid())
        return {{}, true, QStringLiteral("it is a symbolic link to %1, a file of another user").arg(Native(linkText))};
    return {TargetOf(path), true, {}};
}

QString UserName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return QString::fromLocal8Bit(entry.pw_name);
    return QStringLiteral("user %1").arg(uid);
}

QString OfAnotherUser(const QString& what, uid_t owner) {
    return QStringLiteral("%1 belongs to another user (%2) than the one this program runs as (%3)")
        .arg(what, UserName(owner), UserName(::geteuid()));
}

// A folder every user may create in, such as /tmp: sticky and writable by all.
bool SharedFolder(const struct stat& st) { return (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH); }

// Run as root on another user's folder ("sudo -E", or a root shell with the
// user's HOME), a save would leave root's files and folders where that user
// can no longer change them. Nothing is made in a folder of another user,
// nor a missing folder under one: says why, or nothing when the folder is
// this user's or one all share. Trouble reaching a folder shows when the
// save writes.
QString FolderRefusal(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    QString existing = folder;
    struct stat st {};
    while (::stat(QFile::encodeName(existing).constData(), &st) != 0) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (errno != ENOENT || parent == existing) return {};
        existing = parent;
    }
    if (st.st_uid == ::geteuid() || SharedFolder(st)) return {};
    const QString owned = OfAnotherUser(QStringLiteral("the folder %1").arg(Native(existing)), st.st_uid);
    if (existing == folder) return owned + QStringLiteral("; nothing saved in it");
    return owned + QStringLiteral("; %1 was not created in it, nothing saved").arg(Native(folder));
}

// A file of another user is never replaced, not even by root: empty when
// `file` is missing or this user's.
QString FileRefusal(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || st.st_uid == ::geteuid()) return {};
    return OfAnotherUser(Native(file), st.st_uid) + QStringLiteral("; left as it is, nothing saved");
}

// Said once in a run: every later save would find the same.
bool FailOnce(const QString& message) {
    static std::mutex* const mutex = new std::mutex;
    static std::set<QString>* const said = new std::set<QString>;
    const std::lock_guard lock(*mutex);
    if (said->insert(message).second) ReportSettingsProblem(message);
    return false;
}

bool ProcessRunning(qint64 pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool IsReadOnly(const QString& file) {
    // Checked on the permission bits as well: root may write anywhere, but a
    // file nobody may write was made read-only on purpose.
    const QFile::Permissions p = QFile::permissions(file);
    return !(p & QFileDevice::WriteUser) || !(p & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

ValueTexts Merged(const SettingsFileContent& stored, const SettingsChanges& changes) {
    ValueTexts merged = changes.values;
    for (std::size_t i = 0; i < merged.size() && i < stored.values.size(); ++i) {
        const bool changed = i < changes.changed.size() && changes.changed[i];
        if (!changed && stored.values[i]) merged[i] = *stored.values[i];
    }
    return merged;
}

// A copy of `from` as the new file `to`, on the disk before it returns;
// false (and no `to`) when it cannot be made. errno says why.
bool CopyWhole(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0600;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    bool ok = out >= 0;
    char buffer[8192];
    for (ssize_t got = 0; ok && (got = ::read(in, buffer, sizeof buffer)) != 0;)
        ok = got > 0 && ::write(out, buffer, static_cast<size_t>(got)) == got;
    ok = ok && ::fsync(out) == 0;
    const int error = errno;
    if (out >= 0) ::close(out);
    ::close(in);
    if (!ok && out >= 0) ::unlink(QFile::encodeName(to).constData());
    errno = error;
    return ok;
}

// True when the regular files `a` and `b` hold the same bytes.
bool SameBytes(const QString& a, const QString& b) {
    const int first = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int second = first < 0 ? -1 : ::open(QFile::encodeName(b).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat x {}, y {};
    bool same = second >= 0 && ::fstat(first, &x) == 0 && ::fstat(second, &y) == 0 && S_ISREG(x.st_mode) &&
                S_ISREG(y.st_mode) && x.st_size == y.st_size;
    if (same && !(x.st_dev == y.st_dev && x.st_ino == y.st_ino)) {
        char one[8192], two[sizeof one];
        for (ssize_t got = 1; same && got > 0;) {
            got = ::read(first, one, sizeof one);
            same = got >= 0 && ::read(second, two, sizeof two) == got && std::memcmp(one, two, static_cast<size_t>(got)) == 0;
        }
    }
    if (second >= 0) ::close(second);
    if (first >= 0) ::close(first);
    return same;
}

// A copy of `file` kept earlier under one of its second names, "<file>.bad"
// or "<file>.bad.N", that holds what `file` holds now; empty when none does.
QString KeptEarlier(const QString& file) {
    const QFileInfo info(file);
    const QRegularExpression kept(QStringLiteral("^%1\\.bad(\\.\\d+)?$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (kept.match(name).hasMatch() && SameBytes(file, folder.filePath(name))) return folder.filePath(name);
    return {};
}

// Where a foreign file is kept, and whether this save made that copy.
struct KeptCopy {
    QString name;
    bool made = false;
};

// Gives `file` a second name, the first free one of "<file>.bad",
// "<file>.bad.1", ...: a hard link, or a copy where the disk has none. The
// original stays where it is until the clean copy is renamed over it, so a
// kill in between costs nothing; a name already taken is never replaced.
// The same bytes are kept once: a copy made before is used again.
KeptCopy KeepAside(const QString& file) {
    if (const QString earlier = KeptEarlier(file); !earlier.isEmpty()) return {earlier, false};
    const QByteArray from = QFile::encodeName(file);
    for (int n = 0; n < 1000; ++n) {
        const QString bad = file + QStringLiteral(".bad") + (n ? QStringLiteral(".%1").arg(n) : QString());
        const QByteArray to = QFile::encodeName(bad);
        if (::link(from.constData(), to.constData()) == 0) return {bad, true};
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) return {};
        if (CopyWhole(file, bad)) return {bad, true};
        if (errno != EEXIST) return {};
    }
    return {};
}

QString TempNameFor(const QString& file) {
    return file + QString::fromLatin1(kTempInfix) + QString::number(QCoreApplication::applicationPid()) +
           QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Empty when the whole text is on the disk, else why not. A short write (a
// full disk) leaves QFile without an error of its own: errno says it.
QString WriteWhole(QFile& file, const std::string& text) {
    errno = 0;
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) == size && file.flush() && ::fsync(file.handle()) == 0) return {};
    return errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
}

void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file beside `file` that holds `text`, on the disk, with `file`'s
// permissions; empty, and said, when it cannot be made.
QString WrittenTemp(const QString& file, const std::string& text, const SaveStepHook& onStep) {
    const QString tempName = TempNameFor(file);
    QFile temp(tempName);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Fail(QStringLiteral("could not save the settings in %1: %2").arg(Native(file), temp.errorString()));
        return {};
    }
    Step(onStep, SaveStep::TempCreated);
    if (QFileInfo::exists(file)) temp.setPermissions(QFile::permissions(file));
    const QString writeError = WriteWhole(temp, text);
    temp.close();
    if (!writeError.isEmpty()) {
        QFile::remove(tempName);
        Fail(QStringLiteral("could not save the settings in %1: %2").arg(Native(file), writeError));
        return {};
    }
    Step(onStep, SaveStep::TempWritten);
    return tempName;
}

// Writes `text` to a new file beside `file` and renames it over `file`; a
// foreign `file` is kept aside between the two.
bool Replace(const QString& file, const std::string& text, bool keepAsideFirst, const SaveStepHook& onStep) {
    const QString tempName = WrittenTemp(file, text, onStep);
    if (tempName.isEmpty()) return false;
    KeptCopy kept;
    if (keepAsideFirst) {
        kept = KeepAside(file);
        if (kept.name.isEmpty()) {
            const int error = errno;
            QFile::remove(tempName);
            return Fail(QStringLiteral("%1 holds more than our settings and could not be kept aside (%2); nothing saved")
                            .arg(Native(file), ErrnoText(error)));
        }
        Step(onStep, SaveStep::KeptAside);
    }
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(file).constData()) != 0) {
        const int error = errno;
        QFile::remove(tempName);
        // The original is still there: a second copy of it is not needed.
        if (kept.made) QFile::remove(kept.name);
        return Fail(QStringLiteral("could not save the settings in %1: %2").arg(Native(file), ErrnoText(error)));
    }
    if (keepAsideFirst)
        ReportSettingsProblem((kept.made ? QStringLiteral("%1 held more than our settings; kept it unchanged as %2")
                                         : QStringLiteral("%1 held more than our settings, the same as %2 kept before; replaced it"))
                                  .arg(Native(file), Native(kept.name)));
    SyncFolder(QFileInfo(file).absolutePath());
    Step(onStep, SaveStep::Replaced);
    return true;
}

// What stands at a settings path. Follows a symbolic link to the file it
// names, as saving does.
struct StoredFile {
    bool exists = false;
    QString readError;  // set when something is there that cannot be read
    std::string bytes;
};

StoredFile ReadStoredFile(const QString& path) {
    const QString file = TargetOf(path);
    const QFileInfo info(file);
    if (!info.exists()) return {};
    if (info.isDir()) return {true, QStringLiteral("a folder stands there"), {}};
    // A pipe would hold the reader until something writes to it; a device
    // is nothing to read settings from, or to rename over.
    if (!info.isFile()) return {true, QStringLiteral("it is not a regular file"), {}};
    QFile in(file);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.read(kMaxFileBytes + 1) : QByteArray();
    if (in.error() != QFileDevice::NoError) return {true, in.errorString(), {}};
    // A file too large to be ours reads as one line that is not a setting.
    if (bytes.size() > kMaxFileBytes) return {true, {}, "\x01"};
    return {true, {}, bytes.toStdString()};
}

// Removes the temporary copies that saves killed before their rename left
// beside the file: only names of our own pattern, and only of processes that
// are gone.
void RemoveStraySaveFiles(const QString& path) {
    const QFileInfo file(TargetOf(path));
    const QRegularExpression ours(QStringLiteral("^%1%2(\\d+)-[0-9a-f]{8}$")
                                      .arg(QRegularExpression::escape(file.fileName()),
                                           QRegularExpression::escape(QString::fromLatin1(kTempInfix))));
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = ours.match(name);
        if (match.hasMatch() && !ProcessRunning(match.captured(1).toLongLong())) QFile::remove(folder.filePath(name));
    }
}

}  // namespace

void ReportSettingsProblem(const QString& message) {
    std::fprintf(stderr, "%s: %s\n", constants::kAppTitle, message.toLocal8Bit().constData());
    std::fflush(stderr);
}

SettingsFileContent LoadSettingsFile(const FileLayout& layout, const QString& path) {
    RemoveStraySaveFiles(path);
    const StoredFile stored = ReadStoredFile(path);
    if (!stored.readError.isEmpty())
        ReportSettingsProblem(QStringLiteral("could not read %1: %2; starting on the defaults").arg(Native(path), stored.readError));
    return ParseSettingsFile(layout, stored.bytes);
}

bool WriteSettingsFile(const FileLayout& layout, const QString& path, const SettingsChanges& changes, const SaveStepHook& onStep) {
    return WriteSettingsFile(layout, path, [&changes] { return changes; }, onStep);
}

bool WriteSettingsFile(const FileLayout& layout, const QString& path, const ChangesSource& takeChanges, const SaveStepHook& onStep) {
    // Checked before the lock file is made beside the settings.
    if (const QString refusal = FolderRefusal(path); !refusal.isEmpty()) {
        takeChanges();
        return FailOnce(refusal);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto lock = TakeSettingsLock(path);
    const SettingsChanges changes = takeChanges();
    Step(onStep, SaveStep::Locked);
    const WriteTarget target = WriteTargetOf(path);
    if (!target.refusal.isEmpty()) return Fail(QStringLiteral("%1: %2; nothing saved").arg(Native(path), target.refusal));
    const QString& file = target.file;
    if (const QString refusal = target.linked ? FolderRefusal(file) : FileRefusal(file); !refusal.isEmpty())
        return FailOnce(refusal);
    const StoredFile stored = ReadStoredFile(path);
    if (!stored.readError.isEmpty())
        return Fail(QStringLiteral("could not read %1: %2; nothing saved").arg(Native(file), stored.readError));
    if (stored.exists && IsReadOnly(file)) return Fail(QStringLiteral("%1 is read-only; nothing saved").arg(Native(file)));
    const SettingsFileContent content = ParseSettingsFile(layout, stored.bytes);
    if (target.linked && content.foreign)
        return Fail(QStringLiteral("%1 is a symbolic link to %2, which holds more than our settings; left as it is, nothing saved")
                        .arg(Native(path), Native(file)));
    const std::string text = SettingsFileText(layout, Merged(content, changes));
    if (stored.exists && !content.foreign && text == stored.bytes) return true;
    return Replace(file, text, stored.exists && content.foreign, onStep);
}

}  // namespace tembrix::settings
