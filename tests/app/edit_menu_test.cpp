#include <QAction>
#include <QClipboard>

#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class EditMenu : public MainWindowTest {
protected:
    QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(EditMenu, CopyPutsTheNormalizedNumberOnTheSystemClipboard) {
    Clipboard()->setText("sentinel");
    Keys("12.50");
    MenuItem(*window, {"Edit", "Copy"})->trigger();
    EXPECT_EQ(Clipboard()->text(), "12.5");
}

// A Copy that finds no number empties the system clipboard, so the next
// Paste cannot bring back the older result as if it were this one.
TEST_F(EditMenu, CopyWithoutANumberLeavesTheClipboardEmpty) {
    Keys("12.5");
    MenuItem(*window, {"Edit", "Copy"})->trigger();
    ASSERT_EQ(Clipboard()->text(), "12.5");
    MenuItem(*window, {"Edit", "Clear"})->trigger();
    Keys("1/0=");
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Display(), "Not a number");
    EXPECT_EQ(Clipboard()->text(), "");
    MenuItem(*window, {"Edit", "Paste"})->trigger();
    EXPECT_EQ(Display(), "Not a number") << "nothing is pasted back";
}

TEST_F(EditMenu, PasteFillsTheCurrentOperand) {
    Keys("2+");
    Clipboard()->setText("  3 ");
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Display(), "3");
    Clipboard()->setText("abc");
    MenuItem(*window, {"Edit", "Paste"})->trigger();
    EXPECT_EQ(Display(), "3");
    Keys("=");
    EXPECT_EQ(Display(), "5");
}

TEST_F(EditMenu, ClearGoesThroughTheKeypad) {
    Keys("9+");
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(Display(), "0");
    Keys("2=");
    EXPECT_EQ(Display(), "2") << "Clear starts a new calculation";
    Keys("5");
    MenuItem(*window, {"Edit", "Clear"})->trigger();
    EXPECT_EQ(Display(), "0");
}

// A hidden hot key: the caption of its item, its Ctrl shortcut, and a
// calculation that shows the key did its own work: the keys before it, the
// keys after it and what the display then shows.
struct HotKeyCase {
    const char* name;
    const char* caption;
    Qt::Key key;  // with Ctrl
    const char* before;
    const char* after;
    const char* shown;
};

class EditMenuHotKey : public MainWindowTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(EditMenuHotKey, SendsItsKeyFromTheShortcutAndTheItem) {
    const HotKeyCase& c = GetParam();
    QAction* item = MenuItem(*window, {"Edit", "Hot keys", c.caption});
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | c.key));
    Keys(c.before);
    QTest::keyClick(window.get(), c.key, Qt::ControlModifier);
    Keys(c.after);
    EXPECT_EQ(Display(), c.shown) << "by the shortcut";
    MenuItem(*window, {"Edit", "Clear"})->trigger();
    Keys(c.before);
    item->trigger();
    Keys(c.after);
    EXPECT_EQ(Display(), c.shown) << "by the item";
}

// The window starts on the defaults: rounding to 3 places, so "rnd" acts at once.
INSTANTIATE_TEST_SUITE_P(
    HotKeys, EditMenuHotKey,
    ::testing::Values(HotKeyCase{"SemitoneShift", "ss", Qt::Key_T, "440", "12=", "880"},
                      HotKeyCase{"Mean", "btw", Qt::Key_B, "2", "8=", "5"},
                      HotKeyCase{"IntegerPart", "int", Qt::Key_I, "7.5", "", "7"},
                      HotKeyCase{"Power", "x^y", Qt::Key_P, "2", "3=", "8"},
                      HotKeyCase{"SquareRoot", "sqr", Qt::Key_Q, "9", "", "3"},
                      HotKeyCase{"Round", "rnd", Qt::Key_R, "1.23456", "", "1.235"},
                      HotKeyCase{"ChangeSign", "+/-", Qt::Key_S, "3", "", "-3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix::testing
