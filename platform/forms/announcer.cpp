#include "platform/forms/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace forms {

namespace {

// Qt gives a plain widget the role of a client area, which no screen reader
// speaks by itself; a notification is spoken the moment it shows.
QAccessibleInterface* AnnouncerAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("forms::Announcer") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool registered = [] {
        QAccessible::installFactory(&AnnouncerAccessible);
        return true;
    }();
    (void)registered;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

// The notification is heard as it turns showing, so every text is a new
// showing. It is hidden again at once: a screen reader reading the window
// line by line would find the last text said beside the controls.
void Announcer::Say(std::string_view text) {
    const QString said = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8 an announcement of the window's is what screen readers
    // speak wherever the focus is.
    QAccessibleAnnouncementEvent announcement(window(), said);
    QAccessible::updateAccessibility(&announcement);
#else
    setAccessibleName(said);
    show();
    hide();
#endif
}

}  // namespace forms
