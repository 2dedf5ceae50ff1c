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
    QObject::connect(&window, &FrmCalculator::Unloaded, &app, &QCoreApplication::quit);
    StartMainWindow(window);
    return app.exec();
}

}  // namespace tembrix
