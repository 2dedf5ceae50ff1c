// app/help_window.cpp
#include "app/help_window.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "tool_windows/tool_window.h"

namespace tembrix::app {

namespace {

constexpr const char* kHelpTitle = "Tembrix 2005 Help";
constexpr const char* kContentsPage = "qrc:/help/index.html";

// The help window is a top-level window of the parent (Qt::Window), so it
// has a frame of its own yet is destroyed with the main window; the QPointer
// then turns null and the next F1 builds a fresh one.
QPointer<QWidget>& HelpInstance() {
    static QPointer<QWidget> instance;
    return instance;
}

// Beside the calculator when the screen has room there, so the help does
// not hide the keypad it explains; otherwise, and always under Wayland,
// where the desktop puts it.
void PlaceBeside(QWidget* window, QWidget* parent) {
    if (!parent || !parent->screen() || tool_windows::OnWayland()) return;
    const QRect frame = parent->frameGeometry();
    const QRect screen = parent->screen()->availableGeometry();
    const QPoint place(frame.right() + 8, frame.top());
    if (screen.contains(QRect(place, window->size()))) window->move(place);
}

double Luminance(const QColor& c) {
    const auto channel = [](float v) {
        return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Dark themes pair a mid blue link colour with a dark page: 3.5:1 under
// Breeze Dark, 3.7:1 under Adwaita-Dark, 4.2:1 under GTK's Adwaita dark.
// The links keep the theme's hue, lightened (or darkened on a light page)
// until they read at 4.5:1.
void KeepLinksReadable(QWidget& browser) {
    QPalette palette = browser.palette();
    const QColor page = palette.color(QPalette::Base);
    const bool darkPage = Luminance(page) < 0.18;
    for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited}) {
        QColor link = palette.color(role);
        for (int step = 0; step < 40 && Contrast(link, page) < 4.5; ++step)
            link = darkPage ? link.lighter(110) : link.darker(110);
        palette.setColor(role, link);
    }
    browser.setPalette(palette);
}

QWidget* CreateHelpWindow(QWidget* parent) {
    auto* window = new QWidget(parent, Qt::Window);
    if (parent) tool_windows::AdoptToolWindow(*window, *parent);
    window->setObjectName("HelpWindow");
    window->setWindowTitle(kHelpTitle);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes the help, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);

    auto* browser = new QTextBrowser(window);
    browser->setObjectName("HelpBrowser");
    // Our pages link only to each other; a link out of the resources is
    // neither followed nor handed to the desktop.
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& url) {
        if (url.scheme() == "qrc" || url.isRelative()) browser->setSource(url);
    });
    browser->setOpenLinks(false);
    KeepLinksReadable(*browser);

    auto* tools = new QToolBar(window);
    QAction* back = tools->addAction("Back", browser, &QTextBrowser::backward);
    QAction* forward = tools->addAction("Forward", browser, &QTextBrowser::forward);
    tools->addAction("Contents", browser, [browser] { browser->setSource(QUrl(kContentsPage)); });
    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser);

    if (QFile::exists(":/help/index.html")) {
        browser->setSource(QUrl(kContentsPage));
    } else {
        browser->setPlainText("The help pages are missing from this build.");
    }
    window->resize(560, 480);
    PlaceBeside(window, parent);
    return window;
}

}  // namespace

void ShowHelp(QWidget* parent) {
    QPointer<QWidget>& instance = HelpInstance();
    if (instance && instance->parentWidget() != parent) {
        instance->close();
        instance = nullptr;
    }
    if (!instance) instance = CreateHelpWindow(parent);
    instance->show();
    instance->raise();
    instance->activateWindow();
}

}  // namespace tembrix::app
