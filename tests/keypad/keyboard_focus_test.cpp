// The keyboard on the keypad: Tab walks the keys as they are read, and a key
// reached with the keyboard shows a focus rectangle that a click never does.
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keypad/keypad_fixture.h"

namespace keypad_testing {
namespace {

// Adds an active window to the keypad fixture: in an inactive one Qt only remembers which widget
// is to get the focus, and no key would receive it.
class KeyboardFocus : public KeypadTest {
protected:
    void SetUp() override {
        // The base comes first because it creates the form that is activated next.
        KeypadTest::SetUp();
        form->activateWindow();
        // Activation is answered by the window system and may take time. If it never comes, this
        // fatal failure keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    static std::string NameOf(QWidget* widget) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        return a ? a->text(QAccessible::Name).toStdString() : "";
    }
    // The pixels where two grabs of one key differ.
    static std::vector<QPoint> Differences(const QImage& a, const QImage& b) {
        // Both images must have the same size, as the loops take their limits from the first one
        // alone.
        std::vector<QPoint> points;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) points.emplace_back(x, y);
        return points;
    }
};

TEST_F(KeyboardFocus, KeyReachedWithTheKeyboardShowsADottedRectangleInsideItsFrame) {
    const w32::HWND five = KeyWindow(53);
    const QImage rest = Grab(five);
    // The reason passed here stands in for the keyboard; it decides whether the rectangle is
    // shown.
    Widget(five)->setFocus(Qt::TabFocusReason);
    const QImage focused = Grab(five);
    const std::vector<QPoint> changed = Differences(rest, focused);
    // Every other pixel of the edge of (3, 3)-(28, 28): 2 * 26 + 2 * 24 edge pixels, half of them.
    EXPECT_EQ(changed.size(), 50u);
    // QRect takes a width and height, and right() is left + width - 1, so 3 + 26 - 1 = 28 is the
    // last column.
    const QRect ring(3, 3, 26, 26);
    for (QPoint p : changed) {
        const bool onEdge = p.x() == ring.left() || p.x() == ring.right() || p.y() == ring.top() ||
                            p.y() == ring.bottom();
        EXPECT_TRUE(ring.contains(p) && onEdge) << p.x() << "," << p.y();
    }
    // The dots start at the corner, so (3, 3) changes and its neighbour (4, 3) keeps its colour.
    EXPECT_NE(focused.pixel(3, 3), rest.pixel(3, 3));
    EXPECT_EQ(focused.pixel(4, 3), rest.pixel(4, 3));
    EXPECT_EQ(focused.pixel(0, 0), rest.pixel(0, 0)) << "the frame stays";
}

TEST_F(KeyboardFocus, ClickedKeyLooksExactlyAsAtRestAlsoAfterKeyboardFocus) {
    const w32::HWND five = KeyWindow(53);
    const QImage rest = Grab(five);
    Click(five);
    ASSERT_EQ(form->focusWidget(), Widget(five));
    EXPECT_EQ(Grab(five), rest) << "focused by a click";
    // 5 already holds the focus from the click, so the focus goes to 6 and comes back to arrive by
    // keyboard.
    Widget(KeyWindow(54))->setFocus(Qt::TabFocusReason);
    Widget(five)->setFocus(Qt::BacktabFocusReason);
    ASSERT_NE(Grab(five), rest) << "focused by Shift+Tab";
    // This click moves no focus, as 5 has it already, so hiding the rectangle cannot depend on a
    // focus change.
    Click(five);
    EXPECT_EQ(Grab(five), rest) << "the click hides the rectangle again";
    // 6 lost the focus a few steps earlier, so this is its look at rest.
    const QImage six = Grab(KeyWindow(54));
    Widget(KeyWindow(54))->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Grab(KeyWindow(54)), six) << "a focus from code is no keyboard use";
}

TEST_F(KeyboardFocus, TabWalksTheKeysInReadingOrderAndShowsWhereItIs) {
    const std::vector<std::string> reading = {
        "Backspace", "Clear", "7", "8", "9", "Divide", "Integer divide", "Integer part",
        "4", "5", "6", "Times", "Round", "Power",
        "1", "2", "3", "Minus", "Semitone shift", "Mean",
        "0", "Change sign", "Point", "Plus", "Equals", "Square root"};
    // The first key gets the focus directly, and 25 Tabs then reach the other 25 names. The two
    // signature buttons are not part of this walk.
    Widget(KeyWindow(8))->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walked{NameOf(form->focusWidget())};
    for (size_t i = 1; i < reading.size(); ++i) {
        // The focus widget is asked for anew each time, because every Tab moves it.
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        walked.push_back(NameOf(form->focusWidget()));
    }
    EXPECT_EQ(walked, reading);
    EXPECT_TRUE(host.calls.empty()) << "Tab is no calculator key";
    // The walk ended on Square root, so Equals is grabbed here without the focus; Shift+Tab then
    // steps back onto it.
    const QImage atRest = Grab(KeyWindow(61));
    QTest::keyClick(form->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(NameOf(form->focusWidget()), "Equals");
    EXPECT_NE(Grab(KeyWindow(61)), atRest);
}

TEST_F(KeyboardFocus, SpaceOnAFocusedKeyPressesAndClicksItAndKeepsTheRectangle) {
    const w32::HWND sqr = KeyWindow(113);
    QWidget* key = Widget(sqr);
    key->setFocus(Qt::TabFocusReason);
    const QImage focused = Grab(sqr);
    // Space works in two halves: the press only changes the look, and the release executes the
    // key.
    testing_events::SendKey(key, {false, Qt::Key_Space, Qt::NoModifier, 65, " "});
    EXPECT_EQ(Grab(sqr).pixel(26, 26), qRgb(0xDD, 0xDD, 0xDD)) << "held down, the key looks pressed";
    EXPECT_TRUE(host.calls.empty());
    testing_events::SendKey(key, {true, Qt::Key_Space, Qt::NoModifier, 65, " "});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 113"}));
    EXPECT_EQ(Grab(sqr), focused) << "at rest with its focus rectangle";
    host.calls.clear();
    // The press goes to one key and its release to another, so neither has seen both halves of a
    // click.
    testing_events::SendKey(key, {false, Qt::Key_Space, Qt::NoModifier, 65, " "});
    Widget(KeyWindow(53))->setFocus(Qt::TabFocusReason);
    testing_events::SendKey(Widget(KeyWindow(53)), {true, Qt::Key_Space, Qt::NoModifier, 65, " "});
    EXPECT_TRUE(host.calls.empty()) << "Space let go after the focus moved on clicks nothing";
    EXPECT_EQ(Grab(sqr).pixel(28, 28), qRgb(0xCC, 0xCC, 0xCC));
}

}  // namespace
}  // namespace keypad_testing
