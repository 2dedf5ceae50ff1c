// The tools' choices (Pitch's A4, the sample rate of Delay Times and
// Samples) kept across starts in their own file beside the settings.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>

#include "main_window_fixture.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"

namespace tembrix::testing {
namespace {

using StoredToolChoices = MainWindowTest;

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
    EXPECT_TRUE(lands("[Tools]\nReference%20Pitch=432.5\nSample%20Rate=48000\n")) << FileText(ToolsFile()).data();
    MenuItem(*window, {"Mode", "Delay Times..."})->trigger();
    ASSERT_NE(OpenedTool<tool_windows::DelayTimesWindow>(), nullptr);
    QComboBox* rate = Named<QComboBox>(*OpenedTool<tool_windows::DelayTimesWindow>(), "Sample rate");
    rate->setCurrentIndex(rate->findText("96 kHz"));
    ASSERT_EQ(Probe().SampleRate(), 96000);
    const QByteArray kept = "[Tools]\nReference%20Pitch=432.5\nSample%20Rate=96000\n";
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

}  // namespace
}  // namespace tembrix::testing
