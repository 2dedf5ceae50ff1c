// The Mode menu's Pitch and Varispeed windows on a real main window.
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/key_codes.h"
#include "main_window_fixture.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/varispeed_window.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class PitchWindows : public MainWindowTest {
protected:
    tool_windows::PitchWindow& OpenPitch() { return OpenTool<tool_windows::PitchWindow>("Pitch..."); }
    tool_windows::VarispeedWindow& OpenVarispeed() { return OpenTool<tool_windows::VarispeedWindow>("Varispeed..."); }
    // Types into a box as a user does, one key event a character.
    static void Type(QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
};

TEST_F(PitchWindows, PitchReadsTheDisplayInItsUnitAsHz) {
    Probe().OptConvGroup().Select(2);
    Keys("440");
    tool_windows::PitchWindow& pitch = OpenPitch();
    EXPECT_EQ(pitch.windowTitle(), "Pitch");
    EXPECT_EQ(ShownIn(pitch, "Frequency on the display"), "440 Hz");
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "A4");
    EXPECT_EQ(ShownIn(pitch, "MIDI number"), "69");
    EXPECT_EQ(ShownIn(pitch, "Cents off the nearest note"), "+0.0 cents");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the nearest note"), "440.000 Hz");
    EXPECT_EQ(ShownIn(pitch, "Period"), "2.273 ms");
    EXPECT_EQ(ShownIn(pitch, "Why the display gives no note"), "");

    // In Seconds the display is a period: 0.004 Seconds is 250 Hz, B3.
    Probe().TxtValue(1)->SetText("4");
    Probe().OptConvGroup().Select(1);
    Probe().OnKeyExecute(keys::kClear);
    Keys("0.004");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Frequency on the display"), "250 Hz, from 0.004 Seconds");
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "B3");
    EXPECT_EQ(ShownIn(pitch, "Cents off the nearest note"), "+21.3 cents");  // 1200 log2(250 / 246.9417)

    // A tempo is a frequency too: 26400 Bpm a bar of 4 beats is 440 Hz.
    Probe().OptConvGroup().Select(0);
    Probe().OnKeyExecute(keys::kClear);
    Keys("26400");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Frequency on the display"), "440 Hz, from 26400 Bpm");
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "A4");

    // 13000 Hz is named G#9, and the Note box takes it back.
    Probe().OptConvGroup().Select(2);
    Probe().OnKeyExecute(keys::kClear);
    Keys("13000");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "G#9");
    EXPECT_EQ(ShownIn(pitch, "MIDI number"), "none (outside 0 to 127)");
    Type(Named<QLineEdit>(pitch, "Note"), "G#9");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the note"), "13289.750 Hz");

    Keys("s");  // -13000
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Why the display gives no note"), "A frequency must be greater than 0 Hz.");
    EXPECT_EQ(ShownIn(pitch, "Frequency on the display"), "\u2013");
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "\u2013");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the nearest note"), "\u2013");

    // A sound level is no frequency.
    Probe().OptConvGroup().SelectQuietly(3);
    State().g_SumConversion = 3;
    Probe().OnKeyExecute(keys::kClear);
    Keys("90");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Why the display gives no note"), "The display shows a value in dBspl, not a frequency.");
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "\u2013");
}

TEST_F(PitchWindows, ReferencePitchMovesEveryFigureAndIsReported) {
    Probe().OptConvGroup().Select(2);
    Keys("440");
    tool_windows::PitchWindow& pitch = OpenPitch();
    Named<QLineEdit>(pitch, "Note")->setText("C4");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the note"), "261.626 Hz");
    QDoubleSpinBox* a4 = Named<QDoubleSpinBox>(pitch, "Reference pitch A4 in Hz");
    EXPECT_EQ(a4->minimum(), 400.0);
    EXPECT_EQ(a4->maximum(), 480.0);
    EXPECT_EQ(a4->singleStep(), 0.1);
    a4->setValue(432);
    EXPECT_EQ(Probe().ReferencePitchHz(), 432.0);
    EXPECT_EQ(ShownIn(pitch, "Frequency of the note"), "256.869 Hz");  // 432 x 2^(-9/12)
    EXPECT_EQ(ShownIn(pitch, "Cents off the nearest note"), "+31.8 cents");        // 1200 log2(440 / 432) = 31.77
    EXPECT_EQ(ShownIn(pitch, "Frequency of the nearest note"), "432.000 Hz");
    // Below 400 is not offered.
    a4->setValue(390);
    EXPECT_EQ(Probe().ReferencePitchHz(), 400.0);
}

TEST_F(PitchWindows, UseEntersTheNoteInHzOnTheMusicalPanel) {
    Probe().OptConvGroup().Select(0);
    Keys("2+");
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    tool_windows::PitchWindow& pitch = OpenPitch();
    EXPECT_FALSE(Named<QPushButton>(pitch, "Use the frequency on the calculator")->isEnabled());
    Type(Named<QLineEdit>(pitch, "Note"), "C#3");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the note"), "138.591 Hz");
    ASSERT_TRUE(Named<QPushButton>(pitch, "Use the frequency on the calculator")->isEnabled());
    QTest::mouseClick(Named<QPushButton>(pitch, "Use the frequency on the calculator"), Qt::LeftButton);
    EXPECT_EQ(Display(), "138.591");
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 2);
    EXPECT_EQ(State().g_SumConversion, 2);
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Nearest note"), "C#3");  // the window follows its own entry
    Keys("=");  // the entry is the second operand, as if typed
    EXPECT_EQ(Display(), "140.591");
}

TEST_F(PitchWindows, UnreadableNoteSaysWhyAndCannotBeUsed) {
    Keys("5");
    tool_windows::PitchWindow& pitch = OpenPitch();
    Type(Named<QLineEdit>(pitch, "Note"), "H4");
    EXPECT_EQ(ShownIn(pitch, "Why the note cannot be read").toStdString(),
              "A note starts with a letter from A to G, or is a MIDI number from 0 to 127.");
    EXPECT_EQ(ShownIn(pitch, "Frequency of the note"), "\u2013");
    EXPECT_FALSE(Named<QPushButton>(pitch, "Use the frequency on the calculator")->isEnabled());
    QTest::keyClick(Named<QLineEdit>(pitch, "Note"), Qt::Key_Return);
    EXPECT_EQ(Display(), "5");

    // Enter in the box uses a readable note; a failure on the calculator blocks it.
    Keys("/0=");
    const std::string failure = Display();
    Type(Named<QLineEdit>(pitch, "Note"), "A4");
    QTest::keyClick(Named<QLineEdit>(pitch, "Note"), Qt::Key_Return);
    EXPECT_EQ(Display(), failure);
    EXPECT_EQ(ShownIn(pitch, "Why the note cannot be read"), "The calculator shows a failure: press Clear (Del) there first.");
    Probe().OnKeyExecute(keys::kClear);
    QTest::keyClick(Named<QLineEdit>(pitch, "Note"), Qt::Key_Return);
    EXPECT_EQ(Display(), "440");
}

TEST_F(PitchWindows, IntervalFromTheDisplayToASecondFrequency) {
    Probe().OptConvGroup().Select(2);
    Keys("440");
    tool_windows::PitchWindow& pitch = OpenPitch();
    EXPECT_EQ(ShownIn(pitch, "Why there is no interval"), "Type a second frequency in Hz.");
    Type(Named<QLineEdit>(pitch, "Second frequency in Hz"), "660");
    EXPECT_EQ(ShownIn(pitch, "Why there is no interval"), "");
    EXPECT_EQ(ShownIn(pitch, "Frequency ratio"), "1.500000");
    EXPECT_EQ(ShownIn(pitch, "Interval in cents"), "+702.0 cents");  // 1200 log2(1.5) = 701.955
    EXPECT_EQ(ShownIn(pitch, "Interval in semitones"), "+7.020 semitones");
    Probe().OnKeyExecute(keys::kClear);
    Keys("880");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(pitch, "Frequency ratio"), "0.750000");
    Type(Named<QLineEdit>(pitch, "Second frequency in Hz"), "-1");
    EXPECT_EQ(ShownIn(pitch, "Why there is no interval"), "The second frequency must be greater than 0 Hz.");
    EXPECT_EQ(ShownIn(pitch, "Frequency ratio"), "\u2013");
}

TEST_F(PitchWindows, VarispeedFromTheDisplayTempo) {
    Keys("120");
    tool_windows::VarispeedWindow& vari = OpenVarispeed();
    EXPECT_EQ(vari.windowTitle(), "Varispeed");
    EXPECT_EQ(ShownIn(vari, "Tempo on the display"), "120 Bpm");
    Type(Named<QLineEdit>(vari, "Target tempo in Bpm"), "126");
    EXPECT_EQ(ShownIn(vari, "Speed ratio"), "1.050000");
    EXPECT_EQ(ShownIn(vari, "Speed change in percent"), "+5.000 %");
    EXPECT_EQ(ShownIn(vari, "Pitch change in semitones"), "+0.845 semitones");  // 12 log2(1.05) = 0.84467
    EXPECT_EQ(ShownIn(vari, "Pitch change in cents"), "+84.5 cents");
    Keys("0");  // 1200 Bpm
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(vari, "Speed change in percent"), "-89.500 %");

    Probe().OnKeyExecute(keys::kClear);
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(vari, "Tempo on the display"), "A tempo must be greater than 0 Bpm.");
    EXPECT_EQ(ShownIn(vari, "Speed ratio"), "\u2013");
}

// 0.5 Seconds a bar of 4 beats is 120 Bpm: not 0.5 Bpm and a ratio of 252.
TEST_F(PitchWindows, VarispeedReadsTheDisplayInItsUnitAsBpm) {
    Probe().TxtValue(1)->SetText("4");
    Probe().OptConvGroup().Select(1);
    Keys("0.5");
    tool_windows::VarispeedWindow& vari = OpenVarispeed();
    EXPECT_EQ(ShownIn(vari, "Tempo on the display"), "120 Bpm, from 0.5 Seconds");
    Type(Named<QLineEdit>(vari, "Target tempo in Bpm"), "126");
    EXPECT_EQ(ShownIn(vari, "Speed ratio"), "1.050000");
    Probe().OptConvGroup().Select(2);  // 2 Hz
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(vari, "Tempo on the display"), "120 Bpm, from 2 Hz");
    EXPECT_EQ(ShownIn(vari, "Speed ratio"), "1.050000");

    Probe().OptConvGroup().SelectQuietly(3);
    State().g_SumConversion = 3;
    Probe().OnKeyExecute(keys::kClear);
    Keys("90");
    QTest::qWait(0);
    EXPECT_EQ(ShownIn(vari, "Tempo on the display"), "The display shows a value in dBspl, not a tempo.");
    EXPECT_EQ(ShownIn(vari, "Why there is no speed change"), "The display shows a value in dBspl, not a tempo.");
    EXPECT_EQ(ShownIn(vari, "Speed ratio"), "\u2013");
    EXPECT_EQ(ShownIn(vari, "New tempo"), "\u2013");
}

TEST_F(PitchWindows, VarispeedUseEntersTheShiftedTempoInBpm) {
    Probe().TxtValue(1)->SetText("4");
    Probe().OptConvGroup().Select(2);
    Keys("2");  // 120 Bpm
    tool_windows::VarispeedWindow& vari = OpenVarispeed();
    EXPECT_FALSE(Named<QPushButton>(vari, "Use the new tempo on the calculator")->isEnabled());
    Type(Named<QLineEdit>(vari, "Pitch change in semitones to apply"), "1");
    EXPECT_EQ(ShownIn(vari, "New tempo"), "127.14 Bpm");  // 120 x 2^(1/12) = 127.1356
    QTest::keyClick(Named<QLineEdit>(vari, "Pitch change in semitones to apply"), Qt::Key_Return);
    EXPECT_EQ(Display(), "127.14");
    EXPECT_EQ(State().g_SumConversion, 0);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);
    Type(Named<QLineEdit>(vari, "Pitch change in semitones to apply"), "up");
    EXPECT_EQ(ShownIn(vari, "Why there is no new tempo"), "The pitch change is not a number of semitones.");
    EXPECT_FALSE(Named<QPushButton>(vari, "Use the new tempo on the calculator")->isEnabled());
    // No tape goes 1000 semitones: the figure would hold digits a double lacks.
    Type(Named<QLineEdit>(vari, "Pitch change in semitones to apply"), "1000");
    EXPECT_EQ(ShownIn(vari, "Why there is no new tempo"),
              "A pitch change is from -96 to +96 semitones (1/256 to 256 times the speed): no tape goes further.");
    EXPECT_EQ(ShownIn(vari, "New tempo"), "\u2013");
    EXPECT_FALSE(Named<QPushButton>(vari, "Use the new tempo on the calculator")->isEnabled());
}

// Keyboard users reach every input by Tab or its mnemonic, screen readers
// hear a name for every control, and Escape closes each window.
TEST_F(PitchWindows, KeyboardAndScreenReaders) {
    for (QAction* item : {MenuItem(*window, {"Mode", "Pitch..."}), MenuItem(*window, {"Mode", "Varispeed..."})}) {
        item->trigger();
        QWidget* tool = item == MenuItem(*window, {"Mode", "Pitch..."}) ? static_cast<QWidget*>(OpenedTool<tool_windows::PitchWindow>())
                                                   : static_cast<QWidget*>(OpenedTool<tool_windows::VarispeedWindow>());
        ASSERT_TRUE(HasKeys(*tool));
        for (QWidget* control : tool->findChildren<QWidget*>()) {
            // A spin box's own text box is a part of the spin box, which is named.
            if ((control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractSpinBox*>(control->parentWidget())) {
                EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
            }
        }
        // Every figure is named; the captions beside them are not.
        int figures = 0;
        for (QLabel* label : tool->findChildren<QLabel*>()) {
            if (label->buddy() && (label->buddy()->focusPolicy() & Qt::TabFocus)) {
                EXPECT_TRUE(label->text().contains('&')) << label->text().toStdString();
            }
            if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
                EXPECT_FALSE(label->accessibleName().isEmpty()) << label->text().toStdString();
                ++figures;
            }
        }
        EXPECT_GE(figures, 6);
        QTest::keyClick(tool, Qt::Key_Escape);
        EXPECT_FALSE(tool->isVisible()) << tool->windowTitle().toStdString();
    }
    tool_windows::PitchWindow& pitch = OpenPitch();
    ASSERT_TRUE(HasKeys(pitch));
    QTest::keyClick(&pitch, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(Named<QLineEdit>(pitch, "Note")->hasFocus());
    QTest::keyClicks(Named<QLineEdit>(pitch, "Note"), "A4");  // Use takes the focus only when enabled
    QTest::keyClick(Named<QLineEdit>(pitch, "Note"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Named<QPushButton>(pitch, "Use the frequency on the calculator"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Named<QLineEdit>(pitch, "Second frequency in Hz"));
    QTest::keyClick(&pitch, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(Named<QDoubleSpinBox>(pitch, "Reference pitch A4 in Hz")->hasFocus());
}

}  // namespace
}  // namespace tembrix::testing
