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
#include <QTableWidget>

#include "app/delay_times_window.h"
#include "app/level_sum_window.h"
#include "app/samples_window.h"
#include "app/tap_tempo_window.h"
#include "main_window_fixture.h"

namespace tembrix::testing {
namespace {

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

class SampleTools : public MainWindowTest {
protected:
    app::SamplesWindow& OpenSamples() {
        Probe().MnuSamples()->trigger();
        EXPECT_NE(Probe().Samples(), nullptr);
        return *Probe().Samples();
    }
    app::LevelSumWindow& OpenLevelSum() {
        Probe().MnuLevelSum()->trigger();
        EXPECT_NE(Probe().LevelSum(), nullptr);
        return *Probe().LevelSum();
    }
    app::DelayTimesWindow& OpenDelayTimes() {
        Probe().MnuDelayTimes()->trigger();
        return *Probe().DelayTimes();
    }
    static void Retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static QString Cell(app::DelayTimesWindow& delays, int row, int column) {
        const QTableWidgetItem* item = Named<QTableWidget>(delays, "Delay times")->item(row, column);
        return item ? item->text() : QString();
    }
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
    app::DelayTimesWindow& delays = OpenDelayTimes();
    EXPECT_EQ(Named<QComboBox>(delays, "Sample rate")->currentText(), "48 kHz");
    EXPECT_EQ(Named<QTableWidget>(delays, "Delay times")->horizontalHeaderItem(7)->text(), "Straight samples");
    EXPECT_EQ(Cell(delays, 2, 7), "24000.00");
    EXPECT_EQ(Cell(delays, 2, 9), "16000.00");  // the triplet from its exact length

    app::SamplesWindow& samples = OpenSamples();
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

TEST_F(SampleTools, LengthsFollowWhicheverBoxWasTyped) {
    app::SamplesWindow& samples = OpenSamples();
    Retype(Named<QLineEdit>(samples, "Length in ms"), "500");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "24000.00");
    Retype(Named<QLineEdit>(samples, "Length in samples"), "441");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in ms")->text(), "9.188");  // 441000 / 48000 = 9.1875
    QComboBox* const rate = Named<QComboBox>(samples, "Sample rate");
    rate->setCurrentIndex(rate->findText("44.1 kHz"));
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in ms")->text(), "10.000");  // the samples stay as typed
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "441");

    Retype(Named<QLineEdit>(samples, "Length in ms"), "ten");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "");
    EXPECT_EQ(samples.LengthMessage(), "The length in ms is not a number.");
    Retype(Named<QLineEdit>(samples, "Length in ms"), "10");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "441.00");
    EXPECT_EQ(samples.LengthMessage(), "");
}

TEST_F(SampleTools, BufferLatencyFromAPresetOrATypedSize) {
    app::SamplesWindow& samples = OpenSamples();
    EXPECT_EQ(samples.LatencyShown(), "5.333 ms one way, 10.667 ms round trip");  // 256 at 48 kHz
    QComboBox* buffer = Named<QComboBox>(samples, "Buffer size in samples");
    ASSERT_EQ(buffer->count(), 8);
    EXPECT_EQ(buffer->itemText(0), "32");
    EXPECT_EQ(buffer->itemText(7), "4096");
    buffer->setCurrentIndex(7);
    EXPECT_EQ(samples.LatencyShown(), "85.333 ms one way, 170.667 ms round trip");
    buffer->lineEdit()->selectAll();
    QTest::keyClicks(buffer->lineEdit(), "100");
    EXPECT_EQ(samples.LatencyShown(), "2.083 ms one way, 4.167 ms round trip");
    buffer->lineEdit()->selectAll();
    QTest::keyClicks(buffer->lineEdit(), "0");
    EXPECT_EQ(samples.LatencyShown(), "The buffer size must be greater than 0.");
}

TEST_F(SampleTools, LoopTempoUseEntersItAsTapTempoDoes) {
    Probe().MnuViewSound()->trigger();
    app::SamplesWindow& samples = OpenSamples();
    ASSERT_TRUE(Activate(samples));
    EXPECT_EQ(samples.TempoShown(), "120.00 Bpm");  // 96000 samples of 4 beats at 48 kHz
    Retype(Named<QLineEdit>(samples, "Loop length in samples"), "123457");
    EXPECT_EQ(samples.TempoShown(), "93.31 Bpm");  // 11520000 / 123457
    // A mnemonic clicks its button once the click's animation is over.
    QTest::keyClick(Named<QLineEdit>(samples, "Beats in the loop"), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Display() == "93.31"; })) << Display();
    EXPECT_EQ(State().g_SumConversion, 0);
    EXPECT_TRUE(Probe().MnuViewMusical()->isChecked());
    EXPECT_TRUE(FocusIsBackOnTheCalculator());

    Retype(Named<QLineEdit>(samples, "Beats in the loop"), "0");
    EXPECT_EQ(samples.TempoShown(), "The number of beats must be greater than 0.");
    EXPECT_FALSE(Named<QPushButton>(samples, "Use the loop tempo")->isEnabled());
}

TEST_F(SampleTools, TapTempoDoublesAndHalvesWhatItShowsAndUses) {
    Probe().MnuTapTempo()->trigger();
    app::TapTempoWindow& tap = *Probe().TapTempo();
    ASSERT_TRUE(Activate(tap));
    for (uint64_t ms : {100, 550, 1000}) Tap(tap.TapArea(), ms);  // 133.33 Bpm
    QTest::mouseClick(Named<QPushButton>(tap, "Double the tempo"), Qt::LeftButton);
    EXPECT_EQ(tap.TempoShown(), "266.7 Bpm");
    EXPECT_EQ(tap.TapsShown(), "3 taps (\u00D72)");
    QTest::keyClick(tap.TapArea(), Qt::Key_Slash);
    QTest::keyClick(tap.TapArea(), Qt::Key_Slash);
    EXPECT_EQ(tap.TempoShown(), "66.7 Bpm");
    EXPECT_EQ(tap.TapsShown(), "3 taps (\u00F72)");
    QTest::keyClick(tap.TapArea(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(tap.TapArea(), Qt::Key_Slash);
    EXPECT_EQ(tap.TempoShown(), "66.7 Bpm");

    QTest::keyClick(tap.TapArea(), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Display() == "66.67"; })) << Display();
    // The next Enter is the calculator's "=", not one more tap.
    ASSERT_TRUE(FocusIsBackOnTheCalculator());
    Keys("+1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Display(), "67.67");
    EXPECT_EQ(tap.TapsShown(), "3 taps (\u00F72)");

    tap.Reset();
    for (uint64_t ms : {5000, 5500}) Tap(tap.TapArea(), ms);
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_EQ(tap.TapsShown(), "2 taps");
}

TEST_F(SampleTools, LevelListSumsLiveAndUseTypesTheUncorrelatedSum) {
    app::LevelSumWindow& levels = OpenLevelSum();
    ASSERT_TRUE(Activate(levels));
    EXPECT_EQ(levels.windowTitle(), "Level Sum");
    EXPECT_EQ(levels.UncorrelatedShown(), "- dB");
    EXPECT_EQ(levels.InPhaseShown(), "- dB");
    EXPECT_FALSE(Named<QPushButton>(levels, "Use the uncorrelated sum")->isEnabled());

    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "90");
    QTest::keyClick(Named<QLineEdit>(levels, "Level to add in dB"), Qt::Key_Return);
    EXPECT_EQ(levels.UncorrelatedShown(), "90.00 dB");
    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "90 dB");
    QTest::keyClick(Named<QLineEdit>(levels, "Level to add in dB"), Qt::Key_A, Qt::AltModifier);
    QLineEdit* const level = Named<QLineEdit>(levels, "Level to add in dB");
    EXPECT_TRUE(QTest::qWaitFor([level] { return level->text().isEmpty(); }));
    EXPECT_EQ(levels.UncorrelatedShown(), "93.01 dB");
    EXPECT_EQ(levels.InPhaseShown(), "96.02 dB");
    QTest::keyClicks(Named<QLineEdit>(levels, "Level to add in dB"), "loud");
    levels.AddTyped();
    EXPECT_EQ(Named<QLineEdit>(levels, "Level to add in dB")->text(), "loud");
    EXPECT_EQ(levels.MessageShown(), "\"loud\" is not a level in dB.");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->count(), 2);

    Keys("2+");
    levels.Use();
    EXPECT_EQ(Display(), "93.01");
    EXPECT_EQ(State().g_SumConversion, 0);  // the unit is the user's to pick
    EXPECT_TRUE(FocusIsBackOnTheCalculator());
    Keys("=");
    EXPECT_EQ(Display(), "95.01");
}

TEST_F(SampleTools, LevelRowsPasteEditAndRemove) {
    app::LevelSumWindow& levels = OpenLevelSum();
    levels.PasteLevels("90\n90\nabc\n\n80\t1\n");
    EXPECT_EQ(levels.MessageShown(), "Pasted 3 levels. 1 line was not a level and was left out.");
    ASSERT_EQ(Named<QListWidget>(levels, "Levels")->count(), 3);
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "80 dB");
    EXPECT_EQ(levels.UncorrelatedShown(), "93.22 dB");  // 10 log10(2e9 + 1e8) = 93.2222

    // An edit that is no level gives the row its last level back.
    Named<QListWidget>(levels, "Levels")->item(2)->setText("quiet");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "80 dB");
    EXPECT_EQ(levels.MessageShown(), "\"quiet\" is not a level in dB.");
    Named<QListWidget>(levels, "Levels")->item(2)->setText("-3.5db");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "-3.5 dB");
    EXPECT_EQ(levels.UncorrelatedShown(), "93.01 dB");  // -3.5 dB adds 0.0000000019

    ASSERT_TRUE(Activate(levels));
    Named<QListWidget>(levels, "Levels")->setFocus();
    Named<QListWidget>(levels, "Levels")->setCurrentRow(0);
    QTest::keyClick(Named<QListWidget>(levels, "Levels"), Qt::Key_Delete);
    EXPECT_EQ(levels.Levels(), (std::vector<double>{90, -3.5}));
    QGuiApplication::clipboard()->setText("70\n");
    QTest::keyClick(Named<QListWidget>(levels, "Levels"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(levels.Levels(), (std::vector<double>{90, -3.5, 70}));
    levels.ClearLevels();
    EXPECT_EQ(levels.UncorrelatedShown(), "- dB");
    levels.PasteLevels("none here");
    EXPECT_EQ(levels.MessageShown(), "The clipboard holds no levels. 1 line was not a level and was left out.");
}

TEST_F(SampleTools, EqualSourcesAddTenLogOfTheCount) {
    app::LevelSumWindow& levels = OpenLevelSum();
    EXPECT_EQ(levels.EqualSourcesShown(), "93.01 dB");  // 90 dB twice
    Retype(Named<QLineEdit>(levels, "Number of sources"), "10");
    EXPECT_EQ(levels.EqualSourcesShown(), "100.00 dB");
    Retype(Named<QLineEdit>(levels, "Number of sources"), "0");
    EXPECT_EQ(levels.EqualSourcesShown(), "The number of sources must be a whole number from 1 to 1000000000.");
}

TEST_F(SampleTools, WindowsAreNamedReachableByTabAndCloseWithEscape) {
    app::DelayTimesWindow& delays = OpenDelayTimes();
    ASSERT_TRUE(Activate(delays));
    std::vector<QWidget*> delayControls{Named<QComboBox>(delays, "Sample rate"),
                                        Named<QTableWidget>(delays, "Delay times")};
    for (QPushButton* button : delays.findChildren<QPushButton*>()) delayControls.push_back(button);
    ExpectKeyboardReachable(delays, delayControls);

    app::SamplesWindow& samples = OpenSamples();
    ASSERT_TRUE(Activate(samples));
    ExpectKeyboardReachable(samples, {Named<QComboBox>(samples, "Sample rate"), Named<QLineEdit>(samples, "Length in ms"),
                                      Named<QLineEdit>(samples, "Length in samples"),
                                      Named<QComboBox>(samples, "Buffer size in samples"),
                                      Named<QLineEdit>(samples, "Loop length in samples"),
                                      Named<QLineEdit>(samples, "Beats in the loop"),
                                      Named<QPushButton>(samples, "Use the loop tempo")});
    QTest::keyClick(Named<QComboBox>(samples, "Buffer size in samples"), Qt::Key_Escape);
    EXPECT_FALSE(samples.isVisible());

    app::LevelSumWindow& levels = OpenLevelSum();
    ASSERT_TRUE(Activate(levels));
    levels.PasteLevels("90\n");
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

}  // namespace
}  // namespace tembrix::testing
