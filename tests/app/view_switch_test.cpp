#include <QAction>

#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class ViewSwitch : public MainWindowTest {
protected:
    void ChooseSound() { MenuItem(*window, {"Mode", "Sound Measurement"})->trigger(); }
    void ChooseMusical() { MenuItem(*window, {"Mode", "Musical Measurement"})->trigger(); }
    // Where a control lies in the client area, whatever frame holds it.
    QRect ClientGeometry(QWidget* control) {
        return QRect(control->mapTo(Probe().ClientArea(), QPoint(0, 0)), control->size());
    }
    bool SigButtonsVisible() {
        return w32::IsWindowVisible(keypad::controls::State().g_SigButton0) && w32::IsWindowVisible(keypad::controls::State().g_SigButton1);
    }
};

TEST_F(ViewSwitch, SoundTwiceMovesThePanelOnceAndMusicalBringsItBack) {
    ChooseSound();
    ChooseSound();
    EXPECT_EQ(Probe().shpSnd()->y(), 40);
    EXPECT_EQ(Probe().Lbl(2)->y(), 56);
    EXPECT_EQ(ClientGeometry(Probe().OptConv(10)), QRect(128, 176, 49, 17));
    EXPECT_TRUE(Probe().OptConv(10)->isVisible());
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Sound Measurement"})->isChecked());
    EXPECT_FALSE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_FALSE(Probe().TxtValue(0)->isVisible());
    EXPECT_FALSE(Probe().CmbConv()->isVisible());
    EXPECT_FALSE(SigButtonsVisible());
    EXPECT_EQ(State().g_SumConversion, 3);

    ChooseMusical();
    ChooseMusical();
    EXPECT_EQ(Probe().shpSnd()->y(), 200);
    EXPECT_EQ(ClientGeometry(Probe().OptConv(10)).y(), 336);
    EXPECT_FALSE(Probe().OptConv(3)->isVisible());
    EXPECT_TRUE(Probe().shpMusical()->isVisible());
    EXPECT_TRUE(Probe().OptConv(2)->isVisible());
    EXPECT_TRUE(SigButtonsVisible());
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_EQ(State().g_SumConversion, 0);
}

TEST_F(ViewSwitch, ChangesOnlyTheCurrentUnitNotSelectionOrDisplay) {
    Keys("12");
    ChooseSound();
    // The selected button and the current unit part here: the group keeps 0 while g_SumConversion
    // becomes 3.
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);  // Bpm, now hidden
    EXPECT_EQ(Display(), "12");
    EXPECT_EQ(Probe().TxtValue(0)->Text(), "1");
    // The current unit of the checked view survives a click on that view.
    State().g_SumConversion = 4;
    ChooseSound();
    EXPECT_EQ(State().g_SumConversion, 4);
    ChooseMusical();
    EXPECT_EQ(State().g_SumConversion, 0);
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);
}

}  // namespace
}  // namespace tembrix::testing
