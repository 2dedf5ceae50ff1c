#include "app/startup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/frm_calculator.h"
#include "settings/settings_store.h"
#include "settings/tool_choices.h"

namespace tembrix::app {

std::string GetAppTitle() { return std::string(constants::kAppTitle) + " (" + kEditionText + ")"; }

void StartMainWindow(FrmCalculator& window) {
    window.Show();
    QCoreApplication::processEvents();
    window.OnSetDisplayText("0");
}

int RunMainWindow(FrmCalculator& window, settings::StoreList stores) {
    // Queued: a window closed while it is still starting (during the one
    // round of pending events before the loop runs) must still end the
    // program, and a direct quit() before exec() would be lost.
    QObject::connect(&window, &FrmCalculator::Unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    StartMainWindow(window);
    const int status = QApplication::exec();
    // The window is gone; the last choice must not be lost to a lock that
    // another instance holds for a moment.
    settings::FinishPendingSaves(stores, settings::kFinalSaveWait);
    return status;
}

// The only place that makes the user's stores. They outlive the window, and
// the saves it handed on are waited for before they go.
int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    settings::SettingsStore userSettings(settings::UserSettingsPath());
    settings::ToolChoicesStore userToolChoices(settings::UserToolChoicesPath());
    FrmCalculator window(AppServices(userSettings, userToolChoices));
    return RunMainWindow(window, {userSettings, userToolChoices});
}

// By now the settings are saved (or said on stderr not to be) and the window
// is gone. What still runs is never joined: an update download called off in
// a transfer, a save that outlived its wait. The exit handlers of the
// libraries libcurl pulls in (TLS, ASN.1, PKCS#11) would free memory those
// threads may still use, so the process ends without running them; only the
// output is flushed first.
void EndProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tembrix::app
