/*
 * Checks menu items that are addressed by index within an ordinary QMenu, and a popup call that
 * returns only once the menu is done. The array puts element 0 into the menu when it is
 * constructed, Load() adds the next ones, and a single handler receives the index of the item
 * triggered. The popup test needs its choice arranged before the menu opens, as the caller is held
 * up until it closes.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/menu_array_qt.h"
#include "tests/support/popup.h"

namespace {

using tembrix::testing::ChooseInPopup;

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

TEST(QtMenuArray, LoadedElementsFollowInIndexOrderAheadOfLaterItems) {
    QMenu menu;
    menu.addAction("before");
    forms::QtMenuArray array(menu, "Manual");
    menu.addSeparator();
    menu.addAction("after");
    // The separator and "after" are in the menu already, so each loaded element has to be inserted
    // behind the previous one and not at the menu's end.
    for (int i = 1; i <= 3; ++i) {
        array.Load(i);
        array.SetCaption(i, std::to_string(i));
        array.SetTag(i, "tag" + std::to_string(i));
    }
    array.Load(7);  // not the next index: ignored
    EXPECT_EQ(array.Count(), 4);
    EXPECT_EQ(Texts(menu), (QStringList{"before", "Manual", "1", "2", "3", "-", "after"}));
    EXPECT_EQ(array.Caption(2), "2");
    EXPECT_EQ(array.Tag(3), "tag3");
    EXPECT_EQ(array.Tag(0), "");
    // An index outside the array gives an empty caption.
    EXPECT_EQ(array.Caption(9), "");
}

TEST(QtMenuArray, OneHandlerGetsTheIndexAndCheckMarksStayWithTheCode) {
    QMenu menu;
    forms::QtMenuArray array(menu, "zero");
    array.Load(1);
    array.Load(2);
    std::vector<int> clicks;
    array.OnClick([&](int index) { clicks.push_back(index); });
    array.SetChecked(1, true);
    array.Action(1)->trigger();  // a user's click does not toggle the mark
    array.Action(2)->trigger();
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_TRUE(array.Checked(1));
    EXPECT_FALSE(array.Checked(2));
    array.SetChecked(1, false);
    EXPECT_FALSE(array.Checked(1));
}

TEST(PopupMenu, ReturnsAfterTheChosenHandlerRanAtClientPosition) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    forms::QtMenuArray array(menu, "1");
    array.Load(1);
    array.SetCaption(1, "2");
    int chosen = -1;
    array.OnClick([&](int index) { chosen = index; });

    QPoint popupPos;
    // Has to come before PopupMenu(), which does not return while the menu is open. It also
    // records where the menu appeared, to be compared with the client position (20, 30) mapped to
    // the screen.
    ChooseInPopup("2", &popupPos);
    QAction* action = forms::PopupMenu(window, menu, 20, 30);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(action, array.Action(1));
    EXPECT_EQ(popupPos, window.mapToGlobal(QPoint(20, 30)));

    // Set back to -1, so that a handler call in the second round would show. With nothing chosen
    // the result is a null action.
    chosen = -1;
    ChooseInPopup("");
    EXPECT_EQ(forms::PopupMenu(window, menu, 20, 30), nullptr);
    EXPECT_EQ(chosen, -1);
}

}  // namespace
