// The Tap Tempo window on its own: taps by mouse and keys.
#include <QPushButton>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/tap_tempo_window.h"

namespace tembrix::testing {
namespace {

TEST(TapTempoWindow, TapsByMouseAndKeysCountByTheirTimestamps) {
    tool_windows::TapTempoWindow tap([](const engine::Decimal&) { return true; });
    ASSERT_TRUE(ShowWithKeys(tap));
    EXPECT_EQ(tap.windowTitle(), "Tap Tempo");
    EXPECT_FALSE(Named<QPushButton>(tap, "Use")->isEnabled());
    PressAt(tap.TapArea(), 1000);
    EXPECT_EQ(tap.TapsShown(), "1 tap: tap again");
    PressAt(tap.TapArea(), 1500);
    PressAt(tap.TapArea(), 2000);
    PressAt(tap.TapArea(), 2000, QEvent::MouseButtonDblClick);  // the same press again
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_EQ(tap.TapsShown(), "3 taps");
    KeyAt(tap.TapArea(), Qt::Key_Space, 2500);
    KeyAt(tap.TapArea(), Qt::Key_Return, 3000);
    KeyAt(tap.TapArea(), Qt::Key_T, 3500);
    KeyAt(tap.TapArea(), Qt::Key_T, 3600, true);  // a held key repeating
    KeyAt(tap.TapArea(), Qt::Key_X, 3700);        // not a tap key
    EXPECT_EQ(tap.TapsShown(), "6 taps");
    EXPECT_EQ(tap.TempoShown(), "120.0 Bpm");
    EXPECT_TRUE(Named<QPushButton>(tap, "Use")->isEnabled());
}

}  // namespace
}  // namespace tembrix::testing
