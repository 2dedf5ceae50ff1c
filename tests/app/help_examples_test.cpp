// The help pages' examples, done as the pages tell a user to do them: with
// clicks and typed keys on the window.
#include <QTest>

#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class HelpExamples : public MainWindowTest {
protected:
    static constexpr QPoint kEmptyPart{150, 190};   // inside the Musical frame, below the list
    void Type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void ClickUnit(int16_t index) { QTest::mouseClick(Probe().OptConv(index), Qt::LeftButton); }
};

// index.html, "A first conversion"; musical.html's worked example begins the same way.
TEST_F(HelpExamples, FirstConversionGivesHalfASecond) {
    QTest::mouseDClick(Probe().TxtValue(1), Qt::LeftButton);
    Type("4");
    EXPECT_EQ(Probe().TxtValue(1)->Text(), "4");
    ClickClient(kEmptyPart);
    Type("120");
    EXPECT_EQ(Display(), "120");
    ClickUnit(1);
    EXPECT_EQ(Display(), "0.5");
    ClickUnit(2);
    EXPECT_EQ(Display(), "2");
    ClickUnit(0);
    EXPECT_EQ(Display(), "120");
    Probe().CmbConv()->SetListIndex(2);   // Triplet note
    ClickUnit(1);
    EXPECT_EQ(Display(), "0.3333333333333333333333333333");
}

// keys.html, "Typing on the keyboard": a focused keypad key takes characters as typed.
TEST_F(HelpExamples, TypedCharactersArriveAsTypedOnAClickedKey) {
    QTest::mouseClick(KeyWidget(7), Qt::LeftButton);   // "2"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Asterisk, Qt::ShiftModifier);
    Type("3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ShiftModifier);
    Type("4=");
    EXPECT_EQ(Display(), "10") << "Shift+8 is times and Shift+= plus";
}

// keys.html: the arrow keys move among the unit buttons and choose the unit.
TEST_F(HelpExamples, ArrowKeyChoosesTheNextUnit) {
    Probe().TxtValue(1)->SetText("4");
    ClickClient(kEmptyPart);
    Type("120");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Probe().OptConv(1));
    EXPECT_EQ(Display(), "0.5");
}

}  // namespace
}  // namespace tembrix::testing
