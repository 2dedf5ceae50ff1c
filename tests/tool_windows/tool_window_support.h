// What the tool windows' tests share, on a window of their own or one the
// main window opened: showing a window with the keys, typing into a box,
// and taps with timestamps of their own.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/named_control.h"

namespace tembrix::testing {

// Shows `window` on its own and waits until it has the keys.
inline bool ShowWithKeys(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// Replaces a box's text as a user does: all of it selected and erased, then
// the new text typed key by key.
inline void Retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Input events sent at once, each with its own timestamp: a tempo must come
// from the timestamps.
inline void PressAt(QWidget* area, uint64_t ms, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at(20, 20);
    QMouseEvent press(type, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(ms);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(ms + 40);
    QApplication::sendEvent(area, &release);
}

inline void KeyAt(QWidget* area, Qt::Key key, uint64_t ms, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    press.setTimestamp(ms);
    QApplication::sendEvent(area, &press);
}

}  // namespace tembrix::testing
