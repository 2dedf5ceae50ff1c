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
    window->MnuCopy()->trigger();
    EXPECT_EQ(Clipboard()->text(), "12.5");
    Keys("+");
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);  // empty entry: nothing to copy
    EXPECT_EQ(Clipboard()->text(), "12.5");
}

TEST_F(EditMenu, PasteFillsTheCurrentOperand) {
    Keys("2+");
    Clipboard()->setText("  3 ");
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Display(), "3");
    Clipboard()->setText("abc");
    window->MnuPaste()->trigger();
    EXPECT_EQ(Display(), "3");
    Keys("=");
    EXPECT_EQ(Display(), "5");
}

TEST_F(EditMenu, ClearAndHiddenHotKeysGoThroughTheKeypad) {
    Keys("9");
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);  // sqr
    EXPECT_EQ(Display(), "3");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);  // +/-
    EXPECT_EQ(Display(), "-3");
    window->MnuClear()->trigger();
    EXPECT_EQ(Display(), "0");
    // Every hidden item sends its own key code.
    for (int16_t code : {35, 98, 105, 112, 113, 114, 115}) {
        ASSERT_NE(window->MnuHotkey(code), nullptr) << code;
        EXPECT_FALSE(window->MnuHotkey(code)->shortcut().isEmpty()) << code;
    }
    Keys("2");
    window->MnuHotkey(112)->trigger();  // x^y
    Keys("3=");
    EXPECT_EQ(Display(), "8");
}

}  // namespace
}  // namespace tembrix::testing
