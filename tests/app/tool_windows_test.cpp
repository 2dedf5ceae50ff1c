// The Mode menu's tool windows on a real main window: Tap Tempo and Delay
// Times, and where every tool puts the keyboard focus.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>

#include "app/help_window.h"
#include "engine/key_codes.h"
#include "main_window_fixture.h"
#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"
#include "tool_windows/tap_tempo_window.h"
#include "tool_windows/varispeed_window.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class ToolWindows : public MainWindowTest {
protected:
    tool_windows::TapTempoWindow& OpenTapTempo() { return OpenTool<tool_windows::TapTempoWindow>("Tap Tempo..."); }
    tool_windows::DelayTimesWindow& OpenDelayTimes() { return OpenTool<tool_windows::DelayTimesWindow>("Delay Times..."); }
    QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
    bool KeyboardIsTheCalculators() {
        return QTest::qWaitFor([this] {
            QWidget* focus = QApplication::focusWidget();
            return QGuiApplication::focusWindow() == window->windowHandle() && focus && focus->window() == window.get();
        });
    }
    tool_windows::TapTempoWindow& TappedAt120() {
        tool_windows::TapTempoWindow& tap = OpenTapTempo();
        for (uint64_t ms : {100, 600, 1100}) PressAt(Named<QWidget>(tap, "Tap area"), ms);
        return tap;
    }
};

// Each tool opens on the box a user types into first.
TEST_F(ToolWindows, ToolsOpenWithTheFocusWhereTypingStarts) {
    struct Case {
        QAction* item;
        std::function<QWidget*()> tool;
        const char* control;
    };
    const Case cases[] = {{MenuItem(*window, {"Mode", "Pitch..."}), [this] { return OpenedTool<tool_windows::PitchWindow>(); }, "Note"},
                          {MenuItem(*window, {"Mode", "Varispeed..."}), [this] { return OpenedTool<tool_windows::VarispeedWindow>(); }, "Target tempo in Bpm"},
                          {MenuItem(*window, {"Mode", "Samples..."}), [this] { return OpenedTool<tool_windows::SamplesWindow>(); }, "Length in ms"},
                          {MenuItem(*window, {"Mode", "Level Sum..."}), [this] { return OpenedTool<tool_windows::LevelSumWindow>(); }, "Level to add in dB"}};
    for (const Case& c : cases) {
        c.item->trigger();
        QWidget* tool = c.tool();
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->windowTitle().toStdString());
        ASSERT_TRUE(HasKeys(*tool));
        QLineEdit* const box = Named<QLineEdit>(*tool, c.control);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The first key goes into the box, in place of what it showed.
        QTest::keyClicks(QApplication::focusWidget(), "5");
        EXPECT_EQ(box->text(), "5");
        tool->close();
    }
}

// The focus is drawn wherever it came from: on the sample rate list given it
// by a click, not only after Tab.
TEST_F(ToolWindows, ToolFocusIsAlwaysDrawn) {
    MenuItem(*window, {"Mode", "Samples..."})->trigger();
    tool_windows::SamplesWindow& samples = *OpenedTool<tool_windows::SamplesWindow>();
    ASSERT_TRUE(HasKeys(samples));
    QComboBox* rate = Named<QComboBox>(samples, "Sample rate");
    rate->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(rate->hasFocus());
    const QImage focused = rate->grab().toImage();
    Named<QLineEdit>(samples, "Length in ms")->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(rate->hasFocus());
    EXPECT_NE(rate->grab().toImage(), focused);
}

// Alt+U acts inside its key press, so a key typed after it is the
// calculator's: no animated click delays it.
TEST_F(ToolWindows, MnemonicsActAtOnce) {
    tool_windows::TapTempoWindow& tap = TappedAt120();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    QTest::keyClick(&tap, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(Display(), "120");
    QTest::keyClick(&tap, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "- Bpm");
}

// A window manager may grant the tool's own activation, asked for at the
// press on "Use", after the keyboard came back here: the keyboard comes back
// once more. Later, the user's own choice of the tool stands.
TEST_F(ToolWindows, UseKeepsTheKeyboardWhenTheToolIsActivatedLate) {
    tool_windows::TapTempoWindow& tap = TappedAt120();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    QTest::mouseClick(Named<QPushButton>(tap, "Use"), Qt::LeftButton);
    ASSERT_TRUE(KeyboardIsTheCalculators());
    QSignalSpy activated(qGuiApp, &QGuiApplication::focusWindowChanged);
    tap.activateWindow();  // the late activation
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(activated.begin(), activated.end(),
                           [&](const QList<QVariant>& args) { return args.at(0).value<QWindow*>() == tap.windowHandle(); });
    }));
    EXPECT_TRUE(KeyboardIsTheCalculators());
    Keys("*2=");
    EXPECT_EQ(Display(), "240");

    QTest::qWait(600);
    tap.activateWindow();
    EXPECT_TRUE(HasKeys(tap));
}

// Under a screen reader Qt gives key events no timestamp: those taps are
// timed by the clock, and a switch between the two scales starts a new run.
TEST_F(ToolWindows, TapsWithoutATimestampAreTimedByTheClock) {
    uint64_t now = 0;
    tool_windows::TapTempoWindow tap([](const Decimal&) { return true; }, {}, [&now] { return now; });
    tap.show();
    for (uint64_t ms : {700000, 700500, 701000, 701500}) {
        now = ms;
        KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_Space, 0);
    }
    EXPECT_EQ(ShownIn(tap, "Taps"), "4 taps");
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
    EXPECT_EQ(Named<QWidget>(tap, "Tap area")->accessibleDescription(), "120.0 Bpm, 4 taps");
    now = 702000;
    PressAt(Named<QWidget>(tap, "Tap area"), 701800);   // a click, on the event's own scale
    EXPECT_EQ(ShownIn(tap, "Taps"), "1 tap: tap again");
    EXPECT_EQ(Named<QWidget>(tap, "Tap area")->accessibleDescription(), "1 tap: tap again");
    PressAt(Named<QWidget>(tap, "Tap area"), 702300);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
}

// Tab reaches every button; Space and Enter press the focused one, and T
// still taps.
TEST_F(ToolWindows, TapTempoButtonsTakeTheFocusAndTheirKeys) {
    tool_windows::TapTempoWindow& tap = OpenTapTempo();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Named<QWidget>(tap, "Tap area"))->text(QAccessible::Name), "Tap area");
    for (uint64_t ms : {1000, 1500}) PressAt(Named<QWidget>(tap, "Tap area"), ms);
    ASSERT_EQ(tap.focusWidget(), Named<QWidget>(tap, "Tap area"));
    std::vector<QString> focused;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(tap.focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(tap.focusWidget());
        focused.push_back(button == nullptr ? QString() : button->accessibleName().isEmpty() ? button->text() : button->accessibleName());
    }
    EXPECT_EQ(focused, (std::vector<QString>{"&Use", "&Reset", "Double the tempo", "Halve the tempo"}));
    QTest::keyClick(tap.focusWidget(), Qt::Key_Space);   // Halve
    EXPECT_EQ(ShownIn(tap, "Tempo"), "60.0 Bpm");
    Named<QPushButton>(tap, "Double the tempo")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tap.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
    EXPECT_EQ(ShownIn(tap, "Taps"), "2 taps");
    KeyAt(tap.focusWidget(), Qt::Key_T, 2000);
    EXPECT_EQ(ShownIn(tap, "Taps"), "3 taps");
}

// Choosing a tool again brings back its window, also from the task bar.
TEST_F(ToolWindows, ChoosingAToolAgainRestoresItsMinimizedWindow) {
    for (QAction* item : {MenuItem(*window, {"Mode", "Tap Tempo..."}), MenuItem(*window, {"Mode", "Delay Times..."})}) {
        item->trigger();
        QWidget* tool = item == MenuItem(*window, {"Mode", "Tap Tempo..."}) ? static_cast<QWidget*>(OpenedTool<tool_windows::TapTempoWindow>())
                                                      : static_cast<QWidget*>(OpenedTool<tool_windows::DelayTimesWindow>());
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
    for (QAction* tool : {MenuItem(*window, {"Mode", "Tap Tempo..."}), MenuItem(*window, {"Mode", "Delay Times..."}), MenuItem(*window, {"Mode", "Pitch..."}), MenuItem(*window, {"Mode", "Varispeed..."}),
                          MenuItem(*window, {"Mode", "Samples..."}), MenuItem(*window, {"Mode", "Level Sum..."})})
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
    tool_windows::TapTempoWindow& tap = OpenTapTempo();
    tap.activateWindow();
    ASSERT_TRUE(HasKeys(tap));
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_Delete);  // Clear in the main window
    EXPECT_EQ(Display(), "12");
}

TEST_F(ToolWindows, UseTypesTheTempoInBpmOnTheMusicalPanel) {
    Probe().OptConvGroup().Select(2);  // Hz selected, then the Sound panel
    Keys("2+");
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    tool_windows::TapTempoWindow& tap = OpenTapTempo();
    for (uint64_t ms : {100, 550, 1000}) PressAt(Named<QWidget>(tap, "Tap area"), ms);  // 133.333 Bpm
    QTest::mouseClick(Named<QPushButton>(tap, "Use"), Qt::LeftButton);
    EXPECT_EQ(Display(), "133.33");
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_TRUE(Probe().OptConv(0)->isVisible());
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);
    EXPECT_EQ(State().g_SumConversion, 0);
    Keys("=");  // the entry is the second operand, as if typed
    EXPECT_EQ(Display(), "135.33");
}

TEST_F(ToolWindows, UseWhileAFailureIsShownLeavesTheCalculatorAlone) {
    Keys("1/0=");
    const std::string failure = Display();
    tool_windows::TapTempoWindow& tap = OpenTapTempo();
    PressAt(Named<QWidget>(tap, "Tap area"), 100);
    PressAt(Named<QWidget>(tap, "Tap area"), 700);
    Click(tap, "Use");
    EXPECT_EQ(Display(), failure);
    EXPECT_FALSE(ShownIn(tap, "Message").isEmpty());
    Click(tap, "Reset");
    EXPECT_EQ(ShownIn(tap, "Tempo"), "- Bpm");
    EXPECT_TRUE(ShownIn(tap, "Message").isEmpty());
}

TEST_F(ToolWindows, DelayTableFollowsTheDisplayUnitAndPanelInputs) {
    Keys("120");
    tool_windows::DelayTimesWindow& delays = OpenDelayTimes();
    EXPECT_EQ(delays.windowTitle(), "Delay Times");
    EXPECT_EQ(Cell(delays, 2, 0), "1/4");
    EXPECT_EQ(Cell(delays, 2, 1), "500.000");
    EXPECT_EQ(ShownIn(delays, "Delay table heading"), "Delay times at 120.000 Bpm");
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
    EXPECT_EQ(ShownIn(delays, "Delay table heading").toStdString(), "Delay times at 1200.000 Bpm, from " + Display() + " Seconds");

    // The beats per bar change the tempo the seconds stand for.
    Probe().TxtValue(1)->SetText("8");
    QTest::qWait(0);
    EXPECT_EQ(Cell(delays, 2, 1), "100.000");

    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    QTest::qWait(0);
    EXPECT_EQ(Named<QTableWidget>(delays, "Delay times")->rowCount(), 0);
    EXPECT_EQ(ShownIn(delays, "Delay table heading"), "The display shows a value in dBspl, not a tempo.");
}

// A closed table costs nothing on the keys typed meanwhile (each refresh
// takes about half a millisecond); opening it again shows the display as it
// is then.
TEST_F(ToolWindows, ClosedDelayTableWaitsForItsReopening) {
    Keys("120");
    tool_windows::DelayTimesWindow& delays = OpenDelayTimes();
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
    tool_windows::DelayTimesWindow& delays = OpenDelayTimes();
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 1), true);
    Click(delays, "Copy");
    EXPECT_EQ(Clipboard()->text(), "500.000");
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    Click(delays, "Copy");
    EXPECT_EQ(Clipboard()->text(), "500.000\t750.000\n250.000\t375.000");

    // Ctrl+C in the table copies the whole selection, not only the current cell.
    delays.activateWindow();
    ASSERT_TRUE(HasKeys(delays));
    Named<QTableWidget>(delays, "Delay times")->setFocus();
    Named<QTableWidget>(delays, "Delay times")->setRangeSelected(QTableWidgetSelectionRange(0, 4, 1, 4), true);
    Clipboard()->setText("sentinel");
    QTest::keyClick(Named<QTableWidget>(delays, "Delay times"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->text(), "0.500\n1.000\n500.000\t750.000\n250.000\t375.000");

    Click(delays, "Copy Table");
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
    Click(delays, "Copy Table");
    EXPECT_EQ(Clipboard()->text(), "sentinel");
    EXPECT_EQ(ShownIn(delays, "Delay table heading"), "The display does not show a number.");
}

}  // namespace
}  // namespace tembrix::testing
