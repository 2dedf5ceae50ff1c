// The inet layer on libcurl's easy interface: one easy handle per request,
// the whole (bounded) transfer performed when the address is opened.
//
// Completeness is judged here, not by libcurl's framing: the request asks the
// server to close the connection after its response and reads the body to
// that close, so a body longer than its Content-Length is seen as such
// instead of being cut to size in silence.
#include "platform/inet/inet.h"

#include "platform/inet/curl_library.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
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
    const std::atomic<bool>* cancelled = nullptr;
};

struct Request : Handle {
    bool hasContentLength = false;
    bool lengthsDiffer = false;  // the response named two different lengths
    std::string contentLength;  // the header's value, blanks trimmed
    std::vector<unsigned char> body;
    std::size_t readPosition = 0;
};

struct EasyCleanup {
    void operator()(CURL* curl) const { Curl()->easy_cleanup(curl); }
};
using UniqueCurl = std::unique_ptr<CURL, EasyCleanup>;

struct SlistFree {
    void operator()(curl_slist* list) const { Curl()->slist_free_all(list); }
};
using UniqueSlist = std::unique_ptr<curl_slist, SlistFree>;

// What the callbacks gather while one transfer runs.
struct Transfer {
    Request* request;
    const std::atomic<bool>* cancelled;
    bool refused = false;  // announced or delivered more than kMaxBodyBytes
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A Content-Length value: decimal digits only.
std::optional<unsigned long long> ParseCount(std::string_view s) {
    unsigned long long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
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
        t.request->hasContentLength = false;
        t.request->lengthsDiffer = false;
        t.request->contentLength.clear();
    } else if (StartsWithNoCase(line, "content-length:")) {
        const std::string_view value = Trim(line.substr(15));
        if (t.request->hasContentLength && value != t.request->contentLength) t.request->lengthsDiffer = true;
        t.request->hasContentLength = true;
        t.request->contentLength.assign(value);
        const bool count = !value.empty() && value.find_first_not_of("0123456789") == value.npos;
        const auto announced = ParseCount(value);
        if (count && (!announced || *announced > kMaxBodyBytes)) {  // too large, or too large to read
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

// Called at least once a second while a transfer runs, also while the name
// is being resolved; a non-zero return aborts the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<const Transfer*>(user);
    return t.cancelled && t.cancelled->load() ? 1 : 0;
}

void Configure(CURL* curl, const Session& session, const char* url, curl_slist* headers, Transfer& transfer) {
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
    // Ending a transfer while the name is still being resolved must not wait
    // for the resolver's thread: its own tries can take ten seconds and more.
    setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    // The body runs to the connection's close; its length is checked against
    // Content-Length afterwards (HTTP/1.1: a server closes when asked to).
    setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    setopt(curl, CURLOPT_HTTPHEADER, headers);
    setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    setopt(curl, CURLOPT_NOPROGRESS, 0L);
    setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    setopt(curl, CURLOPT_HEADERDATA, &transfer);
    setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    setopt(curl, CURLOPT_WRITEDATA, &transfer);
}

// Only a transfer that ended without error, with exactly the body its one
// Content-Length announced (when it announced any), is a response.
bool ResponseStands(CURLcode result, const Transfer& t) {
    const Request& r = *t.request;
    if (result != CURLE_OK || t.refused || r.lengthsDiffer) return false;
    if (!r.hasContentLength) return true;
    const auto announced = ParseCount(r.contentLength);
    return !announced || *announced == r.body.size();  // a malformed length is the reader's to refuse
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

bool InternetSetCancelFlag(HINTERNET internet, const std::atomic<bool>* cancelled) {
    auto* session = dynamic_cast<Session*>(internet);
    if (!session) return false;
    session->cancelled = cancelled;
    return true;
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           unsigned long headersLength, unsigned long, std::uintptr_t) {
    const auto* session = dynamic_cast<const Session*>(internet);
    if (!session || !url || headers || headersLength != 0) return nullptr;
    if (session->cancelled && session->cancelled->load()) return nullptr;
    const UniqueCurl curl(Curl()->easy_init());
    const UniqueSlist requestHeaders(Curl()->slist_append(nullptr, "Connection: close"));
    if (!curl || !requestHeaders) return nullptr;
    auto request = std::make_unique<Request>();
    Transfer transfer{request.get(), session->cancelled};
    Configure(curl.get(), *session, url, requestHeaders.get(), transfer);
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
