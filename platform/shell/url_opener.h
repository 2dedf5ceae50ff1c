// Opening an address with the desktop's handler for it (browser, mail
// program). Never through a shell or a command line.
#pragma once

#include <string_view>

namespace shell {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens url as one address; returns false when the desktop could not.
    virtual bool Open(std::string_view url) = 0;
};

// The desktop's opener (QDesktopServices::openUrl).
UrlOpener& DesktopUrlOpener();

}  // namespace shell
