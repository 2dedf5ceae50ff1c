#include "platform/forms/static_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace forms {

namespace {
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

Label::Label(QWidget* parent, int x, int y, std::string_view caption) : QLabel(parent) {
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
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

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ColorFromBgr(m_BorderColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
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
