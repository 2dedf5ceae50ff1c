#include "platform/forms/static_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

Label::Label(QWidget* parent, int x, int y, std::string_view caption) : QLabel(parent) {
    // The caption takes the form's text colour: a fixed black went onto
    // whatever background the form had, dark ones too.
    setAutoFillBackground(false);
    move(x, y);
    SetCaption(caption);
}

void Label::SetCaption(std::string_view caption) {
    setText(FromUtf8(caption));
    adjustSize();
}

void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }

void Label::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

Shape::Shape(QWidget* parent, const QRect& bounds, uint32_t borderColor)
    : QWidget(parent), m_BorderColor(borderColor) {
    setGeometry(bounds);
    // Clicks pass through to the form, whose background the frame is part of.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The outline lies on the widget's own device pixels, each side equally
// thick: a one-unit pen at (0, 0) straddles the widget's edge, and at a
// fractional scale its top row fell outside the widget.
void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    const QTransform toLogical = toDevice.inverted();
    constexpr qreal slack = 1.0 / 64;   // what the scale's rounding leaves
    const QRectF d = toDevice.mapRect(QRectF(rect()));
    const int left = static_cast<int>(std::ceil(d.left() - slack));
    const int top = static_cast<int>(std::ceil(d.top() - slack));
    const int right = static_cast<int>(std::floor(d.right() + slack));
    const int bottom = static_cast<int>(std::floor(d.bottom() + slack));
    const int t = std::min({std::max(1, qRound(toDevice.m11())), right - left, bottom - top});
    if (t <= 0) return;
    const QColor colour = ColorFromBgr(m_BorderColor);
    const auto fill = [&](int x, int y, int w, int h) { painter.fillRect(toLogical.mapRect(QRectF(x, y, w, h)), colour); };
    fill(left, top, right - left, t);
    fill(left, bottom - t, right - left, t);
    fill(left, top, t, bottom - top);
    fill(right - t, top, t, bottom - top);
}

namespace {
QAccessibleInterface* OptionFrameAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("forms::OptionFrame") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}
}  // namespace

OptionFrame::OptionFrame(QWidget* parent, const QRect& bounds, std::string_view name) : QWidget(parent) {
    static const bool registered = [] {
        QAccessible::installFactory(&OptionFrameAccessible);
        return true;
    }();
    (void)registered;
    setGeometry(bounds);
    setAccessibleName(FromUtf8(name));
}

QColor ColorFromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void SetToolTipText(QWidget& control, std::string_view text) { control.setToolTip(FromUtf8(text)); }

}  // namespace forms
