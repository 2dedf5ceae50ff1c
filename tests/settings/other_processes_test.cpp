// Saves beside other processes: instances on one file, each in a process of
// its own; the locks they hold or leave; a disk that is slow or has no hard
// links; a process that has no thread to give.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "settings/settings_writer.h"
#include "tests/settings/settings_test_support.h"

namespace tembrix {
namespace {

using namespace settings_test;

class Locked : public Store {
protected:
    QString LockPath() const { return Path() + QStringLiteral(".lock"); }
    // settings_test_child holding the lock until its stdin closes.
    bool Hold() {
        holder.start(QStringLiteral(SETTINGS_TEST_CHILD), {QStringLiteral("hold-lock"), LockPath()});
        return holder.waitForReadyRead(5000) && holder.readLine() == "locked\n";
    }
    void TearDown() override {
        holder.closeWriteChannel();
        holder.waitForFinished(5000);
    }
    QProcess holder;
};

TEST_F(Locked, StaleEmptyLockIsRemoved) {
    WriteRaw({}, LockPath());
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::Append));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(SaveRound(5));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(Loaded().m_RoundDigits, 5);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Tembrix 2005.conf")});
}

// What a process killed while taking the lock leaves: cleared once it is a
// second old, and the save then takes the lock as usual.
TEST_F(Locked, FreshEmptyLockIsClearedWhileTheSaveWaits) {
    WriteRaw({}, LockPath());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveRound(5));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("without the lock"), std::string::npos) << said;
    EXPECT_EQ(Loaded().m_RoundDigits, 5);
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

TEST_F(Locked, ALiveHoldersLockIsWaitedFor) {
    ASSERT_TRUE(Hold());
    settings::SettingsStore mine(Path());
    CalculatorState s = LoadedBy(mine);
    s.m_RoundDigits = 4;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mine.Save(s, 500ms)) << "saved while another process held the lock";
    holder.closeWriteChannel();
    EXPECT_TRUE(mine.Save(s, 5s));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("without the lock"), std::string::npos) << said;
    EXPECT_EQ(Loaded().m_RoundDigits, 4);
}

// A holder that hangs must not keep the choice from the file for ever.
TEST_F(Locked, ALockHeldPastThePatienceIsSavedPastAndSaidOnStderr) {
    ASSERT_TRUE(Hold());
    settings::SettingsStore mine(Path());
    CalculatorState s = LoadedBy(mine);
    s.m_RoundDigits = 4;
    ::testing::internal::CaptureStderr();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(mine.Save(s, settings::kLockPatience + 5s));
    EXPECT_GE(timer.elapsed(), settings::kLockPatience.count());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("process " + std::to_string(holder.processId())), std::string::npos) << said;
    EXPECT_NE(said.find("saving without the lock"), std::string::npos) << said;
    EXPECT_EQ(Loaded().m_RoundDigits, 4);
    qint64 pid = 0;
    QString host, app;
    EXPECT_TRUE(QLockFile(LockPath()).getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, holder.processId()) << "the holder's lock is its own";
}

// A choice made while an earlier save waits for a lock that a hanging
// process holds joins that save: the program's end, bound to a little more
// than one lock wait, finds both choices in the file.
TEST_F(Locked, AChoiceMadeWhileASaveWaitsIsWrittenByThatSave) {
    ASSERT_TRUE(Hold());
    settings::SettingsStore mine(Path());
    CalculatorState s = LoadedBy(mine);
    s.m_RoundDigits = 5;
    mine.Changed(s, settings::SettingKey::RoundFunction);
    QTest::qWait(1500);  // that save is waiting for the lock by now
    s.m_EqualsMode = 1;
    mine.Changed(s, settings::SettingKey::EqualsFunction);
    EXPECT_FALSE(mine.Save(s, 0ms));  // what the window does as it closes
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(settings::FinishPendingSaves({mine}, settings::kFinalSaveWait));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("not yet saved"), std::string::npos) << said;
    const CalculatorState back = Loaded();
    EXPECT_EQ(back.m_RoundDigits, 5);
    EXPECT_EQ(back.m_EqualsMode, 1);
}

// Two instances that loaded the same file, one on a disk whose fsync takes
// 0.4 s longer, each choosing a different value: both choices reach the file,
// whether the slow one saves first (the other arrives while it holds the
// lock) or second (on a starting point the other has changed since).
struct OrderCase {
    const char* name;
    bool slowFirst;
};
class TwoProcesses : public Store, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TwoProcesses, BothChoicesSurviveASlowDisk) {
    WriteRaw(QByteArray::fromStdString(FileText("0", "3", "2", BaseDateText())));
    OtherInstance slow(Path(), "round", 5, 400), fast(Path(), "equals", 1);
    ASSERT_EQ(slow.Line(), "loaded");
    ASSERT_EQ(fast.Line(), "loaded");
    OtherInstance& first = GetParam().slowFirst ? slow : fast;
    OtherInstance& second = GetParam().slowFirst ? fast : slow;
    first.Choose();
    if (GetParam().slowFirst) {
        // Its temporary copy stands from after its read to its rename.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Entries().filter(".saving-").isEmpty(); }, 5000));
    } else {
        ASSERT_EQ(first.Line(), "saved");
    }
    second.Choose();
    if (GetParam().slowFirst) {
        EXPECT_EQ(first.Line(), "saved");
    }
    EXPECT_EQ(second.Line(20000), "saved");
    EXPECT_EQ(slow.Ended(), 0);
    EXPECT_EQ(fast.Ended(), 0);
    for (OtherInstance* instance : {&slow, &fast}) EXPECT_FALSE(instance->Stderr().contains("without the lock"));
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "5", "2", BaseDateText()));
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoProcesses,
                         ::testing::Values(OrderCase{"SlowOneFirst", true}, OrderCase{"SlowOneSecond", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, WhereTheDiskHasNoHardLinksAForeignFileIsKeptAsACopy) {
    const QByteArray foreign = QByteArray("; mine\n") + QByteArray::fromStdString(FileText("1", "3", "2", BaseDateText()));
    WriteRaw(foreign);
    OtherInstance instance(Path(), "round", 6, 0, true);
    ASSERT_EQ(instance.Line(), "loaded");
    instance.Choose();
    EXPECT_EQ(instance.Line(), "saved");
    EXPECT_EQ(instance.Ended(), 0);
    EXPECT_EQ(ReadRaw(Path() + ".bad"), foreign);
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(Path() + ".bad").constData(), &kept), 0);
    EXPECT_EQ(kept.st_nlink, 1u) << "a copy, not a second name";
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "6", "2", BaseDateText()));
}

// The rename fails after a foreign file was kept aside (EBUSY, as over a
// file mounted in place): however often the save is tried, the file is kept
// aside no more than once, and once the rename works the save goes through.
TEST_F(Store, ARenameThatFailsKeepsNoCopyPerTryAndASaveGoesThroughOnceItWorks) {
    const QByteArray foreign = QByteArray("; mine\n") + QByteArray::fromStdString(FileText("1", "3", "2", BaseDateText()));
    WriteRaw(foreign);
    QTemporaryDir flags;
    const QString busy = flags.filePath(QStringLiteral("busy"));
    WriteRaw({}, busy);
    for (int run = 0; run < 4; ++run) {
        OtherInstance instance(Path(), "round", 6, 0, false, busy);
        ASSERT_EQ(instance.Line(), "loaded");
        instance.Choose();
        EXPECT_EQ(instance.Line(), "not saved");
        EXPECT_EQ(instance.Ended(), 0);
        EXPECT_TRUE(instance.Stderr().contains("Device or resource busy"));
    }
    EXPECT_EQ(ReadRaw(), foreign);
    EXPECT_LE(Entries().filter(".bad").size(), 1) << Entries().join(' ').toStdString();

    ASSERT_TRUE(QFile::remove(busy));
    OtherInstance later(Path(), "round", 6, 0, false, busy);
    ASSERT_EQ(later.Line(), "loaded");
    later.Choose();
    EXPECT_EQ(later.Line(), "saved");
    EXPECT_EQ(later.Ended(), 0);
    EXPECT_EQ(Entries().filter(".bad").join(' ').toStdString(), "Tembrix 2005.conf.bad");
    EXPECT_EQ(ReadRaw(Path() + ".bad"), foreign);
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "6", "2", BaseDateText()));
}

// Under a process limit no thread can be made: the save says so and fails,
// the program goes on, and the change is saved once a thread can start.
TEST_F(Store, ASaveThreadThatCannotStartIsSaidAndTheChangeKept) {
    WriteRaw(QByteArray::fromStdString(FileText("0", "1", "2", BaseDateText())));
    // The limited child runs as "nobody" when the tests run as root, on
    // files of its own: another user's it would leave alone.
    if (geteuid() == 0) {
        for (const QString& mine : {Folder(), Path()}) ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), 65534, 65534), 0);
    }
    QProcess child;
    child.start(QStringLiteral(SETTINGS_TEST_CHILD), {QStringLiteral("few-threads"), Path(), QStringLiteral("6")});
    ASSERT_TRUE(child.waitForFinished(15000));
    const QByteArray said = child.readAllStandardError();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(child.readAllStandardOutput(), "not saved\nsaved\n");
    EXPECT_TRUE(said.contains("could not start saving")) << said.toStdString();
    EXPECT_EQ(Loaded().m_RoundDigits, 6);
}

}  // namespace
}  // namespace tembrix
