// The tools' choices (Pitch's A4, the sample rate of Delay Times and
// Samples) kept across starts in their own file beside the settings.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QSpinBox>

#include "main_window_fixture.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/metronome_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"

namespace tembrix::testing {
namespace {

using StoredToolChoices = MainWindowTest;

// The file as the writer keeps it, by key, with the sound choices' defaults.
QByteArray ToolsText(const char* pitch, const char* rate, const char* beats = "4", const char* subdivision = "1",
                     const char* level = "-12") {
    return QByteArray("[Tools]\nMetronome%20Beats=") + beats + "\nMetronome%20Level=" + level +
           "\nMetronome%20Subdivision=" + subdivision + "\nReference%20Pitch=" + pitch + "\nSample%20Rate=" + rate +
           "\nTone%20Level=-18\n";
}

QByteArray FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(StoredToolChoices, ReferencePitchAndSampleRateAreSavedAtOnceAndHoldAtTheNextStart) {
    ASSERT_TRUE(WaitForUpdateCheck());  // the first start's check: its stamp writes the settings file
    MenuItem(*window, {"Mode", "Pitch..."})->trigger();
    ASSERT_NE(OpenedTool<tool_windows::PitchWindow>(), nullptr);
    QDoubleSpinBox* a4 = Named<QDoubleSpinBox>(*OpenedTool<tool_windows::PitchWindow>(), "Reference pitch A4 in Hz");
    // Typed key by key: "432" is a value on the way to "432.5" and is
    // handed to the save thread too; the last one typed is what is kept.
    a4->selectAll();
    QTest::keyClicks(a4, "432.5");
    ASSERT_EQ(Probe().ReferencePitchHz(), 432.5);
    // Each choice is in the file while the window still runs: a crash after
    // it loses nothing.
    const auto lands = [this](const QByteArray& text) {
        return QTest::qWaitFor([&] { return FileText(ToolsFile()) == text; }, 5000);
    };
    EXPECT_TRUE(lands(ToolsText("432.5", "48000"))) << FileText(ToolsFile()).data();
    MenuItem(*window, {"Mode", "Delay Times..."})->trigger();
    ASSERT_NE(OpenedTool<tool_windows::DelayTimesWindow>(), nullptr);
    QComboBox* rate = Named<QComboBox>(*OpenedTool<tool_windows::DelayTimesWindow>(), "Sample rate");
    rate->setCurrentIndex(rate->findText("96 kHz"));
    ASSERT_EQ(Probe().SampleRate(), 96000);
    const QByteArray kept = ToolsText("432.5", "96000");
    EXPECT_TRUE(lands(kept)) << FileText(ToolsFile()).data();

    CloseWindow();
    EXPECT_EQ(FileText(ToolsFile()), kept);
    const QSettings stored(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys(), (QStringList{"Default/Auto Check", "Default/Equals Function",
                                             "Default/Last Auto Check", "Default/Round Function"}));

    OpenWindow();
    EXPECT_EQ(Probe().ReferencePitchHz(), 432.5);
    EXPECT_EQ(Probe().SampleRate(), 96000);
    MenuItem(*window, {"Mode", "Pitch..."})->trigger();
    EXPECT_EQ(Named<QDoubleSpinBox>(*OpenedTool<tool_windows::PitchWindow>(), "Reference pitch A4 in Hz")->value(), 432.5);
    MenuItem(*window, {"Mode", "Samples..."})->trigger();
    EXPECT_EQ(Named<QComboBox>(*OpenedTool<tool_windows::SamplesWindow>(), "Sample rate")->currentText(), "96 kHz");
}

// The metronome's beats, subdivision and level, each saved as it is chosen.
TEST_F(StoredToolChoices, MetronomeChoicesAreSavedAtOnceAndHoldAtTheNextStart) {
    MenuItem(*window, {"Mode", "Metronome..."})->trigger();
    ASSERT_NE(OpenedTool<tool_windows::MetronomeWindow>(), nullptr);
    Named<QSpinBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Beats per bar")->setValue(7);
    QComboBox* subdivision = Named<QComboBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Subdivision");
    subdivision->setCurrentIndex(subdivision->findText("3"));
    Named<QSpinBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Level in dBFS")->setValue(-24);
    const QByteArray kept = ToolsText("440.0", "48000", "7", "3", "-24");
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileText(ToolsFile()) == kept; }, 5000)) << FileText(ToolsFile()).data();

    CloseWindow();
    OpenWindow();
    MenuItem(*window, {"Mode", "Metronome..."})->trigger();
    EXPECT_EQ(Named<QSpinBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Beats per bar")->value(), 7);
    EXPECT_EQ(Named<QComboBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Subdivision")->currentText(), "3");
    EXPECT_EQ(Named<QSpinBox>(*OpenedTool<tool_windows::MetronomeWindow>(), "Level in dBFS")->value(), -24);
}

}  // namespace
}  // namespace tembrix::testing
