// The tool windows of the Mode menu: Tap Tempo and Delay Times. Each is
// made on first use, belongs to the main window (AdoptToolWindow), lives as
// long as it and is shown again, not made again, on the next choice of its
// item.
#include <QAction>

#include "app/delay_times_window.h"
#include "app/frm_calculator.h"
#include "app/tap_tempo_window.h"
#include "app/tool_window.h"
#include "convert/tap_tempo.h"

namespace tembrix::app {

void FrmCalculator::ConnectTools() {
    connect(m_MnuTapTempo, &QAction::triggered, this, [this] { MnuTapTempoClick(); });
    connect(m_MnuDelayTimes, &QAction::triggered, this, [this] { MnuDelayTimesClick(); });
    // Everything the delay table reads. These run after the window's own
    // handlers, which were connected first.
    m_Display.OnChanged([this] { ToolInputsChanged(); });
    for (forms::TextBox* box : m_TxtValue) connect(box, &QLineEdit::textChanged, this, [this] { ToolInputsChanged(); });
    connect(m_CmbConv, &QComboBox::currentIndexChanged, this, [this] { ToolInputsChanged(); });
    for (QAction* view : {m_MnuViewMusical, m_MnuViewSound})
        connect(view, &QAction::triggered, this, [this] { ToolInputsChanged(); });
}

// A closed table is not kept current: a refresh takes about half a
// millisecond and would follow every key. Opening it again refreshes it.
void FrmCalculator::ToolInputsChanged() {
    if (m_DelayTimesWindow && m_DelayTimesWindow->isVisible()) m_DelayTimesWindow->ScheduleRefresh();
}

namespace {
// A minimized window stays minimized through show(): bring it back.
void ShowTool(QWidget& tool) {
    tool.setWindowState(tool.windowState() & ~Qt::WindowMinimized);
    tool.show();
    tool.raise();
    tool.activateWindow();
}
}  // namespace

void FrmCalculator::MnuTapTempoClick() {
    if (!m_TapTempoWindow) {
        m_TapTempoWindow = std::make_unique<TapTempoWindow>([this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
        AdoptToolWindow(*m_TapTempoWindow, *this);
    }
    ShowTool(*m_TapTempoWindow);
}

void FrmCalculator::MnuDelayTimesClick() {
    if (!m_DelayTimesWindow) {
        m_DelayTimesWindow = std::make_unique<DelayTimesWindow>([this] {
            const engine::CalculatorState& s = m_Calc.state();
            return convert::DelaySource{m_Display.GetDisplayText(), s.g_SumConversion, TxtValue(0)->Text(), TxtValue(1)->Text(),
                               s.m_NoteType};
        });
        AdoptToolWindow(*m_DelayTimesWindow, *this);
    } else {
        m_DelayTimesWindow->Refresh();
    }
    ShowTool(*m_DelayTimesWindow);
}

// The entry makes Bpm the current unit, and so does switching to the
// Musical panel. The Bpm button is selected without its Click, which would
// convert the new entry.
bool FrmCalculator::OnUseTempo(const engine::Decimal& bpm) {
    if (!convert::EnterTempo(m_Calc, bpm)) return false;
    MnuViewMusicalClick();
    m_OptConv.SelectQuietly(0);
    ToolInputsChanged();
    return true;
}

}  // namespace tembrix::app
