// Shared by the look tests: where a widget lies among its window's device
// pixels.
#pragma once

#include <QRect>
#include <QWidget>

#include <cmath>

namespace tembrix::testing::look {

// The device pixels wholly inside `widget`, in a grab of `window` made at
// the scale `dpr`.
inline QRect DeviceRectIn(const QWidget& window, const QWidget& widget, qreal dpr) {
    const QPointF origin = QPointF(widget.mapTo(&window, QPoint(0, 0))) * dpr;
    const QSizeF size = QSizeF(widget.size()) * dpr;
    const int left = static_cast<int>(std::ceil(origin.x() - 1.0 / 64));
    const int top = static_cast<int>(std::ceil(origin.y() - 1.0 / 64));
    const int right = static_cast<int>(std::floor(origin.x() + size.width() + 1.0 / 64));
    const int bottom = static_cast<int>(std::floor(origin.y() + size.height() + 1.0 / 64));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace tembrix::testing::look
