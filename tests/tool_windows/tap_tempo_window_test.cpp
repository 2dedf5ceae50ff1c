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
    PressAt(Named<QWidget>(tap, "Tap area"), 1000);
    EXPECT_EQ(ShownIn(tap, "Taps"), "1 tap: tap again");
    PressAt(Named<QWidget>(tap, "Tap area"), 1500);
    PressAt(Named<QWidget>(tap, "Tap area"), 2000);
    PressAt(Named<QWidget>(tap, "Tap area"), 2000, QEvent::MouseButtonDblClick);  // the same press again
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
    EXPECT_EQ(ShownIn(tap, "Taps"), "3 taps");
    KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_Space, 2500);
    KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_Return, 3000);
    KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_T, 3500);
    KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_T, 3600, true);  // a held key repeating
    KeyAt(Named<QWidget>(tap, "Tap area"), Qt::Key_X, 3700);        // not a tap key
    EXPECT_EQ(ShownIn(tap, "Taps"), "6 taps");
    EXPECT_EQ(ShownIn(tap, "Tempo"), "120.0 Bpm");
    EXPECT_TRUE(Named<QPushButton>(tap, "Use")->isEnabled());
}

}  // namespace
}  // namespace tembrix::testing
