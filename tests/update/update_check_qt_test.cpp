// UpdateCheck against the test server on 127.0.0.1: the order of the
// manual command's and the scheduled check's steps once the download ends,
// one check at a time, and a check abandoned while it waits.
#include "update/update_check_qt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "settings/date_time.h"
#include "settings/settings_store.h"
#include "tests/support/posted_events.h"
#include "tests/support/update_server.h"

using namespace tembrix::engine;

extern char** environ;

namespace tembrix {
namespace {

using namespace std::chrono_literals;
using testing::FakeUpdateUi;
using testing::UpdateServer;

const inet::Timeouts kShort{1000ms, 2000ms};
// For a check that must come to nothing: its deadline, and the download's own
// transfer limit, pass soon.
const inet::Timeouts kBrief{300ms, 400ms};
constexpr const char* kOpened = "open http://127.0.0.1/download/tembrix.zip";

class Checking : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<UpdateServer>(settings::g_BaseDate); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        if (server_->port() == 0) GTEST_SKIP() << "the test server did not start";
        ASSERT_TRUE(folder.isValid());
        state.m_LastAutoCheck = settings::g_BaseDate;
    }
    // The stamps of this test's checks have landed before its folder goes.
    void TearDown() override { EXPECT_TRUE(settings::FinishPendingSaves({store}, settings::kFinalSaveWait)); }
    std::unique_ptr<update::UpdateCheck> MakeCheck(const std::string& address, inet::Timeouts limits = kShort) {
        auto check = std::make_unique<update::UpdateCheck>(state, store, ui, update::UpdateSource{address, limits});
        QObject::connect(check.get(), &update::UpdateCheck::Started, [this] { ++started; });
        QObject::connect(check.get(), &update::UpdateCheck::Ended, [this] { ++ended; });
        return check;
    }
    static std::string Url(std::string_view route) { return server_->Url(route); }
    bool WaitForEnd(int count = 1) { return QTest::qWaitFor([&] { return ended >= count; }, 5000); }

    static inline std::unique_ptr<UpdateServer> server_;
    QTemporaryDir folder;
    settings::SettingsStore store{folder.filePath("Tembrix 2005.conf")};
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
    const settings::DateTime before = settings::Now();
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
    ASSERT_TRUE(testing::RunPostedEvents(check.get()));
    EXPECT_EQ(ended, 1) << "a second outcome was waiting";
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
    state.m_LastAutoCheck = settings::Now();
    check->ScheduledCheck();
    EXPECT_EQ(started, 0);

    state.m_LastAutoCheck = settings::g_BaseDate;
    const settings::DateTime before = settings::Now();
    check->ScheduledCheck();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(ui.events.empty());
    EXPECT_GE(state.m_LastAutoCheck, before);
}

// The time of a check is stored as soon as the check ends, not only when
// the window closes, so a crash afterwards does not bring the check back.
TEST_F(Checking, StoresTheTimeOfTheCheckAtOnce) {
    auto check = MakeCheck(testing::ClosedUrl("/record"));
    check->ScheduledCheck();
    ASSERT_TRUE(WaitForEnd());
    const QString stamp = QString::fromStdString(settings::DateTimeToText(state.m_LastAutoCheck));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QSettings stored(folder.filePath("Tembrix 2005.conf"), QSettings::IniFormat);
        return stored.value("Default/Last Auto Check").toString() == stamp;
    }, 2000)) << "no " << stamp.toStdString() << " in the store's file";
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
        auto check = MakeCheck(Url(route), kBrief);
        check->MnuCheckUpdateClick();
        QElapsedTimer timer;
        timer.start();
        check->Abandon();
        EXPECT_LT(timer.elapsed(), 50) << route;
        EXPECT_FALSE(check->Running());
        check->MnuCheckUpdateClick();  // the window is closing: nothing starts again
        // Whatever could still follow comes by the deadline (the transfer
        // limit and its second of margin), or by the download's outcome,
        // which ends sooner.
        const auto deadline = kBrief.transfer + update::UpdateCheck::kDeadlineMargin;
        const bool followed = QTest::qWaitFor([&] { return ended > 0 || ui.events.size() > 2; },
                                              int(deadline.count()) + 300);
        EXPECT_FALSE(followed) << route;
        EXPECT_EQ(ui.events, (std::vector<std::string>{"wait", "arrow"})) << route;
        EXPECT_EQ(state.m_LastAutoCheck, settings::g_BaseDate);
        EXPECT_EQ(started, route == std::string("/silent") ? 1 : 2);
    }
    EXPECT_EQ(ended, 0);
}

// The helper program (close_during_check.cpp) in a home of its own, its
// standard output on a pipe.
class HelperProcess {
public:
    HelperProcess(const std::string& address, const QString& home) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.emplace_back(entry);
        }
        env.push_back("HOME=" + home.toStdString());
        env.push_back("XDG_CONFIG_HOME=" + home.toStdString() + "/.config");
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = CLOSE_HELPER, arg = address;
        char* argv[] = {program.data(), arg.data(), nullptr};
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_Out = out[0];
    }
    ~HelperProcess() {
        if (m_Pid > 0 && !m_Exited) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0) close(m_Out);
    }
    // The first line the helper prints, waiting at most `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_Out, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char c;
            if (read(m_Out, &c, 1) != 1) break;
            line += c;
        }
        return line;
    }
    // The exit status once it has ended within `timeout`, else nullopt.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(5ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }
    bool Started() const { return m_Pid > 0; }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    bool m_Exited = false;
};

// With the program's own limits (15 s), against a server that never
// answers: closing the window must neither wait for the transfer nor lose
// the settings.
TEST_F(Checking, ClosingTheWindowDuringACheckEndsTheProgramWithinASecond) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    HelperProcess helper(Url("/silent"), home.path());
    ASSERT_TRUE(helper.Started());
    ASSERT_EQ(helper.ReadLine(20s), "closing\n");
    const auto start = std::chrono::steady_clock::now();
    const std::optional<int> status = helper.WaitForExit(1s);
    ASSERT_TRUE(status.has_value()) << "still running a second after the window was closed";
    EXPECT_EQ(*status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    QSettings saved(home.path() + "/.config/Tembrix 2005.conf", QSettings::IniFormat);
    EXPECT_EQ(saved.value("Default/Auto Check").toString(), "2");
    EXPECT_TRUE(saved.contains("Default/Last Auto Check"));
}

}  // namespace
}  // namespace tembrix
