// The layout is fixed, in pixels, like the main window's. Only the tap area
// takes the keyboard focus, so Space and Enter always tap and never press
// a button; the buttons answer their Alt mnemonics, and x2 and /2 the
// calculator's own keys for them, * and /.
#include "tool_windows/tap_tempo_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace tembrix::tool_windows {

namespace {

// A press in the area is a tap. The second press of a double-click also
// comes as a double-click event with the same timestamp; the tap-tempo
// object takes a tap at the same millisecond only once.
class TapPad : public QWidget {
public:
    TapPad(QWidget* parent, std::function<void(uint64_t)> tap) : QWidget(parent), m_Tap(std::move(tap)) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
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
    void Pressed(QMouseEvent& event) {
        if (event.button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        m_Tap(event.timestamp());
    }
    std::function<void(uint64_t)> m_Tap;
};

}  // namespace

TapTempoWindow::TapTempoWindow(std::function<bool(const engine::Decimal&)> use,
                               std::function<void(const engine::Decimal&)> toMetronome)
    : m_UseTempo(std::move(use)) {
    setWindowTitle("Tap Tempo");
    setFixedSize(300, 294);
    m_TapArea = new TapPad(this, [this](uint64_t ms) { Tap(ms); });
    m_TapArea->setGeometry(8, 8, 284, 150);
    setFocusProxy(m_TapArea);

    m_Tempo = new QLabel(this);
    QFont big = m_Tempo->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_Tempo->setFont(big);
    m_Tempo->setGeometry(8, 166, 184, 36);
    m_Count = new QLabel(this);
    m_Count->setGeometry(8, 204, 184, 20);
    m_Message = new QLabel(this);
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
    for (QPushButton* button : {m_Use, m_Reset, m_Double, m_Halve}) button->setFocusPolicy(Qt::NoFocus);
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    connect(m_Double, &QPushButton::clicked, this, [this] { Double(); });
    connect(m_Halve, &QPushButton::clicked, this, [this] { Halve(); });
    connect(m_Reset, &QPushButton::clicked, this, [this] { Reset(); });
    if (toMetronome) {
        m_ToMetronome = new QPushButton("To &Metronome", this);
        m_ToMetronome->setGeometry(8, 232, 184, 28);
        m_ToMetronome->setFocusPolicy(Qt::NoFocus);
        connect(m_ToMetronome, &QPushButton::clicked, this, [this, toMetronome] {
            if (const std::optional<engine::Decimal> bpm = m_Taps.Bpm()) toMetronome(*bpm);
        });
    }
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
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
    const bool tapKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_T;
    if (!tapKey || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats; only the first press is a tap.
    if (!event->isAutoRepeat()) Tap(event->timestamp());
    event->accept();
}

void TapTempoWindow::Tap(uint64_t timestampMs) {
    m_Taps.Tap(timestampMs);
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
    if (!m_UseTempo(*bpm))
        m_Message->setText("The calculator shows a failure: press Clear (Del) there first.");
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
}

QString TapTempoWindow::TempoShown() const { return m_Tempo->text(); }
QString TapTempoWindow::TapsShown() const { return m_Count->text(); }
QString TapTempoWindow::MessageShown() const { return m_Message->text(); }

}  // namespace tembrix::tool_windows
