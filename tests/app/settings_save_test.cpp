// The window saves its defaults without ever waiting for the lock: a close
// hides it at once, and the program waits for the save once it is gone.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QTest>

#include "main_window_fixture.h"
#include "settings/settings_store.h"

namespace tembrix::testing {
namespace {

using SettingsSave = MainWindowTest;

TEST_F(SettingsSave, StaleEmptyLockHoldsNeitherTheChoiceNorTheClose) {
    // What a save killed while taking the lock leaves: an empty lock file,
    // here from a few seconds ago. QSettings waited until it was 30 s old.
    const QString lockPath = SettingsFile() + ".lock";
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    lock.close();

    MenuItems(*window, {"Defaults", "Functions", "Rnd"})[5]->trigger();
    QElapsedTimer closing;
    closing.start();
    window->close();
    EXPECT_LT(closing.elapsed(), 1000);
    EXPECT_TRUE(stores->FinishSaves());

    QFile stored(SettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("\nRound%20Function=5\n"));
    EXPECT_FALSE(QFile::exists(lockPath));
}

// Another instance saving at that moment: the window still goes at once,
// and the choice is saved once the lock is free, never past it.
TEST_F(SettingsSave, ALockAnotherInstanceHoldsKeepsNeitherTheWindowNorTheChoice) {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    QLockFile other(SettingsFile() + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    MenuItems(*window, {"Defaults", "Functions", "Rnd"})[5]->trigger();
    QElapsedTimer closing;
    closing.start();
    window->close();
    EXPECT_LT(closing.elapsed(), 500);
    EXPECT_FALSE(window->isVisible());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(stores->FinishSaves(std::chrono::milliseconds(300))) << "saved while the lock was held";
    // Said as it stands then: the save may still finish a moment later.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tembrix 2005.conf was not yet saved"), std::string::npos) << said;
    EXPECT_EQ(said.find("were not saved"), std::string::npos) << said;
    other.unlock();
    EXPECT_TRUE(stores->FinishSaves());
    QFile stored(SettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("\nRound%20Function=5\n"));
}

// Round 5 is chosen and its save waits for the lock, which the other
// instance never lets go; Auto Round is chosen and the window closes. The
// waiting save writes both, so the program's end needs one lock wait, not two.
TEST_F(SettingsSave, TheLastChoiceJoinsASaveThatWaitsForTheLock) {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    QLockFile other(SettingsFile() + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    MenuItems(*window, {"Defaults", "Functions", "Rnd"})[5]->trigger();
    QTest::qWait(1500);
    MenuItems(*window, {"Defaults", "Functions", "="})[1]->trigger();
    window->close();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(stores->FinishSaves());
    ::testing::internal::GetCapturedStderr();  // "saving without the lock"
    QFile stored(SettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    EXPECT_TRUE(text.contains("\nRound%20Function=5\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nEquals%20Function=1\n")) << text.toStdString();
}

}  // namespace
}  // namespace tembrix::testing
