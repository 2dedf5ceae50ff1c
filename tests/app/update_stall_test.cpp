// The window while its update check waits on a server that stalls: a first
// start with the check due maps the window at once, keys answer throughout,
// and the check ends within its limit, offering nothing.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "main_window_fixture.h"
#include "tests/support/name_server_sandbox.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

using namespace std::chrono_literals;

const inet::Timeouts kLimits{1500ms, 3000ms};

// The longest the event loop went without running a 10 ms timer, and
// whether a modal window was ever up meanwhile.
class Heartbeat {
public:
    Heartbeat() {
        m_Since.start();
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            m_LongestGap = std::max(m_LongestGap, m_Since.restart());
            m_SawModal = m_SawModal || QApplication::activeModalWidget() != nullptr;
        });
        m_Timer.start(10);
    }
    qint64 LongestGapMs() const { return m_LongestGap; }
    bool SawModal() const { return m_SawModal; }

private:
    QTimer m_Timer;
    QElapsedTimer m_Since;
    qint64 m_LongestGap = 0;
    bool m_SawModal = false;
};

struct StallCase {
    const char* name;
    const char* route;  // "handshake": a port whose TCP handshake never completes
    std::chrono::milliseconds limit;
};

class UpdateStall : public MainWindowTest, public ::testing::WithParamInterface<StallCase> {
protected:
    void SetUp() override {
        // An empty store folder: a first start, the scheduled check is due.
        ASSERT_NE(server.port(), 0) << "the update server did not start";
        const StallCase& c = GetParam();
        if (std::string_view(c.route) == "handshake") queue.emplace();
        updateSource = {queue ? queue->Url("/record") : server.Url(c.route), kLimits};
    }
    UpdateServer server{settings::g_BaseDate};
    std::optional<FullListenQueue> queue;
};

TEST_P(UpdateStall, KeysAnswerAndTheCheckEndsWithinItsLimitOfferingNothing) {
    const StallCase& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    OpenWindow();
    EXPECT_TRUE(window->windowHandle()->isExposed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return updateChecks == 1; }, 1000)) << "no check after the window showed";
    EXPECT_TRUE(Probe().Update().Running()) << "the window was shown before the check ended";
    Heartbeat heartbeat;

    QTest::qWait(int(1000 - std::min<qint64>(clock.elapsed(), 1000)));
    Probe().OptConv(0)->setFocus();
    QTest::keyClicks(Probe().OptConv(0), "7");
    EXPECT_EQ(Display(), "7");
    EXPECT_TRUE(Probe().Update().Running()) << "the key must land while the check still waits";

    ASSERT_TRUE(WaitForUpdateCheck());
    EXPECT_LT(clock.elapsed(), (c.limit + 1000ms).count()) << "took " << clock.elapsed() << " ms";
    EXPECT_LT(heartbeat.LongestGapMs(), 250) << "the event loop stalled";
    EXPECT_FALSE(heartbeat.SawModal()) << "a box was shown";
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_GT(State().m_LastAutoCheck, settings::g_BaseDate);
}

INSTANTIATE_TEST_SUITE_P(Update, UpdateStall, ::testing::Values(
    StallCase{"SilentServer", "/silent", kLimits.transfer},
    StallCase{"TricklingServer", "/trickle", kLimits.transfer},
    StallCase{"HandshakeNeverCompletes", "handshake", kLimits.connect},
    StallCase{"BodyCutThenStalled", "/record?length=524&send=40&then=hold", kLimits.transfer}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own limits: the check must end by its 15 s whatever the
// resolver's thread does, the window answering all the while.
class StalledNameServer : public MainWindowTest {
protected:
    void SetUp() override {}  // the window opens only inside the sandbox
};

TEST_F(StalledNameServer, ManualCheckEndsWithinItsLimitAndTheWindowAnswers) {
    if (!InStalledNameServerSandbox()) {
        const SandboxRun run = RunInStalledNameServerSandbox(
            "StalledNameServer.ManualCheckEndsWithinItsLimitAndTheWindowAnswers");
        if (!run.ran) GTEST_SKIP() << run.why;
        EXPECT_EQ(run.status, 0) << "the test failed in the sandbox (its output is above)";
        return;
    }
    StageStalledNameServer();
    updateSource = {std::string("http://") + kStalledHost + "/record", {}};
    OpenWindow();
    ASSERT_TRUE(WaitForUpdateCheck());  // the scheduled check, stalled the same way
    QString title;
    OnNextModal([&title](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    QElapsedTimer clock;
    clock.start();
    MenuItem(*window, {"Help", "Product Support", "Check for updates"})->trigger();
    Heartbeat heartbeat;
    QTest::qWait(1000);
    Probe().OptConv(0)->setFocus();
    QTest::keyClicks(Probe().OptConv(0), "7");
    EXPECT_EQ(Display(), "7");
    EXPECT_TRUE(Probe().Update().Running());
    ASSERT_TRUE(WaitForUpdateCheck());
    EXPECT_LT(clock.elapsed(), (inet::Timeouts{}.transfer + 1000ms).count()) << "took " << clock.elapsed() << " ms";
    EXPECT_EQ(title, "No Update");
    EXPECT_LT(heartbeat.LongestGapMs(), 250) << "the event loop stalled";
}

}  // namespace
}  // namespace tembrix::testing
