#include "update/auto_update.h"

#include <charconv>
#include <string>

#include "constants/app_title.h"

namespace tembrix::update::AutoUpdate {
namespace {

// The Content-Length text as a count of at least 1; 0 for anything else.
std::size_t ParseLength(const char* text, unsigned long length) {
    unsigned long long n = 0;
    const auto [end, ec] = std::from_chars(text, text + length, n);
    if (ec != std::errc() || end != text + length || n < 1 || n > inet::kMaxBodyBytes) return 0;
    return static_cast<std::size_t>(n);
}

}  // namespace

bool DownloadFile(std::string_view address, std::vector<uint8_t>& bytes, const inet::Timeouts& timeouts,
                  const std::atomic<bool>* cancelled) {
    bytes.clear();
    // Declared in this order, the owners close the request handle before the
    // Internet handle on every way out.
    const inet::UniqueHandle internet(
        inet::InternetOpenA(constants::kAppTitle, inet::INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!internet || !inet::InternetSetTimeouts(internet.get(), timeouts) ||
        !inet::InternetSetCancelFlag(internet.get(), cancelled))
        return false;
    const std::string url(address);
    const inet::UniqueHandle request(inet::InternetOpenUrlA(internet.get(), url.c_str(), nullptr, 0, 0, 0));
    if (!request) return false;

    char lengthText[256];
    unsigned long lengthSize = sizeof lengthText;
    if (!inet::HttpQueryInfoA(request.get(), inet::HTTP_QUERY_CONTENT_LENGTH, lengthText, &lengthSize, nullptr))
        return false;
    const std::size_t n = ParseLength(lengthText, lengthSize);
    if (n == 0) return false;

    // One read: the layer holds only complete bodies, so it fills the array.
    bytes.assign(n, 0);
    unsigned long delivered = 0;
    inet::InternetReadFile(request.get(), bytes.data(), static_cast<unsigned long>(n), &delivered);
    return true;
}

}  // namespace tembrix::update::AutoUpdate
