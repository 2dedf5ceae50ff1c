// What the settings store's tests share: the state a run could be left in,
// the file as the program writes it, and a fixture with a folder of its own
// and a store on "Tembrix 2005.conf" in it, as a running instance would have.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "settings/date_time.h"
#include "settings/settings_store.h"

namespace tembrix::settings_test {

using engine::CalculatorState;
using namespace std::chrono_literals;

// The state a run could be left in: every stored field away from its default,
// so a value that was not read stands out.
inline CalculatorState Scribbled() {
    CalculatorState s;
    s.m_EqualsMode = 9;
    s.m_RoundDigits = 9;
    s.m_AutoCheck = 9;
    s.m_LastAutoCheck = -1234.5;
    return s;
}

struct Stored {
    int16_t equals, round, autoCheck;
    settings::DateTime last;
};

inline void ExpectFields(const CalculatorState& s, Stored want) {
    EXPECT_EQ(s.m_EqualsMode, want.equals);
    EXPECT_EQ(s.m_RoundDigits, want.round);
    EXPECT_EQ(s.m_AutoCheck, want.autoCheck);
    EXPECT_EQ(s.m_LastAutoCheck, want.last);
}

// A function: the base date is set at start-up, after this file's constants.
inline Stored Defaults() { return {0, 3, 2, settings::g_BaseDate}; }
inline std::string BaseDateText() { return settings::DateTimeToText(settings::g_BaseDate); }

// The file as the program writes it, and as QSettings wrote it before.
inline std::string FileText(const char* equals, const char* round, const char* autoCheck, const std::string& last) {
    return std::string("[Default]\nAuto%20Check=") + autoCheck + "\nEquals%20Function=" + equals +
           "\nLast%20Auto%20Check=" + last + "\nRound%20Function=" + round + "\n";
}

class Store : public ::testing::Test {
protected:
    QString Path() const { return m_Dir.path() + QStringLiteral("/Tembrix 2005.conf"); }
    QString Folder() const { return m_Dir.path(); }

    void WriteRaw(const QByteArray& bytes, const QString& path = {}) const {
        QFile file(path.isEmpty() ? Path() : path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray ReadRaw(const QString& path = {}) const {
        QFile file(path.isEmpty() ? Path() : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Entries() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

    CalculatorState LoadedBy(settings::SettingsStore& store) const {
        CalculatorState s = Scribbled();
        store.Load(s);
        return s;
    }
    CalculatorState Loaded() const {
        settings::SettingsStore store(Path());
        return LoadedBy(store);
    }
    // A run that starts, changes one value and ends.
    bool SaveRound(int16_t round) const {
        settings::SettingsStore store(Path());
        CalculatorState s = LoadedBy(store);
        s.m_RoundDigits = round;
        return store.Save(s, 2s);
    }

private:
    QTemporaryDir m_Dir;
};


// Another instance of the program on the same file, in a process of its own
// (settings_test_child "save"), optionally on a slowed disk, or one whose
// renames fail while the file `renameBusyWhile` exists.
class OtherInstance {
public:
    OtherInstance(const QString& file, const char* key, int value, int fsyncDelayMs = 0, bool noHardLinks = false,
                  const QString& renameBusyWhile = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (fsyncDelayMs > 0 || noHardLinks || !renameBusyWhile.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_DISK_LIBRARY));
            if (fsyncDelayMs > 0) env.insert(QStringLiteral("TEMBRIX_TEST_FSYNC_DELAY_MS"), QString::number(fsyncDelayMs));
            if (noHardLinks) env.insert(QStringLiteral("TEMBRIX_TEST_NO_HARD_LINKS"), QStringLiteral("1"));
            if (!renameBusyWhile.isEmpty()) env.insert(QStringLiteral("TEMBRIX_TEST_RENAME_BUSY"), renameBusyWhile);
        }
        m_Process.setProcessEnvironment(env);
        m_Process.start(QStringLiteral(SETTINGS_TEST_CHILD),
                        {QStringLiteral("save"), file, QString::fromLatin1(key), QString::number(value)});
    }
    ~OtherInstance() {
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }
    // The next line it prints, waiting at most `ms`.
    QByteArray Line(int ms = 5000) {
        QElapsedTimer waited;
        waited.start();
        while (!m_Process.canReadLine() && m_Process.state() != QProcess::NotRunning && waited.elapsed() < ms)
            m_Process.waitForReadyRead(50);
        return m_Process.readLine().trimmed();
    }
    void Choose() {
        m_Process.write("\n");
        m_Process.waitForBytesWritten(5000);  // QProcess writes only from its waits or the event loop
    }
    // Its exit code once it has ended within `ms`; -1 otherwise.
    int Ended(int ms = 20000) {
        if (!m_Process.waitForFinished(ms) || m_Process.exitStatus() != QProcess::NormalExit) return -1;
        return m_Process.exitCode();
    }
    QByteArray Stderr() { return m_Process.readAllStandardError(); }

private:
    QProcess m_Process;
};

}  // namespace tembrix::settings_test
