// Every figure is shown with its unit; a group whose figures cannot be had
// shows the reason instead and dashes in their places.
#include "tool_windows/pitch_window.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "constants/tool_ranges.h"
#include "tool_windows/figure_rows.h"
#include "tool_windows/tool_window.h"
#include "tools/pitch.h"

namespace tembrix::tool_windows {

PitchWindow::PitchWindow(std::function<tools::DisplaySource()> readDisplay, double referencePitchHz,
                         std::function<void(double)> onReferencePitchChanged,
                         std::function<bool(const engine::Decimal&)> useFrequency)
    : m_ReadDisplay(std::move(readDisplay)),
      m_ReferenceChanged(std::move(onReferencePitchChanged)),
      m_UseFrequency(std::move(useFrequency)) {
    setWindowTitle("Pitch");
    auto* layout = new QVBoxLayout(this);
    auto* reference = new QFormLayout;
    m_Reference = new QDoubleSpinBox;
    m_Reference->setRange(constants::kMinReferencePitchHz, constants::kMaxReferencePitchHz);
    m_Reference->setDecimals(1);
    m_Reference->setSingleStep(0.1);
    m_Reference->setSuffix(" Hz");
    // A point, as every other number of the program is written, whatever
    // the desktop's language.
    m_Reference->setLocale(QLocale::c());
    m_Reference->setValue(referencePitchHz);
    m_Reference->setAccessibleName("Reference pitch A4 in Hz");
    auto* referenceLabel = new QLabel("&Reference pitch A4:");
    referenceLabel->setBuddy(m_Reference);
    reference->addRow(referenceLabel, m_Reference);
    layout->addLayout(reference);
    BuildDisplayGroup(*layout);
    BuildNoteGroup(*layout);
    BuildIntervalGroup(*layout);
    layout->addStretch();

    connect(m_Reference, &QDoubleSpinBox::valueChanged, this, [this](double hz) {
        if (m_ReferenceChanged) m_ReferenceChanged(hz);
        ShowPitch();
        ShowNote();
    });
    connect(m_Note, &QLineEdit::textChanged, this, [this] { ShowNote(); });
    connect(m_Note, &QLineEdit::returnPressed, this, [this] { Use(); });
    connect(m_Second, &QLineEdit::textChanged, this, [this] { ShowInterval(); });
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    CloseOnEscape(*this);
    setTabOrder(m_Reference, m_Note);
    setTabOrder(m_Note, m_Use);
    setTabOrder(m_Use, m_Second);
    Refresh();
    ShowNote();
    setMinimumWidth(380);
    m_Note->setFocus();  // where the window opens
}

void PitchWindow::BuildDisplayGroup(QVBoxLayout& layout) {
    QFormLayout* form = AddGroup(layout, "From the display, read as Hz");
    m_Read = AddFigureRow(*form, "Frequency on the display:", "Frequency on the display");
    m_Read->setWordWrap(true);
    m_Reason = AddReasonRow(*form, "Why the display gives no note");
    m_NoteName = AddFigureRow(*form, "Nearest note:", "Nearest note");
    m_Midi = AddFigureRow(*form, "MIDI number:", "MIDI number");
    m_Cents = AddFigureRow(*form, "Off the note:", "Cents off the nearest note");
    m_NoteHz = AddFigureRow(*form, "Note frequency:", "Frequency of the nearest note");
    m_Period = AddFigureRow(*form, "Period:", "Period");
}

void PitchWindow::BuildNoteGroup(QVBoxLayout& layout) {
    QFormLayout* form = AddGroup(layout, "From a note");
    m_Note = AddInputRow(*form, "&Note:", "Note");
    m_Note->setPlaceholderText("A4, C#3, Db3, B\u266D1, 60, A4+25");
    m_NoteFrequency = AddFigureRow(*form, "Frequency:", "Frequency of the note");
    m_NoteMessage = AddReasonRow(*form, "Why the note cannot be read");
    m_Use = new QPushButton("&Use");
    m_Use->setAccessibleName("Use the frequency on the calculator");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Use);
    form->addRow(buttons);
}

void PitchWindow::BuildIntervalGroup(QVBoxLayout& layout) {
    QFormLayout* form = AddGroup(layout, "From the display to a second frequency");
    m_Second = AddInputRow(*form, "&Second frequency (Hz):", "Second frequency in Hz");
    m_IntervalReason = AddReasonRow(*form, "Why there is no interval");
    m_Ratio = AddFigureRow(*form, "Ratio:", "Frequency ratio");
    m_IntervalCents = AddFigureRow(*form, "Cents:", "Interval in cents");
    m_IntervalSemitones = AddFigureRow(*form, "Semitones:", "Interval in semitones");
}

void PitchWindow::ScheduleRefresh() {
    if (m_RefreshPending) return;
    m_RefreshPending = true;
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void PitchWindow::Refresh() {
    m_RefreshPending = false;
    ShowPitch();
    ShowInterval();
}

double PitchWindow::ReferencePitchHz() const { return m_Reference->value(); }

void PitchWindow::ShowPitch() {
    const tools::DisplaySource source = m_ReadDisplay();
    const tools::PitchReadout r = tools::ReadPitch(source, ReferencePitchHz());
    const tools::DisplayReading hz = tools::ReadFrequency(source);
    m_Read->setText(hz.reason.empty() ? QString::fromStdString(hz.read) : kNoFigure);
    m_Reason->setText(QString::fromStdString(r.reason));
    m_Reason->setVisible(!r.reason.empty());
    const bool read = r.reason.empty();
    m_NoteName->setText(read ? QString::fromStdString(r.note) : kNoFigure);
    m_Midi->setText(!read ? kNoFigure
                    : tools::IsMidiNumber(r.midi) ? QString::number(r.midi)
                                                  : QString("none (outside 0 to 127)"));
    m_Cents->setText(WithUnit(r.cents, "cents"));
    m_NoteHz->setText(WithUnit(r.noteHz, "Hz"));
    m_Period->setText(WithUnit(r.periodMs, "ms"));
}

void PitchWindow::ShowNote() {
    const tools::NoteReading note = tools::ReadNoteText(m_Note->text().toStdString());
    const std::optional<engine::Decimal> hz = tools::NoteFrequency(note, ReferencePitchHz());
    m_NoteFrequency->setText(hz ? QString::fromStdString(tools::HalfAwayText(*hz, 3)) + " Hz" : kNoFigure);
    m_NoteMessage->setText(QString::fromStdString(note.reason));
    m_NoteMessage->setVisible(!note.reason.empty());
    m_Use->setEnabled(hz.has_value());
}

void PitchWindow::ShowInterval() {
    const tools::IntervalReadout r = tools::ReadInterval(m_ReadDisplay(), m_Second->text().toStdString());
    m_IntervalReason->setText(QString::fromStdString(r.reason));
    m_IntervalReason->setVisible(!r.reason.empty());
    m_Ratio->setText(r.ratio.empty() ? kNoFigure : QString::fromStdString(r.ratio));
    m_IntervalCents->setText(WithUnit(r.cents, "cents"));
    m_IntervalSemitones->setText(WithUnit(r.semitones, "semitones"));
}

void PitchWindow::Use() {
    const std::optional<engine::Decimal> hz =
        tools::NoteFrequency(tools::ReadNoteText(m_Note->text().toStdString()), ReferencePitchHz());
    if (!hz) return;
    if (m_UseFrequency(*hz)) return;
    ShowCalculatorFailure(*m_NoteMessage);
}

}  // namespace tembrix::tool_windows
