// The update check's message boxes and wait cursor on Qt, offscreen: each box
// is opened for real, inspected from a timer while it runs, and answered.
#include "app/update_ui_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "update/update_check_qt.h"
#include "tests/support/recording_opener.h"
#include "tests/support/update_server.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

// Holds copies, so a test can check the box after the call that opened it has returned.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Empty means no override cursor was set, which is not the same as an arrow cursor.
    std::optional<Qt::CursorShape> cursor;  // the override cursor while the box was open
};

// Hidden message boxes are skipped. A null result means that no box is on screen yet, and the
// caller takes it as a reason to try again.
QMessageBox* OpenBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Polls for the box from the event loop that the box itself runs, notes what
// it shows, and presses `answer`.
void AnswerNextBox(QMessageBox::StandardButton answer, std::optional<BoxSeen>& seen, int triesLeft = 200) {
    // With the default of 200 there are up to 201 looks at least 10 ms apart, so about two seconds
    // in all. Giving up leaves `seen` empty. The timer writes through the reference, so the
    // caller's variable must live until the box is answered.
    QTimer::singleShot(10, [answer, &seen, triesLeft] {
        QMessageBox* box = OpenBox();
        if (!box) {
            if (triesLeft > 0) AnswerNextBox(answer, seen, triesLeft - 1);
            return;
        }
        const QCursor* cursor = QApplication::overrideCursor();
        // Null when the box has no default button, and this is then recorded as NoButton.
        QPushButton* deflt = box->defaultButton();
        // The values follow the field order of BoxSeen. They must be read before the click below,
        // which ends the box.
        seen = BoxSeen{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                       deflt ? box->standardButton(deflt) : QMessageBox::NoButton,
                       cursor ? std::optional(cursor->shape()) : std::nullopt};
        if (QAbstractButton* button = box->button(answer)) button->click();
    });
}

using testing::RecordingOpener;

class UpdateBoxes : public ::testing::Test {
protected:
    // Qt keeps override cursors on a stack for the whole application, so one left by a test would
    // still be there in the next.
    void TearDown() override {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    QWidget window;
    RecordingOpener opener;
    // Declared last because it takes the window and the opener, which must be constructed before
    // it and destroyed after it.
    app::UpdateUiQt ui{&window, opener};
};

TEST_F(UpdateBoxes, UpdateFoundAsksYesOrNoWithoutIcon) {
    for (const auto& [answer, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        // A fresh variable for each answer, so the second pass cannot succeed on what the first
        // one noted.
        std::optional<BoxSeen> seen;
        // Must come before the question, which returns only once the box has been answered.
        AnswerNextBox(answer, seen);
        EXPECT_EQ(ui.AskUpdateFound(), expected);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->title, "Update Found");
        EXPECT_EQ(seen->text, "There is a new update for this product. Do you want to download this update now?");
        EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen->defaultButton, QMessageBox::Yes);
    }
}

TEST_F(UpdateBoxes, NoUpdateShowsOkWithTheExclamationIcon) {
    std::optional<BoxSeen> seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    ui.ShowNoUpdate();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, "No Update");
    EXPECT_EQ(seen->text, "There is no current update. Please try again later.");
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
    EXPECT_EQ(seen->buttons, QMessageBox::Ok);
}

TEST_F(UpdateBoxes, WaitCursorIsSetOnceAndRestored) {
    ui.SetWaitCursor(true);
    // A second push on Qt's cursor stack would survive the single reset below and fail the null
    // check.
    ui.SetWaitCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.SetWaitCursor(false);  // must not pop a cursor someone else set
    QApplication::setOverrideCursor(Qt::CrossCursor);
    ui.SetWaitCursor(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

TEST_F(UpdateBoxes, OpenUrlHandsTheAddressOnUnchanged) {
    ui.OpenUrl("http://127.0.0.1/download/tembrix.zip?x=1#y");
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://127.0.0.1/download/tembrix.zip?x=1#y"});
}

TEST_F(UpdateBoxes, ManualCheckKeepsTheWaitCursorWhileNoUpdateIsOpen) {
    CalculatorState state;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    settings::SettingsStore store(folder.filePath("Tembrix 2005.conf"));
    update::UpdateCheck check(state, store, ui, {testing::ClosedUrl("/record"), {}});
    std::optional<BoxSeen> seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    bool ended = false;
    QObject::connect(&check, &update::UpdateCheck::Ended, [&] { ended = true; });
    check.MnuCheckUpdateClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, "No Update");
    EXPECT_EQ(seen->cursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(settings::FinishPendingSaves({store}, settings::kFinalSaveWait));  // the stamp, before its folder goes
}

}  // namespace
}  // namespace tembrix
