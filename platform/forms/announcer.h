// platform/forms/announcer.h
// A spot that a screen reader speaks from wherever the keyboard focus is:
// Say puts a text in it and shows it anew, and the desktop's accessibility
// bus hears a notification whose name is the text becoming showing. It takes
// no room, draws nothing and lets every click through. For what the window
// has to tell without the user moving to it, such as a calculation's result.
#pragma once

#include <QWidget>

#include <string_view>

namespace forms {

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Speaks `text`; the same text said again is spoken again.
    void Say(std::string_view text);
    // The last text said.
    QString Said() const { return accessibleName(); }
};

}  // namespace forms
