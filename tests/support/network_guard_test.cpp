// The network guard (network_guard.cpp) as every test program links it: it
// refuses what would leave the machine and fails the test
// (hermetic_network.cpp), and lets the loopback through.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

constexpr char kGuardSays[] = "tests reach nothing beyond 127.0.0.1";

int g_result = 0;  // of the last LookUp or Connect
int g_errno = 0;

void LookUp(const char* node) {
    addrinfo* found = nullptr;
    g_result = getaddrinfo(node, "80", nullptr, &found);
    if (found) freeaddrinfo(found);
}

// Connects a TCP socket to port 9 (nothing listens there) of `address`.
void Connect(const char* address) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    inet_pton(AF_INET, address, &to.sin_addr);
    errno = 0;
    g_result = connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    g_errno = errno;
    close(fd);
}

TEST(NetworkGuard, RefusesAndFailsALookUpOfAnyNameButTheLoopback) {
    EXPECT_NONFATAL_FAILURE(LookUp("updates.tembrix.example"), kGuardSays);
    EXPECT_EQ(g_result, EAI_NONAME);
    EXPECT_NONFATAL_FAILURE(LookUp("192.0.2.1"), kGuardSays);
    EXPECT_EQ(g_result, EAI_NONAME);
    for (const char* loopback : {"127.0.0.1", "::1", "localhost"}) {
        LookUp(loopback);
        EXPECT_EQ(g_result, 0) << loopback;
    }
}

TEST(NetworkGuard, RefusesAndFailsAConnectionBeyondTheLoopback) {
    EXPECT_NONFATAL_FAILURE(Connect("192.0.2.1"), kGuardSays);
    EXPECT_EQ(g_result, -1);
    EXPECT_EQ(g_errno, ENETUNREACH);
    Connect("127.0.0.1");  // reaches the loopback, where nothing listens
    EXPECT_EQ(g_result, -1);
    EXPECT_EQ(g_errno, ECONNREFUSED);
}

// A resolver may ask for one name once for each address family: one fault,
// one failure. The test above refused the same name and address, so a
// failure here also shows that each test starts with nothing reported.
TEST(NetworkGuard, ReportsEachRefusalOnceInATest) {
    EXPECT_NONFATAL_FAILURE({
        LookUp("updates.tembrix.example");
        LookUp("updates.tembrix.example");
    }, kGuardSays);
    EXPECT_EQ(g_result, EAI_NONAME);  // refused again, only not reported
    EXPECT_NONFATAL_FAILURE({
        Connect("192.0.2.1");
        Connect("192.0.2.1");
    }, kGuardSays);
    EXPECT_EQ(g_errno, ENETUNREACH);
}

}  // namespace
