// Every text of every window readable: at least 4.5:1 between a text's
// colour and its background, measured on the rendered pixels. Run once
// with a dark palette set here (KDE's Breeze Dark colours), and by the test
// command under real dark set-ups (GTK's Adwaita dark through the gtk3
// platform theme, the Adwaita-Dark style, a Breeze Dark kdeglobals through
// the KDE platform theme), where TEMBRIX_EXPECT_DARK says the application's
// own palette must be dark, or the set-up did not take.
//
// The keypad and the display are left out: they are painted in their own
// fixed colours, which no theme reaches (the painting tests check them).
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/frm_about.h"
#include "app/help_window.h"
#include "look_support.h"
#include "main_window_fixture.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/tap_tempo_window.h"

namespace tembrix::testing {
namespace {

// Relative luminance as WCAG defines it: each channel is made linear from its sRGB value, then
// weighted by how bright it looks. Black gives 0 and white 1.
double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Symmetric in its arguments. Equal colours give 1, and black on white gives 1.05 / 0.05 = 21, the
// largest value possible.
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading {
    // The least contrast there is, so an area without pixels fails the 4.5 bound.
    double ratio = 1;
    int ink = 0;   // pixels set off from the background at all
};

// The background is the area's commonest colour and the text's colour its
// pixel of highest contrast to it: the cores of the glyphs, past their
// smoothed edges.
Reading Measure(const QImage& image, const QRect& area) {
    // Opaque alpha is forced on each pixel, so equal colours share one entry whatever their alpha.
    // The loops include bottom() and right(), which in a QRect are the last row and column inside
    // it. The caller must keep the area within the image.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
    if (counts.empty()) return {};
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
    Reading r;
    for (const auto& [colour, n] : counts) {
        const double c = Contrast(colour, background);
        r.ratio = std::max(r.ratio, c);
        // Counts pixels and not colours. Shades close to the background, below 1.5:1, are not
        // taken as ink.
        if (c >= 1.5) r.ink += n;
    }
    return r;
}

struct TextArea {
    std::string what;
    QRect rect;   // in the window's coordinates
};

// Labels a failure with the widget's class and text. The ampersands that mark mnemonics are
// removed from a copy, since remove() changes the string it is called on.
std::string Name(const QWidget* w, const QString& text) {
    return std::string(w->metaObject()->className()) + " \"" + QString(text).remove('&').toStdString() + "\"";
}

// Moves a rectangle from the widget's own coordinates to those of its top-level window, which is
// what the grabbed image shows.
QRect InWindow(const QWidget* w, const QRect& r) { return r.translated(w->mapTo(w->window(), QPoint(0, 0))); }

// The areas of `window` where its standard widgets draw their texts.
std::vector<TextArea> TextAreas(QWidget& window) {
    std::vector<TextArea> areas;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        // Hidden controls draw nothing, and child windows such as dialogs and menus are found as
        // well but do not appear in this window's image.
        if (!w->isVisible() || w->window() != &window) continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            areas.push_back({Name(w, label->text()), InWindow(w, label->contentsRect())});
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // This branch must come before the general button branch, as a radio button is a
            // QAbstractButton too. The contents rectangle leaves out the round indicator, whose
            // pixels would otherwise count as ink.
            QStyleOptionButton option;
            option.initFrom(radio);
            areas.push_back({Name(w, radio->text()),
                             InWindow(w, radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio))});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isEnabled() && !button->text().isEmpty()) {
            // The inset keeps the button's frame out of the reading, because a strong border could
            // pass for readable text. The insets further down serve the same end.
            areas.push_back({Name(w, button->text()), InWindow(w, w->rect().adjusted(4, 4, -4, -4))});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
            areas.push_back({Name(w, edit->text()), InWindow(w, w->rect().adjusted(3, 3, -3, -3))});
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Only the edit field is measured, without the arrow beside it.
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            areas.push_back({Name(w, list->currentText()), InWindow(w, field)});
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                areas.push_back({Name(w, a->text()), InWindow(w, bar->actionGeometry(a).adjusted(2, 2, -2, -2))});
        } else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->orientation() == Qt::Horizontal) {
            for (int i = 0; i < header->count(); ++i) {
                // A section's position is relative to the header's viewport, so the viewport and
                // not the header is the base for the conversion below.
                const QRect section(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
                areas.push_back({Name(w, header->model()->headerData(i, Qt::Horizontal).toString()),
                                 InWindow(header->viewport(), section.adjusted(2, 2, -2, -2))});
            }
        } else if (qobject_cast<QTextBrowser*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            // A QHeaderView is itself an item view, so vertical headers reach this branch and are
            // dropped here.
            if (!qobject_cast<QHeaderView*>(w)) {
                auto* area = static_cast<QAbstractScrollArea*>(w);
                areas.push_back({Name(w, ""), InWindow(area->viewport(), area->viewport()->rect().adjusted(2, 2, -2, -2))});
            }
        }
    }
    return areas;
}

void ExpectReadable(QWidget& window, std::vector<TextArea> areas, const char* which) {
    // A window not yet exposed may not have its final layout. A failed ASSERT leaves only this
    // function, and the caller goes on with the next window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << which;
    const QImage image = window.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    ASSERT_FALSE(areas.empty()) << which;
    for (const TextArea& a : areas) {
        // The areas are in logical pixels and the image in device pixels: at a ratio of 1.5, a
        // left edge at 20 and a width of 10 become 30 and 15. Clipping to the image keeps Measure
        // within bounds, and an area wholly outside becomes empty and fails as showing no text.
        const QRect device = QRect(QPoint(qRound(a.rect.left() * dpr), qRound(a.rect.top() * dpr)),
                                   QSize(qRound(a.rect.width() * dpr), qRound(a.rect.height() * dpr))) &
                             image.rect();
        const Reading r = Measure(image, device);
        // Tells an area that drew nothing from one whose text is too pale.
        EXPECT_GE(r.ink, 6) << which << ": " << a.what << " shows no text";
        EXPECT_GE(r.ratio, 4.5) << which << ": " << a.what;
    }
}

// KDE's Breeze Dark colour scheme.
QPalette BreezeDark() {
    // This constructor derives a whole palette from the button and window colours, and the calls
    // below replace single roles.
    QPalette p(QColor(49, 54, 59), QColor(49, 54, 59));
    p.setColor(QPalette::WindowText, QColor(239, 240, 241));
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    p.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
    p.setColor(QPalette::Text, QColor(239, 240, 241));
    p.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(239, 240, 241));
    p.setColor(QPalette::ToolTipBase, QColor(49, 54, 59));
    p.setColor(QPalette::ToolTipText, QColor(239, 240, 241));
    p.setColor(QPalette::Link, QColor(41, 128, 185));
    p.setColor(QPalette::LinkVisited, QColor(127, 140, 141));
    p.setColor(QPalette::PlaceholderText, QColor(239, 240, 241, 128));
    // setColor without a group sets the role for all groups, so the disabled colours have to come
    // after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 113, 117));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 113, 117));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 113, 117));
    return p;
}

// Breeze Dark's window colour (49, 54, 59) has a luminance of about 0.036 and counts as dark.
bool IsDark(const QPalette& p) { return Luminance(p.color(QPalette::Window).rgb()) < 0.1; }

class Readable : public MainWindowTest {
protected:
    void ExpectEveryWindowReadable() {
        Keys("120");   // a display the Delay Times table has lengths for
        ExpectReadable(*window, TextAreas(*window), "main window, Musical view");
        ExpectMenuReadable(*window->menuBar()->actions().at(0)->menu());

        MenuItem(*window, {"Mode", "Tap Tempo..."})->trigger();
        tool_windows::TapTempoWindow& tap = *OpenedTool<tool_windows::TapTempoWindow>();
        std::vector<TextArea> tapAreas = TextAreas(tap);
        tapAreas.push_back({"tap area", InWindow(tap.focusProxy(), tap.focusProxy()->rect().adjusted(2, 2, -2, -2))});
        ExpectReadable(tap, tapAreas, "Tap Tempo");

        MenuItem(*window, {"Mode", "Delay Times..."})->trigger();
        ExpectReadable(*OpenedTool<tool_windows::DelayTimesWindow>(), TextAreas(*OpenedTool<tool_windows::DelayTimesWindow>()), "Delay Times");

        app::FrmAbout about(window.get());
        about.show();
        ExpectReadable(about, {{"About picture", about.rect().adjusted(8, 8, -8, -8)}}, "About box");
        about.close();

        app::ShowHelp(window.get());
        QWidget* help = window->findChild<QWidget*>("HelpWindow");
        ASSERT_NE(help, nullptr);
        ExpectReadable(*help, TextAreas(*help), "help");
        // The links are a colour of their own among the page's text.
        const QPalette page = help->findChild<QTextBrowser*>()->palette();
        for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
            EXPECT_GE(Contrast(page.color(role).rgb(), page.color(QPalette::Base).rgb()), 4.5) << "help links, role " << role;

        MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
        ExpectReadable(*window, TextAreas(*window), "main window, Sound view");
    }

    void ExpectMenuReadable(QMenu& menu) {
        // popup() returns at once, where exec() would block until the menu closed. The menu is a
        // window of its own, so its action rectangles need no conversion.
        menu.popup(window->mapToGlobal(QPoint(0, 0)));
        std::vector<TextArea> areas;
        for (QAction* a : menu.actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                areas.push_back({"menu item \"" + a->text().toStdString() + "\"", menu.actionGeometry(a).adjusted(2, 2, -2, -2)});
        ExpectReadable(menu, areas, "Edit menu");
        menu.close();
    }
};

class UnderBreezeDark : public Readable {
protected:
    void SetUp() override {
        // Set before the base class prepares the main window, so the window starts under the dark
        // palette. TearDown goes in reverse and restores the palette last.
        QApplication::setPalette(BreezeDark());
        Readable::SetUp();
    }
    void TearDown() override {
        Readable::TearDown();
        QApplication::setPalette(m_Kept);
    }

private:
    // Read when the fixture is constructed, which is before SetUp replaces the palette.
    const QPalette m_Kept = QApplication::palette();
};

TEST_F(UnderBreezeDark, EveryTextOfEveryWindowIsReadable) { ExpectEveryWindowReadable(); }

class UnderTheDesktopsTheme : public Readable {
protected:
    void SetUp() override {
        const QByteArray setUp = qgetenv("TEMBRIX_EXPECT_DARK");
        // Skips the test when a dark set-up was announced but not applied. With the variable
        // unset, the test runs under whatever palette is in force.
        if (!setUp.isEmpty() && !IsDark(QApplication::palette()))
            GTEST_SKIP() << "no dark palette under " << setUp.constData() << ": is its package installed?";
        Readable::SetUp();
    }
};

TEST_F(UnderTheDesktopsTheme, EveryTextOfEveryWindowIsReadable) { ExpectEveryWindowReadable(); }

}  // namespace
}  // namespace tembrix::testing
