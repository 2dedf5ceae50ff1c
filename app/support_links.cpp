/*
 * Each click handler composes its address anew, a fixed scheme joined to a build setting, and
 * hands it to the opener, reporting nothing back.
 */
#include "app/support_links.h"

namespace tembrix::app {

std::string WebsiteAddress() { return std::string("http://") + TEMBRIX_WEB_HOST + "/software/tembrix04"; }

std::string SupportEmailAddress() { return std::string("mailto:") + TEMBRIX_SUPPORT_EMAIL; }

void MnuWebsiteClick(shell::UrlOpener& opener) { opener.Open(WebsiteAddress()); }

void MnuSupportEmailClick(shell::UrlOpener& opener) { opener.Open(SupportEmailAddress()); }

}  // namespace tembrix::app
