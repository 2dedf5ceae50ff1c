// One grid for the whole window (figure_grid.h), a heading over each group
// and a reserved line for each reason. Every figure is worked out again from
// the boxes and the display on each change, so nothing drifts through
// repeated rounding.
#include "tool_windows/bars_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <algorithm>

#include "tool_windows/figure_grid.h"
#include "tool_windows/figure_rows.h"
#include "tool_windows/sample_rate_box.h"
#include "tool_windows/tool_window.h"
#include "tools/fixed_places.h"

namespace tembrix::tool_windows {

namespace {

// The longest reason a line reserves room for; a longer one is cut at the
// window's edge rather than wrapped or widening it.
const QString kWidestReason = QStringLiteral("\"WWWWWWWWWWWW\" is not a time signature such as 6/8.");

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString Joined(const std::string& figure, const QString& unit) {
    return figure.empty() ? kNoFigure : Text(figure) + kJoin + unit;
}

// "120 Bpm in quarter notes"; "from 0.5 Seconds" goes on a line of its own.
QString TempoText(const engine::Decimal& bpm, tools::BeatUnit beat, tools::TimeSignature signature) {
    return Text(tools::HalfAwayText(bpm, tools::kLoopTempoPlaces)) + kJoin + "Bpm in " +
           Text(tools::BeatCaption(beat, signature));
}

QString ReadFrom(const tools::DisplayReading& tempo) {
    const size_t from = tempo.read.find(", from ");
    return Text(from == std::string::npos ? tempo.read : tempo.read.substr(from + 7));
}

tools::BeatUnit BeatAt(const QComboBox& box) { return static_cast<tools::BeatUnit>(box.currentData().toInt()); }

}  // namespace

BarsWindow::BarsWindow(Calls calls, int32_t sampleRateHz) : m_Calls(std::move(calls)), m_SampleRateHz(sampleRateHz) {
    setWindowTitle("Bars");
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(kFigureColumn, 1);
    // The window keeps the size its content needs: no figure changes it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    BuildChoices(*grid);
    BuildLength(*grid);
    BuildLoop(*grid);
    BuildOrder();
    CloseOnEscape(*this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    Refresh();
    // Where the window opens, its text selected: a typed number replaces it.
    m_Bars->setFocus();
    m_Bars->selectAll();
}

void BarsWindow::BuildChoices(QGridLayout& grid) {
    m_Rate = MakeSampleRateBox(this, m_SampleRateHz);
    AddControl(grid, "Sample &rate:", m_Rate);
    connect(m_Rate, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetSampleRate(SampleRateAt(*m_Rate, index));
        if (m_Calls.rateChosen) m_Calls.rateChosen(m_SampleRateHz);
    });
    m_SignatureBox = new QComboBox;
    m_SignatureBox->setEditable(true);
    m_SignatureBox->setInsertPolicy(QComboBox::NoInsert);
    for (tools::TimeSignature s : tools::kCommonSignatures) m_SignatureBox->addItem(Text(tools::SignatureText(s)));
    m_SignatureBox->setCurrentText("4/4");
    m_SignatureBox->lineEdit()->setMaxLength(12);
    m_SignatureBox->setAccessibleName("Time signature");
    AddControl(grid, "&Time signature:", m_SignatureBox);
    m_Beat = new QComboBox;
    m_Beat->addItem("quarter notes", static_cast<int>(tools::BeatUnit::Quarter));
    m_Beat->addItem("the bar's note value (1/b)", static_cast<int>(tools::BeatUnit::BarNote));
    m_Beat->addItem("dotted quarters (6/8, 9/8, 12/8)", static_cast<int>(tools::BeatUnit::DottedQuarter));
    m_Beat->setAccessibleName("What a beat is");
    AddControl(grid, "&Beats are:", m_Beat);
    m_ChoiceReason = AddReason(grid, kWidestReason, "Why there is no tempo or signature");
    m_Tempo = AddFigure(grid, "Tempo:", "Tempo", "000000000.000 Bpm in thirty-second notes");
    const QString digits(tools::kBarsSecondsPlaces + 24, '0');
    m_ReadFrom = AddFigure(grid, "Read from the display:", "Read from the display", digits + " Seconds");
    connect(m_SignatureBox, &QComboBox::editTextChanged, this, [this] { Refresh(); });
    connect(m_Beat, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
}

void BarsWindow::BuildLength(QGridLayout& grid) {
    AddHeading(grid, "Length of bars");
    m_Bars = NumberBox("Number of bars", "4");
    AddControl(grid, "&Number of bars:", m_Bars);
    m_ExtraBeats = NumberBox("Extra beats", "");
    AddControl(grid, "E&xtra beats:", m_ExtraBeats);
    m_LengthReason = AddReason(grid, kWidestReason, "Why there is no length");
    m_LengthSeconds = AddFigure(grid, "Seconds:", "Length in seconds", "000000000.000000\u00A0s");
    m_LengthMs = AddFigure(grid, "Milliseconds:", "Length in ms", "000000000000.000\u00A0ms");
    m_LengthClock = AddFigure(grid, "Minutes:seconds:", "Length in minutes and seconds", "00000000:00.000");
    m_LengthSamples = AddFigure(grid, "Samples:", "Length in samples", "000000000000000.00\u00A0samples");
    m_UseLength = UseButton("Use the length in seconds", "&Use 000000000.000000 s");
    AddButton(grid, m_UseLength);
    for (QLineEdit* box : {m_Bars, m_ExtraBeats}) {
        connect(box, &QLineEdit::textChanged, this, [this] { Refresh(); });
        connect(box, &QLineEdit::returnPressed, this, [this] { UseLength(); });
    }
    connect(m_UseLength, &QPushButton::clicked, this, [this] { UseLength(); });
}

void BarsWindow::BuildLoop(QGridLayout& grid) {
    AddHeading(grid, "A loop's length");
    m_Loop = NumberBox("Loop length", "2");
    m_LoopUnit = new QComboBox;
    m_LoopUnit->addItem("seconds", static_cast<int>(tools::LengthUnit::Seconds));
    m_LoopUnit->addItem("ms", static_cast<int>(tools::LengthUnit::Ms));
    m_LoopUnit->addItem("samples", static_cast<int>(tools::LengthUnit::Samples));
    m_LoopUnit->setAccessibleName("Unit of the loop length");
    auto* cell = new QHBoxLayout;
    cell->addWidget(m_Loop, 1);
    cell->addWidget(m_LoopUnit);
    AddControl(grid, "&Loop length:", m_Loop, cell);
    m_LoopBars = NumberBox("Bars in the loop", "1");
    AddControl(grid, "Bars in the l&oop:", m_LoopBars);
    m_LoopReason = AddReason(grid, kWidestReason, "Why there is no loop tempo");
    m_LoopTempo = AddFigure(grid, "Tempo of the loop:", "Tempo of the loop", "000000000.000 Bpm in thirty-second notes");
    m_LoopBarsAtTempo = AddFigure(grid, "Bars at the display's tempo:", "Bars at the display's tempo",
                                  "000000000000.000\u00A0bars");
    m_LoopWholeBars = AddFigure(grid, "Whole bars and beats:", "Whole bars and beats",
                                "000000000000\u00A0bars and 00.000\u00A0beats");
    m_UseTempo = UseButton("Use the tempo of the loop", "Use 000000000.000 B&pm");
    AddButton(grid, m_UseTempo);
    for (QLineEdit* box : {m_Loop, m_LoopBars}) {
        connect(box, &QLineEdit::textChanged, this, [this] { Refresh(); });
        connect(box, &QLineEdit::returnPressed, this, [this] { UseTempo(); });
    }
    connect(m_LoopUnit, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(m_UseTempo, &QPushButton::clicked, this, [this] { UseTempo(); });
    m_LoopControls = {m_Loop, m_LoopUnit, m_LoopBars, m_LoopTempo, m_LoopBarsAtTempo, m_LoopWholeBars, m_UseTempo};
}

// Down the grid, row by row.
void BarsWindow::BuildOrder() {
    QWidget* const order[] = {m_Rate,          m_SignatureBox, m_Beat,          m_Tempo,     m_ReadFrom,
                              m_Bars,          m_ExtraBeats,   m_LengthSeconds, m_LengthMs,  m_LengthClock,
                              m_LengthSamples, m_UseLength,    m_Loop,          m_LoopUnit,  m_LoopBars,
                              m_LoopTempo,     m_LoopBarsAtTempo, m_LoopWholeBars, m_UseTempo};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void BarsWindow::SetSampleRate(int32_t sampleRateHz) {
    m_SampleRateHz = sampleRateHz;
    ShowSampleRate(*m_Rate, sampleRateHz);
    Refresh();
}

void BarsWindow::ScheduleRefresh() {
    if (m_RefreshPending) return;
    m_RefreshPending = true;
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void BarsWindow::Refresh() {
    m_RefreshPending = false;
    const tools::SignatureRead signature = tools::ReadSignature(m_SignatureBox->currentText().toStdString());
    m_Signature = signature.signature;
    ShowBeatChoices();
    const tools::DisplayReading tempo = tools::ReadTempo(m_Calls.readDisplay());
    const bool fits = m_Signature && tools::BeatFits(BeatAt(*m_Beat), *m_Signature);
    m_ChoicesRead = fits;
    // The signature's reason, then the beat's, then the display's: each is
    // said here once, not again in the groups.
    m_ChoiceReason->setText(Text(!m_Signature ? signature.reason
                                 : !fits      ? "Dotted-quarter beats are for 6/8, 9/8 and 12/8 only."
                                              : tempo.reason));
    m_Tempo->setText(tempo.reason.empty() && fits ? TempoText(tempo.value, BeatAt(*m_Beat), *m_Signature) : kNoFigure);
    m_ReadFrom->setText(tempo.reason.empty() ? ReadFrom(tempo) : kNoFigure);
    ShowLength(tempo);
    ShowLoop(tempo);
}

// A dotted quarter is offered for the compound signatures only; chosen
// before a signature it does not fit, it stays, with the reason.
void BarsWindow::ShowBeatChoices() {
    auto* model = qobject_cast<QStandardItemModel*>(m_Beat->model());
    const bool compound = m_Signature && tools::BeatFits(tools::BeatUnit::DottedQuarter, *m_Signature);
    if (model) model->item(2)->setEnabled(compound || m_Beat->currentIndex() == 2);
}

void BarsWindow::ShowLength(const tools::DisplayReading& tempo) {
    m_Seconds.reset();
    tools::BarsLength length;
    const tools::BarsCountRead count =
        tools::ReadBarsCount(m_Bars->text().toStdString(), m_ExtraBeats->text().toStdString(),
                             m_SignatureBox->currentText().toStdString(), BeatAt(*m_Beat));
    if (m_ChoicesRead && !count.count) length.reason = count.reason;
    if (count.count && tempo.reason.empty()) length = tools::LengthOfBars(*count.count, tempo.value, m_SampleRateHz);
    if (count.count && tempo.reason.empty() && length.reason.empty()) m_Seconds = length.seconds;
    m_LengthReason->setText(Text(length.reason));
    m_LengthSeconds->setText(Joined(length.secondsText, "s"));
    m_LengthMs->setText(Joined(length.msText, "ms"));
    m_LengthClock->setText(length.clockText.empty() ? kNoFigure : Text(length.clockText));
    m_LengthSamples->setText(Joined(length.samplesText, "samples"));
    m_UseLength->setText("&Use " + (m_Seconds ? Text(length.secondsText) : kNoFigure) + " s");
    m_UseLength->setEnabled(m_Seconds.has_value());
}

namespace {

// "2 bars and 1.500 beats".
QString WholeBarsText(const tools::BarsInLength& bars) {
    if (!bars.reason.empty()) return kNoFigure;
    return Text(bars.wholeBarsText) + kJoin + (bars.wholeBarsText == "1" ? "bar" : "bars") + " and " +
           Text(bars.beatsText) + kJoin + "beats";
}

}  // namespace

void BarsWindow::ShowLoop(const tools::DisplayReading& tempo) {
    m_LoopBpm.reset();
    const auto unit = static_cast<tools::LengthUnit>(m_LoopUnit->currentData().toInt());
    const tools::LoopLengthRead length = tools::ReadLoopLength(m_Loop->text().toStdString(), unit, m_SampleRateHz);
    const tools::BarsCountRead count = tools::ReadBarsCount(
        m_LoopBars->text().toStdString(), "", m_SignatureBox->currentText().toStdString(), BeatAt(*m_Beat));
    tools::LoopBpm bpm{count.reason, {}, {}, {}};
    if (length.length && count.count) bpm = tools::TempoOfLoop(*length.length, *count.count);
    if (length.length && count.count && bpm.reason.empty()) m_LoopBpm = bpm.shownBpm;
    tools::BarsInLength bars{"-", {}, {}, {}, {}, {}, {}};
    if (length.length && m_ChoicesRead && tempo.reason.empty())
        bars = tools::BarsOfLength(*length.length, tempo.value, *m_Signature, BeatAt(*m_Beat));
    const std::string reason = !length.length            ? length.reason
                               : !m_ChoicesRead           ? ""
                               : !bpm.reason.empty()      ? bpm.reason
                               : !tempo.reason.empty()    ? ""
                                                          : bars.reason;
    m_LoopReason->setText(Text(reason));
    m_LoopTempo->setText(m_LoopBpm ? TempoText(*m_LoopBpm, BeatAt(*m_Beat), *m_Signature) : kNoFigure);
    m_LoopBarsAtTempo->setText(bars.reason.empty() ? Joined(bars.barsText, "bars") : kNoFigure);
    m_LoopWholeBars->setText(WholeBarsText(bars));
    m_UseTempo->setText("Use " + (m_LoopBpm ? Text(bpm.text) : kNoFigure) + " B&pm");
    m_UseTempo->setEnabled(m_LoopBpm.has_value());
}

void BarsWindow::UseLength() {
    if (!m_Seconds || !m_Calls.useSeconds) return;
    if (!m_Calls.useSeconds(*m_Seconds)) ShowCalculatorFailure(*m_LengthReason);
}

void BarsWindow::UseTempo() {
    if (!m_LoopBpm || !m_Calls.useTempo) return;
    if (!m_Calls.useTempo(*m_LoopBpm)) ShowCalculatorFailure(*m_LoopReason);
}

// The "Use" of the group holding the focus is the default, the one Enter
// presses.
void BarsWindow::FocusMoved(QWidget* now) {
    if (!now || now->window() != this) return;
    const bool loop = std::find(m_LoopControls.begin(), m_LoopControls.end(), now) != m_LoopControls.end();
    m_UseLength->setDefault(!loop);
    m_UseTempo->setDefault(loop);
}

}  // namespace tembrix::tool_windows
