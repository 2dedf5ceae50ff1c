// The layout is fixed, in pixels, like the main window's. Only the tap area
// takes the keyboard focus, so Space and Enter always tap and never press
// a button; the buttons answer their Alt mnemonics.
#include "app/tap_tempo_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace tembrix::app {

namespace {

// A press in the area is a tap. The second press of a double-click also
// comes as a double-click event with the same timestamp; the tap-tempo
// object takes a tap at the same millisecond only once.
class TapPad : public QWidget {
public:
    // Opaque painting tells Qt not to clear the background first, so paintEvent has to cover the
    // whole rectangle, as its fillRect does. Strong focus lets both a click and Tab put the focus
    // here.
    TapPad(QWidget* parent, std::function<void(uint64_t)> tap) : QWidget(parent), m_Tap(std::move(tap)) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { Pressed(*event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Pressed(*event); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The fill shows whether keys will tap. QWidget repaints itself when focus comes or goes,
        // so the colour follows without further code.
        p.fillRect(rect(), hasFocus() ? QColor(0xE8, 0xF0, 0xFF) : QColor(0xF4, 0xF4, 0xF4));
        p.setPen(QColor(0x80, 0x80, 0x80));
        // A one-pixel outline reaches one pixel past the given width and height. Taking 1 off each
        // keeps the right and bottom edges inside: in a 284-pixel-wide area they end at pixel 283.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, "Tap here\n(click, Space, Enter or T)");
    }

private:
    void Pressed(QMouseEvent& event) {
        if (event.button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        // Uses the time of the press itself, so a delay in handling the event does not distort the
        // interval between taps.
        m_Tap(event.timestamp());
    }
    std::function<void(uint64_t)> m_Tap;
};

}  // namespace

TapTempoWindow::TapTempoWindow(std::function<bool(const engine::Decimal&)> use)
    : m_UseTempo(std::move(use)) {
    setWindowTitle("Tap Tempo");
    setFixedSize(300, 262);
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
    m_Message->setGeometry(8, 232, 284, 24);
    m_Message->setWordWrap(true);

    m_Use = new QPushButton("&Use", this);
    m_Use->setGeometry(200, 168, 92, 28);
    m_Reset = new QPushButton("&Reset", this);
    m_Reset->setGeometry(200, 200, 92, 28);
    for (QPushButton* button : {m_Use, m_Reset}) button->setFocusPolicy(Qt::NoFocus);
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    connect(m_Reset, &QPushButton::clicked, this, [this] { Reset(); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    ShowTempo();
}

void TapTempoWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool tapKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_T;
    if (!tapKey || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats; only the first press is a tap.
    if (!event->isAutoRepeat()) Tap(event->timestamp());
    event->accept();
}

// Mouse and keys both end here with their event's timestamp in milliseconds; another caller has to
// use the same clock, since tempo comes from the differences. A new tap also clears the message
// left by a refused Use.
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

// Asks m_Taps for the tempo at the moment of use and does nothing while there is none. A refusal
// leaves the taps untouched, so Use can be pressed again once the calculator is cleared.
void TapTempoWindow::Use() {
    const std::optional<engine::Decimal> bpm = m_Taps.Bpm();
    if (!bpm) return;
    if (!m_UseTempo(*bpm))
        m_Message->setText("The calculator shows a failure: press Clear (Del) there first.");
}

void TapTempoWindow::ShowTempo() {
    const std::string tempo = convert::TempoText(m_Taps);
    m_Tempo->setText(tempo.empty() ? QString("- Bpm") : QString::fromStdString(tempo) + " Bpm");
    const int taps = m_Taps.Taps();
    m_Count->setText(taps == 0   ? QString("Tap at a steady rate")
                     : taps == 1 ? QString("1 tap: tap again")
                                 : QString("%1 taps").arg(taps));
    m_Use->setEnabled(!tempo.empty());
}

QString TapTempoWindow::TempoShown() const { return m_Tempo->text(); }
QString TapTempoWindow::TapsShown() const { return m_Count->text(); }
QString TapTempoWindow::MessageShown() const { return m_Message->text(); }

}  // namespace tembrix::app
