// The Mode menu's Bars window on a real main window: what it reads of the
// display, what its two "Use" buttons enter there, and the sample rate it
// shares with the other tools.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "main_window_fixture.h"
#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/bars_window.h"
#include "tool_windows/samples_window.h"

namespace tembrix::testing {
namespace {

class BarsTool : public MainWindowTest {
protected:
    tool_windows::BarsWindow& OpenBars() {
        MenuItem(*window, {"Mode", "Bars..."})->trigger();
        EXPECT_NE(OpenedTool<tool_windows::BarsWindow>(), nullptr);
        return *OpenedTool<tool_windows::BarsWindow>();
    }
    static QString Shown(tool_windows::BarsWindow& bars, const char* name) {
        return Named<QLabel>(bars, name)->text().replace(QChar(0x00A0), ' ');
    }
    bool KeyboardIsTheCalculators() {
        return QTest::qWaitFor([this] {
            QWidget* focus = QApplication::focusWidget();
            return QGuiApplication::focusWindow() == window->windowHandle() && focus && focus->window() == window.get();
        });
    }
};

TEST_F(BarsTool, OpensOnceAsAWindowOfTheCalculatorsAndFollowsItsDisplay) {
    Keys("92");
    tool_windows::BarsWindow& bars = OpenBars();
    EXPECT_EQ(bars.windowTitle(), "Bars");
    ASSERT_TRUE(HasKeys(bars));
    EXPECT_EQ(QApplication::focusWidget(), Named<QLineEdit>(bars, "Number of bars"));
    EXPECT_EQ(bars.windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(bars.windowIcon().availableSizes(), window->windowIcon().availableSizes());
    EXPECT_EQ(Shown(bars, "Length in seconds"), "10.434783 s");  // 4 bars of 4/4

    Keys("*2=");
    QTest::qWait(0);
    EXPECT_EQ(Shown(bars, "Tempo"), "184.000 Bpm in quarter notes");
    // Closed, it is not kept current; opened again, it is the same window, current.
    bars.close();
    Keys("0");
    QTest::qWait(0);
    EXPECT_EQ(Shown(bars, "Tempo"), "184.000 Bpm in quarter notes");
    EXPECT_EQ(&OpenBars(), &bars);
    EXPECT_EQ(Shown(bars, "Tempo"), "1840.000 Bpm in quarter notes");
}

// The length comes in as a typed number in Seconds, its button selected
// without converting, and the keyboard is the calculator's again.
TEST_F(BarsTool, UseEntersTheLengthInSeconds) {
    Keys("92");
    tool_windows::BarsWindow& bars = OpenBars();
    ASSERT_TRUE(HasKeys(bars));
    QTest::keyClick(Named<QLineEdit>(bars, "Number of bars"), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(Display(), "10.434783");
    EXPECT_EQ(State().g_SumConversion, 1);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 1);
    EXPECT_TRUE(KeyboardIsTheCalculators());
    Keys("1");  // a typed entry: a digit extends it
    EXPECT_EQ(Display(), "10.4347831");
}

TEST_F(BarsTool, LoopTempoUseEntersItInBpmAtItsThreePlaces) {
    Probe().OptConvGroup().Select(2);  // Hz, then the Sound panel
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    tool_windows::BarsWindow& bars = OpenBars();
    Named<QComboBox>(bars, "Time signature")->setCurrentText("3/4");
    Retype(Named<QLineEdit>(bars, "Loop length"), "3.5");
    Retype(Named<QLineEdit>(bars, "Bars in the loop"), "2");
    QTest::mouseClick(Named<QPushButton>(bars, "Use the tempo of the loop"), Qt::LeftButton);
    EXPECT_EQ(Display(), "102.857");
    EXPECT_EQ(State().g_SumConversion, 0);
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    // The display now holds that tempo: the loop is two bars at it.
    QTest::qWait(0);
    EXPECT_EQ(Shown(bars, "Whole bars and beats"), "2 bars and 0.000 beats");

    Keys("1/0=");
    QTest::mouseClick(Named<QPushButton>(bars, "Use the tempo of the loop"), Qt::LeftButton);
    EXPECT_EQ(Shown(bars, "Why there is no loop tempo"), "The calculator shows a failure: press Clear (Del) there first.");
}

TEST_F(BarsTool, SampleRateIsTheOneTheOtherToolsShare) {
    MenuItem(*window, {"Mode", "Samples..."})->trigger();
    tool_windows::SamplesWindow& samples = *OpenedTool<tool_windows::SamplesWindow>();
    QComboBox* const samplesRate = Named<QComboBox>(samples, "Sample rate");
    samplesRate->setCurrentIndex(samplesRate->findText("44.1 kHz"));
    Keys("120");
    tool_windows::BarsWindow& bars = OpenBars();
    QComboBox* const barsRate = Named<QComboBox>(bars, "Sample rate");
    EXPECT_EQ(barsRate->currentText(), "44.1 kHz");
    EXPECT_EQ(Shown(bars, "Length in samples"), "352800.00 samples");  // 8 s
    barsRate->setCurrentIndex(barsRate->findText("96 kHz"));
    EXPECT_EQ(Probe().SampleRate(), 96000);
    EXPECT_EQ(samplesRate->currentText(), "96 kHz");
    EXPECT_EQ(Shown(bars, "Length in samples"), "768000.00 samples");
}

}  // namespace
}  // namespace tembrix::testing
