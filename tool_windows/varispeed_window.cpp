#include "tool_windows/varispeed_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tool_windows/figure_rows.h"
#include "tool_windows/tool_window.h"
#include "tools/pitch.h"
#include "tools/varispeed.h"

namespace tembrix::tool_windows {

VarispeedWindow::VarispeedWindow(std::function<tools::DisplaySource()> readDisplay,
                                 std::function<bool(const engine::Decimal&)> useTempo)
    : m_ReadDisplay(std::move(readDisplay)), m_UseTempo(std::move(useTempo)) {
    setWindowTitle("Varispeed");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_Tempo = AddFigureRow(*top, "Tempo on the display:", "Tempo on the display");
    m_Tempo->setWordWrap(true);
    layout->addLayout(top);
    BuildTargetGroup(*layout);
    BuildShiftGroup(*layout);
    layout->addStretch();

    connect(m_Target, &QLineEdit::textChanged, this, [this] { ShowTarget(); });
    connect(m_Semitones, &QLineEdit::textChanged, this, [this] { ShowShift(); });
    connect(m_Semitones, &QLineEdit::returnPressed, this, [this] { Use(); });
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    CloseOnEscape(*this);
    setTabOrder(m_Target, m_Semitones);
    setTabOrder(m_Semitones, m_Use);
    Refresh();
    setMinimumWidth(360);
    m_Target->setFocus();  // where the window opens
}

void VarispeedWindow::BuildTargetGroup(QVBoxLayout& layout) {
    QFormLayout* form = AddGroup(layout, "To a target tempo (pitch follows speed)");
    m_Target = AddInputRow(*form, "&Target tempo (Bpm):", "Target tempo in Bpm");
    m_TargetReason = AddReasonRow(*form, "Why there is no speed change");
    m_Ratio = AddFigureRow(*form, "Speed ratio:", "Speed ratio");
    m_Percent = AddFigureRow(*form, "Speed change:", "Speed change in percent");
    m_PitchSemitones = AddFigureRow(*form, "Pitch change:", "Pitch change in semitones");
    m_PitchCents = AddFigureRow(*form, "Pitch change in cents:", "Pitch change in cents");
}

void VarispeedWindow::BuildShiftGroup(QVBoxLayout& layout) {
    QFormLayout* form = AddGroup(layout, "From a pitch change");
    m_Semitones = AddInputRow(*form, "&Semitones:", "Pitch change in semitones to apply");
    m_NewTempo = AddFigureRow(*form, "New tempo:", "New tempo");
    m_ShiftMessage = AddReasonRow(*form, "Why there is no new tempo");
    m_Use = new QPushButton("&Use");
    m_Use->setAccessibleName("Use the new tempo on the calculator");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Use);
    form->addRow(buttons);
}

void VarispeedWindow::ScheduleRefresh() {
    if (m_RefreshPending) return;
    m_RefreshPending = true;
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void VarispeedWindow::Refresh() {
    m_RefreshPending = false;
    const tools::DisplayReading tempo = tools::ReadTempo(m_ReadDisplay());
    m_Tempo->setText(QString::fromStdString(tempo.reason.empty() ? tempo.read : tempo.reason));
    ShowTarget();
    ShowShift();
}

void VarispeedWindow::ShowTarget() {
    const tools::VarispeedReadout r = tools::ReadVarispeed(m_ReadDisplay(), m_Target->text().toStdString());
    m_TargetReason->setText(QString::fromStdString(r.reason));
    m_TargetReason->setVisible(!r.reason.empty());
    m_Ratio->setText(r.ratio.empty() ? kNoFigure : QString::fromStdString(r.ratio));
    m_Percent->setText(WithUnit(r.percent, "%"));
    m_PitchSemitones->setText(WithUnit(r.semitones, "semitones"));
    m_PitchCents->setText(WithUnit(r.cents, "cents"));
}

void VarispeedWindow::ShowShift() {
    const tools::ShiftedTempo t = tools::TempoForShift(m_ReadDisplay(), m_Semitones->text().toStdString());
    const bool read = t.reason.empty();
    m_NewTempo->setText(read ? QString::fromStdString(tools::HalfAwayText(t.bpm, 2)) + " Bpm" : kNoFigure);
    m_ShiftMessage->setText(QString::fromStdString(t.reason));
    m_ShiftMessage->setVisible(!read);
    m_Use->setEnabled(read);
}

void VarispeedWindow::Use() {
    const tools::ShiftedTempo t = tools::TempoForShift(m_ReadDisplay(), m_Semitones->text().toStdString());
    if (!t.reason.empty()) return;
    if (m_UseTempo(t.bpm)) return;
    ShowCalculatorFailure(*m_ShiftMessage);
}

}  // namespace tembrix::tool_windows
