#include "tool_windows/tool_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <cstring>

#include "resources/tembrix05.xpm"

namespace tembrix::tool_windows {

namespace {

// Lifts a fixed window's size limits while its window is maximized or full
// screen. Qt's title bar asks for the state straight from its click and Qt
// tells the window at once, before the compositor's answer arrives with the
// size it wants: the limits are off by then, or Qt would shrink that size
// to them. The way back waits for the answer too: a buffer of the fixed size
// committed while the maximized state is the last one acknowledged is the
// same fault. That answer is the first resize after the state ends.
class FillStateFollower : public QObject {
public:
    static constexpr const char* kName = "FillStateFollower";

    explicit FillStateFollower(QWidget& window) : QObject(&window), m_Window(window) {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
        Connect();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) Connect();
        if (event->type() == QEvent::Resize && m_RestorePending) Restore();
        return false;
    }

private:
    // The native window comes and goes with the widget's own (a reparent
    // makes a new one): follow whichever it has now.
    void Connect() {
        QWindow* handle = m_Window.windowHandle();
        if (!handle || handle == m_Handle) return;
        disconnect(m_StateConnection);
        m_Handle = handle;
        m_StateConnection = connect(handle, &QWindow::windowStateChanged, this,
                                    [this](Qt::WindowState state) { StateChanged(state); });
    }

    void StateChanged(Qt::WindowState state) {
        const bool filling = state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
        if (filling && !m_Lifted) Lift();
        m_RestorePending = m_Lifted && !filling;
    }

    void Lift() {
        m_MaximumSize = m_Window.maximumSize();
        if (QLayout* layout = m_Window.layout()) {
            m_Constraint = layout->sizeConstraint();
            layout->setSizeConstraint(QLayout::SetMinimumSize);
        }
        m_Window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_Lifted = true;
    }

    void Restore() {
        m_Lifted = m_RestorePending = false;
        if (QLayout* layout = m_Window.layout()) layout->setSizeConstraint(m_Constraint);
        m_Window.setMaximumSize(m_MaximumSize);
    }

    QWidget& m_Window;
    QPointer<QWindow> m_Handle;
    QMetaObject::Connection m_StateConnection;
    QSize m_MaximumSize;
    QLayout::SizeConstraint m_Constraint = QLayout::SetDefaultConstraint;
    bool m_Lifted = false;
    bool m_RestorePending = false;
};

// Makes the owner's window the tool's transient parent each time the tool
// is about to map, when both have their native windows. A Qt parent would
// do it too, but would also let the main window's menu shortcuts (Delete,
// Ctrl+C) act while the tool window is the active one.
class TransientLink : public QObject {
public:
    TransientLink(QWidget& tool, QWidget& owner) : QObject(&tool), m_Tool(tool), m_Owner(&owner) {
        tool.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || !m_Owner) return false;
        QWindow* tool = m_Tool.windowHandle();
        QWindow* owner = m_Owner->window()->windowHandle();
        if (tool && owner && tool != owner) tool->setTransientParent(owner);
        return false;
    }

private:
    QWidget& m_Tool;
    QPointer<QWidget> m_Owner;
};

// `original` with every pixel made a `factor` x `factor` square: a row is
// widened once and copied down. QImage::scaled would do the same through its
// general transform, at about four times the cost, at every start.
QImage Enlarged(const QImage& original, int factor) {
    QImage big(original.size() * factor, original.format());
    for (int y = 0; y < original.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        auto* first = reinterpret_cast<QRgb*>(big.scanLine(y * factor));
        for (int x = 0; x < big.width(); ++x) first[x] = from[x / factor];
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(big.scanLine(y * factor + copy), first, size_t(big.bytesPerLine()));
    }
    return big;
}

// Takes a button's mnemonic before the button's own handler, which would
// start the animated click. A mnemonic two controls share only moves the
// focus, which the button's handler still does.
class ImmediateMnemonic : public QObject {
public:
    explicit ImmediateMnemonic(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        // A check box takes the focus with its click, as Qt's own does.
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

// Styles draw the focus only once it has moved by a key, and Qt forgets
// that each time a window is shown; a tool opens with the focus in a box,
// and a click leaves it on a button or list. So the window counts as moved
// by keys from the moment it shows or becomes active.
class FocusAlwaysDrawn : public QObject {
public:
    explicit FocusAlwaysDrawn(QWidget& window) : QObject(&window), m_Window(window) {
        window.installEventFilter(this);
        // A click clears the window's mark again; newer styles then draw no
        // focus on a list or button that took it by the click.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now->window() == &m_Window) m_Window.setAttribute(Qt::WA_KeyboardFocusChange);
        });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            m_Window.setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }

private:
    QWidget& m_Window;
};

// Sees the keys the window's controls left: a key a control ignores goes on
// to its window, and no further.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget& window) : QObject(&window), m_Window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_Window || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        m_Window.close();
        return true;
    }

private:
    QWidget& m_Window;
};

}  // namespace

// The icon set is the 16-pixel original enlarged by whole factors, pixel
// for pixel what the build renders from the drawing. Made here from the
// compiled-in original, the window icon needs no image reader: reading the
// PNGs would load the image plugins' list and decode six files at every
// start.
QIcon ProgramIcon() {
    const QImage original = QImage(tembrix05).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QIcon icon;
    for (int factor : {1, 2, 3, 4, 8, 16}) icon.addPixmap(QPixmap::fromImage(Enlarged(original, factor)));
    return icon;
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void AdoptToolWindow(QWidget& tool, QWidget& owner) {
    // X11 records the owner (WM_TRANSIENT_FOR) only for a dialog-like
    // window type; the minimize and maximize boxes stay.
    tool.setWindowFlags((tool.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowMinMaxButtonsHint |
                        Qt::WindowCloseButtonHint);
    new TransientLink(tool, owner);
    tool.setWindowIcon(ProgramIcon());
    FollowFillStates(tool);
    ActOnMnemonicsAtOnce(tool);
    new FocusAlwaysDrawn(tool);
}

void ActOnMnemonicsAtOnce(QWidget& window) {
    auto* filter = new ImmediateMnemonic(&window);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) button->installEventFilter(filter);
}

void FollowFillStates(QWidget& window) {
    // Without Q_OBJECT the follower cannot be told apart by its class.
    if (OnWayland() && !window.findChild<QObject*>(QLatin1String(FillStateFollower::kName), Qt::FindDirectChildrenOnly))
        new FillStateFollower(window);
}

void CloseOnEscape(QWidget& window) { new EscapeCloses(window); }

void ShowCalculatorFailure(QLabel& where) {
    where.setText(QLatin1String(kCalculatorFailure));
    where.setVisible(true);
}

}  // namespace tembrix::tool_windows
