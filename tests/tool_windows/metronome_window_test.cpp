// The Metronome window on a PulseAudio server of the test's own, whose null
// sink's monitor is recorded to hear what it played; against no server and
// a server killed while it plays; and its click track beside the key
// driver's. The sound tests skip, saying so, where the server cannot start.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/sound_server.h"
#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/metronome_window.h"

namespace tembrix::testing {
namespace {

constexpr unsigned kRate = SoundServer::kRate;

tool_windows::MetronomeInputs Inputs(const char* display, int unit, int beats = 4) {
    tool_windows::MetronomeInputs inputs;
    inputs.display = [display, unit] { return tools::DisplayIn(display, unit); };
    inputs.choices.beatsPerBar = beats;
    return inputs;
}

QString ButtonCaption(QWidget& window) {
    // The play button is the one named "Start" or "Stop".
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (NameOf(*button) == "Start" || NameOf(*button) == "Stop") return NameOf(*button);
    return {};
}

QString SoundMessage(QWidget& window) { return Named<QLabel>(window, "Sound message")->text(); }

// The dot the beat light has lit (by its colour at each dot's centre), the
// accent's red or another beat's green, or -1 when none is lit.
int LitBeat(QWidget& light, int beats) {
    const QImage image = light.grab().toImage();
    const int step = std::min(28, light.width() / beats);
    for (int beat = 0; beat < beats; ++beat) {
        const QColor at = image.pixelColor(beat * step + step / 2, light.height() / 2);
        const bool lit = beat == 0 ? at.red() > 0xB0 && at.green() < 0x60 : at.green() > 0x80 && at.red() < 0x60;
        if (lit) return beat;
    }
    return -1;
}

struct Heard {
    size_t onset;
    float peak;
};

// Each click: where the sound first rises out of silence, and its peak.
std::vector<Heard> Clicks(const std::vector<float>& samples) {
    constexpr float kThreshold = 0.005F;
    const size_t clickLength = kRate / 50;  // 20 ms
    std::vector<Heard> clicks;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < kThreshold) continue;
        float peak = 0;
        const size_t end = std::min(samples.size(), i + clickLength);
        for (size_t j = i; j < end; ++j) peak = std::max(peak, std::abs(samples[j]));
        clicks.push_back({i, peak});
        i = end;
        while (i < samples.size() && std::abs(samples[i]) >= kThreshold) ++i;
    }
    return clicks;
}

class MetronomeSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new SoundServer;
        if (server_->Start()) UseSoundServer(server_->Address(), server_->folder());
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_->why().empty()) GTEST_SKIP() << "no private sound server: " << server_->why();
        UseSoundServer(server_->Address(), server_->folder());
    }
    static SoundServer* server_;
};
SoundServer* MetronomeSound::server_ = nullptr;

// Started with Space from the tempo box at the display's 150 Bpm in threes
// and stopped with "Stop": 19200 frames a beat, the first of each three
// the louder accent, and silence once stopped.
TEST_F(MetronomeSound, PlaysTheTempoWithTheAccentOnEachBarsFirstBeatAndStops) {
    MonitorRecording recording(*server_);
    ASSERT_TRUE(recording.WaitUntilRecording());
    tool_windows::MetronomeWindow window(Inputs("150", 0, 3));
    ASSERT_TRUE(ShowWithKeys(window));
    EXPECT_EQ(Named<QLineEdit>(window, "Tempo in Bpm")->text(), "150");
    EXPECT_EQ(ButtonCaption(window), "Start");
    QWidget* tempo = Named<QLineEdit>(window, "Tempo in Bpm");
    tempo->setFocus();
    QTest::keyClick(tempo, Qt::Key_Space);
    EXPECT_EQ(ButtonCaption(window), "Stop");
    EXPECT_EQ(Named<QLineEdit>(window, "Tempo in Bpm")->text(), "150") << "Space typed into the box";
    // The light meanwhile: each beat in turn, the bar's first in its own colour.
    std::vector<int> lit;
    QElapsedTimer playing;
    playing.start();
    while (playing.elapsed() < 2600) {
        QTest::qWait(20);
        const int beat = LitBeat(*Named<QWidget>(window, "Beat light"), 3);
        if (beat >= 0 && (lit.empty() || lit.back() != beat)) lit.push_back(beat);
    }
    ASSERT_GE(lit.size(), 5u) << "2.6 s at 150 Bpm are six beats";
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_EQ(lit[i], (lit[i - 1] + 1) % 3) << "light " << i;
    EXPECT_EQ(SoundMessage(window), "");
    Named<QPushButton>(window, "Stop")->click();
    EXPECT_EQ(ButtonCaption(window), "Start");
    QTest::qWait(600);
    const std::vector<float> samples = recording.Finish();

    // The sink may take up the stream a little way into its first click:
    // spacing and levels are measured from the second on.
    const std::vector<Heard> clicks = Clicks(samples);
    ASSERT_GE(clicks.size(), 7u);
    const double beat = 60.0 * kRate / 150;
    for (size_t i = 2; i < clicks.size(); ++i)
        EXPECT_NEAR(double(clicks[i].onset - clicks[i - 1].onset), beat, kRate / 1000.0) << "click " << i;
    const float accent = clicks[3].peak;
    for (size_t i = 1; i < clicks.size(); ++i) {
        if (i % 3 == 0) EXPECT_NEAR(clicks[i].peak, accent, 1e-3F) << "click " << i;
        else EXPECT_LT(clicks[i].peak, accent * 0.8F) << "click " << i;
    }
    EXPECT_LT(clicks.back().onset, samples.size() - kRate * 4 / 10) << "sound in the last 0.4 s";
}

// Escape closes the window and ends its sound.
TEST_F(MetronomeSound, EscapeClosesTheWindowAndSilencesIt) {
    MonitorRecording recording(*server_);
    ASSERT_TRUE(recording.WaitUntilRecording());
    tool_windows::MetronomeWindow window(Inputs("300", 0));
    ASSERT_TRUE(ShowWithKeys(window));
    Named<QPushButton>(window, "Start")->click();
    QTest::qWait(700);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(700);
    const std::vector<float> samples = recording.Finish();
    const std::vector<Heard> clicks = Clicks(samples);
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_LT(clicks.back().onset, samples.size() - kRate / 2) << "sound after Escape";
}

// The server killed mid-sound: the sound stops, the window says why and
// takes the next Start, which finds no server.
TEST_F(MetronomeSound, SaysWhyWhenTheServerDiesAndLivesOn) {
    SoundServer own;
    if (!own.Start()) GTEST_SKIP() << "no private sound server: " << own.why();
    UseSoundServer(own.Address(), own.folder());
    tool_windows::MetronomeWindow window(Inputs("120", 0));
    ASSERT_TRUE(ShowWithKeys(window));
    Named<QPushButton>(window, "Start")->click();
    QTest::qWait(500);
    EXPECT_EQ(SoundMessage(window), "");
    own.Kill();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !SoundMessage(window).isEmpty(); }, 5000));
    EXPECT_EQ(SoundMessage(window), "The sound device went away.");
    EXPECT_EQ(ButtonCaption(window), "Start");
    Named<QPushButton>(window, "Start")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SoundMessage(window) == "No sound server is running."; }, 5000))
        << SoundMessage(window).toStdString();
    EXPECT_EQ(ButtonCaption(window), "Start");
}

TEST(MetronomeWithoutServer, SaysSoInWordsAndNeverWaits) {
    const std::string folder = MakeTemporaryFolder("tembrix-nosound-");
    UseSoundServer("unix:" + folder + "/native", folder);
    tool_windows::MetronomeWindow window(Inputs("120", 0));
    ASSERT_TRUE(ShowWithKeys(window));
    QElapsedTimer clock;
    clock.start();
    Named<QPushButton>(window, "Start")->click();
    EXPECT_LT(clock.elapsed(), 500) << "Start waited for the server";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !SoundMessage(window).isEmpty(); }, 5000));
    EXPECT_EQ(SoundMessage(window), "No sound server is running.");
    EXPECT_EQ(ButtonCaption(window), "Start");
    RemoveFolder(folder);
}

// Where the tempo starts: the display's when it is in Bpm, else the tapped
// one, else 120; the display's in any tempo unit while following it.
TEST(MetronomeTempo, StartsFromTheDisplayInBpmElseTheTappedTempoElse120AndFollowsWhenAsked) {
    constexpr int kSeconds = 1;
    auto tapped = Inputs("0.5", kSeconds);
    tapped.tappedTempo = engine::ParseDecimal("97.3").value;
    struct Case {
        tool_windows::MetronomeInputs inputs;
        const char* tempo;
    };
    for (Case& c : std::vector<Case>{{Inputs("128.35", 0), "128.35"},
                                     {Inputs("133.3333333333333333333333333", 0), "133.333333333"},
                                     {tapped, "97.3"},
                                     {Inputs("0.5", kSeconds), "120"},
                                     {Inputs("1000", 0), "120"}}) {
        tool_windows::MetronomeWindow window(c.inputs);
        EXPECT_EQ(Named<QLineEdit>(window, "Tempo in Bpm")->text(), c.tempo);
    }
    std::string display = "1000";
    auto following = Inputs("", 0);
    following.display = [&display] { return tools::DisplayIn(display, kSeconds); };
    tool_windows::MetronomeWindow window(following);
    Named<QCheckBox>(window, "Follow the display")->setChecked(true);
    EXPECT_EQ(Named<QLineEdit>(window, "Tempo in Bpm")->text(), "120") << "1000 s is no tempo to play";
    EXPECT_NE(Named<QLabel>(window, "Tempo message")->text(), "");
    display = "0.4";
    window.Refresh();
    EXPECT_EQ(Named<QLineEdit>(window, "Tempo in Bpm")->text(), "150");
    EXPECT_EQ(Named<QLabel>(window, "Tempo message")->text(), "");
}

// What "Save Click Track..." writes is byte for byte what the key driver
// writes for the same choices.
TEST(MetronomeClickTrack, IsWhatTheKeyDriverWrites) {
    const std::string folder = MakeTemporaryFolder("tembrix-clicks-");
    const QString saved = QString::fromStdString(folder + "/window.wav");
    const QString driven = QString::fromStdString(folder + "/driver.wav");
    tool_windows::MetronomeWindow window(Inputs("128.35", 0, 3));
    Named<QSpinBox>(window, "Bars")->setValue(2);
    QComboBox* subdivision = Named<QComboBox>(window, "Subdivision");
    subdivision->setCurrentIndex(subdivision->findText("2"));
    QComboBox* rate = Named<QComboBox>(window, "Sample rate");
    rate->setCurrentIndex(rate->findText("44.1 kHz"));
    ASSERT_TRUE(ShowWithKeys(window));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    });
    Named<QPushButton>(window, "Save Click Track...")->click();
    QLabel* message = Named<QLabel>(window, "Click track message");
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->text().startsWith("Saved"); }, 10000))
        << message->text().toStdString();

    QProcess keys;
    keys.start(TEMBRIX_KEYS, {"--click-track", "128.35,3,2,2,44100", driven});
    ASSERT_TRUE(keys.waitForFinished(10000));
    ASSERT_EQ(keys.exitCode(), 0) << keys.readAllStandardError().toStdString();
    QFile a(saved), b(driven);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray windowBytes = a.readAll();
    EXPECT_GT(windowBytes.size(), 44 + 2 * 44100 * 2);  // six beats at 128.35 Bpm: 2.8 s
    EXPECT_TRUE(windowBytes == b.readAll());

    // A folder that is not there: the reason, and no file.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(QString::fromStdString(folder + "/none/track.wav"));
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    Named<QPushButton>(window, "Save Click Track...")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->text().startsWith("The click track was not saved: "); }, 10000))
        << message->text().toStdString();
    RemoveFolder(folder);
}

}  // namespace
}  // namespace tembrix::testing
