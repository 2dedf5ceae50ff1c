// The update check through the window, against a record served from
// 127.0.0.1 by the test's own server: offered over the shown window at
// start-up and from the menu.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include "main_window_fixture.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

class UpdateOffer : public MainWindowTest {
protected:
    void SetUp() override {
        // An empty store folder: a first start, the weekly check is due.
        ASSERT_NE(server.port(), 0) << "the update server did not start";
        updateSource = {server.Url(kUpdatePath),
                        inet::Timeouts{std::chrono::milliseconds(2000), std::chrono::milliseconds(4000)}};
    }
    // Answers the next "Update Found" box with the given button.
    void AnswerNextBox(QMessageBox::StandardButton answer) {
        OnNextModal([this, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            titles.push_back(box->windowTitle());
            shownAtOffer = window->isVisible() && window->windowHandle()->isExposed();
            box->button(answer)->click();
        });
    }

    UpdateServer server{settings::g_BaseDate};
    std::vector<QString> titles;
    bool shownAtOffer = false;
};

TEST_F(UpdateOffer, OfferedOverTheShownWindowAtStartUpAndFromTheMenu) {
    AnswerNextBox(QMessageBox::Yes);
    OpenWindow();
    ASSERT_TRUE(WaitForUpdateCheck());
    EXPECT_EQ(titles, std::vector<QString>{"Update Found"});
    EXPECT_TRUE(shownAtOffer);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://127.0.0.1/update-path"});
    EXPECT_EQ(Display(), "0");

    AnswerNextBox(QMessageBox::No);
    MenuItem(*window, {"Help", "Product Support", "Check for updates"})->trigger();
    ASSERT_TRUE(WaitForUpdateCheck());
    EXPECT_EQ(titles, (std::vector<QString>{"Update Found", "Update Found"}));
    EXPECT_EQ(opener.opened.size(), 1u);  // "No": nothing launched, and no further box
    EXPECT_EQ(updateChecks, 2);
}

}  // namespace
}  // namespace tembrix::testing
