#include "settings/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "settings/date_time.h"
#include "settings/update_check.h"

using tembrix::CalculatorState;
using tembrix::DateTime;
using tembrix::FromLocalParts;
using tembrix::LoadSettings;
using tembrix::SaveSettings;

namespace {

QString ConfigDir() { return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")); }
QString StorePath() { return ConfigDir() + QStringLiteral("/Tembrix 2005.conf"); }

// The state a run could be left in: every stored field away from its default,
// so a value that was not read stands out.
CalculatorState Scribbled() {
    CalculatorState s;
    s.m_EqualsMode = 9;
    s.m_RoundDigits = 9;
    s.m_AutoCheck = 9;
    s.m_LastAutoCheck = -1234.5;
    return s;
}

CalculatorState Loaded() {
    CalculatorState s = Scribbled();
    LoadSettings(s, [](CalculatorState&) {});
    return s;
}

struct Stored {
    int16_t equals, round, autoCheck;
    DateTime last;
};

Stored Fields(const CalculatorState& s) { return {s.m_EqualsMode, s.m_RoundDigits, s.m_AutoCheck, s.m_LastAutoCheck}; }

void ExpectFields(const CalculatorState& s, Stored want) {
    EXPECT_EQ(s.m_EqualsMode, want.equals);
    EXPECT_EQ(s.m_RoundDigits, want.round);
    EXPECT_EQ(s.m_AutoCheck, want.autoCheck);
    EXPECT_EQ(s.m_LastAutoCheck, want.last);
}

// A function: the base date is set at start-up, after this file's constants.
Stored Defaults() { return {0, 3, 2, tembrix::Startup::g_BaseDate}; }

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(StorePath()).removeRecursively();
        QFile::remove(StorePath());
        QFile::remove(StorePath() + QStringLiteral(".old"));
    }
    void TearDown() override { SetUp(); }

    // Written behind QSettings' back: a fresh time stamp for every file, so
    // its in-process cache cannot mistake a new file of equal size for the old.
    static void WriteRaw(const QByteArray& bytes) {
        static qint64 stamp = 1'000'000;
        QFile file(StorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(stamp += 10), QFileDevice::FileModificationTime));
    }
    static QByteArray ReadRaw() {
        QFile file(StorePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Each value as its text under the section, read by QSettings itself.
    static void Store(const char* key, const QVariant& text) {
        QSettings store(StorePath(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Default/") + QString::fromLatin1(key), text);
    }
    static QVariant StoredValue(const char* key) {
        QSettings store(StorePath(), QSettings::IniFormat);
        return store.value(QStringLiteral("Default/") + QString::fromLatin1(key));
    }
};

TEST_F(SettingsStore, FirstStartReadsDefaultsThenRunsTheScheduledCheckOnce) {
    CalculatorState state = Scribbled();
    int calls = 0;
    Stored seenByCheck{};
    LoadSettings(state, [&](CalculatorState& s) {
        ++calls;
        seenByCheck = Fields(s);
        s.m_LastAutoCheck = 45000.5;  // the check stamps its run
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenByCheck.equals, 0);
    EXPECT_EQ(seenByCheck.round, 3);
    EXPECT_EQ(seenByCheck.autoCheck, 2);
    EXPECT_EQ(seenByCheck.last, tembrix::Startup::g_BaseDate);
    EXPECT_EQ(state.m_LastAutoCheck, 45000.5) << "nothing may overwrite what the check stored";
    EXPECT_FALSE(QFile::exists(StorePath())) << "loading creates no file";
}

TEST_F(SettingsStore, SavesAllFourAsTextInTheUsersConfigFolder) {
    SaveSettings(Loaded());  // nothing changed: all four are written all the same
    ASSERT_TRUE(QFile::exists(StorePath()));
    EXPECT_EQ(StoredValue("Equals Function"), QVariant(QStringLiteral("0")));
    EXPECT_EQ(StoredValue("Round Function"), QVariant(QStringLiteral("3")));
    EXPECT_EQ(StoredValue("Auto Check"), QVariant(QStringLiteral("2")));
    EXPECT_EQ(StoredValue("Last Auto Check"),
              QVariant(QString::fromStdString(tembrix::DateTimeToText(tembrix::Startup::g_BaseDate))));
    EXPECT_TRUE(ReadRaw().startsWith("[Default]\n")) << ReadRaw().toStdString();
}

TEST_F(SettingsStore, ReadsBackWhatWasSavedWhateverTheLocale) {
    const Stored saved{1, 6, 0, FromLocalParts(2026, 12, 21, 23, 59, 58)};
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
    SaveSettings(state);
    const CalculatorState back = Loaded();
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, "C");
    ExpectFields(back, saved);
    EXPECT_EQ(StoredValue("Last Auto Check"), QVariant(QStringLiteral("2026-12-21T23:59:58")));
}

TEST_F(SettingsStore, EveryValueAMenuOffersReadsBack) {
    for (int16_t v = 0; v <= 6; ++v) {
        CalculatorState state;
        state.m_EqualsMode = v % 2;
        state.m_RoundDigits = v;
        state.m_AutoCheck = v % 4;
        SaveSettings(state);
        ExpectFields(Loaded(), {int16_t(v % 2), v, int16_t(v % 4), state.m_LastAutoCheck});
    }
}

// One bad stored value among good ones: only its own field falls back.
struct BadValueCase {
    const char* name;
    const char* key;
    const char* text;
    Stored expected;
};

class BadStoredValue : public SettingsStore, public ::testing::WithParamInterface<BadValueCase> {};

const Stored kGood{1, 5, 0, 46000.25};

TEST_P(BadStoredValue, GivesThatKeysDefaultOnly) {
    Store("Equals Function", QStringLiteral("1"));
    Store("Round Function", QStringLiteral("5"));
    Store("Auto Check", QStringLiteral("0"));
    Store("Last Auto Check", QString::fromStdString(tembrix::DateTimeToText(kGood.last)));
    Store(GetParam().key, QString::fromLatin1(GetParam().text));
    CalculatorState state = Scribbled();
    int calls = 0;
    LoadSettings(state, [&](CalculatorState&) { ++calls; });
    ExpectFields(state, GetParam().expected);
    EXPECT_EQ(calls, 1);
}

Stored With(int16_t equals, int16_t round, int16_t autoCheck) { return {equals, round, autoCheck, kGood.last}; }
Stored WithBaseDate() { return {kGood.equals, kGood.round, kGood.autoCheck, tembrix::Startup::g_BaseDate}; }

INSTANTIATE_TEST_SUITE_P(
    Texts, BadStoredValue,
    ::testing::Values(
        BadValueCase{"TrailingLetter", "Round Function", "3x", With(1, 3, 0)},
        BadValueCase{"Empty", "Round Function", "", With(1, 3, 0)},
        BadValueCase{"OnlyBlanks", "Round Function", "   ", With(1, 3, 0)},
        BadValueCase{"Exponent", "Round Function", "1e2", With(1, 3, 0)},
        BadValueCase{"Fraction", "Round Function", "4.0", With(1, 3, 0)},
        BadValueCase{"Hex", "Round Function", "0x4", With(1, 3, 0)},
        BadValueCase{"TwoSigns", "Round Function", "+-4", With(1, 3, 0)},
        BadValueCase{"LoneSign", "Round Function", "-", With(1, 3, 0)},
        BadValueCase{"Beyond16Bits", "Round Function", "99999", With(1, 3, 0)},
        BadValueCase{"WrapsTo16BitFour", "Round Function", "65540", With(1, 3, 0)},
        BadValueCase{"BlanksAround", "Round Function", " 4 ", With(1, 4, 0)},
        BadValueCase{"PlusSign", "Round Function", "+4", With(1, 4, 0)},
        BadValueCase{"LeadingZeros", "Round Function", "0004", With(1, 4, 0)},
        BadValueCase{"RoundAboveSix", "Round Function", "7", With(1, 3, 0)},
        BadValueCase{"RoundNegative", "Round Function", "-1", With(1, 3, 0)},
        BadValueCase{"RoundManual", "Round Function", "0", With(1, 0, 0)},
        BadValueCase{"EqualsTwo", "Equals Function", "2", With(0, 5, 0)},
        BadValueCase{"EqualsNegative", "Equals Function", "-1", With(0, 5, 0)},
        BadValueCase{"EqualsWord", "Equals Function", "Auto Round", With(0, 5, 0)},
        BadValueCase{"AutoCheckFour", "Auto Check", "4", With(1, 5, 2)},
        BadValueCase{"AutoCheckNegative", "Auto Check", "-1", With(1, 5, 2)},
        BadValueCase{"AutoCheckMonthly", "Auto Check", "3", With(1, 5, 3)},
        BadValueCase{"DateWord", "Last Auto Check", "yesterday", WithBaseDate()},
        BadValueCase{"DateEmpty", "Last Auto Check", "", WithBaseDate()},
        BadValueCase{"DateMonth13", "Last Auto Check", "2026-13-01T00:00:00", WithBaseDate()},
        BadValueCase{"DateLocaleForm", "Last Auto Check", "21.12.2026 23:59:58", WithBaseDate()},
        BadValueCase{"DateNumber", "Last Auto Check", "46000.25", WithBaseDate()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, ValuesThatAreNotTextGiveDefaults) {
    // Hand-edited forms QSettings would turn into a list or a non-text value.
    WriteRaw("[Default]\nEquals%20Function=1, 1\nRound%20Function=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
             "Auto%20Check=@ByteArray(1)\n");
    ExpectFields(Loaded(), Defaults());
}

TEST_F(SettingsStore, GarbageFileStartsOnDefaultsAndIsReplacedAtSave) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919 + 13) % 256));
    garbage.append("\n[Default\nRound%20Function\n=\"5\n\\");
    WriteRaw(garbage);
    ExpectFields(Loaded(), Defaults());

    CalculatorState state;
    state.m_RoundDigits = 5;
    SaveSettings(state);
    EXPECT_EQ(Loaded().m_RoundDigits, 5) << "a garbled file must not stop the next save";
}

TEST_F(SettingsStore, UnreadableStoreStartsOnDefaultsAndSavingDoesNotFail) {
    // A folder where the file should be: it can be neither read nor replaced
    // (this holds for root too, unlike file permissions).
    ASSERT_TRUE(QDir().mkpath(StorePath()));
    ExpectFields(Loaded(), Defaults());
    SaveSettings(Loaded());
    EXPECT_TRUE(QFileInfo(StorePath()).isDir());
    // Qt keeps the values it could not write in its per-process cache of the
    // file and writes them with the next QSettings on that name: flush them
    // here so the next test starts with nothing stored.
    QDir(StorePath()).removeRecursively();
    QSettings(StorePath(), QSettings::IniFormat).sync();
}

TEST_F(SettingsStore, SaveReplacesTheFileInOneStep) {
    CalculatorState first;
    first.m_RoundDigits = 1;
    SaveSettings(first);
    const QByteArray before = ReadRaw();
    // A second name for the old file: a save that rewrote the file in place
    // would change what it shows; one that writes a new file and renames it
    // over the old name leaves it whole.
    const QString oldName = StorePath() + QStringLiteral(".old");
    ASSERT_EQ(::link(QFile::encodeName(StorePath()).constData(), QFile::encodeName(oldName).constData()), 0);
    struct stat oldStat {};
    ASSERT_EQ(::stat(QFile::encodeName(StorePath()).constData(), &oldStat), 0);

    CalculatorState second;
    second.m_RoundDigits = 6;
    SaveSettings(second);

    struct stat newStat {};
    ASSERT_EQ(::stat(QFile::encodeName(StorePath()).constData(), &newStat), 0);
    EXPECT_NE(newStat.st_ino, oldStat.st_ino);
    QFile old(oldName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    EXPECT_EQ(Loaded().m_RoundDigits, 6);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(ConfigDir()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Tembrix 2005.conf"), QStringLiteral("Tembrix 2005.conf.old")}));
}

}  // namespace
