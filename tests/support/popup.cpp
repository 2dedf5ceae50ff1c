/*
 * Queues a zero-time timer before the test opens its menu; the timer fires in the menu's own event
 * loop, activates the matching entry and presses Return, or Escape for an empty caption.
 */
#include "tests/support/popup.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tembrix::testing {

void ChooseInPopup(const QString& caption, QPoint* at) {
    QTimer::singleShot(0, [caption, at] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        if (at) *at = popup->pos();
        for (QAction* a : popup->actions())
            if (!caption.isEmpty() && a->text() == caption) popup->setActiveAction(a);
        QTest::keyClick(popup, caption.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
}

}  // namespace tembrix::testing
