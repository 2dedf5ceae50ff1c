// What the main window uses from outside the program: where the update
// check fetches its record, and the desktop's URL opener. The program takes
// the real ones; tests hand in their own so that no test leaves the machine.
#pragma once

#include "platform/shell/url_opener.h"
#include "update/update_check_qt.h"

namespace tembrix::app {

struct AppServices {
    update::UpdateSource update;
    shell::UrlOpener* urlOpener = &shell::DesktopUrlOpener();
};

}  // namespace tembrix::app
