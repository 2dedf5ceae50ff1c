// What the main window uses from outside the program: the stores of its
// settings and of its tools' choices, where the update check fetches its
// record, and the desktop's URL opener. The program hands in the user's
// stores (only its start makes them) and the real services; tests hand in
// stores on folders of their own and services that never leave the machine.
#pragma once

#include "platform/shell/url_opener.h"
#include "settings/settings_store.h"
#include "settings/tool_choices.h"
#include "update/update_check_qt.h"

namespace tembrix::app {

struct AppServices {
    // Both stores must outlive the window.
    AppServices(settings::SettingsStore& settingsStore, settings::ToolChoicesStore& toolChoicesStore)
        : settings(settingsStore), toolChoices(toolChoicesStore) {}

    settings::SettingsStore& settings;
    settings::ToolChoicesStore& toolChoices;
    update::UpdateSource update;
    shell::UrlOpener* urlOpener = &shell::DesktopUrlOpener();
};

}  // namespace tembrix::app
