// Building Qt input events as the platform delivers them to a widget that has
// the focus or holds the mouse grab.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>

namespace testing_events {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint local,
                      Qt::MouseButtons held = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, QPoint local) {
    SendMouse(widget, QEvent::MouseButtonPress, local);
}

inline void Release(QWidget* widget, QPoint local) {
    SendMouse(widget, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

// One key event: what X gives (scan code = X key code) and what Qt makes of it.
struct Key {
    bool release;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    const char* text;
    bool autoRepeat = false;
};

inline void SendKey(QWidget* widget, const Key& k) {
    QKeyEvent event(k.release ? QEvent::KeyRelease : QEvent::KeyPress, k.key, k.modifiers,
                    k.scanCode, 0, 0, QString::fromUtf8(k.text), k.autoRepeat);
    QApplication::sendEvent(widget, &event);
}

}  // namespace testing_events
