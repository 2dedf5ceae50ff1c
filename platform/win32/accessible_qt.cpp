// What assistive tools see of the layer's raw child windows: a "BUTTON" is a
// push button whose Press action clicks it through its window procedure, a
// "STATIC" a read-only label whose text is its window text (a read-only text
// box when it is a tab stop). Without these
// the owner-drawn widgets would be nameless fillers that no screen reader can
// name, press or read.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <string>

#include "platform/win32/window_qt.h"

namespace w32 {

namespace {

QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A static that Tab reaches is read as a read-only text box, as a screen
// reader presents a focused text: its name, then its text.
QAccessible::Role RoleOf(HWND hwnd) {
    if (hwnd->kind == WindowClass::Button) return QAccessible::PushButton;
    return (hwnd->style & WS_TABSTOP) != 0 ? QAccessible::EditableText : QAccessible::StaticText;
}

class ChildAccessible : public QAccessibleWidget {
public:
    ChildAccessible(QWidget* widget, HWND hwnd) : QAccessibleWidget(widget, RoleOf(hwnd)), m_Hwnd(hwnd) {}

    // The record may have died with its window while a tool still holds this.
    bool isValid() const override { return QAccessibleWidget::isValid() && ChildWindowOf(widget()) == m_Hwnd; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const QString name = FromLatin1(m_Hwnd->accessibleName);
        switch (t) {
        case QAccessible::Name: return name.isEmpty() ? FromLatin1(m_Hwnd->text) : name;
        case QAccessible::Description: return FromLatin1(m_Hwnd->accessibleDescription);
        case QAccessible::Value: return IsButton() ? QString() : FromLatin1(m_Hwnd->text);
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (isValid() && IsButton()) s.pressed = m_Hwnd->pressed;
        if (!IsButton()) s.readOnly = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsButton()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (!isValid()) return;
        if (IsButton() && action == pressAction()) {
            ClickButton(m_Hwnd);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

protected:
    bool IsButton() const { return m_Hwnd->kind == WindowClass::Button; }
    HWND m_Hwnd;
};

// The label's text, for tools that read and announce text through the text
// interface. Nothing can be selected and there is no caret.
class StaticAccessible final : public ChildAccessible, public QAccessibleTextInterface {
public:
    using ChildAccessible::ChildAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return ChildAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override { return ChildAccessible::text(t); }
    QString text(int startOffset, int endOffset) const override {
        return Whole().mid(startOffset, endOffset < 0 ? -1 : endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Whole().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Every character lies in the window, on the screen, for a screen reader
    // that reviews the window line by line.
    QRect characterRect(int) const override {
        return isValid() ? QRect(widget()->mapToGlobal(QPoint(0, 0)), widget()->size()) : QRect();
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString Whole() const { return isValid() ? FromLatin1(m_Hwnd->text) : QString(); }
};

QAccessibleInterface* ChildFactory(const QString&, QObject* object) {
    const HWND hwnd = ChildWindowOf(object);
    if (hwnd == nullptr) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (hwnd->kind == WindowClass::Static) return new StaticAccessible(widget, hwnd);
    return new ChildAccessible(widget, hwnd);
}

}  // namespace

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&ChildFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceTextChange(HWND hwnd, const std::string& before) {
    if (!hwnd->widget) return;
    QAccessibleTextUpdateEvent event(hwnd->widget.data(), 0, FromLatin1(before), FromLatin1(hwnd->text));
    QAccessible::updateAccessibility(&event);
}

}  // namespace w32
