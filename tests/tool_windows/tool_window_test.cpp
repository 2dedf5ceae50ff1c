// What every tool window does alike: Escape from the control with the
// focus closes it, and a "Use" the calculator refuses says why there.
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/bars_window.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/metronome_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"
#include "tool_windows/tap_tempo_window.h"
#include "tool_windows/tool_window.h"
#include "tool_windows/varispeed_window.h"
#include "tools/display_source.h"

namespace tembrix::testing {
namespace {

// A calculator that shows a failure: it takes nothing.
bool Refuse(const engine::Decimal&) { return false; }

// The tool windows by their titles, each on a display of 120 Bpm.
std::unique_ptr<QWidget> MakeTool(const std::string& title) {
    const auto display = [] { return tools::DisplayIn("120", 0); };
    if (title == "Tap Tempo") return std::make_unique<tool_windows::TapTempoWindow>(Refuse);
    if (title == "Delay Times")
        return std::make_unique<tool_windows::DelayTimesWindow>(
            [] { return tools::DelaySource{"120", 0, "1", "4", 0}; }, 48000, nullptr);
    if (title == "Pitch") return std::make_unique<tool_windows::PitchWindow>(display, 440.0, nullptr, Refuse);
    if (title == "Varispeed") return std::make_unique<tool_windows::VarispeedWindow>(display, Refuse);
    if (title == "Samples") return std::make_unique<tool_windows::SamplesWindow>(48000, nullptr, Refuse);
    if (title == "Bars") return std::make_unique<tool_windows::BarsWindow>(tool_windows::BarsWindow::Calls{display, nullptr, Refuse, Refuse}, 48000);
    if (title == "Metronome")
        return std::make_unique<tool_windows::MetronomeWindow>(
            tool_windows::MetronomeInputs{display, std::nullopt, {}, nullptr, [] { return 48000; }});
    return std::make_unique<tool_windows::LevelSumWindow>([](double) { return false; });
}

class EscapeCloses : public ::testing::TestWithParam<const char*> {};

TEST_P(EscapeCloses, TheWindowFromItsFocusButNotWithAModifier) {
    const std::unique_ptr<QWidget> tool = MakeTool(GetParam());
    ASSERT_EQ(tool->windowTitle(), GetParam());
    ASSERT_TRUE(ShowWithKeys(*tool));
    QWidget* const focus = QApplication::focusWidget() ? QApplication::focusWidget() : tool.get();
    QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(tool->isVisible());
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(tool->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ToolWindows, EscapeCloses,
                         ::testing::Values("Tap Tempo", "Metronome", "Delay Times", "Bars", "Pitch", "Varispeed",
                                           "Samples", "Level Sum"),
                         [](const auto& info) { return QString(info.param).remove(' ').toStdString(); });

// A window with a figure to use, the button that uses it, and where the
// window says that the calculator would not take it.
struct RefusedUse {
    const char* title;
    std::function<void(QWidget&)> prepare;
    const char* use;
    const char* where;
    friend void PrintTo(const RefusedUse& c, std::ostream* os) { *os << c.title; }
};

class RefusedUses : public ::testing::TestWithParam<RefusedUse> {};

TEST_P(RefusedUses, SayTheCalculatorShowsAFailure) {
    const RefusedUse& c = GetParam();
    const std::unique_ptr<QWidget> tool = MakeTool(c.title);
    ASSERT_TRUE(ShowWithKeys(*tool));
    c.prepare(*tool);
    ASSERT_TRUE(Named<QAbstractButton>(*tool, c.use)->isEnabled());
    Click(*tool, c.use);
    EXPECT_EQ(ShownIn(*tool, c.where), tool_windows::kCalculatorFailure);
    EXPECT_TRUE(Named<QLabel>(*tool, c.where)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    ToolWindows, RefusedUses,
    ::testing::Values(
        RefusedUse{"Tap Tempo",
                   [](QWidget& w) {
                       PressAt(Named<QWidget>(w, "Tap area"), 100);
                       PressAt(Named<QWidget>(w, "Tap area"), 600);
                   },
                   "Use", "Message"},
        RefusedUse{"Pitch", [](QWidget& w) { Retype(Named<QLineEdit>(w, "Note"), "A4"); },
                   "Use the frequency on the calculator", "Why the note cannot be read"},
        RefusedUse{"Varispeed", [](QWidget& w) { Retype(Named<QLineEdit>(w, "Pitch change in semitones to apply"), "1"); },
                   "Use the new tempo on the calculator", "Why there is no new tempo"},
        RefusedUse{"Samples", [](QWidget&) {}, "Use the loop tempo", "Loop tempo"},
        RefusedUse{"Bars", [](QWidget&) {}, "Use the length in seconds", "Why there is no length"},
        RefusedUse{"Level Sum",
                   [](QWidget& w) {
                       Retype(Named<QLineEdit>(w, "Level to add in dB"), "90");
                       Click(w, "Add the level");
                   },
                   "Use the uncorrelated sum", "Message"}),
    [](const auto& info) { return QString(info.param.title).remove(' ').toStdString(); });

}  // namespace
}  // namespace tembrix::testing
