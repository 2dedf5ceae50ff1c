#include "app/defaults_menu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

// The position in each list is the setting's value: "Manual" is 0 and "6" is 6.
const Strings kRound{"Manual", "1", "2", "3", "4", "5", "6"};
const Strings kEquals{"Normal", "Auto Round"};
const Strings kAutoCheck{"Manual", "Daily", "Weekly", "Monthly"};

struct BuildCase {
    const char* name;
    Builder build;
    const Strings* captions;  // element 0 is the designed caption
    int16_t value;
    // Empty when the value has no element of its own.
    std::vector<int> checked;
};

class DefaultsMenuBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(DefaultsMenuBuild, AppendsElementsAndChecksTheCurrentValue) {
    const BuildCase& c = GetParam();
    // Starts with the designed element alone, and the builder has to append the others.
    FakeMenuArray menu(c.captions->front());
    c.build(menu, c.value);
    EXPECT_EQ(menu.Captions(), *c.captions);
    EXPECT_EQ(menu.CheckedIndexes(), c.checked);
    EXPECT_EQ(menu.faults, 0);
}

// Besides ordinary values, the cases take the last element and values just outside the menu, such
// as 7 for rounding and -1 for the update check. These must leave every element unchecked and
// touch no missing one.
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
    // The click writes the new choice back into this variable, so each step starts from the value
    // the last one left.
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
    // The menu has elements 0 to 3. Unchecking the old value 9 without testing the index would
    // raise faults.
    tembrix::app::DefaultsMenuClick(menu, autoCheck, 1);
    EXPECT_EQ(autoCheck, 1);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{1});
    EXPECT_EQ(menu.faults, 0) << "a missing element was touched";
}

TEST(DefaultsMenuClick, IndexWithoutElementIsIgnored) {
    FakeMenuArray menu("Normal");
    int16_t equalsMode = 0;
    tembrix::app::LoadEqualsMenu(menu, equalsMode);
    // Index 2 is one past the last of the two elements, so value and check mark both have to stay.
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
    // The fields themselves are passed on, with no copy between the menu and the calculator.
    tembrix::app::LoadRoundMenu(round, state.m_RoundDigits);
    tembrix::app::LoadEqualsMenu(equals, state.m_EqualsMode);
    const auto keys = [&](std::string_view ks) {
        for (char k : ks) calc.OnKeyExecute(k);
    };

    // The "r" key rounds to m_RoundDigits, which starts at 3: 1.23456 becomes 1.235.
    keys("1.23456r");
    EXPECT_EQ(display.text, "1.235");
    tembrix::app::DefaultsMenuClick(round, state.m_RoundDigits, 2);
    // Key code 7 goes first to start a new entry. The literal is split because a hex escape takes
    // all the hex digits that follow, so the 1 of the number would become part of the key code.
    keys("\x07" "1.23456r");
    EXPECT_EQ(display.text, "1.23");

    // In "Normal" mode "=" leaves the sum unrounded, although two places are already chosen for
    // "r".
    keys("\x07" "1.23456+1=");
    EXPECT_EQ(display.text, "2.23456");
    tembrix::app::DefaultsMenuClick(equals, state.m_EqualsMode, 1);
    keys("\x07" "1.23456+1=");
    EXPECT_EQ(display.text, "2.23") << "\"Auto Round\" rounds \"=\" to the places chosen";
}

// A store on a folder of the test's own, which goes once its saves are done.
class ChooseDefault : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    void TearDown() override { EXPECT_TRUE(tembrix::settings::FinishPendingSaves({store}, tembrix::settings::kFinalSaveWait)); }
    QString Path() const { return m_Dir.filePath("Tembrix 2005.conf"); }
    bool FileHas(const QByteArray& line) const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
    }

    QTemporaryDir m_Dir;
    tembrix::settings::SettingsStore store{Path()};  // each test loads it; it goes before the folder
};

// In the window a choice goes to the settings file at once, not only at
// unload, so a crash or a kill after it loses nothing.
TEST_F(ChooseDefault, SavesTheNewValueAtOnce) {
    tembrix::engine::CalculatorState state;
    store.Load(state);
    FakeMenuArray menu("Manual");
    tembrix::app::LoadRoundMenu(menu, state.m_RoundDigits);
    tembrix::app::ChooseDefault(menu, state, store, tembrix::settings::SettingKey::RoundFunction, 5);
    EXPECT_EQ(state.m_RoundDigits, 5);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{5});
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHas("\nRound%20Function=5\n"); }, 2000));
}

// Two instances on one file: the other stores Round 5 after this one loaded
// 2. Choosing 2 here, the value this instance holds, is the last choice made,
// and the one the file keeps.
TEST_F(ChooseDefault, ChoosingTheValueHeldIsStillSaved) {
    using namespace std::chrono_literals;
    tembrix::engine::CalculatorState state;
    state.m_RoundDigits = 2;
    ASSERT_TRUE(tembrix::settings::SettingsStore(Path()).Save(state, 2s));
    store.Load(state);
    {
        tembrix::settings::SettingsStore other(Path());
        tembrix::engine::CalculatorState theirs;
        other.Load(theirs);
        theirs.m_RoundDigits = 5;
        ASSERT_TRUE(other.Save(theirs, 2s));
    }
    FakeMenuArray menu("Manual");
    tembrix::app::LoadRoundMenu(menu, state.m_RoundDigits);
    tembrix::app::ChooseDefault(menu, state, store, tembrix::settings::SettingKey::RoundFunction, 2);
    EXPECT_EQ(menu.CheckedIndexes(), std::vector<int>{2});
    EXPECT_TRUE(store.Save(state, 2s));
    EXPECT_TRUE(FileHas("\nRound%20Function=2\n"));
}

}  // namespace
