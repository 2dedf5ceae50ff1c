// The Mode menu's Samples and Level Sum windows, the sample rate they share
// with Delay Times, and Tap Tempo's x2, /2 and the focus after "Use".
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTableWidget>

#include "main_window_fixture.h"
#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/metronome_window.h"
#include "tool_windows/samples_window.h"
#include "tool_windows/tap_tempo_window.h"

namespace tembrix::testing {
namespace {

// Exercises the Samples, Level Sum, Delay Times and Tap Tempo windows with key, mouse and
// clipboard input, and checks both what they show and what they hand to the calculator. The sample
// rate is held by the main window, so a change in one window must show in the other. "Use" puts a
// result on the display and returns focus to the calculator, which later keys rely on. This helper
// asks Qt's accessibility interface for the name a screen reader would get, which may come from a
// button's text, and gives an empty string if the widget has no interface.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

class SampleTools : public MainWindowTest {
protected:
    tool_windows::SamplesWindow& OpenSamples() { return OpenTool<tool_windows::SamplesWindow>("Samples..."); }
    tool_windows::LevelSumWindow& OpenLevelSum() { return OpenTool<tool_windows::LevelSumWindow>("Level Sum..."); }
    tool_windows::DelayTimesWindow& OpenDelayTimes() { return OpenTool<tool_windows::DelayTimesWindow>("Delay Times..."); }
    static void Tap(QWidget* area, uint64_t ms) {
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(ms);
        QApplication::sendEvent(area, &press);
    }
    // The calculator's window is active again, its focus on a control of its own.
    bool FocusIsBackOnTheCalculator() {
        return QTest::qWaitFor([this] {
            QWidget* focus = QApplication::focusWidget();
            return QApplication::activeWindow() == window.get() && focus && focus->window() == window.get();
        });
    }
    bool Activate(QWidget& tool) {
        tool.activateWindow();
        return HasKeys(tool);
    }
    // Tab from `first` on: the controls it reaches, in order, until it is back.
    static std::vector<QWidget*> TabCycle(QWidget* first) {
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> reached{first};
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) break;
            reached.push_back(QApplication::focusWidget());
        }
        return reached;
    }
    static void ExpectKeyboardReachable(QWidget& tool, const std::vector<QWidget*>& tabOrder) {
        EXPECT_EQ(TabCycle(tabOrder.front()), tabOrder) << tool.windowTitle().toStdString();
        for (QWidget* control : tabOrder)
            EXPECT_FALSE(AccessibleName(control).isEmpty()) << control->metaObject()->className();
        // Every label of a control has a mnemonic, and no two share one.
        QStringList mnemonics;
        for (QLabel* label : tool.findChildren<QLabel*>()) {
            if (!label->buddy() || !(label->buddy()->focusPolicy() & Qt::TabFocus)) continue;
            EXPECT_TRUE(label->text().contains('&')) << label->text().toStdString();
            mnemonics << label->text();
        }
        for (QPushButton* button : tool.findChildren<QPushButton*>()) mnemonics << button->text();
        QStringList letters;
        for (const QString& text : mnemonics) {
            const qsizetype at = text.indexOf('&');
            if (at < 0) continue;
            const QString letter = text.mid(at + 1, 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters << letter;
        }
    }
};

TEST_F(SampleTools, SampleRateIsSharedByDelayTimesAndSamples) {
    Keys("120");
    tool_windows::DelayTimesWindow& delays = OpenDelayTimes();
    EXPECT_EQ(Named<QComboBox>(delays, "Sample rate")->currentText(), "48 kHz");
    EXPECT_EQ(Named<QTableWidget>(delays, "Delay times")->horizontalHeaderItem(7)->text(), "Straight samples");
    EXPECT_EQ(Cell(delays, 2, 7), "24000.00");
    EXPECT_EQ(Cell(delays, 2, 9), "16000.00");  // the triplet from its exact length

    tool_windows::SamplesWindow& samples = OpenSamples();
    EXPECT_EQ(samples.SampleRate(), 48000);
    QComboBox* const samplesRate = Named<QComboBox>(samples, "Sample rate");
    QComboBox* const delaysRate = Named<QComboBox>(delays, "Sample rate");
    samplesRate->setCurrentIndex(samplesRate->findText("44.1 kHz"));
    EXPECT_EQ(Probe().SampleRate(), 44100);
    EXPECT_EQ(delaysRate->currentText(), "44.1 kHz");
    EXPECT_EQ(Cell(delays, 2, 7), "22050.00");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "44100.00");  // the 1000 ms the window starts with

    delaysRate->setCurrentIndex(delaysRate->findText("192 kHz"));
    EXPECT_EQ(Probe().SampleRate(), 192000);
    EXPECT_EQ(samplesRate->currentText(), "192 kHz");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "192000.00");
    EXPECT_EQ(Cell(delays, 2, 7), "96000.00");
}

TEST_F(SampleTools, LoopTempoUseEntersItAsTapTempoDoes) {
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    tool_windows::SamplesWindow& samples = OpenSamples();
    ASSERT_TRUE(Activate(samples));
    EXPECT_EQ(ShownIn(samples, "Loop tempo"), "120.00 Bpm");  // 96000 samples of 4 beats at 48 kHz
    Retype(Named<QLineEdit>(samples, "Loop length in samples"), "123457");
    EXPECT_EQ(ShownIn(samples, "Loop tempo"), "93.31 Bpm");  // 11520000 / 123457
    // A mnemonic clicks its button at once, before any later key.
    QTest::keyClick(Named<QLineEdit>(samples, "Beats in the loop"), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(Display(), "93.31");
    EXPECT_EQ(State().g_SumConversion, 0);
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_TRUE(FocusIsBackOnTheCalculator());

    Retype(Named<QLineEdit>(samples, "Beats in the loop"), "0");
    EXPECT_EQ(ShownIn(samples, "Loop tempo"), "The number of beats must be greater than 0.");
    EXPECT_FALSE(Named<QPushButton>(samples, "Use the loop tempo")->isEnabled());

    // 60 x 48000 / 10^9 = 0.00288 Bpm would be entered as 0.00.
    Retype(Named<QLineEdit>(samples, "Beats in the loop"), "1");
    Retype(Named<QLineEdit>(samples, "Loop length in samples"), "1000000000");
    EXPECT_EQ(ShownIn(samples, "Loop tempo"), "The loop's tempo is below 0.005 Bpm, so it would be 0.00 Bpm: no tempo to use.");
    EXPECT_FALSE(Named<QPushButton>(samples, "Use the loop tempo")->isEnabled());
}

TEST_F(SampleTools, TapTempoDoublesAndHalvesWhatItShowsAndUses) {
    MenuItem(*window, {"Mode", "Tap Tempo..."})->trigger();
    tool_windows::TapTempoWindow& tap = *OpenedTool<tool_windows::TapTempoWindow>();
    ASSERT_TRUE(Activate(tap));
    for (uint64_t ms : {100, 550, 1000}) Tap(Named<QWidget>(tap, "Tap area"), ms);  // 133.33 Bpm
    QTest::mouseClick(Named<QPushButton>(tap, "Double the tempo"), Qt::LeftButton);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "266.7 Bpm");
    EXPECT_EQ(ShownIn(tap, "Taps"), "3 taps (\u00D72)");
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_Slash);
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_Slash);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "66.7 Bpm");
    EXPECT_EQ(ShownIn(tap, "Taps"), "3 taps (\u00F72)");
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_Slash);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "66.7 Bpm");

    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Display() == "66.67"; })) << Display();
    // The next Enter is the calculator's "=", not one more tap.
    ASSERT_TRUE(FocusIsBackOnTheCalculator());
    Keys("+1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Display(), "67.67");
    EXPECT_EQ(ShownIn(tap, "Taps"), "3 taps (\u00F72)");

    Click(tap, "Reset");
    for (uint64_t ms : {5000, 5500}) Tap(Named<QWidget>(tap, "Tap area"), ms);
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
    EXPECT_EQ(ShownIn(tap, "Taps"), "2 taps");
}

TEST_F(SampleTools, LevelListSumsLiveAndUseTypesTheUncorrelatedSum) {
    tool_windows::LevelSumWindow& levels = OpenLevelSum();
    ASSERT_TRUE(Activate(levels));
    EXPECT_EQ(levels.windowTitle(), "Level Sum");
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "- dB");
    EXPECT_EQ(ShownIn(levels, "In-phase sum"), "- dB");
    EXPECT_FALSE(Named<QPushButton>(levels, "Use the uncorrelated sum")->isEnabled());

    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "90");
    QTest::keyClick(Named<QLineEdit>(levels, "Level to add in dB"), Qt::Key_Return);
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "90.00 dB");
    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "90 dB");
    QTest::keyClick(Named<QLineEdit>(levels, "Level to add in dB"), Qt::Key_A, Qt::AltModifier);
    QLineEdit* const level = Named<QLineEdit>(levels, "Level to add in dB");
    EXPECT_TRUE(QTest::qWaitFor([level] { return level->text().isEmpty(); }));
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "93.01 dB");
    EXPECT_EQ(ShownIn(levels, "In-phase sum"), "96.02 dB");
    // A refused text stays, selected: the next key replaces it.
    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "loud");
    QTest::mouseClick(Named<QPushButton>(levels, "Add the level"), Qt::LeftButton);
    EXPECT_EQ(level->text(), "loud");
    EXPECT_EQ(ShownIn(levels, "Message"), "\"loud\" is not a level in dB.");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), level);
    QTest::keyClicks(QApplication::focusWidget(), "80");
    EXPECT_EQ(level->text(), "80");

    // From the Musical panel, a level comes in dBspl on the Sound panel.
    Keys("2+");
    Click(levels, "Use the uncorrelated sum");
    EXPECT_EQ(Display(), "93.01");
    EXPECT_EQ(State().g_SumConversion, 3);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 3);
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Sound Measurement"})->isChecked());
    EXPECT_TRUE(FocusIsBackOnTheCalculator());
    Keys("=");
    EXPECT_EQ(Display(), "95.01");  // the entry was the second operand, not converted

    // A dB unit already current stays.
    Probe().OptConvGroup().Select(7);  // dBu
    Click(levels, "Use the uncorrelated sum");
    EXPECT_EQ(Display(), "93.01");
    EXPECT_EQ(State().g_SumConversion, 7);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 7);
}

// New rows come into view, and a pasted column with a row's editor open
// ends the edit and goes in as one insertion: the list lays its rows out
// once, not once a row.
TEST_F(SampleTools, LevelRowsPastedWhileARowIsEditedArriveInOneStep) {
    tool_windows::LevelSumWindow& levels = OpenLevelSum();
    ASSERT_TRUE(Activate(levels));
    QListWidget* const list = Named<QListWidget>(levels, "Levels");
    list->resize(list->width(), 120);
    PasteColumn(levels, "90\n");
    list->setCurrentRow(0);
    list->editItem(list->item(0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("70");
    int insertions = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [&insertions] { ++insertions; });

    QString column;
    for (int i = 0; i < 20000; ++i) column += "60\n";
    PasteColumn(levels, column);
    EXPECT_EQ(insertions, 1);
    ASSERT_EQ(list->count(), 20001);
    EXPECT_EQ(list->indexWidget(list->currentIndex()), nullptr);  // the edit ended
    EXPECT_EQ(list->item(0)->text(), "70 dB");                  // and was kept
    EXPECT_EQ(Rows(levels).front(), "70 dB");
    EXPECT_EQ(ShownIn(levels, "Message"), "Pasted 20000 levels.");
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(20000))));

    Click(levels, "Clear the list");
    for (const char* db : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) {
        Named<QLineEdit>(levels, "Level to add in dB")->setText(db);
        Click(levels, "Add the level");
    }
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(9))));
    EXPECT_FALSE(list->viewport()->rect().intersects(list->visualItemRect(list->item(0))));

    // Rows removed from the middle take their own levels with them.
    list->clearSelection();
    list->item(1)->setSelected(true);
    list->item(8)->setSelected(true);
    Click(levels, "Remove the selected levels");
    EXPECT_EQ(Rows(levels), (QStringList{"1 dB", "3 dB", "4 dB", "5 dB", "6 dB", "7 dB", "8 dB", "10 dB"}));
}

TEST_F(SampleTools, WindowsAreNamedReachableByTabAndCloseWithEscape) {
    tool_windows::DelayTimesWindow& delays = OpenDelayTimes();
    ASSERT_TRUE(Activate(delays));
    std::vector<QWidget*> delayControls{Named<QComboBox>(delays, "Sample rate"),
                                        Named<QTableWidget>(delays, "Delay times")};
    for (QPushButton* button : delays.findChildren<QPushButton*>()) delayControls.push_back(button);
    ExpectKeyboardReachable(delays, delayControls);
    QTest::keyClick(Named<QTableWidget>(delays, "Delay times"), Qt::Key_Escape);
    EXPECT_FALSE(delays.isVisible());

    tool_windows::SamplesWindow& samples = OpenSamples();
    ASSERT_TRUE(Activate(samples));
    ExpectKeyboardReachable(samples, {Named<QComboBox>(samples, "Sample rate"), Named<QLineEdit>(samples, "Length in ms"),
                                      Named<QLineEdit>(samples, "Length in samples"),
                                      Named<QComboBox>(samples, "Buffer size in samples"),
                                      Named<QLineEdit>(samples, "Loop length in samples"),
                                      Named<QLineEdit>(samples, "Beats in the loop"),
                                      Named<QPushButton>(samples, "Use the loop tempo")});
    QTest::keyClick(Named<QComboBox>(samples, "Buffer size in samples"), Qt::Key_Escape);
    EXPECT_FALSE(samples.isVisible());

    tool_windows::LevelSumWindow& levels = OpenLevelSum();
    ASSERT_TRUE(Activate(levels));
    PasteColumn(levels, "90\n");
    const auto buttons = levels.findChildren<QPushButton*>();
    auto button = [&buttons](const char* text) {
        for (QPushButton* b : buttons)
            if (b->text() == text) return static_cast<QWidget*>(b);
        return static_cast<QWidget*>(nullptr);
    };
    ExpectKeyboardReachable(levels, {Named<QLineEdit>(levels, "Level to add in dB"), button("&Add"),
                                     Named<QListWidget>(levels, "Levels"), button("&Remove"), button("&Paste"),
                                     button("&Clear"), Named<QPushButton>(levels, "Use the uncorrelated sum"),
                                     Named<QLineEdit>(levels, "Level of each source in dB"),
                                     Named<QLineEdit>(levels, "Number of sources")});
    // Escape in a row's editor ends the edit, not the window.
    Named<QListWidget>(levels, "Levels")->editItem(Named<QListWidget>(levels, "Levels")->item(0));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, Named<QListWidget>(levels, "Levels"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(levels.isVisible());
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(0)->text(), "90 dB");
    QTest::keyClick(Named<QLineEdit>(levels, "Level to add in dB"), Qt::Key_Escape);
    EXPECT_FALSE(levels.isVisible());
}

// Tap Tempo hands its tempo over with Alt+M; the metronome then opens at
// it, every control named and on the Tab cycle, and Escape closes it.
TEST_F(SampleTools, TapTempoOpensTheMetronomeAtItsTempo) {
    MenuItem(*window, {"Mode", "Tap Tempo..."})->trigger();
    tool_windows::TapTempoWindow& tap = *OpenedTool<tool_windows::TapTempoWindow>();
    ASSERT_TRUE(Activate(tap));
    for (uint64_t ms : {100, 500, 900}) Tap(Named<QWidget>(tap, "Tap area"), ms);  // 150 Bpm
    QTest::keyClick(Named<QWidget>(tap, "Tap area"), Qt::Key_M, Qt::AltModifier);
    ASSERT_NE(OpenedTool<tool_windows::MetronomeWindow>(), nullptr);
    tool_windows::MetronomeWindow& metronome = *OpenedTool<tool_windows::MetronomeWindow>();
    EXPECT_EQ(Named<QLineEdit>(metronome, "Tempo in Bpm")->text(), "150");
    EXPECT_EQ(metronome.windowTitle(), "Metronome");
    ASSERT_TRUE(Activate(metronome));
    ExpectKeyboardReachable(metronome, {Named<QLineEdit>(metronome, "Tempo in Bpm"),
                                        Named<QSpinBox>(metronome, "Beats per bar"),
                                        Named<QComboBox>(metronome, "Subdivision"),
                                        Named<QSpinBox>(metronome, "Level in dBFS"),
                                        Named<QCheckBox>(metronome, "Follow the display"),
                                        Named<QPushButton>(metronome, "Start"), Named<QSpinBox>(metronome, "Bars"),
                                        Named<QCheckBox>(metronome, "Count-in bar"),
                                        Named<QComboBox>(metronome, "Sample rate"),
                                        Named<QPushButton>(metronome, "Save Click Track...")});
    QTest::keyClick(Named<QSpinBox>(metronome, "Bars"), Qt::Key_Escape);
    EXPECT_FALSE(metronome.isVisible());
}

}  // namespace
}  // namespace tembrix::testing
