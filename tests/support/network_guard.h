// The network guard: a program that links network_guard.cpp takes name
// look-ups and connections through it before the C library's, and a
// look-up of any name but "localhost" or the loopback's, or a connection to
// an address beyond the loopback, is refused and reported. Local sockets
// (the X server, the accessibility bus) pass.
//
// The re-run inside the stalled name server's sandbox is let through: its
// private network namespace has nothing but a loopback.
#pragma once

#include <string>

namespace tembrix::testing {

// What the guard refused, such as `looked up "example.org"`; defined by the
// program that links the guard: the test programs fail the running test
// (hermetic_network.cpp), the window program under the real-window tests
// says so on its standard error (program_guard.cpp).
void ReportReachBeyondLoopback(const std::string& what);

// The guard reports each refusal once until this is called: a resolver may
// look one name up once for each address family (AAAA, then A), and that is
// one fault. The test programs call it as each test starts.
void ForgetRefusals();

}  // namespace tembrix::testing
