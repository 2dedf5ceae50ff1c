// platform/forms/static_controls.h
// The form toolkit's passive controls on Qt: a label that sizes itself to its
// caption on a transparent background, a rectangle frame (outline only, and
// part of the form's background for mouse clicks), a borderless frame that
// groups option buttons, and tooltips. Nothing more.
#pragma once

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <string_view>

namespace forms {

class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, int x, int y, std::string_view caption);
    // Sets the caption and resizes the label to fit it.
    void SetCaption(std::string_view caption);

protected:
    // A label takes the click: the form's background does not see it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class Shape : public QWidget {
    Q_OBJECT
public:
    // borderColor is 0x00BBGGRR.
    Shape(QWidget* parent, const QRect& bounds, uint32_t borderColor);
    uint32_t BorderColor() const { return m_BorderColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_BorderColor;
};

// A borderless frame that holds option buttons, so that a screen reader
// hears them as one named group. It draws nothing, and a click between its
// buttons goes on to the form as a click on the form's background would.
class OptionFrame : public QWidget {
    Q_OBJECT
public:
    OptionFrame(QWidget* parent, const QRect& bounds, std::string_view name);
};

// The colour 0x00BBGGRR as Qt has it.
QColor ColorFromBgr(uint32_t bgr);

void SetToolTipText(QWidget& control, std::string_view text);

}  // namespace forms
