// A loaded, shown and active FrmCalculator for every test, closed after it.
#pragma once

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_calculator.h"
#include "app/startup.h"
#include "keypad/controls.h"
#include "platform/win32/form_qt.h"
#include "settings/save_queue.h"
#include "settings/settings_store.h"
#include "tests/support/recording_opener.h"
#include "tests/support/update_server.h"

namespace tembrix::testing {

// The defaults file of the store, in the test's own XDG config folder.
inline QString SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tembrix 2005.conf";
}

// The services every test window is built on: the update check fetches
// from a port on 127.0.0.1 that refuses at once, so it finds nothing, and
// addresses go to `opener`. A window built on the default services would
// ask the real update host, which the network guard of the test support
// refuses as a test failure.
inline app::AppServices LocalServices(shell::UrlOpener& opener) {
    app::AppServices services;
    services.update = {ClosedUrl("/record"), {}};
    services.urlOpener = &opener;
    return services;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(SettingsFile());  // every test starts on the defaults
        OpenWindow();
    }
    // A new window on the services of the test: no update check leaves the machine.
    void OpenWindow() {
        app::AppServices services = LocalServices(opener);
        services.update = updateSource;
        window = std::make_unique<app::FrmCalculator>(std::move(services));
        QObject::connect(&window->Update(), &update::UpdateCheck::Started, [this] { ++updateChecks; });
        QObject::connect(&window->Update(), &update::UpdateCheck::Ended, [this] { ++updateChecksEnded; });
        app::StartMainWindow(*window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Closes the window and waits, as the program's end does, for the save
    // it hands on: the next window (the next start) reads what it wrote.
    void CloseWindow() {
        if (window) window->close();
        window.reset();
        EXPECT_TRUE(settings::FinishPendingSaves(settings::kFinalSaveWait));
    }
    void TearDown() override { CloseWindow(); }

    std::string Display() const { return keypad::controls::GetDisplayText(); }
    void Keys(std::string_view keys) {
        for (char k : keys) window->OnKeyExecute(static_cast<int16_t>(k));
    }
    void ClickClient(QPoint point) { QTest::mouseClick(window->ClientArea(), Qt::LeftButton, {}, point); }
    // The key of `row` (0-based, creation order) of this window's keypad.
    static QWidget* KeyWidget(int row) {
        return w32::WidgetOf(keypad::controls::State().m_KeyHandles.at(static_cast<size_t>(row)));
    }
    engine::CalculatorState& State() { return window->Calc().state(); }
    // A tool window has the keys. Qt counts a transient window active while
    // its parent has the focus, so qWaitForWindowActive would return before.
    static bool HasKeys(QWidget& tool) {
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == tool.windowHandle(); });
    }
    // Runs `act` on the next modal window once it is up, from inside the
    // call that shows it. A polling timer, not a waiting loop: a box that
    // opens later, from an event of its own, must not open under the poll.
    // Tied to the test: a timer that never found a modal window is dropped
    // with the test, so no later test runs it.
    void OnNextModal(std::function<void(QWidget*)> act) {
        auto* poll = new QTimer(&m_ModalContext);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tries = 0, act = std::move(act)]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal && ++tries < 2000) return;
            poll->stop();
            poll->deleteLater();
            if (modal) act(modal);
        });
        poll->start(5);
    }

    // Waits until the update checks started so far (the scheduled one, at
    // first) have ended, their boxes closed.
    bool WaitForUpdateCheck() {
        return QTest::qWaitFor([this] { return updateChecks > 0 && updateChecksEnded == updateChecks; }, 10000);
    }

    // Where the window's update check fetches from; by default a port on
    // 127.0.0.1 that refuses at once, so it finds nothing.
    update::UpdateSource updateSource{ClosedUrl("/record"), {}};
    int updateChecks = 0;  // checks started
    int updateChecksEnded = 0;
    RecordingOpener opener;
    std::unique_ptr<app::FrmCalculator> window;

private:
    QObject m_ModalContext;
};

}  // namespace tembrix::testing
