#include "app/startup.h"

#include <QApplication>

#include "app/frm_calculator.h"

namespace tembrix {

std::string GetAppTitle() { return std::string(kAppTitle) + " (" + kEditionText + ")"; }

void StartMainWindow(FrmCalculator& window) {
    window.Show();
    QCoreApplication::processEvents();
    window.OnSetDisplayText("0");
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    FrmCalculator window;
    // Queued: a window closed while it is still starting (during the one
    // round of pending events before the loop runs) must still end the
    // program, and a direct quit() before exec() would be lost.
    QObject::connect(&window, &FrmCalculator::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    StartMainWindow(window);
    return app.exec();
}

}  // namespace tembrix
