// Showing that nothing was left to happen, without sleeping: an event posted
// now is delivered after every event posted before it on the same thread
// (queued calls and zero-time timers alike).
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTest>

#include <memory>

namespace tembrix::testing {

// Runs the event loop until everything posted so far has been delivered;
// false when that took longer than five seconds.
inline bool RunPostedEvents(QObject* context) {
    // Shared, so that a marker delivered after a time-out has somewhere to write.
    const auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(context, [delivered] { *delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&delivered] { return *delivered; }, 5000);
}

}  // namespace tembrix::testing
