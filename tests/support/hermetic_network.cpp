// The network guard in every test program: what would leave the machine
// fails the running test, from whichever thread it came.
#include <gtest/gtest.h>

#include "tests/support/network_guard.h"

namespace tembrix::testing {

void ReportReachBeyondLoopback(const std::string& what) {
    ADD_FAILURE() << "a test " << what << ": tests reach nothing beyond 127.0.0.1";
}

}  // namespace tembrix::testing
