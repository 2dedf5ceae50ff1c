// The program's command line, read before any window or display is opened:
// --help and --version answer on the terminal, a mistake is reported with
// exit status 2, and Qt's own options (-platform, -style, -session, ...)
// are left for QApplication.
#pragma once

#include <optional>

namespace tembrix::app {

// Reads the arguments. nullopt: start the window; otherwise the program ends
// at once with this exit status, having printed to stdout (0) or stderr (2).
std::optional<int> HandleCommandLine(int argc, const char* const* argv);

}  // namespace tembrix::app
