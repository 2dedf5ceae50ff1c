/*
 * Gives the update tests an HTTP address that answers, refuses or stalls, all on the loopback
 * interface. One class runs the Python server as a child process joined by two pipes: the child
 * reports its port on its standard output, and its standard input stays open as long as the object
 * lives. Destruction closes that input first, as the signal to exit, and then reaps the child. The
 * other addresses need only sockets in this process, and one helper puts all the URLs together
 * from a port.
 */
#include "tests/support/update_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <thread>

extern char** environ;

namespace tembrix::testing {
namespace {

// Reads the server's first line, "PORT <n>", waiting at most 10 s.
int ReadPort(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // The short slices bring the loop back to the deadline even when the child stays silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        // End of file lands here, so a child that dies early ends the wait at once.
        if (read(fd, &c, 1) != 1) break;
        line += c;
    }
    if (line.rfind("PORT ", 0) != 0) return 0;
    int port = 0;
    // "PORT 40123" is read from offset 5 and ends at the newline; without digits there, port stays
    // 0.
    std::from_chars(line.data() + 5, line.data() + line.size(), port);
    return port;
}

}  // namespace

UpdateServer::UpdateServer(double baseDate) {
    std::array<char, 64> base{};
    // The last byte is held back and stays zero, because to_chars writes no terminator and argv
    // needs one.
    std::to_chars(base.data(), base.data() + base.size() - 1, baseDate);  // shortest text that reads back exactly
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept a copy of this write end, closing toServer_ would never give it end of
    // file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string python = TEMBRIX_PYTHON, script = UPDATE_SERVER_SCRIPT;
    std::string path = kUpdatePath;
    char baseFlag[] = "--base", pathFlag[] = "--update-path";
    char* argv[] = {python.data(), script.data(), baseFlag, base.data(), pathFlag, path.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy open, ReadPort would see no end of file after the child's death.
    close(out[1]);
    // Stored before the result is looked at, so the destructor closes it after a failed spawn too.
    toServer_ = in[1];
    if (spawned != 0) {
        close(out[0]);
        return;
    }
    pid_ = pid;
    port_ = ReadPort(out[0]);
    close(out[0]);
}

UpdateServer::~UpdateServer() {
    if (toServer_ >= 0) close(toServer_);
    if (pid_ <= 0) return;
    // 50 rounds of 20 ms give the child about a second before it is killed.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

namespace {

std::string LocalUrl(int port, std::string_view pathAndQuery) {
    std::array<char, 8> digits{};
    // The end pointer bounds the text, at most five digits for a port.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), port).ptr;
    return "http://127.0.0.1:" + std::string(digits.data(), end) + std::string(pathAndQuery);
}

int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 lets the kernel pick a free one, which getsockname then reads back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);  // bound, never listened on: connections to it are refused
    return ntohs(address.sin_port);
}

}  // namespace

std::string UpdateServer::Url(std::string_view pathAndQuery) const { return LocalUrl(port_, pathAndQuery); }

// Backlog 0 keeps one connection queued; the further ones fill the rest
// (their handshakes stall in turn), after which SYNs are dropped.
FullListenQueue::FullListenQueue() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 0) != 0) return;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 3; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&address), size);
        // Kept open until destruction, so that they hold their places in the queue.
        queued_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the handshakes settle
}

FullListenQueue::~FullListenQueue() {
    for (const int fd : queued_) close(fd);
    if (listener_ >= 0) close(listener_);
}

std::string FullListenQueue::Url(std::string_view path) const { return LocalUrl(port_, path); }

std::string ClosedUrl(std::string_view path) { return LocalUrl(ClosedPort(), path); }

}  // namespace tembrix::testing
