// Each figure is worked out again from the boxes on every edit; the boxes
// keep what was typed, so nothing drifts through repeated rounding.
#include "tool_windows/samples_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tool_windows/figure_rows.h"
#include "tool_windows/sample_rate_box.h"
#include "tool_windows/tool_window.h"
#include "tools/samples.h"

namespace tembrix::tool_windows {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

SamplesWindow::SamplesWindow(int32_t sampleRateHz, std::function<void(int32_t)> rateChosen,
                             std::function<bool(const engine::Decimal&)> useTempo)
    : m_RateChosen(std::move(rateChosen)), m_UseTempo(std::move(useTempo)), m_SampleRateHz(sampleRateHz) {
    setWindowTitle("Samples");
    auto* layout = new QVBoxLayout(this);
    auto* rateRow = new QFormLayout;
    m_Rate = MakeSampleRateBox(this, sampleRateHz);
    rateRow->addRow("Sample &rate:", m_Rate);
    layout->addLayout(rateRow);
    connect(m_Rate, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_SampleRateHz = SampleRateAt(*m_Rate, index);
        SetSampleRate(m_SampleRateHz);
        if (m_RateChosen) m_RateChosen(m_SampleRateHz);
    });
    BuildLength(*layout);
    BuildBuffer(*layout);
    BuildLoop(*layout);
    QWidget* const order[] = {m_Rate, m_Ms, m_Samples, m_Buffer, m_Loop, m_Beats, m_Use};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    SetSampleRate(sampleRateHz);
    CloseOnEscape(*this);  // an open list takes Escape to close itself
    setMinimumWidth(380);
    // Where the window opens, its text selected: a typed length replaces it.
    m_Ms->setFocus();
    m_Ms->selectAll();
}

void SamplesWindow::BuildLength(QVBoxLayout& into) {
    QFormLayout* form = AddGroup(into, "Length");
    m_Ms = AddInputRow(*form, "Length in &ms:", "Length in ms");
    m_Ms->setText("1000");
    m_Samples = AddInputRow(*form, "Length in &samples:", "Length in samples");
    m_LengthMessage = AddReasonRow(*form, "Length message");
    // Edits only, not the text the other box's edit writes here.
    connect(m_Ms, &QLineEdit::textEdited, this, [this] { m_MsTyped = true; ShowLength(); });
    connect(m_Samples, &QLineEdit::textEdited, this, [this] { m_MsTyped = false; ShowLength(); });
}

void SamplesWindow::BuildBuffer(QVBoxLayout& into) {
    QFormLayout* form = AddGroup(into, "Buffer latency");
    m_Buffer = new QComboBox(this);
    m_Buffer->setEditable(true);
    m_Buffer->setInsertPolicy(QComboBox::NoInsert);
    for (int32_t size : tools::kBufferSizes) m_Buffer->addItem(QString::number(size));
    m_Buffer->setCurrentText("256");
    m_Buffer->setAccessibleName("Buffer size in samples");
    form->addRow("&Buffer size (samples):", m_Buffer);
    m_Latency = AddFigureRow(*form, "Latency:", "Latency");
    m_Latency->setWordWrap(true);
    connect(m_Buffer, &QComboBox::editTextChanged, this, [this] { ShowLatency(); });
}

void SamplesWindow::BuildLoop(QVBoxLayout& into) {
    QFormLayout* form = AddGroup(into, "Loop tempo");
    m_Loop = AddInputRow(*form, "&Loop length (samples):", "Loop length in samples");
    m_Loop->setText("96000");
    m_Beats = AddInputRow(*form, "Be&ats in the loop:", "Beats in the loop");
    m_Beats->setText("4");
    m_Tempo = AddFigureRow(*form, "Tempo:", "Loop tempo");
    m_Tempo->setWordWrap(true);
    m_Use = new QPushButton("&Use", this);
    m_Use->setAccessibleName("Use the loop tempo");
    form->addRow(m_Use);
    for (QLineEdit* box : {m_Loop, m_Beats}) connect(box, &QLineEdit::textChanged, this, [this] { ShowTempo(); });
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
}

void SamplesWindow::SetSampleRate(int32_t sampleRateHz) {
    m_SampleRateHz = sampleRateHz;
    ShowSampleRate(*m_Rate, sampleRateHz);
    ShowLength();
    ShowLatency();
    ShowTempo();
}

// The box not typed in follows the one typed in; an unreadable length
// empties it, so no figure stands beside a text it does not belong to.
void SamplesWindow::ShowLength() {
    const tools::Readout readout = m_MsTyped ? tools::SamplesForMsText(m_Ms->text().toStdString(), m_SampleRateHz)
                                               : tools::MsForSamplesText(m_Samples->text().toStdString(), m_SampleRateHz);
    (m_MsTyped ? m_Samples : m_Ms)->setText(Text(readout.text));
    m_LengthMessage->setText(Text(readout.reason));
    m_LengthMessage->setVisible(!readout.reason.empty());
}

void SamplesWindow::ShowLatency() {
    const tools::LatencyReadout latency = tools::LatencyFor(m_Buffer->currentText().toStdString(), m_SampleRateHz);
    m_Latency->setText(latency.reason.empty()
                           ? QString("%1 ms one way, %2 ms round trip").arg(Text(latency.oneWayMs), Text(latency.roundTripMs))
                           : Text(latency.reason));
}

void SamplesWindow::ShowTempo() {
    const tools::LoopTempo tempo =
        tools::LoopTempoFor(m_Loop->text().toStdString(), m_Beats->text().toStdString(), m_SampleRateHz);
    m_Bpm = tempo.bpm;
    m_Tempo->setText(tempo.bpm ? Text(tempo.text) + " Bpm" : Text(tempo.reason));
    m_Use->setEnabled(tempo.bpm.has_value());
}

void SamplesWindow::Use() {
    if (!m_Bpm) return;
    if (!m_UseTempo(*m_Bpm)) ShowCalculatorFailure(*m_Tempo);
}

}  // namespace tembrix::tool_windows
