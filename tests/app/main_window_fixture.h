// A loaded, shown and active FrmCalculator for every test, closed after it.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frm_calculator.h"
#include "app/startup.h"
#include "keypad/controls.h"
#include "platform/win32/form_qt.h"
#include "settings/settings_store.h"
#include "settings/tool_choices.h"
#include "tests/app/frm_calculator_probe.h"
#include "tests/support/named_control.h"
#include "tests/support/recording_opener.h"
#include "tests/support/update_server.h"

namespace tembrix::testing {

// A temporary folder of one test's own for the window's stores.
class StoreFolder {
public:
    StoreFolder() { EXPECT_TRUE(m_Dir.isValid()) << "no temporary folder for the stores"; }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    QString SettingsFile() const { return m_Dir.filePath("Tembrix 2005.conf"); }
    QString ToolsFile() const { return m_Dir.filePath("Tembrix 2005 Tools.conf"); }

private:
    QTemporaryDir m_Dir;
};

// The stores of one run of the program on `folder`: stores made again on
// the same folder are what the next start finds. They go only once every
// save handed to their save threads has landed, so no save of this test
// writes into a folder that is gone, or into the next test's; made after
// the folder, they go before it.
struct TestStores {
    explicit TestStores(const StoreFolder& folder) : settings(folder.SettingsFile()), toolChoices(folder.ToolsFile()) {}
    ~TestStores() { EXPECT_TRUE(FinishSaves()); }
    TestStores(const TestStores&) = delete;
    TestStores& operator=(const TestStores&) = delete;
    // Waits, as the program's end does, for what the stores were given.
    bool FinishSaves(std::chrono::milliseconds bound = settings::kFinalSaveWait) const {
        return settings::FinishPendingSaves({settings, toolChoices}, bound);
    }
    settings::SettingsStore settings;
    settings::ToolChoicesStore toolChoices;
};

// The services every test window is built on: the stores handed in, the
// update check fetching from a port on 127.0.0.1 that refuses at once, so
// it finds nothing, and addresses going to `opener`. A window built on the
// default update source would ask the real update host, which the network
// guard of the test support refuses as a test failure.
inline app::AppServices LocalServices(TestStores& stores, shell::UrlOpener& opener) {
    app::AppServices services(stores.settings, stores.toolChoices);
    services.update = {ClosedUrl("/record"), {}};
    services.urlOpener = &opener;
    return services;
}

// The tool window of kind T that the main window opened, one of the
// top-level windows; null until first opened.
template <typename T>
T* OpenedTool() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* tool = qobject_cast<T*>(top)) return tool;
    return nullptr;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { OpenWindow(); }  // an empty folder: the defaults
    // A new start: a window on new stores on the test's folder and on the
    // services of the test, so no update check leaves the machine.
    void OpenWindow() {
        CloseWindow();
        stores = std::make_unique<TestStores>(storeFolder);
        app::AppServices services = LocalServices(*stores, opener);
        services.update = updateSource;
        window = std::make_unique<app::FrmCalculator>(std::move(services));
        QObject::connect(&Probe().Update(), &update::UpdateCheck::Started, [this] { ++updateChecks; });
        QObject::connect(&Probe().Update(), &update::UpdateCheck::Ended, [this] { ++updateChecksEnded; });
        app::StartMainWindow(*window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Closes the window and waits, as the program's end does, for the saves
    // it hands on: the next window (the next start) reads what they wrote.
    void CloseWindow() {
        if (!window) return;
        window->close();
        window.reset();
        EXPECT_TRUE(stores->FinishSaves());
    }
    QString SettingsFile() const { return storeFolder.SettingsFile(); }
    QString ToolsFile() const { return storeFolder.ToolsFile(); }
    void TearDown() override { CloseWindow(); }

    // The inside of the open window.
    FrmCalculatorProbe Probe() { return FrmCalculatorProbe(*window); }
    std::string Display() const { return keypad::controls::GetDisplayText(); }
    void Keys(std::string_view keys) {
        for (char k : keys) Probe().OnKeyExecute(static_cast<int16_t>(k));
    }
    void ClickClient(QPoint point) { QTest::mouseClick(Probe().ClientArea(), Qt::LeftButton, {}, point); }
    // The key of `row` (0-based, creation order) of this window's keypad.
    static QWidget* KeyWidget(int row) {
        return w32::WidgetOf(keypad::controls::State().m_KeyHandles.at(static_cast<size_t>(row)));
    }
    engine::CalculatorState& State() { return Probe().State(); }
    // Opens the tool window of kind T with its Mode menu item ("Pitch...").
    template <typename T>
    T& OpenTool(const char* item) {
        MenuItem(*window, {"Mode", item})->trigger();
        T* tool = OpenedTool<T>();
        if (!tool) throw std::logic_error(std::string(item) + " opened no window");
        return *tool;
    }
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
    StoreFolder storeFolder;
    std::unique_ptr<TestStores> stores;  // the running window's
    std::unique_ptr<app::FrmCalculator> window;

private:
    QObject m_ModalContext;
};

}  // namespace tembrix::testing
