// The help window and its pages: every link leads to a page that exists, F1's
// window is one reused instance, and a click on a link follows it.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <memory>

#include "app/help_window.h"

namespace {

// The contents page must stay first, since the link test skips it with mid(1). An href has to
// equal an entry exactly, so "keys.html#top" would count as a broken link.
const QStringList kPages = {"index.html", "keys.html", "musical.html", "sound.html", "menus.html", "tools.html"};

struct Link {
    QString href;
    int position;   // document position of the link text
};

// A page that cannot be opened gives the same empty string as an empty one, so callers check the
// text and not the file.
QString ReadPage(const QString& page) {
    QFile file(":/help/" + page);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Walks each block's fragments, runs of text in one character format. A link whose text changes
// format midway is therefore listed once per run, with the same href and different positions.
QList<Link> LinksOf(const QTextDocument& doc) {
    QList<Link> links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A named target is an anchor too, but has no href and leads nowhere.
            if (fragment.charFormat().isAnchor() && !fragment.charFormat().anchorHref().isEmpty()) {
                links.append({fragment.charFormat().anchorHref(), fragment.position()});
            }
        }
    }
    return links;
}

// Stores whole bold runs, so a caption is found only when it stands alone in bold: a run "+ and -"
// would match neither "+" nor "-".
QSet<QString> BoldTextsOf(const QTextDocument& doc) {
    QSet<QString> bold;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold) bold.insert(it.fragment().text());
        }
    }
    return bold;
}

// Goes by title and visibility, so a window that is closed but not yet deleted does not count.
QList<QWidget*> HelpWindows() {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == "Tembrix 2005 Help" && w->isVisible()) found.append(w);
    }
    return found;
}

TEST(HelpPages, EveryPageHasATitleAndEveryLinkLeadsToAPage) {
    QSet<QString> linkedFromIndex;
    for (const QString& page : kPages) {
        const QString html = ReadPage(page);
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        QTextDocument doc;
        doc.setHtml(html);
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << page.toStdString();
        for (const Link& link : LinksOf(doc)) {
            EXPECT_TRUE(kPages.contains(link.href)) << page.toStdString() << " links to " << link.href.toStdString();
            if (page == "index.html") linkedFromIndex.insert(link.href);
        }
    }
    for (const QString& page : kPages.mid(1)) {
        EXPECT_TRUE(linkedFromIndex.contains(page)) << "contents page lacks " << page.toStdString();
    }
}

TEST(HelpPages, KeysPageNamesEveryKey) {
    QTextDocument doc;
    doc.setHtml(ReadPage("keys.html"));
    const QSet<QString> bold = BoldTextsOf(doc);
    // The digits are named as the range "0 to 9".
    for (const char* caption : {"0", "9", ".", "+/-", "backspace", "cls", "+", "-", "*", "/", "=", "\\", "x^y",
                                "sqr", "int", "rnd", "ss", "btw"}) {
        EXPECT_TRUE(bold.contains(caption)) << caption;
    }
}

class HelpWindow : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT, so a help window left open cannot add to the next test's
    // count.
    void TearDown() override {
        for (QWidget* w : HelpWindows()) w->close();
        QApplication::processEvents();
    }
};

TEST_F(HelpWindow, F1TwiceShowsOneNonModalWindowOnTheContents) {
    QMainWindow parent;
    parent.show();
    tembrix::app::ShowHelp(&parent);
    tembrix::app::ShowHelp(&parent);
    const QList<QWidget*> windows = HelpWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_EQ(windows[0]->windowModality(), Qt::NonModal);
    auto* browser = windows[0]->findChild<QTextBrowser*>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->source(), QUrl("qrc:/help/index.html"));
    EXPECT_EQ(browser->documentTitle(), "Tembrix 2005 Help");
}

TEST_F(HelpWindow, EscapeClosesIt) {
    QMainWindow parent;
    parent.show();
    tembrix::app::ShowHelp(&parent);
    ASSERT_EQ(HelpWindows().size(), 1);
    // Taken before the key press, because the list is expected to be empty afterwards.
    QWidget* window = HelpWindows()[0];
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->findChild<QTextBrowser*>(), Qt::Key_Escape);
    EXPECT_TRUE(HelpWindows().isEmpty());
}

// The inner scope destroys the first parent without closing the help window itself. The second
// call must then build a window owned by the new parent, not reuse a pointer to the old one.
TEST_F(HelpWindow, ClosingTheParentTakesTheWindowAlongAndF1BuildsItAgain) {
    {
        QMainWindow parent;
        parent.show();
        tembrix::app::ShowHelp(&parent);
        ASSERT_EQ(HelpWindows().size(), 1);
    }
    EXPECT_TRUE(HelpWindows().isEmpty());
    QMainWindow second;
    second.show();
    tembrix::app::ShowHelp(&second);
    ASSERT_EQ(HelpWindows().size(), 1);
    EXPECT_EQ(HelpWindows()[0]->parentWidget(), &second);
}

TEST_F(HelpWindow, ClickingALinkOpensItsPageAndBackReturns) {
    QMainWindow parent;
    parent.show();
    tembrix::app::ShowHelp(&parent);
    ASSERT_EQ(HelpWindows().size(), 1);
    QWidget* window = HelpWindows()[0];
    // The click point comes from the laid-out text, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* browser = window->findChild<QTextBrowser*>();
    const QList<Link> links = LinksOf(*browser->document());
    ASSERT_FALSE(links.isEmpty());
    QTextCursor cursor(browser->document());
    // One character in, the cursor stands between the link's first two letters: a link at 40 gives
    // 41. At 40 itself the point would lie on the link's edge.
    cursor.setPosition(links[0].position + 1);
    // cursorRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // browser. Nothing scrolls, so the first link must be in view.
    const QPoint onLink = browser->cursorRect(cursor).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, onLink);
    // The relative href is resolved against the current page: "keys.html" becomes
    // "qrc:/help/keys.html".
    EXPECT_EQ(browser->source(), QUrl("qrc:/help/" + links[0].href));
    EXPECT_TRUE(browser->isBackwardAvailable());
    browser->backward();
    EXPECT_EQ(browser->source(), QUrl("qrc:/help/index.html"));
}

}  // namespace
