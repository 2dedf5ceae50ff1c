// A name server that never answers, staged for real: the test program runs
// again in private network and mount namespaces, where the loopback is up,
// /etc/resolv.conf names 127.0.0.1, and a UDP socket bound to 127.0.0.1:53
// reads every query and answers none. Needs the rights to make namespaces
// (root, or a kernel and container that allow them).
#pragma once

#include <string>

namespace tembrix::testing {

// Set in the re-run's environment.
inline constexpr char kSandboxVariable[] = "TEMBRIX_STALLED_NAME_SERVER_SANDBOX";

// A name only the stalled name server is asked about.
inline constexpr char kStalledHost[] = "updates.stalled-name-server.test";

struct SandboxRun {
    bool ran = false;   // false: namespaces are not allowed here (why says so)
    int status = -1;    // the re-run's exit status
    std::string why;
};

// Runs this test program again, with --gtest_filter=`filter`, inside the
// sandbox, and waits for it.
SandboxRun RunInStalledNameServerSandbox(const std::string& filter);

// True in the re-run: the test there stages the name server and checks.
bool InStalledNameServerSandbox();

// In the re-run: brings the loopback up, points resolv.conf at 127.0.0.1
// and binds the silent socket for the rest of the process. Where that is
// not allowed, says why and ends the re-run as RunInStalledNameServerSandbox
// reports it: not ran.
void StageStalledNameServer();

}  // namespace tembrix::testing
