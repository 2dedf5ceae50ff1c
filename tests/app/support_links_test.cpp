/*
 * Runs the website and e-mail menu handlers against an opener that only records, then through the
 * desktop opener with QDesktopServices rerouted to a QObject that stores each URL. Both passes
 * compare with the same two expected strings.
 */
#include "app/support_links.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_opener.h"

namespace {

const std::string kWebsite = std::string("http://") + TEMBRIX_WEB_HOST + "/software/tembrix04";
const std::string kEmail = std::string("mailto:") + TEMBRIX_SUPPORT_EMAIL;

using tembrix::testing::RecordingOpener;

TEST(SupportLinks, OpenTheirExactAddressOnce) {
    RecordingOpener opener;
    opener.answer = false;  // a desktop without a handler changes nothing for the caller
    tembrix::app::MnuWebsiteClick(opener);
    tembrix::app::MnuSupportEmailClick(opener);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{kWebsite, kEmail}));
}

// Stands in for the user's browser and mail program: QDesktopServices hands
// addresses of a registered scheme to it instead of the desktop.
class Handler : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // Found at run time by the name "open" given to setUrlHandler, so a rename here still compiles
    // but receives nothing.
    void open(const QUrl& url) { urls.push_back(url); }
};

class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // "file" is caught too, so a bad string taken for a local path would show up in `urls`.
        for (const char* scheme : {"http", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler, "open");
    }
    void TearDown() override {
        // The registrations are process-wide and point at this fixture's member, so they must go
        // before it is destroyed.
        for (const char* scheme : {"http", "mailto", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    Handler handler;
};

TEST_F(DesktopOpener, HandsTheAddressOverAsOneUrl) {
    tembrix::app::MnuWebsiteClick(shell::DesktopUrlOpener());
    tembrix::app::MnuSupportEmailClick(shell::DesktopUrlOpener());
    ASSERT_EQ(handler.urls.size(), 2u);
    EXPECT_EQ(handler.urls[0].toString().toStdString(), kWebsite);
    EXPECT_EQ(handler.urls[1].toString().toStdString(), kEmail);
    EXPECT_EQ(handler.urls[1].path().toStdString(), TEMBRIX_SUPPORT_EMAIL);
}

TEST_F(DesktopOpener, RefusesWhatIsNoValidAddress) {
    // The last two fail in the host: a space inside it, and an IPv6 bracket never closed.
    for (const char* bad : {"", "no address at all", "http://exa mple.com/", "http://[::1/"}) {
        EXPECT_FALSE(shell::DesktopUrlOpener().Open(bad)) << bad;
    }
    EXPECT_TRUE(handler.urls.empty());
}

}  // namespace

#include "support_links_test.moc"
