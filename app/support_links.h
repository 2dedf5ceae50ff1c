// The Help menu's "Website" and "Email the support team". The host and the
// address are settings of the build; the path and the "mailto:" form are fixed.
#pragma once

#include <string>

#include "platform/shell/url_opener.h"

namespace tembrix::app {

std::string WebsiteAddress();       // "http://" host "/software/tembrix04"
std::string SupportEmailAddress();  // "mailto:" address

// Each hands its address to the opener and changes nothing else. How the
// handler's window appears (maximized for the browser, minimized for the mail
// program) is the desktop's choice; a desktop that cannot open it is ignored.
void MnuWebsiteClick(shell::UrlOpener& opener);
void MnuSupportEmailClick(shell::UrlOpener& opener);

}  // namespace tembrix::app
