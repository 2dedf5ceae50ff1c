// A program that runs the main window as the real one does, with its update
// record at the address given as the first argument and the program's own
// limits; a second after its manual check starts it prints "closing" (or
// "not running" if the check has ended by then), closes the window and ends
// as the program does (EndProcess). The update tests time that end.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "app/frm_calculator.h"
#include "app/startup.h"
#include "settings/settings_store.h"
#include "settings/tool_choices.h"
#include "tests/app/frm_calculator_probe.h"
#include "tests/support/named_control.h"

namespace {

int Run(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    // The update test runs this program in a home of its own: its stores are
    // the user's there, as the program's are.
    tembrix::settings::SettingsStore settings(tembrix::settings::UserSettingsPath());
    tembrix::settings::ToolChoicesStore toolChoices(tembrix::settings::UserToolChoicesPath());
    tembrix::app::AppServices services(settings, toolChoices);
    services.update = {argv[1], {}};
    tembrix::app::FrmCalculator window(std::move(services));
    QTimer::singleShot(0, &window, [&window] {
        tembrix::testing::FrmCalculatorProbe inside(window);
        tembrix::testing::MenuItem(window, {"Help", "Product Support", "Check for updates"})->trigger();
        QTimer::singleShot(1000, &window, [&window, inside]() mutable {
            std::puts(inside.Update().Running() ? "closing" : "not running");
            std::fflush(stdout);
            window.close();
        });
    });
    return tembrix::app::RunMainWindow(window, {settings, toolChoices});
}

}  // namespace

int main(int argc, char** argv) { tembrix::app::EndProcess(Run(argc, argv)); }
