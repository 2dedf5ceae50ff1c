// UpdateCheck against the test server on 127.0.0.1: the order of the
// manual command's and the scheduled check's steps once the download ends,
// one check at a time, and a check abandoned while it waits.
#include "settings/update_check_qt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/update/update_server.h"

namespace tembrix {
namespace {

using namespace std::chrono_literals;
using testing::FakeUpdateUi;
using testing::UpdateServer;

const inet::Timeouts kShort{1000ms, 2000ms};
constexpr const char* kOpened = "open http://127.0.0.1/download/tembrix.zip";

class Checking : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<UpdateServer>(Startup::g_BaseDate); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        if (server_->port() == 0) GTEST_SKIP() << "the test server did not start";
        state.m_LastAutoCheck = Startup::g_BaseDate;
    }
    std::unique_ptr<UpdateCheck> MakeCheck(const std::string& address) {
        auto check = std::make_unique<UpdateCheck>(state, ui, UpdateSource{address, kShort});
        QObject::connect(check.get(), &UpdateCheck::Started, [this] { ++started; });
        QObject::connect(check.get(), &UpdateCheck::Ended, [this] { ++ended; });
        return check;
    }
    static std::string Url(std::string_view route) { return server_->Url(route); }
    bool WaitForEnd(int count = 1) { return QTest::qWaitFor([&] { return ended >= count; }, 5000); }

    static inline std::unique_ptr<UpdateServer> server_;
    CalculatorState state;
    FakeUpdateUi ui;
    int started = 0, ended = 0;
};

struct ManualCase {
    const char* name;
    const char* route;  // "refused": a port nothing listens on
    bool answer;
    std::vector<std::string> events;
};

class ManualCommand : public Checking, public ::testing::WithParamInterface<ManualCase> {};

// The wait cursor spans the check and the "No Update" box; the stamp is set
// whatever the outcome.
TEST_P(ManualCommand, RunsItsStepsInOrder) {
    const ManualCase& c = GetParam();
    ui.answer = c.answer;
    auto check = MakeCheck(std::string(c.route) == "refused" ? testing::ClosedUrl("/record") : Url(c.route));
    const DateTime before = Now();
    check->MnuCheckUpdateClick();
    EXPECT_EQ(ui.events, std::vector<std::string>{"wait"});  // nothing else until the download ends
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ui.events, c.events);
    EXPECT_GE(state.m_LastAutoCheck, before);
    EXPECT_FALSE(check->Running());
}

INSTANTIATE_TEST_SUITE_P(MnuCheckUpdate, ManualCommand, ::testing::Values(
    ManualCase{"Refused", "refused", true, {"wait", "no update", "arrow"}},
    ManualCase{"Silent", "/silent", true, {"wait", "no update", "arrow"}},
    ManualCase{"AnsweredNo", "/record", false, {"wait", "ask", "arrow"}},
    ManualCase{"AnsweredYes", "/record", true, {"wait", "ask", kOpened, "arrow"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Checking, SecondRequestWhileOneIsInFlightStartsNothing) {
    auto check = MakeCheck(Url("/silent"));
    check->MnuCheckUpdateClick();
    check->MnuCheckUpdateClick();
    check->ScheduledCheck();
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ui.events, (std::vector<std::string>{"wait", "no update", "arrow"}));
    QTest::qWait(200);
    EXPECT_EQ(ended, 1);
}

TEST_F(Checking, ManualRequestTakesOverTheScheduledCheck) {
    auto check = MakeCheck(Url("/silent"));
    check->ScheduledCheck();
    check->MnuCheckUpdateClick();
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ui.events, (std::vector<std::string>{"wait", "no update", "arrow"}));
}

TEST_F(Checking, ScheduledCheckRunsOnlyWhenDueAndSaysNothingWhenNothingIsFound) {
    auto check = MakeCheck(testing::ClosedUrl("/record"));
    state.m_LastAutoCheck = Now();
    check->ScheduledCheck();
    EXPECT_EQ(started, 0);

    state.m_LastAutoCheck = Startup::g_BaseDate;
    const DateTime before = Now();
    check->ScheduledCheck();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(ui.events.empty());
    EXPECT_GE(state.m_LastAutoCheck, before);
}

TEST_F(Checking, ScheduledOfferIsMadeWhenTheRecordArrives) {
    auto check = MakeCheck(Url("/record"));
    check->ScheduledCheck();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ui.events, (std::vector<std::string>{"ask", kOpened}));
}

TEST_F(Checking, AbandonedCheckShowsNothingAndStampsNothing) {
    for (const char* route : {"/silent", "/record"}) {
        ui.events.clear();
        auto check = MakeCheck(Url(route));
        check->MnuCheckUpdateClick();
        QElapsedTimer timer;
        timer.start();
        check->Abandon();
        EXPECT_LT(timer.elapsed(), 50) << route;
        EXPECT_FALSE(check->Running());
        check->MnuCheckUpdateClick();  // the window is closing: nothing starts again
        QTest::qWait(int(kShort.transfer.count()) + 500);
        EXPECT_EQ(ui.events, (std::vector<std::string>{"wait", "arrow"})) << route;
        EXPECT_EQ(state.m_LastAutoCheck, Startup::g_BaseDate);
        EXPECT_EQ(started, route == std::string("/silent") ? 1 : 2);
    }
    EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace tembrix
