#include <QAction>
#include <QMenu>
#include <QTimer>

#include <functional>

#include "main_window_fixture.h"
#include "platform/win32/form_qt.h"
#include "tests/support/popup.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class PanelEvents : public MainWindowTest {};

// Bpm 120 with one bar of four beats lasts 0.5 seconds.
TEST_F(PanelEvents, UnitClickConvertsOnlyWhenTheButtonBecomesSelected) {
    Probe().TxtValue(1)->SetText("4");
    Keys("120");
    QTest::mouseClick(Probe().OptConv(1), Qt::LeftButton);
    EXPECT_EQ(Display(), "0.5");
    EXPECT_EQ(State().g_SumConversion, 1);
    Keys("5");  // the result is the entry: the next digit extends it
    EXPECT_EQ(Display(), "0.55");
    QTest::mouseClick(Probe().OptConv(1), Qt::LeftButton);  // already selected
    EXPECT_EQ(Display(), "0.55");
    EXPECT_FALSE(Probe().OptConv(0)->isChecked());
}

TEST_F(PanelEvents, OneGroupAcrossBothPanels) {
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    QTest::mouseClick(Probe().OptConv(4), Qt::LeftButton);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 4);
    EXPECT_FALSE(Probe().OptConv(0)->isChecked());
    EXPECT_EQ(State().g_SumConversion, 4);
}

TEST_F(PanelEvents, RejectedBoxContentIsRestoredAndValidateKeepsTheFocus) {
    forms::TextBox* box = Probe().TxtValue(0);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "1025");
    Probe().TxtValue(1)->setFocus();  // another control of the form: Validate
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->Text(), "1");

    box->selectAll();
    QTest::keyClicks(box, "12x");  // the letter is dropped and 12 becomes the restore text
    EXPECT_EQ(box->Text(), "12");
    QTest::keyClicks(box, "00");
    // A keypad key is no control of the form: only LostFocus, which restores.
    QWidget* key = KeyWidget(0);
    key->setFocus();
    EXPECT_TRUE(key->hasFocus());
    EXPECT_EQ(box->Text(), "12");
    EXPECT_EQ(box->Tag(), "12");
}

// Where the focus goes between the two boxes: help (F1) or a Mode tool.
struct FocusTrip {
    const char* name;
    std::function<void(QWidget& window, QWidget* box)> open;
};

class BoxFocusTrip : public MainWindowTest, public ::testing::WithParamInterface<FocusTrip> {
protected:
    // Empties the box through the keyboard and types a lone point and a
    // rejected key, which makes the point its restore text.
    static void TypeLonePointAndRejectedKey(forms::TextBox* box) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, ".+");
        ASSERT_EQ(box->Text(), ".");
        ASSERT_EQ(box->Tag(), ".");
    }
    // A click into the inactive main window: the press gives the box the
    // window's focus, and the window's activation then hands it the focus.
    void ClickIntoInactiveWindow(forms::TextBox* box) {
        QTest::mouseClick(box, Qt::LeftButton);
        window->activateWindow();
        // Not qWaitForWindowActive: the window counts as active already while
        // a window it owns has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
        ASSERT_TRUE(box->hasFocus());
    }
};

// A box left for another window ends its focus there; a box whose restore
// text is no number falls back to its last accepted text, so the two boxes
// cannot take the focus from each other without end.
TEST_P(BoxFocusTrip, TwoBoxesLeftWithALonePointDoNotFightForTheFocus) {
    forms::TextBox* bars = Probe().TxtValue(0);
    forms::TextBox* beats = Probe().TxtValue(1);
    beats->SetText("4");
    QTest::mouseClick(beats, Qt::LeftButton);
    ASSERT_TRUE(beats->hasFocus());
    TypeLonePointAndRejectedKey(beats);

    GetParam().open(*window, beats);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != window.get(); }, 5000));
    EXPECT_EQ(beats->Text(), "4") << "the trip away restores the last accepted text";

    ClickIntoInactiveWindow(bars);
    TypeLonePointAndRejectedKey(bars);
    QTest::mouseClick(beats, Qt::LeftButton);
    EXPECT_TRUE(bars->hasFocus()) << "Validate keeps the focus in the rejected box";
    EXPECT_EQ(bars->Text(), "1");
    QTest::mouseClick(beats, Qt::LeftButton);
    EXPECT_TRUE(beats->hasFocus()) << "the restored box lets the focus go";
    EXPECT_EQ(bars->Text(), "1");
    EXPECT_EQ(beats->Text(), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Trips, BoxFocusTrip,
    ::testing::Values(FocusTrip{"Help", [](QWidget&, QWidget* box) { QTest::keyClick(box, Qt::Key_F1); }},
                      FocusTrip{"TapTempo", [](QWidget& w, QWidget*) { MenuItem(w, {"Mode", "Tap Tempo..."})->trigger(); }},
                      FocusTrip{"DelayTimes", [](QWidget& w, QWidget*) { MenuItem(w, {"Mode", "Delay Times..."})->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelEvents, KeysTypedOnAUnitButtonOrTheNoteListReachTheCalculator) {
    Probe().OptConv(0)->setFocus();
    QTest::keyClicks(Probe().OptConv(0), "7+");
    Probe().CmbConv()->setFocus();
    QTest::keyClicks(Probe().CmbConv(), "5");
    QTest::keyClick(Probe().CmbConv(), Qt::Key_Return);
    EXPECT_EQ(Display(), "12");
    EXPECT_EQ(Probe().CmbConv()->ListIndex(), 0);
}

TEST_F(PanelEvents, ChoosingANoteTypeSetsItAtOnce) {
    Probe().CmbConv()->SetListIndex(2);
    EXPECT_EQ(State().m_NoteType, 2);
}

TEST_F(PanelEvents, BackgroundAndFrameClicksFocusTheCurrentUnit) {
    Probe().OptConvGroup().Select(2);
    ASSERT_EQ(State().g_SumConversion, 2);
    Probe().TxtValue(1)->setFocus();
    ClickClient({100, 190});  // inside the Musical frame, on no control
    EXPECT_TRUE(Probe().OptConv(2)->hasFocus());
    Probe().TxtValue(1)->setFocus();
    ClickClient({214, 240});  // bare background
    EXPECT_TRUE(Probe().OptConv(2)->hasFocus());
    Probe().TxtValue(1)->setFocus();
    QTest::mouseClick(Probe().Lbl(0), Qt::LeftButton);  // a label takes its click
    EXPECT_TRUE(Probe().TxtValue(1)->hasFocus());
}

TEST_F(PanelEvents, SignaturePopupFillsTheBoxBesideItsButton) {
    struct Row {
        w32::HWND button;
        int16_t box;
    };
    for (const Row& row : {Row{keypad::controls::State().g_SigButton0, 0}, Row{keypad::controls::State().g_SigButton1, 1}}) {
        QWidget* button = w32::WidgetOf(row.button);
        ASSERT_NE(button, nullptr);
        QPoint at;
        ChooseInPopup("16", &at);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Probe().TxtValue(row.box)->Text(), "16");
        EXPECT_EQ(Probe().TxtValue(row.box)->Tag(), "1");  // set from code: no handler ran
        EXPECT_EQ(State().g_TextSig, row.box);
        EXPECT_EQ(at, button->mapToGlobal(QPoint(0, button->height())));
        // The offscreen platform leaves no window active after a pop-up; the
        // window's focus child is what gets the keys once it is active again.
        EXPECT_EQ(window->focusWidget(), Probe().OptConv(0));
    }
}

}  // namespace
}  // namespace tembrix::testing
