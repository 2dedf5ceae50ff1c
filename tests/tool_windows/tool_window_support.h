// What the tool windows' tests share, on a window of their own or one the
// main window opened: showing a window with the keys, typing into a box,
// clicking a button, pasting a column of levels, and taps with timestamps
// of their own.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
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

// Clicks the button of `window` named `name`; a disabled one does nothing.
inline void Click(const QWidget& window, const QString& name) { Named<QAbstractButton>(window, name)->click(); }

// A column of levels pasted into the Level Sum window with its Paste button.
inline void PasteColumn(const QWidget& levels, const QString& column) {
    QGuiApplication::clipboard()->setText(column);
    Click(levels, "Paste a column of levels");
}

// The Level Sum window's rows as it shows them.
inline QStringList Rows(const QWidget& levels) {
    QStringList rows;
    const QListWidget* list = Named<QListWidget>(levels, "Levels");
    for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
}

// The Delay Times table's cell as it shows it; empty where there is none.
inline QString Cell(const QWidget& delays, int row, int column) {
    const QTableWidgetItem* item = Named<QTableWidget>(delays, "Delay times")->item(row, column);
    return item ? item->text() : QString();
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
