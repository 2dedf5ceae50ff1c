// The inet layer on libcurl's easy interface: one easy handle per request,
// the whole (bounded) transfer performed when the address is opened.
#include "platform/inet/inet.h"

#include "platform/inet/curl_library.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace inet {

struct Handle {
    virtual ~Handle() = default;
};

namespace {

struct Session : Handle {
    std::string agent;
    Timeouts timeouts;
};

struct Request : Handle {
    bool hasContentLength = false;
    std::string contentLength;  // the header's value, blanks trimmed
    std::vector<unsigned char> body;
    std::size_t readPosition = 0;
};

struct EasyCleanup {
    void operator()(CURL* curl) const { Curl()->easy_cleanup(curl); }
};
using UniqueCurl = std::unique_ptr<CURL, EasyCleanup>;

// What the callbacks gather while one transfer runs.
struct Transfer {
    Request* request;
    bool headersComplete = false;
    bool refused = false;  // announced or delivered more than kMaxBodyBytes
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char a = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (a != prefix[i]) return false;
    }
    return true;
}

// Called once per header line of every response on the way, redirects
// included: a status line starts a new response and forgets the last one's.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (StartsWithNoCase(line, "http/")) {
        t.headersComplete = false;
        t.request->hasContentLength = false;
        t.request->contentLength.clear();
    } else if (Trim(line).empty()) {
        t.headersComplete = true;
    } else if (StartsWithNoCase(line, "content-length:")) {
        const std::string_view value = Trim(line.substr(15));
        t.request->hasContentLength = true;
        t.request->contentLength.assign(value);
        unsigned long long announced = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), announced);
        if ((ec == std::errc() && end == value.data() + value.size() && announced > kMaxBodyBytes) ||
            ec == std::errc::result_out_of_range) {
            t.refused = true;
            return 0;  // aborts the transfer before any body is kept
        }
    }
    return size * count;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.request->body.size() + n > kMaxBodyBytes) {
        t.refused = true;
        return 0;
    }
    t.request->body.insert(t.request->body.end(), data, data + n);
    return n;
}

void Configure(CURL* curl, const Session& session, const char* url, Transfer& transfer) {
    const auto setopt = Curl()->easy_setopt;
    setopt(curl, CURLOPT_URL, url);
    setopt(curl, CURLOPT_USERAGENT, session.agent.c_str());
    setopt(curl, CURLOPT_PROXY, "");  // direct: no proxy, not even from the environment
    setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(curl, CURLOPT_MAXREDIRS, 5L);
    setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(session.timeouts.connect.count()));
    setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(session.timeouts.transfer.count()));
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    setopt(curl, CURLOPT_HEADERDATA, &transfer);
    setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    setopt(curl, CURLOPT_WRITEDATA, &transfer);
}

// A response whose headers arrived stands even if its body broke off (the
// server closed early, stalled, or reset): the reader sees what came.
bool ResponseStands(CURLcode result, const Transfer& t) {
    if (t.refused) return false;
    if (result == CURLE_OK || result == CURLE_PARTIAL_FILE) return true;
    return t.headersComplete && !t.request->body.empty();
}

}  // namespace

HINTERNET InternetOpenA(const char* agent, unsigned long accessType, const char* proxy,
                        const char* proxyBypass, unsigned long flags) {
    if (accessType != INTERNET_OPEN_TYPE_DIRECT || proxy || proxyBypass || flags != 0) return nullptr;
    if (!Curl()) return nullptr;
    auto session = std::make_unique<Session>();
    session->agent = agent ? agent : "";
    return session.release();
}

bool InternetSetTimeouts(HINTERNET internet, const Timeouts& timeouts) {
    auto* session = dynamic_cast<Session*>(internet);
    if (!session || timeouts.connect.count() <= 0 || timeouts.transfer.count() <= 0) return false;
    session->timeouts = timeouts;
    return true;
}

Timeouts InternetQueryTimeouts(HINTERNET internet) {
    const auto* session = dynamic_cast<const Session*>(internet);
    return session ? session->timeouts : Timeouts{};
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           unsigned long headersLength, unsigned long, std::uintptr_t) {
    const auto* session = dynamic_cast<const Session*>(internet);
    if (!session || !url || headers || headersLength != 0) return nullptr;
    const UniqueCurl curl(Curl()->easy_init());
    if (!curl) return nullptr;
    auto request = std::make_unique<Request>();
    Transfer transfer{request.get()};
    Configure(curl.get(), *session, url, transfer);
    const CURLcode result = Curl()->easy_perform(curl.get());
    if (!ResponseStands(result, transfer)) return nullptr;
    return request.release();
}

bool HttpQueryInfoA(HINTERNET handle, unsigned long infoLevel, void* buffer,
                    unsigned long* bufferLength, unsigned long* index) {
    const auto* request = dynamic_cast<const Request*>(handle);
    if (!request || infoLevel != HTTP_QUERY_CONTENT_LENGTH || !buffer || !bufferLength || index)
        return false;
    if (!request->hasContentLength || request->contentLength.size() + 1 > *bufferLength) return false;
    std::memcpy(buffer, request->contentLength.c_str(), request->contentLength.size() + 1);
    *bufferLength = static_cast<unsigned long>(request->contentLength.size());
    return true;
}

bool InternetReadFile(HINTERNET handle, void* buffer, unsigned long bytesToRead, unsigned long* bytesRead) {
    auto* request = dynamic_cast<Request*>(handle);
    if (!request || !bytesRead || (!buffer && bytesToRead != 0)) return false;
    const std::size_t n = std::min<std::size_t>(bytesToRead, request->body.size() - request->readPosition);
    if (n != 0) std::memcpy(buffer, request->body.data() + request->readPosition, n);
    request->readPosition += n;
    *bytesRead = static_cast<unsigned long>(n);
    return true;
}

bool InternetCloseHandle(HINTERNET handle) {
    if (!handle) return false;
    delete handle;
    return true;
}

}  // namespace inet
