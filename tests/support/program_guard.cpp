// The network guard for the window program that the real-window tests
// start (preloaded with LD_PRELOAD): such a start is a first start, so its
// update check is due, and the guard keeps it on the machine; the check
// then finds nothing, as it does offline.
#include <cstdio>

#include "tests/support/network_guard.h"

namespace tembrix::testing {

void ReportReachBeyondLoopback(const std::string& what) {
    std::fprintf(stderr, "network guard: refused: the program %s; tests reach nothing beyond 127.0.0.1\n",
                 what.c_str());
}

}  // namespace tembrix::testing
