// The Mode menu's Tap Tempo and Delay Times windows on a real main window.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "app/delay_times_window.h"
#include "app/help_window.h"
#include "app/tap_tempo_window.h"
#include "engine/key_codes.h"
#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class ToolWindows : public MainWindowTest {
protected:
    app::TapTempoWindow& OpenTapTempo() {
        Probe().MnuTapTempo()->trigger();
        EXPECT_NE(Probe().TapTempo(), nullptr);
        return *Probe().TapTempo();
    }
    app::DelayTimesWindow& OpenDelayTimes() {
        Probe().MnuDelayTimes()->trigger();
        EXPECT_NE(Probe().DelayTimes(), nullptr);
        return *Probe().DelayTimes();
    }
    // Input events sent at once, each with its own timestamp: the tempo
    // must come from the timestamps.
    static void Press(QWidget* area, uint64_t ms, QEvent::Type type = QEvent::MouseButtonPress) {
        const QPointF at(20, 20);
        QMouseEvent press(type, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(ms);
        QApplication::sendEvent(area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setTimestamp(ms + 40);
        QApplication::sendEvent(area, &release);
    }
    static void Key(QWidget* area, Qt::Key key, uint64_t ms, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        press.setTimestamp(ms);
        QApplication::sendEvent(area, &press);
    }
    static QString Cell(app::DelayTimesWindow& delays, int row, int column) {
        const QTableWidgetItem* item = Named<QTableWidget>(delays, "Delay times")->item(row, column);
        return item ? item->text() : QString();
    }
    QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(ToolWindows, TapsByMouseAndKeysCountByTheirTimestamps) {
    app::TapTempoWindow& tap = OpenTapTempo();
    EXPECT_TRUE(tap.isVisible());
    EXPECT_EQ(tap.windowTitle(), "Tap Tempo");
    EXPECT_FALSE(Named<QPushButton>(tap, "Use")->isEnabled());
    Press(tap.TapArea(), 1000);
    EXPECT_EQ(tap.TapsShown(), "1 tap: tap again");
    Press(tap.TapArea(), 1500);
    Press(tap.TapArea(), 2000);
    Press(tap.TapArea(), 2000, QEvent::MouseButtonDblClick);  // the same press again
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_EQ(tap.TapsShown(), "3 taps");
    Key(tap.TapArea(), Qt::Key_Space, 2500);
    Key(tap.TapArea(), Qt::Key_Return, 3000);
    Key(tap.TapArea(), Qt::Key_T, 3500);
    Key(tap.TapArea(), Qt::Key_T, 3600, true);  // a held key repeating
    Key(tap.TapArea(), Qt::Key_X, 3700);        // not a tap key
    EXPECT_EQ(tap.TapsShown(), "6 taps");
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_TRUE(Named<QPushButton>(tap, "Use")->isEnabled());
}

// Under a screen reader Qt gives key events no timestamp: those taps are
// timed by the clock, and a switch between the two scales starts a new run.
TEST_F(ToolWindows, TapsWithoutATimestampAreTimedByTheClock) {
    uint64_t now = 0;
    app::TapTempoWindow tap([](const Decimal&) { return true; }, [&now] { return now; });
    tap.show();
    for (uint64_t ms : {700000, 700500, 701000, 701500}) {
        now = ms;
        Key(tap.TapArea(), Qt::Key_Space, 0);
    }
    EXPECT_EQ(tap.TapsShown(), "4 taps");
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_EQ(tap.TempoSaid(), "120.0 Bpm, 4 taps");
    now = 702000;
    Press(tap.TapArea(), 701800);   // a click, on the event's own scale
    EXPECT_EQ(tap.TapsShown(), "1 tap: tap again");
    EXPECT_EQ(tap.TempoSaid(), "1 tap: tap again");
    Press(tap.TapArea(), 702300);
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
}

// Tab reaches every button; Space and Enter press the focused one, and T
// still taps.
TEST_F(ToolWindows, TapTempoButtonsTakeTheFocusAndTheirKeys) {
    app::TapTempoWindow& tap = OpenTapTempo();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tap.TapArea())->text(QAccessible::Name), "Tap area");
    for (uint64_t ms : {1000, 1500}) Press(tap.TapArea(), ms);
    ASSERT_EQ(tap.focusWidget(), tap.TapArea());
    std::vector<QString> focused;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(tap.focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(tap.focusWidget());
        focused.push_back(button == nullptr ? QString() : button->accessibleName().isEmpty() ? button->text() : button->accessibleName());
    }
    EXPECT_EQ(focused, (std::vector<QString>{"&Use", "&Reset", "Double the tempo", "Halve the tempo"}));
    QTest::keyClick(tap.focusWidget(), Qt::Key_Space);   // Halve
    EXPECT_EQ(tap.TempoShown(), "60.0 Bpm");
    Named<QPushButton>(tap, "Double the tempo")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tap.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_EQ(tap.TapsShown(), "2 taps");
    Key(tap.focusWidget(), Qt::Key_T, 2000);
    EXPECT_EQ(tap.TapsShown(), "3 taps");
}

// Choosing a tool again brings back its window, also from the task bar.
TEST_F(ToolWindows, ChoosingAToolAgainRestoresItsMinimizedWindow) {
    for (QAction* item : {Probe().MnuTapTempo(), Probe().MnuDelayTimes()}) {
        item->trigger();
        QWidget* tool = item == Probe().MnuTapTempo() ? static_cast<QWidget*>(Probe().TapTempo())
                                                      : static_cast<QWidget*>(Probe().DelayTimes());
        tool->showMinimized();
        ASSERT_TRUE(tool->isMinimized());
        item->trigger();
        EXPECT_FALSE(tool->isMinimized()) << tool->windowTitle().toStdString();
        EXPECT_TRUE(tool->isVisible());
    }
}

// Transient for the main window, so the desktop keeps them over it and
// places them there, each with the program's icon; still windows of their
// own, which the main window's shortcuts do not reach (below).
TEST_F(ToolWindows, BelongToTheMainWindowWithTheProgramIcon) {
    for (QAction* tool : {Probe().MnuTapTempo(), Probe().MnuDelayTimes(), Probe().MnuPitch(), Probe().MnuVarispeed(),
                          Probe().MnuSamples(), Probe().MnuLevelSum()})
        tool->trigger();
    app::ShowHelp(window.get());
    int tools = 0;
    for (QWidget* tool : QApplication::topLevelWidgets()) {
        if (tool == window.get() || !tool->isVisible()) continue;
        SCOPED_TRACE(tool->windowTitle().toStdString());
        ASSERT_NE(tool->windowHandle(), nullptr);
        EXPECT_EQ(tool->windowHandle()->transientParent(), window->windowHandle());
        EXPECT_EQ(tool->windowIcon().availableSizes(), window->windowIcon().availableSizes());
        EXPECT_EQ(tool->windowIcon().availableSizes().size(), 6);
        ++tools;
    }
    EXPECT_EQ(tools, 7);
}

TEST_F(ToolWindows, MainWindowShortcutsStayOutOfTheTapWindow) {
    Keys("12");
    app::TapTempoWindow& tap = OpenTapTempo();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    QTest::keyClick(tap.TapArea(), Qt::Key_Delete);  // Clear in the main window
    EXPECT_EQ(Display(), "12");
}

TEST_F(ToolWindows, UseTypesTheTempoInBpmOnTheMusicalPanel) {
    Probe().OptConvGroup().Select(2);  // Hz selected, then the Sound panel
    Keys("2+");
    Probe().MnuViewSound()->trigger();
    app::TapTempoWindow& tap = OpenTapTempo();
    for (uint64_t ms : {100, 550, 1000}) Press(tap.TapArea(), ms);  // 133.333 Bpm
    QTest::mouseClick(Named<QPushButton>(tap, "Use"), Qt::LeftButton);
    EXPECT_EQ(Display(), "133.33");
    EXPECT_TRUE(Probe().MnuViewMusical()->isChecked());
    EXPECT_TRUE(Probe().OptConv(0)->isVisible());
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);
    EXPECT_EQ(State().g_SumConversion, 0);
    Keys("=");  // the entry is the second operand, as if typed
    EXPECT_EQ(Display(), "135.33");
}

TEST_F(ToolWindows, UseWhileAFailureIsShownLeavesTheCalculatorAlone) {
    Keys("1/0=");
    const std::string failure = Display();
    app::TapTempoWindow& tap = OpenTapTempo();
    Press(tap.TapArea(), 100);
    Press(tap.TapArea(), 700);
    tap.Use();
    EXPECT_EQ(Display(), failure);
    EXPECT_FALSE(tap.MessageShown().isEmpty());
    tap.Reset();
    EXPECT_EQ(tap.TempoShown(), "- Bpm");
    EXPECT_TRUE(tap.MessageShown().isEmpty());
}

TEST_F(ToolWindows, DelayTableFollowsTheDisplayUnitAndPanelInputs) {
    Keys("120");
    app::DelayTimesWindow& delays = OpenDelayTimes();
    EXPECT_EQ(delays.windowTitle(), "Delay Times");
    EXPECT_EQ(Cell(delays, 2, 0), "1/4");
    EXPECT_EQ(Cell(delays, 2, 1), "500.000");
    EXPECT_EQ(delays.Caption(), "Delay times at 120.000 Bpm");
    Keys("0");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "50.000");  // 1200 Bpm

    // The conversion writes the display before it changes the unit: the
    // table must see both, and so stay at 1200 Bpm.
    Probe().TxtValue(1)->SetText("4");
    Probe().CmbConv()->SetListIndex(2);
    Probe().OptConvGroup().Select(1);
    ASSERT_NE(Display(), "1200");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "50.000");
    EXPECT_EQ(delays.Caption(), "Delay times at 1200.000 Bpm");

    // The beats per bar change the tempo the seconds stand for.
    Probe().TxtValue(1)->SetText("8");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "100.000");

    Probe().MnuViewSound()->trigger();
    QTest::qWait(0);
    EXPECT_EQ(Named<QTableWidget>(delays, "Delay times")->rowCount(), 0);
    EXPECT_EQ(delays.Caption(), "The display shows a value in dBspl, not a tempo.");
}

// A closed table costs nothing on the keys typed meanwhile (each refresh
// takes about half a millisecond); opening it again shows the display as it
// is then.
TEST_F(ToolWindows, ClosedDelayTableWaitsForItsReopening) {
    Keys("120");
    app::DelayTimesWindow& delays = OpenDelayTimes();
    EXPECT_EQ(Cell(delays, 2, 1), "500.000");
    delays.close();
    Keys("0");
    Probe().TxtValue(1)->SetText("4");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "500.000");
    EXPECT_EQ(&OpenDelayTimes(), &delays);
    EXPECT_TRUE(delays.isVisible());
    EXPECT_EQ(Cell(delays, 2, 1), "50.000");  // 1200 Bpm
    Keys("0");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "5.000");  // open again, it follows the display
}

TEST_F(ToolWindows, CopyGivesTheSelectedCellsOrTheWholeTable) {
    Keys("120");
    app::DelayTimesWindow& delays = OpenDelayTimes();
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 1), true);
    delays.CopySelection();
    EXPECT_EQ(Clipboard()->text(), "500.000");
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    delays.CopySelection();
    EXPECT_EQ(Clipboard()->text(), "500.000\t750.000\n250.000\t375.000");

    // Ctrl+C in the table copies the whole selection, not only the current cell.
    delays.activateWindow();
    ASSERT_TRUE(HasKeys(delays));
    Named<QTableWidget>(delays, "Delay times")->setFocus();
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(0, 4, 1, 4), true);
    Clipboard()->setText("sentinel");
    QTest::keyClick(Named<QTableWidget>(delays, "Delay times"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->text(), "0.500\n1.000\n500.000\t750.000\n250.000\t375.000");

    delays.CopyTable();
    const QStringList lines = Clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 9);  // the captions, seven rows, and the last line's end
    EXPECT_EQ(lines[0], "Note\tStraight ms\tDotted ms\tTriplet ms\tStraight Hz\tDotted Hz\tTriplet Hz"
                        "\tStraight samples\tDotted samples\tTriplet samples");
    EXPECT_EQ(lines[3], "1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\t24000.00\t36000.00\t16000.00");

    // An empty table copies nothing.
    Clipboard()->setText("sentinel");
    Probe().OnKeyExecute(keys::kClear);
    Keys("1/0=");
    QTest::qWait(0);
    delays.CopyTable();
    EXPECT_EQ(Clipboard()->text(), "sentinel");
    EXPECT_EQ(delays.Caption(), "The display does not show a number.");
}

}  // namespace
}  // namespace tembrix::testing
