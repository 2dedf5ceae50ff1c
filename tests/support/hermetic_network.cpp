// The network guard in every test program: what would leave the machine
// fails the running test, from whichever thread it came, once in each test.
#include <gtest/gtest.h>

#include "tests/support/network_guard.h"

namespace tembrix::testing {

void ReportReachBeyondLoopback(const std::string& what) {
    ADD_FAILURE() << "a test " << what << ": tests reach nothing beyond 127.0.0.1";
}

namespace {

class ForgetRefusalsAtEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ForgetRefusals(); }
};

// Added before main runs, so it serves every test program whatever its main;
// the framework owns and deletes it.
const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetRefusalsAtEachTest);
    return true;
}();

}  // namespace
}  // namespace tembrix::testing
