#include <QGuiApplication>

#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    if (std::optional<int> status = tembrix::app::HandleCommandLine(argc, argv)) return *status;
    // Ties the windows to the installed desktop entry (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(TEMBRIX_APP_ID));
    tembrix::app::EndProcess(tembrix::app::Main(argc, argv));
}
