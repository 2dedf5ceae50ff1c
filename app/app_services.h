// What the main window uses from outside the program: the update check's
// network fetch and the desktop's URL opener. The program takes the real
// ones; tests hand in their own so that no test leaves the machine.
#pragma once

#include <functional>

#include "platform/shell/url_opener.h"
#include "settings/update_check.h"
#include "settings/update_ui.h"

namespace tembrix {

struct AppServices {
    // Fetches the update record and offers it (Startup::CheckForUpdate).
    std::function<bool(UpdateUi&)> checkForUpdate = [](UpdateUi& ui) { return Startup::CheckForUpdate(ui); };
    shell::UrlOpener* urlOpener = &shell::DesktopUrlOpener();
};

}  // namespace tembrix
