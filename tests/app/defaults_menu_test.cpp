#include "app/defaults_menu.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calculator.h"
#include "settings/settings_store.h"
#include "tests/app/fake_menu_array.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace {

using Builder = void (*)(forms::MenuArray&, int16_t);
using Strings = std::vector<std::string>;

const Strings kRound{"Manual", "1", "2", "3", "4", "5", "6"};
const Strings kEquals{"Normal", "Auto Round"};
const Strings kAutoCheck{"Manual", "Daily", "Weekly", "Monthly"};

struct BuildCase {
    const char* name;
    Builder build;
    const Strings* captions;  // element 0 is the designed caption
    int16_t value;
    std::vector<int> checked;
};

class DefaultsMenuBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(DefaultsMenuBuild, AppendsElementsAndChecksTheCurrentValue) {
    const BuildCase& c = GetParam();
    FakeMenuArray menu(c.captions->front());
    c.build(menu, c.value);
    EXPECT_EQ(menu.Captions(), *c.captions);
    EXPECT_EQ(menu.CheckedIndexes(), c.checked);
    EXPECT_EQ(menu.faults, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, DefaultsMenuBuild,
    ::testing::Values(BuildCase{"RoundDefault", tembrix::app::LoadRoundMenu, &kRound, 3, {3}},
                      BuildCase{"RoundManual", tembrix::app::LoadRoundMenu, &kRound, 0, {0}},
                      BuildCase{"RoundSix", tembrix::app::LoadRoundMenu, &kRound, 6, {6}},
                      BuildCase{"RoundSevenNone", tembrix::app::LoadRoundMenu, &kRound, 7, {}},
                      BuildCase{"EqualsNormal", tembrix::app::LoadEqualsMenu, &kEquals, 0, {0}},
                      BuildCase{"EqualsAutoRound", tembrix::app::LoadEqualsMenu, &kEquals, 1, {1}},
                      BuildCase{"AutoCheckManual", tembrix::app::LoadAutoCheckMenu, &kAutoCheck, 0, {0}},
                      BuildCase{"AutoCheckWeekly", tembrix::app::LoadAutoCheckMenu, &kAutoCheck, 2, {2}},
                      BuildCase{"AutoCheckMonthly", tembrix::app::LoadAutoCheckMenu, &kAutoCheck, 3, {3}},
                      BuildCase{"AutoCheckFourNone", tembrix::app::LoadAutoCheckMenu, &kAutoCheck, 4, {}},
                      BuildCase{"AutoCheckNegativeNone", tembrix::app::LoadAutoCheckMenu, &kAutoCheck, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultsMenuClick, MovesTheCheckMarkAndTheValue) {
    FakeMenuArray menu("Manual");
    int16_t roundDigits = 3;
    tembrix::app::LoadRoundMenu(menu, roundDigits);

    tembrix::app::DefaultsMenuClick(menu, roundDigits, 3);  // the checked item: nothing changes
    EXPECT_EQ(roundDigits, 3);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{3});

    tembrix::app::DefaultsMenuClick(menu, roundDigits, 5);
    EXPECT_EQ(roundDigits, 5);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{5});

    tembrix::app::DefaultsMenuClick(menu, roundDigits, 0);
    EXPECT_EQ(roundDigits, 0);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{0});
    EXPECT_EQ(menu.faults, 0);
}

TEST(DefaultsMenuClick, FromAValueWithoutElementChecksOnlyTheChoice) {
    FakeMenuArray menu("Manual");
    int16_t autoCheck = 9;  // no element: nothing to uncheck
    tembrix::app::LoadAutoCheckMenu(menu, autoCheck);
    tembrix::app::DefaultsMenuClick(menu, autoCheck, 1);
    EXPECT_EQ(autoCheck, 1);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{1});
    EXPECT_EQ(menu.faults, 0) << "a missing element was touched";
}

TEST(DefaultsMenuClick, IndexWithoutElementIsIgnored) {
    FakeMenuArray menu("Normal");
    int16_t equalsMode = 0;
    tembrix::app::LoadEqualsMenu(menu, equalsMode);
    tembrix::app::DefaultsMenuClick(menu, equalsMode, 2);
    EXPECT_EQ(equalsMode, 0);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{0});
    EXPECT_EQ(menu.faults, 0);
}

using tembrix::testing::FakeDisplay;

// The menus work on the calculator's own fields, which the keys read on
// every use: a choice shows from the very next key.
TEST(DefaultsMenuClick, TheNextKeyUsesTheNewValue) {
    FakeDisplay display;
    tembrix::engine::Calculator calc(display);
    auto& state = calc.state();
    FakeMenuArray round("Manual"), equals("Normal");
    tembrix::app::LoadRoundMenu(round, state.m_RoundDigits);
    tembrix::app::LoadEqualsMenu(equals, state.m_EqualsMode);
    const auto keys = [&](std::string_view ks) {
        for (char k : ks) calc.OnKeyExecute(k);
    };

    keys("1.23456r");
    EXPECT_EQ(display.text, "1.235");
    tembrix::app::DefaultsMenuClick(round, state.m_RoundDigits, 2);
    keys("\x07" "1.23456r");
    EXPECT_EQ(display.text, "1.23");

    keys("\x07" "1.23456+1=");
    EXPECT_EQ(display.text, "2.23456");
    tembrix::app::DefaultsMenuClick(equals, state.m_EqualsMode, 1);
    keys("\x07" "1.23456+1=");
    EXPECT_EQ(display.text, "2.23") << "\"Auto Round\" rounds \"=\" to the places chosen";
}

// In the window a choice goes to the user's settings file at once, not only
// at unload, so a crash or a kill after it loses nothing.
TEST(ChooseDefault, SavesTheNewValueAtOnce) {
    QFile::remove(tembrix::settings::UserSettingsPath());
    tembrix::engine::CalculatorState state;
    tembrix::settings::UserSettings().Load(state);
    FakeMenuArray menu("Manual");
    tembrix::app::LoadRoundMenu(menu, state.m_RoundDigits);
    tembrix::app::ChooseDefault(menu, state, tembrix::settings::SettingKey::RoundFunction, 5);
    EXPECT_EQ(state.m_RoundDigits, 5);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{5});

    QFile file(tembrix::settings::UserSettingsPath());
    const auto saved = [&file] {
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("\nRound%20Function=5\n");
    };
    QElapsedTimer waited;
    waited.start();
    bool found = false;
    while (!(found = saved()) && waited.elapsed() < 2000) {
        file.close();
        QThread::msleep(5);
    }
    EXPECT_TRUE(found);
    file.close();
    QFile::remove(tembrix::settings::UserSettingsPath());
}

// Two instances on one file: the other stores Round 5 after this one loaded
// 2. Choosing 2 here, the value this instance holds, is the last choice made,
// and the one the file keeps.
TEST(ChooseDefault, ChoosingTheValueHeldIsStillSaved) {
    using namespace std::chrono_literals;
    const QString path = tembrix::settings::UserSettingsPath();
    QFile::remove(path);
    tembrix::engine::CalculatorState state;
    state.m_RoundDigits = 2;
    ASSERT_TRUE(tembrix::settings::SettingsStore(path).Save(state, 2s));
    tembrix::settings::UserSettings().Load(state);
    {
        tembrix::settings::SettingsStore other(path);
        tembrix::engine::CalculatorState theirs;
        other.Load(theirs);
        theirs.m_RoundDigits = 5;
        ASSERT_TRUE(other.Save(theirs, 2s));
    }
    FakeMenuArray menu("Manual");
    tembrix::app::LoadRoundMenu(menu, state.m_RoundDigits);
    tembrix::app::ChooseDefault(menu, state, tembrix::settings::SettingKey::RoundFunction, 2);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{2});
    EXPECT_TRUE(tembrix::settings::UserSettings().Save(state, 2s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nRound%20Function=2\n"));
    file.close();
    QFile::remove(path);
}

}  // namespace
