// The window saves its defaults without ever waiting long for the lock.
#include <QDateTime>
#include <QElapsedTimer>

#include "main_window_fixture.h"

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

    window->MnuDefRound().Action(5)->trigger();
    QElapsedTimer closing;
    closing.start();
    window->close();
    EXPECT_LT(closing.elapsed(), 1000);

    QFile stored(SettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("\nRound%20Function=5\n"));
    EXPECT_FALSE(QFile::exists(lockPath));
}

}  // namespace
}  // namespace tembrix::testing
