#include "app/startup.h"

#include <QApplication>

#include "app/frm_calculator.h"

namespace tembrix::app {

std::string GetAppTitle() { return std::string(constants::kAppTitle) + " (" + kEditionText + ")"; }

void StartMainWindow(FrmCalculator& window) {
    window.Show();
    QCoreApplication::processEvents();
    window.OnSetDisplayText("0");
}

int RunMainWindow(FrmCalculator& window) {
    // Queued: a window closed while it is still starting (during the one
    // round of pending events before the loop runs) must still end the
    // program, and a direct quit() before exec() would be lost.
    QObject::connect(&window, &FrmCalculator::Unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    StartMainWindow(window);
    return QApplication::exec();
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    FrmCalculator window;
    return RunMainWindow(window);
}

}  // namespace tembrix::app
