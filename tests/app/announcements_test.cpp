// What the main window tells a screen reader by itself: each new result on
// the display, once the handler that made it has ended, and not the digits
// being typed, which the screen reader echoes as keys.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace tembrix::testing {
namespace {

// Records every announcement: from Qt 6.8 Qt's own announcement events,
// before it the announcer, which is heard as it turns shown.
std::vector<std::string>* g_Said = nullptr;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void RecordAnnouncement(QAccessibleEvent* event) {
    if (g_Said && event->type() == QAccessible::Announcement)
        g_Said->push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString());
}
#endif

class Announcements : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_Said = &said;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler(&RecordAnnouncement);
#else
        Probe().Announcer()->installEventFilter(&recorder);
#endif
    }
    void TearDown() override {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler(nullptr);
#endif
        g_Said = nullptr;
        MainWindowTest::TearDown();
    }
    // What was said once the pending events have run.
    std::vector<std::string> Said() {
        QCoreApplication::processEvents();
        return said;
    }
    struct Recorder : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && g_Said)
                g_Said->push_back(static_cast<QWidget*>(watched)->accessibleName().toStdString());
            return false;
        }
    } recorder;
    std::vector<std::string> said;
};

TEST_F(Announcements, ResultsAreSaidAndTypedDigitsAreNot) {
    EXPECT_EQ(Said(), std::vector<std::string>{}) << "the first 0 is not said";
    Keys("12.5");
    EXPECT_EQ(Said(), std::vector<std::string>{});
    Keys("+3=");
    EXPECT_EQ(Said(), (std::vector<std::string>{"15.5"}));
    Keys("q");   // square root, from a typed key
    EXPECT_EQ(Said().size(), 2u);
    EXPECT_EQ(Said().back(), Display());
    EXPECT_FALSE(Probe().Announcer()->isVisible()) << "hidden again, out of a review of the window";
}

TEST_F(Announcements, MenusAndConversionsAreSaidOnceEach) {
    MenuItems(*window, {"Constants", "Hertz", "Note length"})[4]->trigger();   // A4
    EXPECT_EQ(Said(), (std::vector<std::string>{"440"}));
    QGuiApplication::clipboard()->setText("42");
    MenuItem(*window, {"Edit", "Paste"})->trigger();
    EXPECT_EQ(Said(), (std::vector<std::string>{"440", "42"}));
    MenuItem(*window, {"Edit", "Clear"})->trigger();
    EXPECT_EQ(Said(), (std::vector<std::string>{"440", "42", "0"}));
    Keys("120");
    Probe().OptConvGroup().Select(1);   // 120 Bpm in Seconds
    EXPECT_EQ(Said(), (std::vector<std::string>{"440", "42", "0", "2"}));
}

// Typed on a unit button, keys go to the calculator with the same rule.
TEST_F(Announcements, KeysTypedOnAUnitButtonFollowTheSameRule) {
    Probe().OptConv(0)->setFocus();
    QTest::keyClicks(Probe().OptConv(0), "7*6");
    EXPECT_EQ(Said(), std::vector<std::string>{});
    QTest::keyClick(Probe().OptConv(0), Qt::Key_Return);
    EXPECT_EQ(Said(), (std::vector<std::string>{"42"}));
}

}  // namespace
}  // namespace tembrix::testing
