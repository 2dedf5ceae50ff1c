#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/drop_down_list.h"
#include "platform/forms/key_codes.h"
#include "platform/forms/option_group.h"
#include "platform/forms/static_controls.h"
#include "platform/forms/text_box.h"

namespace {

// A key event and the character code expected from it. The text is what the event says was typed,
// apart from the key's own number.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int code;  // -1: no KeyPress
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, MapsKeyToCharacterCode) {
    const KeyCase& c = GetParam();
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    const auto code = forms::KeyPressCode(event);
    if (c.code < 0) {
        EXPECT_FALSE(code.has_value());
    } else {
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
    }
}

// Tab and Delete carry text and still must give no code, while Backspace, also a control
// character, must give 8. The mapping can thus neither pass on all text nor refuse all control
// characters. Return and the keypad's Enter are different Qt keys with the same code, 13.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(KeyCase{"Digit", Qt::Key_7, Qt::NoModifier, "7", 55},
                      KeyCase{"ShiftedPlus", Qt::Key_Plus, Qt::ShiftModifier, "+", 43},
                      KeyCase{"UpperCaseLetter", Qt::Key_A, Qt::ShiftModifier, "A", 65},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r", 13},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
                      KeyCase{"KeypadDigit", Qt::Key_3, Qt::KeypadModifier, "3", 51},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
                      KeyCase{"TabMovesFocusOnly", Qt::Key_Tab, Qt::NoModifier, "\t", -1},
                      KeyCase{"DeleteTypesNothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
                      KeyCase{"ArrowTypesNothing", Qt::Key_Left, Qt::NoModifier, "", -1},
                      KeyCase{"FunctionKeyTypesNothing", Qt::Key_F1, Qt::NoModifier, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A shown, active window with a container, so that focus changes are real.
class FormFixture : public ::testing::Test {
protected:
    // The window is not shown here, so derived fixtures and tests can add their children first and
    // have them appear together with it.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
    }
    // Returns nothing because ASSERT_TRUE can only be used in a void function. It has to run
    // before setFocus() or key clicks whose events a test counts.
    void ShowAndActivate() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Owns the window and, through Qt's parent links, the controls created with new inside it.
    std::unique_ptr<QWidget> window;
};

class OptionGroupTest : public FormFixture {
protected:
    // Buttons 0 and 1 go into the left container, 2 and 3 into the right one. The row is i % 2, so
    // button 3 sits in the right container at y = 34.
    void SetUp() override {
        FormFixture::SetUp();
        auto* left = new QWidget(window.get());
        auto* right = new QWidget(window.get());
        left->setGeometry(0, 0, 150, 200);
        right->setGeometry(150, 0, 150, 200);
        for (int16_t i = 0; i < 4; ++i) {
            forms::OptionButton* b = group.Add(i, i < 2 ? left : right, "unit");
            b->setGeometry(4, 4 + 30 * (i % 2), 100, 20);
        }
        group.OnClick([this](int16_t index) { clicks.push_back(index); });
    }
    // Members of this class are destroyed before the window in the base class, so the group goes
    // first and its buttons after it.
    forms::OptionGroup group;
    std::vector<int> clicks;
};

// Qt's own exclusive buttons work only among children of one parent, so the group has to clear a
// selection in the other container itself. Only changes count: Select(0), the first click on 3 and
// Select(1) give 0, 3, 1, while the second click and Select(3) find the button selected already.
TEST_F(OptionGroupTest, ClickOnlyWhenAButtonBecomesSelectedAcrossContainers) {
    ShowAndActivate();
    group.Select(0);
    QTest::mouseClick(group.Button(3), Qt::LeftButton);  // other container
    QTest::mouseClick(group.Button(3), Qt::LeftButton);  // already selected
    group.Select(3);                                     // from code, already selected
    group.Select(1);
    EXPECT_EQ(clicks, (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(group.Selected(), 1);
    EXPECT_FALSE(group.Button(3)->isChecked());
}

TEST_F(OptionGroupTest, QuietSelectionRaisesNoClickAndLaterClicksStillDo) {
    group.Select(2);
    group.SelectQuietly(0);
    EXPECT_EQ(group.Selected(), 0);
    // A normal selection after the quiet one shows that the silence covers a single call and does
    // not last.
    group.Select(1);
    EXPECT_EQ(clicks, (std::vector<int>{2, 1}));
}

TEST_F(OptionGroupTest, KeyPressGetsTypedCodeAndZeroDropsTheKey) {
    std::vector<std::pair<int, int>> seen;
    // The handler's return value replaces the typed code, and 0 discards the key. Codes are
    // recorded before that choice, so the dropped space still shows up in the list, whereas the
    // arrow never reaches the handler.
    group.OnKeyPress([&](int16_t index, int16_t key) {
        seen.emplace_back(index, key);
        return key == ' ' ? int16_t{0} : key;
    });
    ShowAndActivate();
    group.Button(2)->setFocus();
    QTest::keyClick(group.Button(2), Qt::Key_5);
    QTest::keyClick(group.Button(2), Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClick(group.Button(2), Qt::Key_Space);  // dropped: would select the button
    QTest::keyClick(group.Button(2), Qt::Key_Up);     // no character: no KeyPress
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, '5'}, {2, '+'}, {2, ' '}}));
    EXPECT_FALSE(group.Button(2)->isChecked());
}

// Left holds 0 above 1, right 2 above 3.
TEST_F(OptionGroupTest, ArrowsSelectTheNearestButtonThatWayAmongThoseShown) {
    ShowAndActivate();
    group.Select(0);
    group.Button(0)->setFocus();
    const auto press = [this](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return static_cast<forms::OptionButton*>(QApplication::focusWidget())->Index();
    };
    EXPECT_EQ(press(Qt::Key_Right), 2) << "the one level with it, not the one below";
    EXPECT_EQ(press(Qt::Key_Down), 3);
    EXPECT_EQ(press(Qt::Key_Left), 1);
    EXPECT_EQ(press(Qt::Key_Up), 0);
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 3, 1, 0}));

    group.Button(2)->parentWidget()->hide();
    EXPECT_EQ(press(Qt::Key_Right), 0) << "a hidden container is out of reach";
    EXPECT_EQ(press(Qt::Key_Down), 1);
    EXPECT_EQ(press(Qt::Key_Down), 1) << "nothing further down";
    EXPECT_EQ(group.Selected(), 1);
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 3, 1, 0, 1}));
}

class TextBoxTest : public FormFixture {
protected:
    // Three focus targets: box reports all its focus events, other is a form text box without
    // handlers, and plain is an ordinary Qt button outside the form's controls.
    void SetUp() override {
        FormFixture::SetUp();
        box = new forms::TextBox(0, window.get());
        box->setGeometry(4, 4, 60, 24);
        other = new forms::TextBox(1, window.get());
        other->setGeometry(4, 40, 60, 24);
        plain = new QPushButton("raw", window.get());
        plain->setGeometry(100, 4, 60, 24);
        box->OnGotFocus([this](int16_t i) { log += "G" + std::to_string(i); });
        // Refuses to let the focus go while the box is empty, so a test chooses the outcome by
        // setting the text beforehand.
        box->OnValidate([this](int16_t i, bool& cancel) {
            log += "V" + std::to_string(i);
            cancel = box->Text().empty();
        });
        box->OnLostFocus([this](int16_t i) { log += "L" + std::to_string(i); });
    }
    forms::TextBox* box = nullptr;
    forms::TextBox* other = nullptr;
    QPushButton* plain = nullptr;
    // One letter and the box's index per event: G for got focus, V for validate, L for lost focus.
    std::string log;
};

// The first move is refused: V0 is logged, but neither L0 nor a second G0, as for the form the
// focus never left. With "3" in the box the click asks again, gets through and adds V0L0, so
// validation comes before the loss of focus.
TEST_F(TextBoxTest, ValidateCancelKeepsTheFocusWithoutFurtherEvents) {
    ShowAndActivate();
    box->setFocus();
    box->SetText("");
    other->setFocus();
    EXPECT_EQ(log, "G0V0");
    EXPECT_TRUE(box->hasFocus());
    box->SetText("3");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(log, "G0V0V0L0");
    EXPECT_TRUE(other->hasFocus());
}

// The box is empty and would refuse, yet the focus moves on: validation is asked only when another
// form control takes the focus, and a plain Qt button is none.
TEST_F(TextBoxTest, FocusToANonFormWidgetRaisesOnlyLostFocus) {
    ShowAndActivate();
    box->setFocus();
    box->SetText("");
    plain->setFocus();
    EXPECT_EQ(log, "G0L0");
    EXPECT_TRUE(plain->hasFocus());
}

// A second top-level window that takes the focus when it is activated.
class OtherWindow {
public:
    OtherWindow() : m_Edit(new QLineEdit(&m_Window)) { m_Window.resize(100, 40); }
    // Waits up to five seconds for the window system, since activation need not be complete when
    // activateWindow() returns.
    void Activate() {
        m_Window.show();
        m_Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_Window; }, 5000));
    }

private:
    // Has to be declared before m_Edit, which is created as its child in the initializer list. The
    // window deletes the edit, so the pointer owns nothing.
    QWidget m_Window;
    QLineEdit* m_Edit;
};

// Activates `window` again. Not qWaitForWindowActive, which counts a
// window as active already while another of the application's has the focus.
void ActivateAgain(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
}

TEST_F(TextBoxTest, AnotherWindowEndsTheFocusAndAMenuDoesNot) {
    ShowAndActivate();
    box->setFocus();
    QMenu menu;
    menu.addAction("item");
    menu.popup(box->mapToGlobal(QPoint(0, 0)));
    // Waits until the menu is really on screen; closing it earlier would not put the focus rule to
    // the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(log, "G0") << "a menu is no change of focus";

    box->SetText("");  // Validate would cancel: another window does not ask it
    OtherWindow other;
    other.Activate();
    // L0 comes without a V0 before it, although the empty box would have refused.
    EXPECT_EQ(log, "G0L0");
    ActivateAgain(*window);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(log, "G0L0G0");
}

// Both boxes reject everything. The focus goes to another window and comes
// back to the second box; moving it to the first box then asks the second
// box alone, which keeps the focus.
TEST_F(TextBoxTest, TwoBoxesThatRejectEverythingAskOnceAcrossAWindowTrip) {
    // Replaces the fixture's handler, so this box now refuses whatever its text is.
    box->OnValidate([this](int16_t i, bool& cancel) {
        log += "V" + std::to_string(i);
        cancel = true;
    });
    other->OnGotFocus([this](int16_t i) { log += "G" + std::to_string(i); });
    other->OnValidate([this](int16_t i, bool& cancel) {
        log += "V" + std::to_string(i);
        cancel = true;
    });
    other->OnLostFocus([this](int16_t i) { log += "L" + std::to_string(i); });
    ShowAndActivate();
    box->setFocus();
    OtherWindow elsewhere;
    elsewhere.Activate();
    other->setFocus();  // the inactive window's focus child, as a click makes it
    ActivateAgain(*window);
    ASSERT_TRUE(other->hasFocus());
    box->setFocus();
    EXPECT_TRUE(other->hasFocus());
    // G0 and L0 come from the first box before and at the change of window, G1 from the return to
    // the second box, and V1 from its refusal. Nothing may follow: asking the first box while the
    // focus goes back would bring in its refusal as well.
    EXPECT_EQ(log, "G0L0G1V1");
}

// Typing "1a2x" leaves "12y", as a is dropped and x is turned into y. Backspace makes it "12", and
// the arrow puts the cursor between the two digits. There 3 and 4 are inserted, which gives
// "1342", and 5 and 6 no longer fit into four characters. The handler sees them all the same, so
// it is called before the limit applies.
TEST_F(TextBoxTest, KeyPressFiltersTypedKeysAndMaxLengthLimitsThem) {
    box->SetMaxLength(4);
    std::vector<int> seen;
    box->OnKeyPress([&](int16_t, int16_t key) {
        seen.push_back(key);
        if (key == 'x') return int16_t{'y'};
        // Backspace has to be let through by its code 8, or the filter for digits would disable
        // it.
        return (key >= '0' && key <= '9') || key == 8 ? key : int16_t{0};
    });
    ShowAndActivate();
    box->setFocus();
    QTest::keyClicks(box, "1a2x");
    EXPECT_EQ(box->Text(), "12y");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Left);  // no character: edits without KeyPress
    QTest::keyClicks(box, "3456");
    EXPECT_EQ(box->Text(), "1342");
    EXPECT_EQ(seen, (std::vector<int>{'1', 'a', '2', 'x', 8, '3', '4', '5', '6'}));
}

// Qt's line edits normally claim Ctrl+C for copying. Here the window's shortcut must fire instead,
// and the box must not report the key.
TEST_F(TextBoxTest, SetTextFromCodeRaisesNothingAndWindowShortcutsWin) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), window.get());
    int fired = 0;
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
    int keys = 0;
    box->OnKeyPress([&](int16_t, int16_t key) { ++keys; return key; });
    ShowAndActivate();
    box->setFocus();
    // Removes the G0 of the line before, so that the log covers only SetText() and the shortcut.
    log.clear();
    box->SetText("16");
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(log, "");
    EXPECT_EQ(box->Text(), "16");
}

class DropDownListTest : public FormFixture {};

// The second SetListIndex(0) changes nothing and raises no click. The handler reads the index
// itself, so the new value must be in place before it is called.
TEST_F(DropDownListTest, StartsEmptyAndClicksOnEveryIndexChange) {
    // Created on the stack after the fixture's window, so it is destroyed first and leaves its
    // parent before the window deletes its children.
    forms::DropDownList list(window.get(), {"one", "two", "three"});
    std::vector<int> clicks;
    list.OnClick([&] { clicks.push_back(list.ListIndex()); });
    EXPECT_EQ(list.ListIndex(), -1);
    list.SetListIndex(0);
    list.SetListIndex(0);
    list.SetListIndex(2);
    EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
}

TEST_F(DropDownListTest, KeyPressSeesTheKeyAndTheListStillGetsIt) {
    auto* list = new forms::DropDownList(window.get(), {"alpha", "beta"});
    list->setGeometry(4, 4, 120, 21);
    list->SetListIndex(0);
    std::vector<int> keys;
    // Returns the key unchanged, which lets the list go on with it: b finds "beta" at index 1, and
    // 7 matches no entry and leaves the index there.
    list->OnKeyPress([&](int16_t key) { keys.push_back(key); return key; });
    ShowAndActivate();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_B);
    QTest::keyClick(list, Qt::Key_7);
    EXPECT_EQ(keys, (std::vector<int>{'b', '7'}));
    EXPECT_EQ(list->ListIndex(), 1);  // the list's own search saw "b"
}

// What a screen reader reads of a closed list: the description follows the
// choice, and so does the item list's selection while the list has the focus.
TEST_F(DropDownListTest, ChoiceIsTheDescriptionAndTheItemListsSelection) {
    auto* list = new forms::DropDownList(window.get(), {"Normal note", "Double note", "Triplet note"});
    auto* other = new QLineEdit(window.get());
    const auto selected = [list] {
        const QModelIndexList rows = list->view()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].data().toString() : QString("%1 rows").arg(rows.size());
    };
    ShowAndActivate();
    other->setFocus();
    list->SetListIndex(0);
    EXPECT_EQ(list->accessibleDescription(), "Normal note");
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(selected(), "Normal note");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->accessibleDescription(), "Double note");
    EXPECT_EQ(selected(), "Double note");
    EXPECT_EQ(list->view()->currentIndex().row(), 1);
}

class StaticControlsTest : public FormFixture {};

// Counts the mouse presses that reach it, so a press taken by a child shows as a missing count.
struct ClickCounter : QWidget {
    using QWidget::QWidget;
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(StaticControlsTest, LabelTakesClicksAndFrameLetsThemThrough) {
    auto* form = new ClickCounter(window.get());
    form->setGeometry(0, 0, 300, 200);
    auto* label = new forms::Label(form, 10, 10, "Number of bars");
    auto* frame = new forms::Shape(form, QRect(5, 60, 100, 80), 0x808080);
    ShowAndActivate();
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Number of bars"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(form->presses, 0);
    // The frame's geometry is relative to the form, so its points can be used as click positions
    // there: the centre is (54, 99), the corner (5, 60). Neither the inside nor the outline may
    // swallow a click.
    QTest::mouseClick(form, Qt::LeftButton, {}, frame->geometry().center());
    QTest::mouseClick(form, Qt::LeftButton, {}, frame->geometry().topLeft());
    EXPECT_EQ(form->presses, 2);
}

// The colour has red in its lowest byte, so 0x0000FF is red and not blue. The grab is 40 by 30,
// which makes (39, 29) its last pixel, and the middle must show the white given to the window.
TEST_F(StaticControlsTest, FrameDrawsItsOutlineOnly) {
    window->setStyleSheet("background: white");
    window->setAutoFillBackground(true);
    auto* frame = new forms::Shape(window.get(), QRect(10, 10, 40, 30), 0x0000FF);  // red
    ShowAndActivate();
    const QImage image = frame->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(39, 29), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(255, 255, 255));
}

}  // namespace
