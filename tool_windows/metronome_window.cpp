// The controls sit in forms, in Tab order. Space starts and stops the
// clicks from every control but the check boxes and "Save Click Track...",
// where it keeps its own meaning; Escape closes the window, which stops them.
#include "tool_windows/metronome_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include "sound/click_track.h"
#include "tool_windows/figure_rows.h"
#include "tool_windows/sample_rate_box.h"
#include "tool_windows/tool_window.h"

namespace tembrix::tool_windows {

namespace {

constexpr unsigned kPlayRate = 48000;
constexpr int kBpmUnit = 0;  // g_SumConversion of Bpm
constexpr int kLightMs = 10;

std::optional<sound::Tempo> TempoOf(const engine::Decimal& bpm) { return sound::ParseTempo(engine::ToText(bpm)); }

// The tempo with its places, no trailing zeros: "128.35", "120".
QString TempoText(const sound::Tempo& tempo) {
    constexpr uint64_t kScale = 1000000000;  // a tempo has at most nine places
    const sound::uint128 scaled = sound::uint128(tempo.numerator) * kScale / tempo.denominator;
    QString places = QString::number(static_cast<qulonglong>(scaled % kScale)).rightJustified(9, '0');
    while (places.endsWith('0')) places.chop(1);
    const QString whole = QString::number(static_cast<qulonglong>(scaled / kScale));
    return places.isEmpty() ? whole : whole + '.' + places;
}

QSpinBox* AddSpinRow(QFormLayout& form, const QString& caption, const QString& name, int lowest, int highest) {
    auto* box = new QSpinBox;
    box->setRange(lowest, highest);
    box->setAccessibleName(name);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    form.addRow(label, box);
    return box;
}

}  // namespace

// A dot for each beat of the bar; the one heard lit, the accent in its own
// colour and larger.
class BeatLight : public QWidget {
public:
    explicit BeatLight(QWidget* parent) : QWidget(parent) {
        setAccessibleName("Beat light");
        setMinimumHeight(28);
    }
    void Show(int beats, std::optional<int> lit) {
        if (beats == m_Beats && lit == m_Lit) return;
        m_Beats = beats;
        m_Lit = lit;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int step = std::min(28, width() / std::max(1, m_Beats));
        for (int beat = 0; beat < m_Beats; ++beat) {
            const bool lit = m_Lit == beat;
            const int size = beat == 0 ? 20 : 14;
            const QRect dot(beat * step + (step - size) / 2, (height() - size) / 2, size, size);
            const QColor on = beat == 0 ? QColor(0xD0, 0x30, 0x20) : QColor(0x20, 0xA0, 0x40);
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.setBrush(lit ? on : QColor(0xE0, 0xE0, 0xE0));
            p.drawEllipse(dot);
        }
    }

private:
    int m_Beats = 4;
    std::optional<int> m_Lit;
};

MetronomeWindow::MetronomeWindow(MetronomeInputs inputs) : m_Inputs(std::move(inputs)) {
    setWindowTitle("Metronome");
    setAccessibleName("Metronome");
    const tools::DisplaySource display = m_Inputs.display ? m_Inputs.display() : tools::DisplaySource{};
    std::optional<sound::Tempo> start;
    if (display.unit == kBpmUnit) {
        const tools::DisplayReading reading = tools::ReadTempo(display);
        if (reading.reason.empty()) start = TempoOf(reading.value);
    }
    if (!start && m_Inputs.tappedTempo) start = TempoOf(*m_Inputs.tappedTempo);
    m_Tempo = start.value_or(sound::Tempo{});
    BuildPlaying();
    BuildClickTrack();
    m_LightTimer = new QTimer(this);
    m_LightTimer->setInterval(kLightMs);
    connect(m_LightTimer, &QTimer::timeout, this, [this] { ShowBeat(); });
    CloseOnEscape(*this);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_TempoBox, m_Beats, m_Subdivision, m_Level, m_StartStop, m_Bars, m_Rate})
        control->installEventFilter(this);
    setMinimumWidth(340);
    m_StartStop->setFocus();
}

MetronomeWindow::~MetronomeWindow() { m_Output.reset(); }

void MetronomeWindow::BuildPlaying() {
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = AddGroup(*layout, "Clicks");
    m_TempoBox = AddInputRow(*form, "&Tempo (Bpm):", "Tempo in Bpm");
    m_TempoBox->setText(TempoText(m_Tempo));
    m_TempoMessage = AddReasonRow(*form, "Tempo message");
    m_Beats = AddSpinRow(*form, "&Beats per bar:", "Beats per bar", 1, sound::kMaxBeatsPerBar);
    m_Beats->setValue(std::clamp(m_Inputs.choices.beatsPerBar, 1, sound::kMaxBeatsPerBar));
    m_Subdivision = new QComboBox;
    m_Subdivision->addItems({"None", "2", "3", "4"});
    m_Subdivision->setAccessibleName("Subdivision");
    m_Subdivision->setCurrentIndex(std::clamp(m_Inputs.choices.subdivision, 1, sound::kMaxSubdivision) - 1);
    auto* subdivisionLabel = new QLabel("S&ubdivision:");
    subdivisionLabel->setBuddy(m_Subdivision);
    form->addRow(subdivisionLabel, m_Subdivision);
    m_Level = AddSpinRow(*form, "&Level (dBFS):", "Level in dBFS", int(sound::kMinLevelDb), int(sound::kMaxLevelDb));
    m_Level->setValue(m_Inputs.choices.levelDb);
    m_Follow = new QCheckBox("&Follow the display");
    form->addRow(m_Follow);
    m_StartStop = new QPushButton("&Start");
    m_Light = new BeatLight(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_StartStop);
    row->addWidget(m_Light, 1);
    form->addRow(row);
    m_SoundMessage = AddReasonRow(*form, "Sound message");

    connect(m_TempoBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<sound::Tempo> tempo = sound::ParseTempo(text.trimmed().toStdString());
        m_TempoMessage->setText(tempo ? QString() : QString("Type a tempo from 20 to 400 Bpm."));
        if (!tempo) return;
        m_Tempo = *tempo;
        ChoiceChanged();
    });
    connect(m_Beats, &QSpinBox::valueChanged, this, [this] { ChoiceChanged(); });
    connect(m_Subdivision, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
    connect(m_Level, &QSpinBox::valueChanged, this, [this] { ChoiceChanged(); });
    connect(m_Follow, &QCheckBox::toggled, this, [this](bool on) {
        m_TempoBox->setReadOnly(on);
        if (on) Refresh();
    });
    connect(m_StartStop, &QPushButton::clicked, this, [this] { IsPlaying() ? Stop() : Start(); });
    m_Light->Show(m_Beats->value(), std::nullopt);
}

void MetronomeWindow::BuildClickTrack() {
    QFormLayout* form = AddGroup(*static_cast<QVBoxLayout*>(layout()), "Click track");
    m_Bars = AddSpinRow(*form, "B&ars:", "Bars", 1, 100000);
    m_Bars->setValue(8);
    m_CountIn = new QCheckBox("Count-&in bar");
    form->addRow(m_CountIn);
    m_Rate = MakeSampleRateBox(this, m_Inputs.sampleRateHz ? m_Inputs.sampleRateHz() : 48000);
    auto* rateLabel = new QLabel("Sample &rate:");
    rateLabel->setBuddy(m_Rate);
    form->addRow(rateLabel, m_Rate);
    m_Save = new QPushButton("Save &Click Track...");
    form->addRow(m_Save);
    m_SaveMessage = AddReasonRow(*form, "Click track message");
    connect(m_Save, &QPushButton::clicked, this, [this] { SaveClickTrack(); });
}

MetronomeChoice MetronomeWindow::Choice() const {
    return {{m_Tempo, m_Beats->value(), m_Subdivision->currentIndex() + 1}, double(m_Level->value())};
}

bool MetronomeWindow::IsPlaying() const {
    if (!m_Output) return false;
    const audio::State state = m_Output->status().state;
    return state == audio::State::Connecting || state == audio::State::Playing;
}

void MetronomeWindow::ChoiceChanged() {
    if (m_Source) m_Source->Choose(Choice());
    if (m_Inputs.chosen) m_Inputs.chosen({m_Beats->value(), m_Subdivision->currentIndex() + 1, m_Level->value()});
}

void MetronomeWindow::SetTempo(const engine::Decimal& bpm) {
    const std::optional<sound::Tempo> tempo = TempoOf(bpm);
    if (!tempo) {
        m_TempoMessage->setText("The tempo must be 20 to 400 Bpm.");
        return;
    }
    m_Follow->setChecked(false);
    m_Tempo = *tempo;
    m_TempoBox->setText(TempoText(m_Tempo));
    m_TempoMessage->clear();
    ChoiceChanged();
}

void MetronomeWindow::ScheduleRefresh() {
    if (m_RefreshPending || !m_Follow->isChecked()) return;
    m_RefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_RefreshPending = false;
        Refresh();
    });
}

void MetronomeWindow::Refresh() {
    if (!m_Follow->isChecked() || !m_Inputs.display) return;
    const tools::DisplayReading reading = tools::ReadTempo(m_Inputs.display());
    if (!reading.reason.empty()) {
        m_TempoMessage->setText(QString::fromStdString(reading.reason));
        return;
    }
    const std::optional<sound::Tempo> tempo = TempoOf(reading.value);
    if (!tempo) {
        m_TempoMessage->setText("The display's tempo is not 20 to 400 Bpm.");
        return;
    }
    m_TempoMessage->clear();
    if (*tempo == m_Tempo) return;
    m_Tempo = *tempo;
    m_TempoBox->setText(TempoText(m_Tempo));
    ChoiceChanged();
}

// The layer's news comes on its own threads: it is posted here, and the
// status read on this thread.
void MetronomeWindow::Start() {
    if (!m_Output) {
        audio::OutputOptions options;
        options.applicationName = "Tembrix 2005";
        options.streamName = "Metronome";
        m_Output = audio::MakeOutput(options, [this] {
            QMetaObject::invokeMethod(this, [this] { SoundNews(); }, Qt::QueuedConnection);
        });
    }
    m_Source = std::make_shared<MetronomeSource>(kPlayRate, Choice());
    SetSoundMessage({});
    m_Output->Start(m_Source, kPlayRate);
    ShowPlaying(true);
}

void MetronomeWindow::Stop() {
    if (m_Output) m_Output->Stop();
    ShowPlaying(false);
}

void MetronomeWindow::SoundNews() {
    if (!m_Output) return;
    const audio::Status status = m_Output->status();
    if (status.state != audio::State::Failed) return;
    const std::string_view why = audio::Message(status.problem);
    // The description too, which a screen reader reads out when it changes.
    SetSoundMessage(QString::fromUtf8(why.data(), qsizetype(why.size())) + '.');
    ShowPlaying(false);
}

void MetronomeWindow::SetSoundMessage(const QString& message) {
    m_SoundMessage->setText(message);
    m_SoundMessage->setAccessibleDescription(message);
}

void MetronomeWindow::ShowPlaying(bool playing) {
    m_StartStop->setText(playing ? "&Stop" : "&Start");
    if (playing) {
        m_LightTimer->start();
    } else {
        m_LightTimer->stop();
        m_Light->Show(m_Beats->value(), std::nullopt);
    }
}

// The beat whose click is being heard now, by the frame the layer says
// reaches the ear: the latency is already taken off.
void MetronomeWindow::ShowBeat() {
    if (!m_Output || !m_Source) return;
    const std::optional<int64_t> heard = m_Output->HeardFrame(std::chrono::steady_clock::now());
    const std::optional<HeardClick> click = heard ? m_Source->BeatAt(*heard) : std::nullopt;
    m_Light->Show(m_Beats->value(), click ? std::optional<int>(click->beat) : std::nullopt);
}

bool MetronomeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat()) IsPlaying() ? Stop() : Start();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MetronomeWindow::closeEvent(QCloseEvent* event) {
    Stop();
    event->accept();
}

void MetronomeWindow::SaveClickTrack() {
    auto* dialog = new QFileDialog(this, "Save Click Track", QString(), "WAV files (*.wav)");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("wav");
    dialog->selectFile(QString("Click track %1 Bpm.wav").arg(TempoText(m_Tempo)));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        sound::ClickTrack track;
        const MetronomeChoice choice = Choice();
        track.settings = choice.settings;
        track.levelDb = choice.levelDb;
        track.bars = static_cast<uint64_t>(m_Bars->value());
        track.countIn = m_CountIn->isChecked();
        track.rate = static_cast<uint32_t>(SampleRateAt(*m_Rate, m_Rate->currentIndex()));
        m_Save->setEnabled(false);
        m_SaveMessage->setText("Saving...");
        // Written on a thread of its own; the result comes back to this
        // window's thread, if the window is still there.
        const QPointer<MetronomeWindow> window(this);
        QThread* writer = QThread::create([window, path, track] {
            const std::string failure = sound::SaveClickTrack(path.toStdString(), track);
            QMetaObject::invokeMethod(qApp, [window, path, failure] {
                if (window) window->Saved(path, failure);
            }, Qt::QueuedConnection);
        });
        connect(writer, &QThread::finished, writer, &QObject::deleteLater);
        writer->start();
    });
    dialog->open();
}

void MetronomeWindow::Saved(const QString& path, const std::string& failure) {
    m_Save->setEnabled(true);
    m_SaveMessage->setText(failure.empty() ? "Saved " + QFileInfo(path).fileName() + "."
                                           : "The click track was not saved: " + QString::fromStdString(failure));
}

}  // namespace tembrix::tool_windows
