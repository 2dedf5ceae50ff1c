// The window from the keyboard and for a screen reader: the menus open with
// Alt+letter and F10, Tab reaches every control in reading order, a panel
// switch leaves the focus on the current unit, and the controls have names.
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

std::string AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return a ? a->text(QAccessible::Name).toStdString() : "";
}

QAction* FirstVisibleItem(const QMenu& menu) {
    for (QAction* item : menu.actions())
        if (item->isVisible()) return item;
    return nullptr;
}

class Keyboard : public MainWindowTest {
protected:
    QMenu* Menu(int index) const { return window->menuBar()->actions().at(index)->menu(); }
    // The menu that opens when `key` is pressed on the focused control, and
    // its active item; the open menu is closed again before returning.
    // barKeeps: whether the menu bar holds the keyboard meanwhile, as it must
    // for the arrows and a screen reader to walk from menu to menu.
    QWidget* OpenedBy(int key, Qt::KeyboardModifiers modifiers = {}, QAction** active = nullptr, bool* barKeeps = nullptr) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QWidget* opened = nullptr;
        for (int i = 0; i < 100 && !opened; ++i) {
            opened = QApplication::activePopupWidget();
            if (!opened) QTest::qWait(5);
        }
        if (active != nullptr) *active = opened ? static_cast<QMenu*>(opened)->activeAction() : nullptr;
        if (barKeeps != nullptr) *barKeeps = window->menuBar()->hasFocus();
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return opened;
    }
};

struct MenuKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int menu;   // index in the menu bar
};

class MenuKeys : public Keyboard, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeys, OpenTheirMenuFromAKeypadKeyAndFromAUnitButton) {
    const MenuKeyCase& c = GetParam();
    KeyWidget(7)->setFocus(Qt::TabFocusReason);   // "2"
    QAction* active = nullptr;
    bool barKeeps = false;
    EXPECT_EQ(OpenedBy(c.key, c.modifiers, &active, &barKeeps), Menu(c.menu));
    EXPECT_EQ(active, FirstVisibleItem(*Menu(c.menu))) << "opened on its first item, ready for the arrows";
    EXPECT_TRUE(barKeeps) << "the menu bar holds the keyboard while the menu is open";
    Probe().OptConv(0)->setFocus();
    EXPECT_EQ(OpenedBy(c.key, c.modifiers), Menu(c.menu));
    EXPECT_EQ(Display(), "0") << "no key reached the calculator";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuKeys, ::testing::Values(
    MenuKeyCase{"AltE", Qt::Key_E, Qt::AltModifier, 0},
    MenuKeyCase{"AltM", Qt::Key_M, Qt::AltModifier, 1},
    MenuKeyCase{"AltD", Qt::Key_D, Qt::AltModifier, 2},
    MenuKeyCase{"AltC", Qt::Key_C, Qt::AltModifier, 3},
    MenuKeyCase{"AltH", Qt::Key_H, Qt::AltModifier, 4},
    MenuKeyCase{"F10", Qt::Key_F10, Qt::NoModifier, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, PanelSwitchLeavesTheFocusOnTheCurrentUnitAndTypedDigitsReachTheCalculator) {
    Probe().TxtValue(0)->setFocus();
    Probe().OptConv(1)->setFocus();   // leaves the box as a user would
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    EXPECT_EQ(QApplication::focusWidget(), Probe().OptConv(3));
    MenuItem(*window, {"Mode", "Musical Measurement"})->trigger();
    EXPECT_EQ(QApplication::focusWidget(), Probe().OptConv(0));
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(Display(), "7");
    EXPECT_EQ(Probe().TxtValue(0)->Text(), "1") << "the number of bars is untouched";
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0) << "focusing selects nothing";
}

TEST_F(Keyboard, TabWalksTheWindowInReadingOrder) {
    const std::vector<std::string> expected = {
        "Number of bars", "Choose number of bars", "Beats per bar", "Choose beats per bar",
        "Bpm", "Normal note", "Calculation", "Backspace", "Clear", "7", "8", "9", "Divide"};
    // Within the unit buttons Tab stops on the selected one only; the arrows move among them.
    Probe().TxtValue(0)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walked{AccessibleName(QApplication::focusWidget())};
    while (walked.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(AccessibleName(QApplication::focusWidget()));
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(Keyboard, ControlsHaveTheNamesAScreenReaderSays) {
    EXPECT_EQ(AccessibleName(Probe().TxtValue(0)), "Number of bars");
    EXPECT_EQ(AccessibleName(Probe().TxtValue(1)), "Beats per bar");
    // On this desktop a list's name is its value; the name comes with the label it is tied to.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Probe().CmbConv());
    const auto labels = list->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), "Note type");
    EXPECT_EQ(AccessibleName(w32::WidgetOf(keypad::controls::State().m_DisplayHandle)), "Calculation");
    EXPECT_EQ(AccessibleName(KeyWidget(3)), "Plus");
    for (auto [unit, group] : {std::pair{0, "Musical units"}, std::pair{10, "Sound units"}}) {
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(Probe().OptConv(unit))->parent();
        EXPECT_EQ(parent->role(), QAccessible::Grouping) << unit;
        EXPECT_EQ(parent->text(QAccessible::Name).toStdString(), group);
    }
}

TEST_F(Keyboard, PressActionsCalculateAndTheDisplayReadsTheResult) {
    // Creation rows: 2 is row 7, + row 3, 3 row 8, = row 4.
    for (int row : {7, 3, 8, 4}) {
        QAccessibleInterface* key = QAccessible::queryAccessibleInterface(KeyWidget(row));
        key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(Display(), "5");
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(w32::WidgetOf(keypad::controls::State().m_DisplayHandle));
    EXPECT_EQ(display->text(QAccessible::Value), "5");
}

TEST_F(Keyboard, ClickBetweenUnitButtonsIsAClickOnTheWindow) {
    Probe().CmbConv()->setFocus();
    ClickClient({76, 128});   // between Bpm and Seconds, inside their frame
    EXPECT_EQ(QApplication::focusWidget(), Probe().OptConv(0));
}

}  // namespace
}  // namespace tembrix::testing
