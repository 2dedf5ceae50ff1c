// The Pitch window on its own.
#include <QDoubleSpinBox>
#include <QLocale>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/pitch_window.h"
#include "tools/display_source.h"

namespace tembrix::testing {
namespace {

// The reference pitch is written with a point under any language, as every
// other number of the program is.
TEST(PitchWindow, ReferencePitchIgnoresTheDesktopLanguage) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    tool_windows::PitchWindow pitch([] { return tools::DisplayIn("440", 2); }, 440.0, nullptr,
                                    [](const engine::Decimal&) { return true; });
    pitch.show();
    QLocale::setDefault(before);
    Named<QDoubleSpinBox>(pitch, "Reference pitch A4 in Hz")->setValue(442.5);
    EXPECT_EQ(Named<QDoubleSpinBox>(pitch, "Reference pitch A4 in Hz")->text(), "442.5 Hz");
}

}  // namespace
}  // namespace tembrix::testing
