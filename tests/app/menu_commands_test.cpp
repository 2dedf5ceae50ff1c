// The window's stored defaults, constant menus and Help commands, through
// the real menus and the real settings file of the test's config folder.
#include <QAction>
#include <QApplication>
#include <QSettings>

#include "main_window_fixture.h"
#include "settings/date_time.h"
#include "tests/support/posted_events.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class MenuCommands : public MainWindowTest {
protected:
    // Closes the next modal window once it is up; its title lands in `title`.
    void CloseNextModal(QString& title) {
        OnNextModal([&title](QWidget* modal) {
            title = modal->windowTitle();
            modal->close();
        });
    }
    static std::vector<int> CheckedElements(const QList<QAction*>& items) {
        std::vector<int> checked;
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked()) checked.push_back(i);
        return checked;
    }
};

TEST_F(MenuCommands, FirstStartRunsOnTheDefaultsAndChecksForUpdates) {
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "="})), std::vector<int>{0});
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "Rnd"})), std::vector<int>{3});
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Auto update"})), std::vector<int>{2});
    EXPECT_EQ(MenuItems(*window, {"Defaults", "Functions", "Rnd"}).size(), 7);
    EXPECT_EQ(MenuItems(*window, {"Defaults", "Auto update"})[3]->text(), "Monthly");
    // Nothing stored: the last check is the release date, so the weekly check
    // is due, and runs once the window is shown.
    ASSERT_TRUE(WaitForUpdateCheck());
    EXPECT_EQ(updateChecks, 1);
    EXPECT_GT(State().m_LastAutoCheck, settings::Now() - 1.0 / 24);
}

TEST_F(MenuCommands, DefaultsChosenInTheMenuHoldFromTheNextKeyAndAcrossRestarts) {
    MenuItems(*window, {"Defaults", "Functions", "Rnd"})[0]->trigger();  // Manual: "rnd" becomes a binary operator
    MenuItems(*window, {"Defaults", "Functions", "="})[1]->trigger();    // Auto Round
    MenuItems(*window, {"Defaults", "Auto update"})[0]->trigger();
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "Rnd"})), std::vector<int>{0});
    Keys("2.555r2=");
    EXPECT_EQ(Display(), "3");  // 2.56, then "=" rounds to 0 places under manual rounding
    CloseWindow();

    QSettings stored(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Default/Round Function").toString(), "0");
    EXPECT_EQ(stored.value("Default/Equals Function").toString(), "1");
    EXPECT_EQ(stored.value("Default/Auto Check").toString(), "0");
    EXPECT_TRUE(settings::DateTimeFromText(stored.value("Default/Last Auto Check").toString().toStdString()).has_value());

    updateChecks = 0;
    OpenWindow();
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "Rnd"})), std::vector<int>{0});
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "="})), std::vector<int>{1});
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Auto update"})), std::vector<int>{0});
    // The scheduled check is decided from the event loop once the window is
    // exposed: after that, and what it posted, none may have started.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->windowHandle()->isExposed(); }, 5000));
    ASSERT_TRUE(RunPostedEvents(window.get()));
    EXPECT_EQ(updateChecks, 0);  // Manual: no scheduled check
}

TEST_F(MenuCommands, GarbageSettingsFileStartsOnTheDefaults) {
    CloseWindow();
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02[Default\nRound Function=9\n\xff\xfe garbage = = =\n");
    file.close();
    OpenWindow();
    EXPECT_EQ(CheckedElements(MenuItems(*window, {"Defaults", "Functions", "Rnd"})), std::vector<int>{3});
    Keys("1.23456r");
    EXPECT_EQ(Display(), "1.235");
}

TEST_F(MenuCommands, ConstantMenusLoadTheirValuesIntoTheCurrentOperand) {
    ASSERT_EQ(MenuItems(*window, {"Constants", "Hertz", "Note length"}).size(), 8);
    EXPECT_EQ(MenuItems(*window, {"Constants", "Decibel", "Distances"}).size(), 15);
    EXPECT_EQ(MenuItems(*window, {"Constants", "Power", "Millwatts"})[1]->text(), "One watt");
    MenuItems(*window, {"Constants", "Hertz", "Note length"})[4]->trigger();  // A4
    EXPECT_EQ(Display(), "440");
    MenuItems(*window, {"Constants", "Power", "Millwatts"})[0]->trigger();
    EXPECT_EQ(Display(), "0.001");
    MenuItem(*window, {"Edit", "Clear"})->trigger();
    Keys("2+");
    MenuItems(*window, {"Constants", "Decibel", "Distances"})[4]->trigger();  // Loud lorry
    EXPECT_EQ(Display(), "100");
    Keys("=");
    EXPECT_EQ(Display(), "102");
}

TEST_F(MenuCommands, LinksOpenTheirAddressesThroughTheDesktop) {
    MenuItem(*window, {"Help", "Product Support", "Website"})->trigger();
    MenuItem(*window, {"Help", "Product Support", "Email the support team"})->trigger();
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], std::string("http://") + TEMBRIX_WEB_HOST + "/software/tembrix04");
    EXPECT_EQ(opener.opened[1], std::string("mailto:") + TEMBRIX_SUPPORT_EMAIL);
}

TEST_F(MenuCommands, AboutIsModalOverTheWindow) {
    QString title;
    CloseNextModal(title);
    MenuItem(*window, {"Help", "About Tembrix 2005"})->trigger();  // returns when the box has closed
    EXPECT_EQ(title, "About");
    EXPECT_EQ(MenuItem(*window, {"Help", "About Tembrix 2005"})->text(), "About Tembrix 2005");
}

TEST_F(MenuCommands, ManualCheckWithoutAnUpdateSaysSoAndStampsTheTime) {
    ASSERT_TRUE(WaitForUpdateCheck());
    State().m_LastAutoCheck = 0;
    QString title;
    CloseNextModal(title);
    MenuItem(*window, {"Help", "Product Support", "Check for updates"})->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 5000));
    EXPECT_EQ(title, "No Update");
    EXPECT_EQ(updateChecks, 2);  // the scheduled one at load, then this one
    EXPECT_GT(State().m_LastAutoCheck, settings::Now() - 1.0 / 24);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor is gone again
}

}  // namespace
}  // namespace tembrix::testing
