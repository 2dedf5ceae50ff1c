/*
 * Runs the current test program a second time in new network and mount namespaces, and sets up
 * there a name server that accepts queries without answering. The parent forks, the child leaves
 * the shared namespaces and then executes the same binary with a filter and a marker variable in
 * its environment. In that re-run the test calls StageStalledNameServer before it looks up any
 * name. Both the child and the staging report a refusal through one exit status, which the parent
 * turns into a result that did not run.
 */
#include "tests/support/name_server_sandbox.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace tembrix::testing {
namespace {

// Must differ from the statuses a test run ends with, 0 and 1, or a real result would be taken for
// a refusal.
constexpr int kNoNamespaces = 77;

std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A new network namespace starts with its loopback down. The socket carries no traffic; it is only
// a handle for the ioctl calls.
bool LoopbackUp(std::string* why) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The present flags are read first, so that IFF_UP is added to them and does not replace them.
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    // Before close, which may change errno.
    if (!up) *why = Failed("bringing the loopback up");
    if (fd >= 0) close(fd);
    return up;
}

bool PointResolverAtLoopback(std::string* why) {
    char path[] = "/tmp/tembrix-resolv-XXXXXX";
    const int fd = mkstemp(path);
    const char text[] = "nameserver 127.0.0.1\n";
    // The size less one leaves out the string's terminating null.
    const bool written = fd >= 0 && write(fd, text, sizeof text - 1) == ssize_t(sizeof text - 1);
    if (fd >= 0) close(fd);
    // Private propagation first, so that the bind mount stays in this namespace.
    const bool mounted = written && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    if (!mounted) *why = Failed("mounting a resolv.conf over /etc/resolv.conf");
    unlink(path);  // the mount keeps the file
    return mounted;
}

// A closed port would make a look-up fail at once; a bound socket that nobody reads leaves the
// resolver waiting until its own time-out.
bool BindSilentNameServer(std::string* why) {
    static int silent = -1;  // open for the rest of the process: queries queue and are never read
    silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (silent >= 0 && bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
    *why = Failed("binding 127.0.0.1:53");
    return false;
}

}  // namespace

bool InStalledNameServerSandbox() { return std::getenv(kSandboxVariable) != nullptr; }

void StageStalledNameServer() {
    std::string why;
    if (LoopbackUp(&why) && PointResolverAtLoopback(&why) && BindSilentNameServer(&why)) return;
    std::fprintf(stderr, "cannot stage the stalled name server: %s\n", why.c_str());
    std::fflush(stderr);
    _exit(kNoNamespaces);
}

SandboxRun RunInStalledNameServerSandbox(const std::string& filter) {
    // Everything the child needs is made before fork: after it, in a
    // process that has threads, only system calls are safe.
    std::string self(4096, '\0');
    // readlink adds no terminator and returns the length, to which the string is then cut.
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return {false, -1, Failed("reading /proc/self/exe")};
    self.resize(static_cast<size_t>(length));
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), filterArg.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kSandboxVariable) + "=1");
    std::vector<char*> envp;
    // Pointers are taken only after the last string is added, since growing the vector moves the
    // strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) return {false, -1, Failed("fork")};
    if (pid == 0) {
        // Namespaces outlast execve, so the new program starts inside them.
        if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) _exit(kNoNamespaces);
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A re-run killed by signal 9 gives 137, as a shell would report it.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == kNoNamespaces)
        return {false, code,
                "private network and mount namespaces, or a bind mount over /etc/resolv.conf in them, are not "
                "allowed here: the stalled name server cannot be staged"};
    return {true, code, {}};
}

}  // namespace tembrix::testing
