// The Bars window on its own, on a display it is handed: the length of
// bars at the display's tempo, the beat choices, a loop's tempo and its bars,
// the reasons, what "Use" hands on, and figures that never move the window.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <optional>
#include <vector>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/bars_window.h"

namespace tembrix::testing {
namespace {

// Figures join their units with a no-break space; the expectations write a
// plain one.
QString Plain(const QString& text) { return QString(text).replace(QChar(0x00A0), ' '); }

class BarsWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowWithKeys(bars)); }

    QString Shown(const char* name) { return Plain(Named<QLabel>(bars, name)->text()); }
    QLineEdit* Box(const char* name) { return Named<QLineEdit>(bars, name); }
    QComboBox* List(const char* name) { return Named<QComboBox>(bars, name); }
    QPushButton* Button(const char* name) { return Named<QPushButton>(bars, name); }
    void Display(const char* text, int32_t unit) {
        display = tools::DisplayIn(text, unit);
        bars.Refresh();
    }
    void Signature(const char* text) {
        List("Time signature")->lineEdit()->selectAll();
        QTest::keyClicks(List("Time signature")->lineEdit(), text);
    }
    void Beat(int index) { List("What a beat is")->setCurrentIndex(index); }

    tools::DisplaySource display = tools::DisplayIn("120", 0);
    std::vector<int32_t> ratesChosen;
    std::vector<std::string> secondsUsed, tempiUsed;
    bool calculatorTakes = true;
    tool_windows::BarsWindow bars{{[this] { return display; }, [this](int32_t hz) { ratesChosen.push_back(hz); },
                                   [this](const engine::Decimal& s) {
                                       secondsUsed.push_back(ToText(s));
                                       return calculatorTakes;
                                   },
                                   [this](const engine::Decimal& bpm) {
                                       tempiUsed.push_back(ToText(bpm));
                                       return calculatorTakes;
                                   }},
                                  48000};
};

TEST_F(BarsWindow, LengthOfBarsAtTheDisplaysTempoInEachBeat) {
    struct Case {
        const char *display, *bars, *extra, *signature;
        int unit, beat;
        const char *tempo, *seconds, *ms, *clock, *samples;
    };
    const Case cases[] = {
        // 16 quarters x 60 / 92
        {"92", "4", "", "4/4", 0, 0, "92.000 Bpm in quarter notes", "10.434783 s", "10434.783 ms", "0:10.435",
         "500869.57 samples"},
        // 2.5 bars of three quarters and one more: 8.5 x 60 / 120
        {"120", "2.5", "1", "6/8", 0, 0, "120.000 Bpm in quarter notes", "4.250000 s", "4250.000 ms", "0:04.250",
         "204000.00 samples"},
        {"120", "2", "", "6/8", 0, 1, "120.000 Bpm in eighth notes", "6.000000 s", "6000.000 ms", "0:06.000",
         "288000.00 samples"},
        // four dotted quarters a bar, and one more
        {"60", "1", "1", "12/8", 0, 2, "60.000 Bpm in dotted quarters", "5.000000 s", "5000.000 ms", "0:05.000",
         "240000.00 samples"},
        {"90", "100", "", "4/4", 0, 0, "90.000 Bpm in quarter notes", "266.666667 s", "266666.667 ms", "4:26.667",
         "12800000.00 samples"},
        // 0.5 s a bar of four beats is 120 Bpm; 7/8 holds 3.5 quarters
        {"0.5", "1", "", "7/8", 1, 0, "120.000 Bpm in quarter notes", "1.750000 s", "1750.000 ms", "0:01.750",
         "84000.00 samples"},
        {"100", "1", "", "2/2", 0, 1, "100.000 Bpm in half notes", "1.200000 s", "1200.000 ms", "0:01.200",
         "57600.00 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " " + c.bars + " bars of " + c.signature);
        Display(c.display, c.unit);
        Signature(c.signature);
        Beat(c.beat);
        Retype(Box("Number of bars"), c.bars);
        Retype(Box("Extra beats"), c.extra);
        EXPECT_EQ(Shown("Tempo"), c.tempo);
        EXPECT_EQ(Shown("Length in seconds"), c.seconds);
        EXPECT_EQ(Shown("Length in ms"), c.ms);
        EXPECT_EQ(Shown("Length in minutes and seconds"), c.clock);
        EXPECT_EQ(Shown("Length in samples"), c.samples);
        EXPECT_EQ(Button("Use the length in seconds")->text(), "&Use " + QString(c.seconds));
        EXPECT_EQ(Shown("Why there is no length"), "");
        EXPECT_EQ(Shown("Read from the display"), c.unit == 1 ? QString("0.5 Seconds") : c.display + QString(" Bpm"));
    }
}

// The dotted quarter is offered for compound time only; chosen before a
// signature it does not fit, it stays chosen and says why there is nothing.
TEST_F(BarsWindow, DottedQuarterBeatsFitCompoundTimeOnly) {
    QComboBox* const beat = List("What a beat is");
    const auto offered = [beat] {
        return qobject_cast<QStandardItemModel*>(beat->model())->item(2)->isEnabled();
    };
    EXPECT_FALSE(offered());  // 4/4
    Signature("9/8");
    EXPECT_TRUE(offered());
    Beat(2);
    EXPECT_EQ(Shown("Tempo"), "120.000 Bpm in dotted quarters");
    EXPECT_EQ(Shown("Length in seconds"), "6.000000 s");  // 4 bars of three
    Signature("7/8");
    EXPECT_EQ(Shown("Why there is no tempo or signature"), "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only.");
    EXPECT_EQ(Shown("Length in seconds"), "\u2013");
    EXPECT_EQ(Shown("Why there is no length"), "");  // said once, above
    EXPECT_FALSE(Button("Use the length in seconds")->isEnabled());
    EXPECT_FALSE(Button("Use the tempo of the loop")->isEnabled());
    Beat(0);
    EXPECT_FALSE(offered());
    EXPECT_EQ(Shown("Length in seconds"), "7.000000 s");
}

TEST_F(BarsWindow, ReasonsTakeTheirOwnLines) {
    struct Case {
        const char *display, *signature, *bars, *loop;
        int unit;
        const char *choiceReason, *lengthReason, *loopReason;
    };
    const Case cases[] = {
        {"120", "4/5", "4", "2", 0, "A time signature's lower number must be 1, 2, 4, 8, 16 or 32.", "", ""},
        {"120", "33/4", "4", "2", 0, "A time signature's upper number must be from 1 to 32.", "", ""},
        {"120", "six", "4", "2", 0, "\"six\" is not a time signature such as 6/8.", "", ""},
        {"120", "4/4", "four", "2", 0, "", "The number of bars is not a number.", ""},
        {"120", "4/4", "-1", "0", 0, "", "The number of bars must not be negative.",
         "The loop length must be greater than 0."},
        {"120", "4/4", "0", "x", 0, "", "The bars and extra beats must add up to more than 0.",
         "The loop length is not a number."},
        // No tempo on the display: the loop's tempo needs none.
        {"90", "4/4", "4", "2", 3, "The display shows a value in dBspl, not a tempo.", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + ", " + c.bars + " bars, loop " + c.loop);
        Display(c.display, c.unit);
        Signature(c.signature);
        Retype(Box("Number of bars"), c.bars);
        Retype(Box("Loop length"), c.loop);
        EXPECT_EQ(Shown("Why there is no tempo or signature"), c.choiceReason);
        EXPECT_EQ(Shown("Why there is no length"), c.lengthReason);
        EXPECT_EQ(Shown("Why there is no loop tempo"), c.loopReason);
        EXPECT_EQ(Shown("Length in seconds"), "\u2013");
        EXPECT_EQ(Button("Use the length in seconds")->text(), "&Use \u2013 s");
    }
    EXPECT_EQ(Shown("Tempo"), "\u2013");
    EXPECT_EQ(Shown("Tempo of the loop"), "120.000 Bpm in quarter notes");  // 4 beats in 2 s
    EXPECT_EQ(Shown("Bars at the display's tempo"), "\u2013");
}

TEST_F(BarsWindow, LoopLengthGivesItsTempoAndItsBarsAtTheDisplaysTempo) {
    Signature("3/4");
    Retype(Box("Loop length"), "3.5");
    Retype(Box("Bars in the loop"), "2");
    // 6 quarters in 3.5 s: 360 / 3.5 = 102.857142...
    EXPECT_EQ(Shown("Tempo of the loop"), "102.857 Bpm in quarter notes");
    EXPECT_EQ(Button("Use the tempo of the loop")->text(), "Use 102.857 B&pm");
    // 3.5 s at 120 Bpm is 7 quarters: two bars of three and one beat.
    EXPECT_EQ(Shown("Bars at the display's tempo"), "2.333 bars");
    EXPECT_EQ(Shown("Whole bars and beats"), "2 bars and 1.000 beats");
    Signature("6/8");
    Beat(1);  // 12 eighths in 3.5 s
    EXPECT_EQ(Shown("Tempo of the loop"), "205.714 Bpm in eighth notes");
    Beat(0);  // 1.5 s at 120 Bpm: three quarters, one bar of 6/8
    Retype(Box("Loop length"), "1.5");
    Retype(Box("Bars in the loop"), "1");
    EXPECT_EQ(Shown("Whole bars and beats"), "1 bar and 0.000 beats");

    // In samples at the window's rate, then at a rate chosen here.
    Signature("4/4");
    List("Unit of the loop length")->setCurrentIndex(2);
    Retype(Box("Loop length"), "96000");
    EXPECT_EQ(Shown("Tempo of the loop"), "120.000 Bpm in quarter notes");
    List("Sample rate")->setCurrentIndex(List("Sample rate")->findText("44.1 kHz"));
    EXPECT_EQ(ratesChosen, std::vector<int32_t>{44100});
    EXPECT_EQ(Shown("Tempo of the loop"), "110.250 Bpm in quarter notes");  // 240 x 44100 / 96000
    bars.SetSampleRate(96000);  // chosen elsewhere: not told back
    EXPECT_EQ(ratesChosen.size(), 1u);
    EXPECT_EQ(Shown("Tempo of the loop"), "240.000 Bpm in quarter notes");
    List("Unit of the loop length")->setCurrentIndex(1);
    Retype(Box("Loop length"), "1000000000000");
    EXPECT_EQ(Shown("Why there is no loop tempo"), "The tempo rounds to 0 Bpm: the loop is too long for its bars.");
    EXPECT_FALSE(Button("Use the tempo of the loop")->isEnabled());
}

// Each "Use" hands on the figure its button names; Enter in a group's box
// presses that group's.
TEST_F(BarsWindow, UseHandsOnWhatItSaysAndEnterPressesTheGroupsOwn) {
    Display("92", 0);
    QTest::keyClick(Box("Number of bars"), Qt::Key_Return);
    ASSERT_EQ(secondsUsed.size(), 1u);
    EXPECT_EQ(secondsUsed[0].substr(0, 12), "10.434782608");  // exact; the calculator rounds it as shown
    EXPECT_TRUE(Button("Use the length in seconds")->isDefault());

    Signature("3/4");
    Retype(Box("Loop length"), "3.5");
    Retype(Box("Bars in the loop"), "2");
    Box("Bars in the loop")->setFocus();
    QTest::keyClick(Box("Bars in the loop"), Qt::Key_Return);
    EXPECT_EQ(tempiUsed, std::vector<std::string>{"102.857"});
    EXPECT_TRUE(Button("Use the tempo of the loop")->isDefault());
    EXPECT_FALSE(Button("Use the length in seconds")->isDefault());

    calculatorTakes = false;
    QTest::mouseClick(Button("Use the length in seconds"), Qt::LeftButton);
    EXPECT_EQ(Shown("Why there is no length"), "The calculator shows a failure: press Clear (Del) there first.");
    QTest::mouseClick(Button("Use the tempo of the loop"), Qt::LeftButton);
    EXPECT_EQ(Shown("Why there is no loop tempo"), "The calculator shows a failure: press Clear (Del) there first.");
}

// Short figures, long ones and reasons: the window and every row keep their
// places, and no text is cut.
TEST_F(BarsWindow, FiguresNeverMoveTheWindowOrAreCut) {
    const auto geometry = [this] {
        std::vector<QRect> places{bars.geometry()};
        for (QWidget* w : bars.findChildren<QWidget*>()) places.push_back(w->geometry());
        return places;
    };
    const std::vector<QRect> opened = geometry();
    const auto nothingCut = [this] {
        for (QLabel* label : bars.findChildren<QLabel*>())
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        for (QPushButton* button : bars.findChildren<QPushButton*>())
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    };
    nothingCut();
    Display("0.0072154757523937340808566212", 1);
    Retype(Box("Number of bars"), "99999");
    Retype(Box("Loop length"), "123456.789");
    QTest::qWait(0);
    EXPECT_EQ(geometry(), opened);
    nothingCut();
    Signature("WWWWWWWWWWWW");  // as long as the box takes
    Retype(Box("Loop length"), "0");
    QTest::qWait(0);
    EXPECT_EQ(geometry(), opened);
    nothingCut();
}

TEST_F(BarsWindow, EveryControlIsNamedAndReachedByTabWithAMnemonic) {
    QWidget* const first = List("Sample rate");
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> reached{NameOf(*first).toStdString()};
    for (int i = 0; i < 40 && reached.size() < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first) break;
        QWidget* focus = QApplication::focusWidget();
        // An editable list's focus is in its box.
        if (auto* list = qobject_cast<QComboBox*>(focus->parentWidget())) focus = list;
        reached.push_back(NameOf(*focus).toStdString());
    }
    const std::vector<std::string> order{
        "Sample rate",     "Time signature",        "What a beat is",
        "Tempo",           "Read from the display", "Number of bars",
        "Extra beats",     "Length in seconds",     "Length in ms",
        "Length in minutes and seconds", "Length in samples", "Use the length in seconds",
        "Loop length",     "Unit of the loop length", "Bars in the loop",
        "Tempo of the loop", "Bars at the display's tempo", "Whole bars and beats",
        "Use the tempo of the loop"};
    EXPECT_EQ(reached, order);
    QStringList letters;
    for (QLabel* label : bars.findChildren<QLabel*>())
        if (label->buddy()) letters << label->text().mid(label->text().indexOf('&') + 1, 1).toLower();
    for (QPushButton* button : bars.findChildren<QPushButton*>())
        letters << button->text().mid(button->text().indexOf('&') + 1, 1).toLower();
    EXPECT_EQ(letters.size(), 9);  // seven labelled controls and both buttons
    EXPECT_EQ(letters.removeDuplicates(), 0) << letters.join(' ').toStdString();
    EXPECT_FALSE(letters.contains(""));

    // Escape closes the window; in an open list it closes the list only.
    List("Time signature")->setFocus();
    List("Time signature")->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(bars.isVisible());
    QTest::keyClick(Box("Number of bars"), Qt::Key_Escape);
    EXPECT_FALSE(bars.isVisible());
}

}  // namespace
}  // namespace tembrix::testing
