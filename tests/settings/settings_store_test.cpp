// The settings store on real files: each test has its own folder and its own
// SettingsStore on "Tembrix 2005.conf" in it, as a running instance would.
#include "settings/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <clocale>
#include <future>
#include <string>

#include "settings/date_time.h"
#include "settings/settings_writer.h"
#include "tests/settings/settings_test_support.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using namespace std::chrono_literals;
using namespace settings_test;

TEST_F(Store, WritesTheLayoutQSettingsWroteAndReadsItBack) {
    {
        settings::SettingsStore store(Path());
        const CalculatorState s = LoadedBy(store);  // nothing stored: the four defaults
        ExpectFields(s, Defaults());
        EXPECT_TRUE(Entries().isEmpty()) << "loading creates no file";
        EXPECT_TRUE(store.Save(s, 2s));
    }
    // Byte for byte what QSettings wrote for the same values.
    EXPECT_EQ(ReadRaw().toStdString(), "[Default]\nAuto%20Check=2\nEquals%20Function=0\nLast%20Auto%20Check=" +
                                           BaseDateText() + "\nRound%20Function=3\n");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Tembrix 2005.conf")}) << "no lock or temporary file is left";

    WriteRaw(QByteArray::fromStdString(FileText("1", "6", "0", "2026-12-21T23:59:58")));
    ExpectFields(Loaded(), {1, 6, 0, settings::FromLocalParts(2026, 12, 21, 23, 59, 58)});
}

TEST_F(Store, ReadsBackWhatWasSavedWhateverTheLocale) {
    const Stored saved{1, 6, 0, settings::FromLocalParts(2026, 12, 21, 23, 59, 58)};
    const QLocale previous;
    // Numbers and dates must not go through the locale: a German one writes
    // "21.12.26 23:59" and "1,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed; harmless where not
    CalculatorState state;
    state.m_EqualsMode = saved.equals;
    state.m_RoundDigits = saved.round;
    state.m_AutoCheck = saved.autoCheck;
    state.m_LastAutoCheck = saved.last;
    EXPECT_TRUE(settings::SettingsStore(Path()).Save(state, 2s));
    const CalculatorState back = Loaded();
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, "C");
    ExpectFields(back, saved);
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "6", "0", "2026-12-21T23:59:58"));
}

TEST_F(Store, EveryValueAMenuOffersReadsBack) {
    for (int16_t v = 0; v <= 6; ++v) {
        CalculatorState state;
        state.m_EqualsMode = v % 2;
        state.m_RoundDigits = v;
        state.m_AutoCheck = v % 4;
        ASSERT_TRUE(settings::SettingsStore(Path()).Save(state, 2s));
        ExpectFields(Loaded(), {int16_t(v % 2), v, int16_t(v % 4), state.m_LastAutoCheck});
    }
}

TEST_F(Store, ReadsWhatAHandEditMayLeave) {
    // A byte-order mark, "\r\n", a literal blank in a key, blanks around "=",
    // a quoted value, blank lines.
    WriteRaw("\xEF\xBB\xBF[Default]\r\n\r\nEquals Function = 1\r\nRound%20Function=\" 5 \"\r\n"
             "Auto%20Check=\"0\"\r\nLast%20Auto%20Check=2026-01-02T03:04:05\r\n");
    ExpectFields(Loaded(), {1, 5, 0, settings::FromLocalParts(2026, 1, 2, 3, 4, 5)});
}

// One bad stored value among good ones: only its own field falls back.
struct BadValueCase {
    const char* name;
    const char* key;   // as in the file
    const char* text;  // as in the file
    Stored expected;
};

class BadStoredValue : public Store, public ::testing::WithParamInterface<BadValueCase> {};

const Stored kGood{1, 5, 0, 46000.25};

TEST_P(BadStoredValue, GivesThatKeysDefaultOnly) {
    std::string text = "[Default]\n";
    const std::pair<const char*, std::string> good[] = {{"Equals%20Function", "1"},
                                                        {"Round%20Function", "5"},
                                                        {"Auto%20Check", "0"},
                                                        {"Last%20Auto%20Check", settings::DateTimeToText(kGood.last)}};
    for (const auto& [key, value] : good)
        text += std::string(key) + "=" + (key == std::string(GetParam().key) ? GetParam().text : value) + "\n";
    WriteRaw(QByteArray::fromStdString(text));
    ExpectFields(Loaded(), GetParam().expected);
}

Stored With(int16_t equals, int16_t round, int16_t autoCheck) { return {equals, round, autoCheck, kGood.last}; }
Stored WithBaseDate() { return {kGood.equals, kGood.round, kGood.autoCheck, settings::g_BaseDate}; }

INSTANTIATE_TEST_SUITE_P(
    Texts, BadStoredValue,
    ::testing::Values(
        BadValueCase{"TrailingLetter", "Round%20Function", "3x", With(1, 3, 0)},
        BadValueCase{"Empty", "Round%20Function", "", With(1, 3, 0)},
        BadValueCase{"OnlyBlanks", "Round%20Function", "\"   \"", With(1, 3, 0)},
        BadValueCase{"Exponent", "Round%20Function", "1e2", With(1, 3, 0)},
        BadValueCase{"Fraction", "Round%20Function", "4.0", With(1, 3, 0)},
        BadValueCase{"Hex", "Round%20Function", "0x4", With(1, 3, 0)},
        BadValueCase{"TwoSigns", "Round%20Function", "+-4", With(1, 3, 0)},
        BadValueCase{"LoneSign", "Round%20Function", "-", With(1, 3, 0)},
        BadValueCase{"Beyond16Bits", "Round%20Function", "99999", With(1, 3, 0)},
        BadValueCase{"WrapsTo16BitFour", "Round%20Function", "65540", With(1, 3, 0)},
        BadValueCase{"BlanksAround", "Round%20Function", "\" 4 \"", With(1, 4, 0)},
        BadValueCase{"PlusSign", "Round%20Function", "+4", With(1, 4, 0)},
        BadValueCase{"LeadingZeros", "Round%20Function", "0004", With(1, 4, 0)},
        BadValueCase{"RoundAboveSix", "Round%20Function", "7", With(1, 3, 0)},
        BadValueCase{"RoundNegative", "Round%20Function", "-1", With(1, 3, 0)},
        BadValueCase{"RoundManual", "Round%20Function", "0", With(1, 0, 0)},
        BadValueCase{"UnclosedQuote", "Round%20Function", "\"4", With(1, 3, 0)},
        BadValueCase{"List", "Round%20Function", "4, 4", With(1, 3, 0)},
        BadValueCase{"Variant", "Round%20Function", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", With(1, 3, 0)},
        BadValueCase{"ByteArray", "Round%20Function", "@ByteArray(4)", With(1, 3, 0)},
        BadValueCase{"EqualsTwo", "Equals%20Function", "2", With(0, 5, 0)},
        BadValueCase{"EqualsNegative", "Equals%20Function", "-1", With(0, 5, 0)},
        BadValueCase{"EqualsWord", "Equals%20Function", "Auto Round", With(0, 5, 0)},
        BadValueCase{"AutoCheckFour", "Auto%20Check", "4", With(1, 5, 2)},
        BadValueCase{"AutoCheckNegative", "Auto%20Check", "-1", With(1, 5, 2)},
        BadValueCase{"AutoCheckMonthly", "Auto%20Check", "3", With(1, 5, 3)},
        BadValueCase{"DateWord", "Last%20Auto%20Check", "yesterday", WithBaseDate()},
        BadValueCase{"DateEmpty", "Last%20Auto%20Check", "", WithBaseDate()},
        BadValueCase{"DateMonth13", "Last%20Auto%20Check", "2026-13-01T00:00:00", WithBaseDate()},
        BadValueCase{"DateLocaleForm", "Last%20Auto%20Check", "21.12.2026 23:59:58", WithBaseDate()},
        BadValueCase{"DateNumber", "Last%20Auto%20Check", "46000.25", WithBaseDate()}),
    [](const auto& info) { return std::string(info.param.name); });

// Two instances that started on the same file and each changed one value.
struct TwoInstancesCase {
    const char* name;
    bool firstSavesFirst;
};
class TwoInstances : public Store, public ::testing::WithParamInterface<TwoInstancesCase> {};

TEST_P(TwoInstances, BothKeepTheirChoice) {
    WriteRaw(QByteArray::fromStdString(FileText("0", "3", "2", "2026-01-05T10:00:00")));
    settings::SettingsStore first(Path()), second(Path());
    CalculatorState a = LoadedBy(first), b = LoadedBy(second);
    a.m_RoundDigits = 5;
    a.m_LastAutoCheck = settings::FromLocalParts(2026, 1, 12, 9, 0, 0);  // the first one ran a check
    b.m_EqualsMode = 1;
    if (GetParam().firstSavesFirst) {
        ASSERT_TRUE(first.Save(a, 2s));
        ASSERT_TRUE(second.Save(b, 2s));
    } else {
        ASSERT_TRUE(second.Save(b, 2s));
        ASSERT_TRUE(first.Save(a, 2s));
    }
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "5", "2", "2026-01-12T09:00:00"));
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoInstances,
                         ::testing::Values(TwoInstancesCase{"FirstThenSecond", true}, TwoInstancesCase{"SecondThenFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, AChangeIsSavedWhenMadeAndAMarkedValueIsWrittenAsIs) {
    WriteRaw(QByteArray::fromStdString(FileText("0", "3", "2", "2026-01-05T10:00:00")));
    settings::SettingsStore mine(Path());
    CalculatorState s = LoadedBy(mine);
    s.m_RoundDigits = 6;
    mine.Changed(s, settings::SettingKey::RoundFunction);
    const std::string expected = FileText("0", "6", "2", "2026-01-05T10:00:00");
    QElapsedTimer waited;
    waited.start();
    while (ReadRaw().toStdString() != expected && waited.elapsed() < 2000) usleep(5000);
    EXPECT_EQ(ReadRaw().toStdString(), expected) << "not saved without an unload";

    // Another instance writes a later check time; this one then ran a check
    // that stamped the time it had loaded. Marked, it still counts as changed.
    WriteRaw(QByteArray::fromStdString(FileText("0", "6", "2", "2026-02-01T08:00:00")));
    mine.Changed(s, settings::SettingKey::LastAutoCheck);
    EXPECT_TRUE(mine.Save(s, 2s));
    EXPECT_EQ(ReadRaw().toStdString(), expected);
}

// Files that hold more than our section and keys: kept under a second name
// byte for byte, then replaced by a clean file that keeps whatever of ours
// could be read.
struct ForeignCase {
    const char* name;
    QByteArray bytes;
    const char* round;  // what the clean file keeps of "Round Function"
};
class ForeignFile : public Store, public ::testing::WithParamInterface<ForeignCase> {};

QByteArray Garbage() {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919 + 13) % 256));
    return garbage + "\n[Default\nRound%20Function\n=\"5\n\\";
}

TEST_P(ForeignFile, IsKeptWholeAndSaidOnStderr) {
    WriteRaw(GetParam().bytes);
    WriteRaw("an earlier one", Path() + ".bad");
    WriteRaw("and another", Path() + ".bad.1");
    ::testing::internal::CaptureStderr();
    {
        settings::SettingsStore store(Path());
        EXPECT_TRUE(store.Save(LoadedBy(store), 2s));  // a run that changed nothing
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadRaw(Path() + ".bad.2"), GetParam().bytes);
    EXPECT_EQ(ReadRaw(Path() + ".bad"), "an earlier one");
    EXPECT_EQ(ReadRaw(Path() + ".bad.1"), "and another");
    EXPECT_NE(said.find("Tembrix 2005.conf.bad.2"), std::string::npos) << said;
    EXPECT_EQ(ReadRaw().toStdString(), FileText("0", GetParam().round, "2", BaseDateText()));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ForeignFile,
    ::testing::Values(
        ForeignCase{"BinaryGarbage", Garbage(), "3"},
        ForeignCase{"AnotherSection", "[General]\nx=1\n[Default]\nRound%20Function=5\n", "5"},
        ForeignCase{"KeysBeforeAnySection", "Round%20Function=5\n", "3"},
        ForeignCase{"AnotherKey", "[Default]\nRound%20Function=5\nColour=red\n", "5"},
        ForeignCase{"AComment", "; mine\n[Default]\nRound%20Function=5\n", "5"},
        ForeignCase{"ARepeatedKey", "[Default]\nRound%20Function=5\nRound%20Function=4\n", "5"},
        ForeignCase{"AValueNoMenuOffers", "[Default]\nRound%20Function=7\n", "3"},
        ForeignCase{"NotASetting", "[Default]\nRound%20Function=5\njust words\n", "5"},
        ForeignCase{"TooLargeToBeOurs", QByteArray(100 * 1024, '\n') + "[Default]\nRound%20Function=5\n", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same bytes are kept once, as a hard link or a copy: what earlier
// saves kept (here the thousand copies an old fault could leave) is used
// again, and the names of kept copies never run out for it.
TEST_F(Store, AForeignFileKeptBeforeIsNotKeptAgain) {
    const QByteArray foreign = QByteArray("; mine\n") + QByteArray::fromStdString(FileText("1", "3", "2", BaseDateText()));
    WriteRaw(foreign);
    WriteRaw("something else", Path() + ".bad");
    for (int n = 1; n < 1000; ++n) {
        if (n % 2) {
            WriteRaw(foreign, Path() + ".bad." + QString::number(n));
        } else {
            ASSERT_EQ(::link(QFile::encodeName(Path()).constData(), QFile::encodeName(Path() + ".bad." + QString::number(n)).constData()), 0);
        }
    }
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveRound(6));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the same as " + QFile::encodeName(Path()).toStdString() + ".bad.1 kept before"), std::string::npos) << said;
    EXPECT_EQ(ReadRaw().toStdString(), FileText("1", "6", "2", BaseDateText()));
    EXPECT_EQ(Entries().filter(".bad").size(), 1000);
    EXPECT_EQ(ReadRaw(Path() + ".bad"), "something else");
}

// A save killed after each of its steps: the file is the old one or the new
// one, never a mix; the next start clears what was left; the next save goes
// through at once.
struct KillCase {
    const char* name;
    settings::SaveStep step;
    int16_t roundAfter;
    bool foreign;  // the file holds a comment and "Equals Function" 1 besides
};
class KilledSave : public Store, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledSave, LeavesAWholeFileAndNoLitter) {
    ASSERT_TRUE(SaveRound(1));
    if (GetParam().foreign) WriteRaw(QByteArray::fromStdString("; mine\n" + FileText("1", "1", "2", BaseDateText())));
    // Not ours to remove: a look-alike name, and a save of a live process.
    WriteRaw("user's", Path() + ".saving-backup");
    const QString live = Path() + QStringLiteral(".saving-%1-0123abcd").arg(getpid());
    WriteRaw("in progress", live);

    QProcess child;
    child.start(QStringLiteral(SETTINGS_TEST_CHILD),
                {QStringLiteral("die-at"), QString::number(int(GetParam().step)), Path(), QStringLiteral("6")});
    ASSERT_TRUE(child.waitForFinished(5000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

    EXPECT_EQ(Loaded().m_RoundDigits, GetParam().roundAfter);
    EXPECT_EQ(Loaded().m_EqualsMode, GetParam().foreign ? 1 : 0);
    EXPECT_EQ(Entries().filter(QStringLiteral(".saving-")),
              (QStringList{QFileInfo(live).fileName(), QFileInfo(Path()).fileName() + ".saving-backup"}));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(SaveRound(4));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(Loaded().m_RoundDigits, 4);
    EXPECT_FALSE(QFileInfo::exists(Path() + ".lock"));
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledSave,
                         ::testing::Values(KillCase{"AfterLocking", settings::SaveStep::Locked, 1, false},
                                           KillCase{"AfterCreatingTheCopy", settings::SaveStep::TempCreated, 1, false},
                                           KillCase{"AfterWritingTheCopy", settings::SaveStep::TempWritten, 1, false},
                                           KillCase{"AfterKeepingAForeignFileAside", settings::SaveStep::KeptAside, 1, true},
                                           KillCase{"AfterTheRename", settings::SaveStep::Replaced, 6, false},
                                           KillCase{"AfterReplacingAForeignFile", settings::SaveStep::Replaced, 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves that cannot be made: said on stderr, the file as it was, the change
// kept for the next save.
class FailedSave : public Store {
protected:
    void SetUp() override {
        WriteRaw(QByteArray::fromStdString(FileText("0", "1", "2", BaseDateText())));
        state = LoadedBy(store);
        state.m_RoundDigits = 6;
    }
    void ExpectFailureSaid() {
        const QByteArray before = ReadRaw();
        ::testing::internal::CaptureStderr();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(store.Save(state, 2s));
        EXPECT_LT(timer.elapsed(), 1000);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Tembrix 2005: "), std::string::npos) << said;
        EXPECT_EQ(ReadRaw(), before);
        EXPECT_TRUE(Entries().filter(QStringLiteral(".saving-")).isEmpty());
    }
    void ExpectSavedOnceAllowed() {
        EXPECT_TRUE(store.Save(state, 2s));
        EXPECT_EQ(Loaded().m_RoundDigits, 6);
    }
    settings::SettingsStore store{Path()};
    CalculatorState state;
};

TEST_F(FailedSave, ReadOnlyFile) {
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ExpectFailureSaid();
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    ExpectSavedOnceAllowed();
}

// Root may write into any folder: the save runs as "nobody" then, on
// `own`, which are nobody's while it runs.
class AsOrdinaryUser {
public:
    AsOrdinaryUser(const QString& folder, QStringList own) : m_Own(std::move(own)) {
        if (geteuid() != 0) return;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        for (const QString& path : m_Own) EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        m_Switched = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~AsOrdinaryUser() {
        if (!m_Switched) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
        for (const QString& path : m_Own) EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
    }

private:
    QStringList m_Own;
    bool m_Switched = false;
};

TEST_F(FailedSave, ReadOnlyFolder) {
    const QString config = Folder() + "/config";
    ASSERT_TRUE(QDir().mkdir(config));
    ASSERT_TRUE(QFile::rename(Path(), config + "/Tembrix 2005.conf"));
    settings::SettingsStore inFolder(config + "/Tembrix 2005.conf");
    state = LoadedBy(inFolder);
    state.m_RoundDigits = 6;
    ASSERT_TRUE(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    {
        AsOrdinaryUser user(Folder(), {config, config + "/Tembrix 2005.conf"});
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(inFolder.Save(state, 2s));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("could not save"), std::string::npos) << said;
    }
    ASSERT_TRUE(QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(inFolder.Save(state, 2s));
    CalculatorState back = Scribbled();
    settings::SettingsStore(config + "/Tembrix 2005.conf").Load(back);
    EXPECT_EQ(back.m_RoundDigits, 6);
}

// A full disk, as a process sees it: writes beyond a file size limit fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Before);
        const rlimit limit{bytes, m_Before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Before); }

private:
    rlimit m_Before{};
};

TEST_F(FailedSave, FullDisk) {
    const QByteArray before = ReadRaw();
    {
        const FileSizeLimit full(16);
        // Not captured: the capture of stderr is a file, which the limit would cut.
        EXPECT_FALSE(store.Save(state, 2s));
    }
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_TRUE(Entries().filter(QStringLiteral(".saving-")).isEmpty());
    ExpectSavedOnceAllowed();
}

TEST_F(FailedSave, AFolderWhereTheFileShouldBe) {
    // Neither read nor replaced, by root either.
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QDir().mkpath(Path()));
    ExpectFields(Loaded(), Defaults());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save(state, 2s));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not read"), std::string::npos) << said;
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

// A named pipe (or a link to a device) is not a file of settings: reading
// one would wait on the window's thread for a writer that never comes, and
// renaming over it would replace what stands there.
TEST_F(FailedSave, APipeWhereTheFileShouldBe) {
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
    auto load = std::async(std::launch::async, [this] { return Loaded(); });
    const bool loaded = load.wait_for(2s) == std::future_status::ready;
    if (!loaded) ::close(::open(QFile::encodeName(Path()).constData(), O_WRONLY));  // lets the read end
    ASSERT_TRUE(loaded) << "loading waited on the pipe";
    ExpectFields(load.get(), Defaults());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save(state, 2s));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not read"), std::string::npos) << said;
    const QFileInfo after(Path());
    EXPECT_TRUE(after.exists() && !after.isFile() && !after.isDir()) << "the pipe was replaced";
}

TEST_F(Store, ASymbolicLinkStaysOneAndItsTargetIsWritten) {
    ASSERT_TRUE(QDir().mkpath(Folder() + "/dotfiles"));
    WriteRaw(QByteArray::fromStdString(FileText("0", "1", "2", BaseDateText())), Folder() + "/dotfiles/tembrix.conf");
    ASSERT_TRUE(QFile::link("dotfiles/tembrix.conf", Path()));
    EXPECT_TRUE(SaveRound(6));
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadRaw(Folder() + "/dotfiles/tembrix.conf").toStdString(), FileText("0", "6", "2", BaseDateText()));
}

// A link is written through only to a regular file of the user the program
// runs as, and only while it holds nothing but our settings: otherwise the
// save says why and writes nothing, and what the link names stays as it is.
struct LinkCase {
    const char* name;
    const char* target;  // the link's text; "other/..." is made in the test folder
    QByteArray bytes;    // what the target holds first; null: nothing is made
    bool otherUser;      // the target belongs to "nobody" (only root can set that up)
    const char* said;
};
class LinkedFile : public Store, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedFile, IsLeftAsItIsAndNothingTakesItsPlace) {
    const LinkCase& c = GetParam();
    if (c.otherUser && geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
    ASSERT_TRUE(QDir().mkpath(Folder() + "/other"));
    const QString target = QString::fromLatin1(c.target).startsWith('/') ? QString::fromLatin1(c.target) : Folder() + "/" + c.target;
    if (!c.bytes.isNull()) WriteRaw(c.bytes, target);
    if (c.otherUser) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QFile::link(QString::fromLatin1(c.target), Path()));

    ::testing::internal::CaptureStderr();
    const bool saved = SaveRound(6);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    if (c.bytes.isNull()) {
        EXPECT_FALSE(QFileInfo::exists(target));
    } else if (QFileInfo(target).isFile()) {
        EXPECT_EQ(ReadRaw(target), c.bytes);
        EXPECT_EQ(QFileInfo(target).ownerId(), c.otherUser ? 65534u : geteuid());
    }
    EXPECT_TRUE(QDir(Folder() + "/other").entryList(QDir::Files | QDir::Hidden).filter(".bad").isEmpty());
    EXPECT_TRUE(Entries().filter(".bad").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LinkedFile,
    ::testing::Values(
        LinkCase{"AnotherUsersFile", "other/tembrix.conf", "[Default]\nRound%20Function=1\n", true, "a file of another user"},
        LinkCase{"AnotherUsersForeignFile", "other/tembrix.conf", "; theirs\n[Default]\nRound%20Function=1\n", true,
                 "a file of another user"},
        LinkCase{"ThisUsersForeignFile", "other/tembrix.conf", "; mine\n[Default]\nRound%20Function=1\n", false,
                 "holds more than our settings"},
        LinkCase{"AMissingFile", "other/tembrix.conf", QByteArray(), false, "cannot be reached"},
        LinkCase{"ADevice", "/dev/null", "", false, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Run as root on a user's folder (as "sudo -E" does), or as that user on
// what such a run left: what belongs to another user is neither replaced nor
// made in that user's place. The save writes nothing, says why once, in
// those words, and what stands there stays as it was.
enum class Theirs { File, ReadOnlyFile, Folder, ParentOfAMissingFolder };
struct ForeignOwnerCase {
    const char* name;
    Theirs theirs;
};
class AnotherUsers : public Store, public ::testing::WithParamInterface<ForeignOwnerCase> {
protected:
    // `home` is the user's; its "config" is where the settings go.
    QString Home() const { return Folder() + "/home"; }
    QString Config() const { return Home() + "/config"; }
    QString File() const { return Config() + "/Tembrix 2005.conf"; }
    static bool GiveAway(const QString& path) { return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0; }
};

TEST_P(AnotherUsers, AreLeftAsTheyAreAndSaidOnceWhy) {
    const Theirs theirs = GetParam().theirs;
    const QByteArray before = QByteArray::fromStdString(FileText("0", "1", "2", BaseDateText()));
    ASSERT_TRUE(QDir().mkpath(theirs == Theirs::ParentOfAMissingFolder ? Home() : Config()));
    if (theirs == Theirs::File || theirs == Theirs::ReadOnlyFile) WriteRaw(before, File());
    const QString given = theirs == Theirs::ParentOfAMissingFolder ? Home() : theirs == Theirs::Folder ? Config() : File();
    if (geteuid() != 0 || !GiveAway(given)) {
        GTEST_SKIP() << "making another user's file needs root";
    }
    if (theirs == Theirs::ReadOnlyFile) {
        ASSERT_TRUE(QFile::setPermissions(File(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    ::testing::internal::CaptureStderr();
    {
        settings::SettingsStore store(File());
        CalculatorState s = LoadedBy(store);
        s.m_RoundDigits = 6;
        EXPECT_FALSE(store.Save(s, 2s));
        s.m_EqualsMode = 1;
        EXPECT_FALSE(store.Save(s, 2s));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string why = "belongs to another user (nobody)";
    ASSERT_NE(said.find(why), std::string::npos) << said;
    EXPECT_EQ(said.find(why, said.find(why) + 1), std::string::npos) << "said more than once: " << said;
    EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
    if (theirs == Theirs::ParentOfAMissingFolder) {
        EXPECT_FALSE(QFileInfo::exists(Config()));
    } else {
        const QStringList left = QDir(Config()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(left, theirs == Theirs::Folder ? QStringList{} : QStringList{QStringLiteral("Tembrix 2005.conf")});
    }
    EXPECT_EQ(QFileInfo(given).ownerId(), 65534u);
    if (theirs == Theirs::File || theirs == Theirs::ReadOnlyFile) {
        EXPECT_EQ(ReadRaw(File()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Things, AnotherUsers,
                         ::testing::Values(ForeignOwnerCase{"File", Theirs::File},
                                           ForeignOwnerCase{"ReadOnlyFile", Theirs::ReadOnlyFile},
                                           ForeignOwnerCase{"FolderOfAMissingFile", Theirs::Folder},
                                           ForeignOwnerCase{"ParentOfAMissingFolder", Theirs::ParentOfAMissingFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's file is where QSettings kept it, so an upgrade finds its values.
TEST(UserSettingsPath, IsTheFileQSettingsKeptInTheConfigFolder) {
    EXPECT_EQ(settings::UserSettingsPath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tembrix 2005.conf");
}

}  // namespace
}  // namespace tembrix
