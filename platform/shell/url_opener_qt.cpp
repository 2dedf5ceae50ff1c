// The desktop's opener on QDesktopServices: the address goes to the handler
// the user chose for its scheme as one URL. No command line is ever built, so
// no text in the address can become a program or an argument.
#include "platform/shell/url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace shell {
namespace {

class DesktopOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override {
        const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
        if (!address.isValid() || address.scheme().isEmpty()) return false;
        return QDesktopServices::openUrl(address);
    }
};

}  // namespace

UrlOpener& DesktopUrlOpener() {
    static DesktopOpener opener;
    return opener;
}

}  // namespace shell
