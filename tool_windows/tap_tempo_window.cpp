// The layout is fixed, in pixels, like the main window's. The tap area has
// the focus when the window opens and after a click in it; Tab reaches the
// buttons too, and Space and Enter press a button that has the focus. A
// button takes the focus from Tab only, so a click on one leaves the focus
// where it was and the next Space still taps. The buttons answer their Alt
// mnemonics, and x2 and /2 the calculator's own keys for them, * and /.
#include "tool_windows/tap_tempo_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "tool_windows/tool_window.h"

#include <chrono>

namespace tembrix::tool_windows {

namespace {

// A press in the area is a tap. The second press of a double-click also
// comes as a double-click event with the same timestamp; the tap-tempo
// object takes a tap at the same millisecond only once.
class TapPad : public QWidget {
public:
    TapPad(QWidget* parent, std::function<void(uint64_t)> tap) : QWidget(parent), m_Tap(std::move(tap)) {
        static const bool registered = [] {
            QAccessible::installFactory(&TapPadAccessible);
            return true;
        }();
        (void)registered;
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAccessibleName("Tap area");
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { Pressed(*event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Pressed(*event); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), hasFocus() ? QColor(0xE8, 0xF0, 0xFF) : QColor(0xF4, 0xF4, 0xF4));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, "Tap here\n(click, Space, Enter or T)");
    }

private:
    // Pressed to tap, so a screen reader calls it a button.
    static QAccessibleInterface* TapPadAccessible(const QString&, QObject* object) {
        auto* pad = dynamic_cast<TapPad*>(object);
        return pad != nullptr ? new QAccessibleWidget(pad, QAccessible::Button) : nullptr;
    }
    void Pressed(QMouseEvent& event) {
        if (event.button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        m_Tap(event.timestamp());
    }
    std::function<void(uint64_t)> m_Tap;
};

}  // namespace

uint64_t TapTempoWindow::SteadyClockMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TapTempoWindow::TapTempoWindow(std::function<bool(const engine::Decimal&)> use,
                               std::function<void(const engine::Decimal&)> toMetronome, Clock clockMs)
    : m_UseTempo(std::move(use)), m_Clock(std::move(clockMs)) {
    setWindowTitle("Tap Tempo");
    setFixedSize(300, 294);
    m_TapArea = new TapPad(this, [this](uint64_t ms) { Tap(ms); });
    m_TapArea->setGeometry(8, 8, 284, 150);
    m_TapArea->setObjectName("Tap area");
    setFocusProxy(m_TapArea);

    m_Tempo = new QLabel(this);
    QFont big = m_Tempo->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_Tempo->setFont(big);
    m_Tempo->setGeometry(8, 166, 184, 36);
    // Object names only: an accessible name would take the place of the
    // labels' texts for a screen reader.
    m_Tempo->setObjectName("Tempo");
    m_Count = new QLabel(this);
    m_Count->setGeometry(8, 204, 184, 20);
    m_Count->setObjectName("Taps");
    m_Message = new QLabel(this);
    m_Message->setObjectName("Message");
    m_Message->setGeometry(8, 264, 284, 28);
    m_Message->setWordWrap(true);

    m_Use = new QPushButton("&Use", this);
    m_Use->setGeometry(200, 168, 92, 28);
    m_Reset = new QPushButton("&Reset", this);
    m_Reset->setGeometry(200, 200, 92, 28);
    m_Double = new QPushButton("\u00D72", this);
    m_Double->setGeometry(200, 232, 44, 28);
    m_Double->setAccessibleName("Double the tempo");
    m_Double->setToolTip("Double the tempo (*)");
    m_Halve = new QPushButton("\u00F72", this);
    m_Halve->setGeometry(248, 232, 44, 28);
    m_Halve->setAccessibleName("Halve the tempo");
    m_Halve->setToolTip("Halve the tempo (/)");
    for (QPushButton* button : {m_Use, m_Reset, m_Double, m_Halve}) button->setFocusPolicy(Qt::TabFocus);
    m_Announcer = new forms::Announcer(this);
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    connect(m_Double, &QPushButton::clicked, this, [this] { Double(); });
    connect(m_Halve, &QPushButton::clicked, this, [this] { Halve(); });
    connect(m_Reset, &QPushButton::clicked, this, [this] { Reset(); });
    if (toMetronome) {
        m_ToMetronome = new QPushButton("To &Metronome", this);
        m_ToMetronome->setGeometry(8, 232, 184, 28);
        m_ToMetronome->setFocusPolicy(Qt::TabFocus);
        connect(m_ToMetronome, &QPushButton::clicked, this, [this, toMetronome] {
            if (const std::optional<engine::Decimal> bpm = m_Taps.Bpm()) toMetronome(*bpm);
        });
    }
    CloseOnEscape(*this);
    ShowTempo();
}

void TapTempoWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // * and / come with Shift on some layouts, and from the keypad.
    if ((key == Qt::Key_Asterisk || key == Qt::Key_Slash) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        key == Qt::Key_Asterisk ? Double() : Halve();
        event->accept();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // A push button of a plain window leaves Enter to the window.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button != nullptr && button->isEnabled()) {
        button->click();
        event->accept();
        return;
    }
    const bool tapKey = key == Qt::Key_Space || enter || key == Qt::Key_T;
    if (!tapKey || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats; only the first press is a tap.
    if (!event->isAutoRepeat()) Tap(event->timestamp());
    event->accept();
}

// The event's time and the clock's are on different scales: a tap timed on
// the other one than the last tap starts a new run.
void TapTempoWindow::Tap(uint64_t timestampMs) {
    const bool onClock = timestampMs == 0;
    if (onClock != m_LastTapOnClock) m_Taps.EndRun();
    m_LastTapOnClock = onClock;
    m_Taps.Tap(onClock ? m_Clock() : timestampMs);
    m_Message->clear();
    ShowTempo();
}

void TapTempoWindow::Reset() {
    m_Taps.Reset();
    m_Message->clear();
    ShowTempo();
}

void TapTempoWindow::Double() {
    m_Taps.Double();
    ShowTempo();
}

void TapTempoWindow::Halve() {
    m_Taps.Halve();
    ShowTempo();
}

void TapTempoWindow::Use() {
    const std::optional<engine::Decimal> bpm = m_Taps.Bpm();
    if (!bpm) return;
    if (!m_UseTempo(*bpm)) ShowCalculatorFailure(*m_Message);
}

void TapTempoWindow::ShowTempo() {
    const std::string tempo = tools::TempoText(m_Taps);
    m_Tempo->setText(tempo.empty() ? QString("- Bpm") : QString::fromStdString(tempo) + " Bpm");
    const int taps = m_Taps.Taps();
    const int doublings = m_Taps.Doublings();
    const QString factor = doublings > 0   ? QString(" (\u00D7%1)").arg(1 << doublings)
                           : doublings < 0 ? QString(" (\u00F7%1)").arg(1 << -doublings)
                                           : QString();
    m_Count->setText((taps == 0   ? QString("Tap at a steady rate")
                      : taps == 1 ? QString("1 tap: tap again")
                                  : QString("%1 taps").arg(taps)) +
                     factor);
    m_Use->setEnabled(!tempo.empty());
    if (m_ToMetronome) m_ToMetronome->setEnabled(!tempo.empty());
    m_Double->setEnabled(doublings < tools::TapTempo::kMaxDoublings);
    m_Halve->setEnabled(doublings > -tools::TapTempo::kMaxDoublings);
    SayTempo();
}

// The announcer says the tempo and the count as they change, wherever the
// focus is; the tap area's description keeps them for a screen reader's
// where-am-I. (A changed description itself is not heard: Qt 6.4 sends
// the object instead of the new text with the change.)
void TapTempoWindow::SayTempo() {
    const QString tempo = m_Taps.Taps() >= 2 ? m_Tempo->text() + ", " : QString();
    const QString said = tempo + m_Count->text();
    if (said == m_TapArea->accessibleDescription()) return;
    m_TapArea->setAccessibleDescription(said);
    if (isVisible()) m_Announcer->Say(said.toStdString());
}

}  // namespace tembrix::tool_windows
