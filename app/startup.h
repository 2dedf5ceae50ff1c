// Module Startup: the program's identity and its start procedure.
#pragma once

#include <string>

#include "constants/app_title.h"
#include "settings/queued_store.h"

namespace tembrix::app {

class FrmCalculator;

// The edition this build is, shown in the caption.
inline constexpr char kEditionText[] = "Studio Edition";

// "Tembrix 2005 (Studio Edition)".
std::string GetAppTitle();

// Shows the loaded window, lets pending events be processed once so that it
// and its children are painted, then puts "0" on the display.
void StartMainWindow(FrmCalculator& window);

// Shows `window` and runs the application's event loop until the window has
// been closed, then waits a few seconds at most for the saves it handed on
// to `stores`, the stores it was built on; the exit code. The application
// must exist.
int RunMainWindow(FrmCalculator& window, settings::StoreList stores);

// The process entry: builds the application and runs FrmCalculator in it.
int Main(int argc, char** argv);

// Ends the process once Main has returned, skipping the exit handlers (see
// the definition for why).
[[noreturn]] void EndProcess(int status);

}  // namespace tembrix::app
