// A one-line text of a tool window that never moves the rows around it: it
// takes the size of the widest text it is made for, whatever it shows, so
// a new figure or reason neither resizes the window nor shifts a column.
// Its text can be selected, and a double-click selects all of it, a figure
// with its unit, where a word would stop at the decimal point.
#pragma once

#include <QFontMetrics>
#include <QLabel>

namespace tembrix::tool_windows {

class SteadyLabel : public QLabel {
public:
    // `widest` is measured in the label's own font, as it is at each layout.
    SteadyLabel(QString widest, Qt::Alignment alignment, Qt::TextInteractionFlags selection)
        : m_Widest(std::move(widest)) {
        setTextFormat(Qt::PlainText);
        setAlignment(alignment | Qt::AlignVCenter);
        setTextInteractionFlags(selection);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(m_Widest), metrics.height()).grownBy(contentsMargins());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { setSelection(0, static_cast<int>(text().size())); }

private:
    QString m_Widest;
};

}  // namespace tembrix::tool_windows
