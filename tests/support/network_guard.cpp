/*
 * Defines getaddrinfo and connect under the C library's own names and decides on each call whether
 * it may go on. Loopback targets, local sockets and calls made in the sandbox re-run are handed to
 * the next definition, while others fail with the errors an offline machine could give. Refusals
 * pass through Refuse, which reports each distinct text once until ForgetRefusals empties the set
 * they share under a mutex.
 */
#include "tests/support/network_guard.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/name_server_sandbox.h"

namespace {

bool InSandbox() { return std::getenv(tembrix::testing::kSandboxVariable) != nullptr; }

bool IsLoopbackText(std::string_view host) {
    const std::string text(host);
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return host == "localhost";
}

bool IsLoopback(const sockaddr* address) {
    switch (address->sa_family) {
        case AF_INET:
            return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
        case AF_INET6:
            return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
        default:
            return true;  // local sockets
    }
}

// Only for an address that IsLoopback turned down: that leaves IPv4 and IPv6, so whatever is not
// AF_INET is read as IPv6.
std::string Text(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "?";
    const void* raw = address->sa_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    inet_ntop(address->sa_family, raw, text, sizeof text);
    return text;
}

// A function's own statics: a look-up may come before this file's globals
// are built, from another file's start-up code.
struct Refusals {
    std::mutex mutex;
    std::set<std::string> reported;
};

Refusals& TheRefusals() {
    static Refusals refusals;
    return refusals;
}

// Reports `what` unless it was reported since the last ForgetRefusals. The
// report runs outside the lock: it takes the test framework's own.
void Refuse(const std::string& what) {
    Refusals& refusals = TheRefusals();
    {
        const std::lock_guard lock(refusals.mutex);
        // The second member is false when the text was already in the set.
        if (!refusals.reported.insert(what).second) return;
    }
    tembrix::testing::ReportReachBeyondLoopback(what);
}

template <typename Function>
Function* Next(const char* name) {
    // RTLD_NEXT searches after the object that holds this code; calling the function by its plain
    // name would enter the guard again without end.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void tembrix::testing::ForgetRefusals() {
    Refusals& refusals = TheRefusals();
    const std::lock_guard lock(refusals.mutex);
    refusals.reported.clear();
}

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) noexcept {
    if (node && !IsLoopbackText(node) && !InSandbox()) {
        Refuse("looked up \"" + std::string(node) + "\"");
        return EAI_NONAME;
    }
    static auto* const next = Next<int(const char*, const char*, const addrinfo*, addrinfo**)>("getaddrinfo");
    return next(node, service, hints, result);
}

extern "C" int connect(int fd, const sockaddr* address, socklen_t size) {
    if (address && !IsLoopback(address) && !InSandbox()) {
        Refuse("connected to " + Text(address));
        // Set after Refuse, because reporting may itself change errno.
        errno = ENETUNREACH;
        return -1;
    }
    static auto* const next = Next<int(int, const sockaddr*, socklen_t)>("connect");
    return next(fd, address, size);
}
