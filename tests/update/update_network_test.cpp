// The update check end to end over HTTP, against tests/support/update_server.py
// on 127.0.0.1, started here. Time-outs are shortened so that the silent and
// trickling servers end the test in seconds.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/inet/inet.h"
#include "update/auto_update.h"
#include "update/update_check.h"
#include "tests/support/name_server_sandbox.h"
#include "tests/support/update_server.h"

namespace tembrix {
namespace {

using testing::FakeUpdateUi;
using testing::UpdateServer;

// In order, the connect limit (1 s) and the limit on the whole transfer (2 s). With kSlack a case
// may take at most 2000 + 1500 = 3500 ms.
const inet::Timeouts kShort{std::chrono::milliseconds(1000), std::chrono::milliseconds(2000)};
// Every case must end by the transfer time-out plus this much slack.
constexpr auto kSlack = std::chrono::milliseconds(1500);

// The address the cases expect from a plain /record, one whose query sets no addr. It is compared
// with the recorded "open" event.
constexpr const char* kDefaultAddress = "http://127.0.0.1/download/tembrix.zip";

// The check's two halves back to back, on the test's thread: the window's
// UpdateCheck::CheckForUpdate runs the first on a thread of its own.
bool DownloadAndOffer(update::UpdateUi& ui, const std::string& address, const inet::Timeouts& timeouts) {
    std::vector<uint8_t> bytes;
    // The result is not looked at: a failed download leaves bytes empty, and OfferUpdate turns an
    // empty record down, so both kinds of failure end in the same false.
    update::AutoUpdate::DownloadFile(address, bytes, timeouts);
    // The view borrows the vector's buffer, so bytes has to live until OfferUpdate returns. An
    // empty vector gives a view of length 0, which is valid even if data() is null.
    return update::OfferUpdate(ui, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Holds one server per test suite rather than per test. The parameterised suites derived from it
// run the same static set-up and tear-down, so each starts its own server in the shared server_
// after the suite before has released it.
class Network : public ::testing::Test {
protected:
    // The server gets the base date because the stamp values in the routes are offsets from it:
    // stamp=0 is the date itself and stamp=-1 lies below it.
    static void SetUpTestSuite() { server_ = std::make_unique<UpdateServer>(settings::g_BaseDate); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        // Port 0 marks a server that did not start. Skipping in SetUp keeps the test's body from
        // running, so a machine that cannot start the server reports skips and not failures.
        if (server_->port() == 0) GTEST_SKIP() << "the test server did not start";
    }
    static std::string Url(std::string_view route) { return server_->Url(route); }
    // Reads the server's request log through the same download code. If that fails the text is
    // empty, so a search in it finds nothing and the expectation fails.
    static std::string Log() {
        std::vector<uint8_t> bytes;
        update::AutoUpdate::DownloadFile(Url("/log"), bytes, kShort);
        return std::string(bytes.begin(), bytes.end());
    }
    static inline std::unique_ptr<UpdateServer> server_;
};

// One row of the table below. The pointer launched carries three outcomes, so nullptr and "" are
// not interchangeable: nullptr expects false and no events, while "" expects true and a lone
// "ask".
struct CheckCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    const char* route;     // "refused": a port nothing listens on
    const char* launched;  // nullptr: nothing offered; "": offered, nothing launched
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, mostly pointer values.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.route; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Network.
class CheckOverHttp : public Network, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckOverHttp, EndsInItsOutcome) {
    const CheckCase& c = GetParam();
    // "refused" is a marker and not a route, so it must be caught before Url() would append it to
    // the server's address.
    const std::string address = std::strcmp(c.route, "refused") == 0
        ? testing::ClosedUrl("/record")
        : Url(c.route);
    FakeUpdateUi ui;
    const auto start = std::chrono::steady_clock::now();
    const bool offered = DownloadAndOffer(ui, address, kShort);
    const auto took = std::chrono::steady_clock::now() - start;

    // Builds the exact event list from launched: nullptr gives {}, "" gives {"ask"}, and an
    // address gives {"ask", "open " + address}. Comparing whole lists also catches a second
    // question or a launch that comes before the question.
    std::vector<std::string> expected;
    if (c.launched) expected.push_back("ask");
    if (c.launched && *c.launched) expected.push_back(std::string("open ") + c.launched);
    EXPECT_EQ(offered, c.launched != nullptr);
    EXPECT_EQ(ui.events, expected);
    // Also holds for the trickling server, so the transfer limit has to cover the transfer as a
    // whole: a limit on idle time would start again with each byte that arrives.
    EXPECT_LT(took, kShort.transfer + kSlack);
}

// The rows fix where a reply is judged. A status of 404 does not matter if the body is a valid
// record, while an HTML page fails as a record. A second length header passes if it repeats 524
// and fails if it says 525. A whole body followed by a reset still counts as a failure. Five
// redirects are followed, a sixth ends the check. The last rows download well and are turned down
// for their address or stamp.
INSTANTIATE_TEST_SUITE_P(Update, CheckOverHttp, ::testing::Values(
    CheckCase{"ValidRecord", "/record", kDefaultAddress},
    CheckCase{"StatusNotExamined", "/record?status=404", kDefaultAddress},
    CheckCase{"Size523", "/record?size=523", nullptr},
    CheckCase{"Size525", "/record?size=525", nullptr},
    CheckCase{"LowerCaseSignature", "/record?sig=upd%20", nullptr},
    CheckCase{"SignatureWithNul", "/record?sig=UPD%00", nullptr},
    CheckCase{"StampEqualToBase", "/record?stamp=0", nullptr},
    CheckCase{"StampBelowBase", "/record?stamp=-1", nullptr},
    CheckCase{"StampNotANumber", "/record?stamp=nan", nullptr},
    CheckCase{"ChunkedWithoutLength", "/record?chunked=1", nullptr},
    CheckCase{"BodyLongerThanItsLength", "/record?size=600&length=524", nullptr},
    CheckCase{"BodyCutInsideTheAddress", "/record?length=524&send=40", nullptr},
    CheckCase{"BodyCutThenStalled", "/record?length=524&send=40&then=hold", nullptr},
    CheckCase{"BodyCutThenReset", "/record?length=524&send=40&then=reset", nullptr},
    CheckCase{"WholeBodyThenReset", "/record?then=reset", nullptr},
    CheckCase{"BodyEndsInsideTheStamp", "/record?length=524&send=10", nullptr},
    CheckCase{"TwoDifferentLengths", "/record?length2=525", nullptr},
    CheckCase{"SameLengthTwice", "/record?length2=524", kDefaultAddress},
    CheckCase{"LengthNotANumber", "/record?length=5x4", nullptr},
    CheckCase{"HtmlErrorPage", "/html404", nullptr},
    CheckCase{"RedirectToRecord", "/redirect?to=/record", kDefaultAddress},
    CheckCase{"FiveRedirects", "/hops/5", kDefaultAddress},
    CheckCase{"SixRedirects", "/hops/6", nullptr},
    CheckCase{"RedirectLoop", "/loop", nullptr},
    CheckCase{"RedirectToFile", "/redirect?to=file:///etc/passwd", nullptr},
    CheckCase{"SilentServer", "/silent", nullptr},
    CheckCase{"TricklingServer", "/trickle", nullptr},
    CheckCase{"ConnectionReset", "/reset", nullptr},
    CheckCase{"ConnectionRefused", "refused", nullptr},
    CheckCase{"FileAddressNotOffered", "/record?addr=file:///etc/passwd", nullptr},
    CheckCase{"ProgramNotOffered", "/record?addr=calc.exe", nullptr},
    CheckCase{"ScriptNotOffered", "/record?addr=javascript:alert(1)", nullptr},
    CheckCase{"CommandLineNotOffered", "/record?addr=http://h/%20%26%20calc.exe", nullptr},
    CheckCase{"LeadingBlankNotOffered", "/record?addr=%20http://h/x", nullptr},
    CheckCase{"InfiniteStampNotOffered", "/record?stamp=inf", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The RedirectToFile row above cannot tell a refused redirect from a file that was read and then
// rejected, since /etc/passwd is no record. Here the file's content would pass, so only the
// refusal can give false.
TEST_F(Network, RedirectToALocalFileIsNotFollowed) {
    // A valid record on disk: following the redirect would offer it.
    const std::string path = ::testing::TempDir() + "tembrix_update_record.bin";
    // 4 bytes of signature, 8 of stamp and 512 of address make 524. The zero fill also ends the
    // address, which takes bytes 12 to 21.
    std::string record(524, '\0');
    // One day past the base date. A stamp equal to it would be refused anyway, and the test would
    // pass without proving anything about the redirect.
    const double stamp = settings::g_BaseDate + 1;
    record.replace(0, 4, "UPD ");
    std::memcpy(record.data() + 4, &stamp, 8);
    record.replace(12, 10, "http://h/x");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the download could read it.
    std::ofstream(path, std::ios::binary) << record;
    FakeUpdateUi ui;
    EXPECT_FALSE(DownloadAndOffer(ui, Url("/redirect?to=file://" + path), kShort));
    EXPECT_TRUE(ui.events.empty());
    std::remove(path.c_str());
}

TEST_F(Network, HugeLengthIsRefusedAtOnce) {
    // With the default time-outs: the refusal must not wait for the transfer
    // to time out, nor allocate what was announced.
    std::vector<uint8_t> bytes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(update::AutoUpdate::DownloadFile(Url("/huge"), bytes, inet::Timeouts{}));
    // The bound is the default connect limit of 5 s, the shorter of the two, so a pass shows that
    // neither time-out ended the download.
    EXPECT_LT(std::chrono::steady_clock::now() - start, inet::Timeouts{}.connect);
    EXPECT_TRUE(bytes.empty());
}

// Takes the real update address apart and grafts its path onto the test server, so the path and
// the agent are checked without contacting the real host.
TEST_F(Network, ProductionPathAndAgentReachTheServerUnchanged) {
    std::string address = update::UpdateAddress();
    // With a start position of 0, rfind can match only at the front, which makes this a prefix
    // test.
    ASSERT_EQ(address.rfind("http://", 0), 0u);
    const auto pathStart = address.find('/', 7);
    ASSERT_NE(pathStart, std::string::npos);
    EXPECT_GT(pathStart, 7u) << "a host";
    FakeUpdateUi ui;
    EXPECT_TRUE(DownloadAndOffer(ui, Url(address.substr(pathStart)), kShort));
    // The address differs from kDefaultAddress, so the event shows that the reply came from the
    // update path and not from /record.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"ask", "open http://127.0.0.1/update-path"}));
    // A log line is the path, a tab, the agent and a newline. Including the newline means that an
    // agent with anything after "2005" does not match.
    EXPECT_NE(Log().find(std::string(testing::kUpdatePath) + "\tTembrix 2005\n"), std::string::npos);
}

TEST_F(Network, ProxyFromTheEnvironmentIsIgnored) {
    // Nothing listens at this address, so a download that went through the proxy would fail and
    // offer nothing.
    const std::string proxy = testing::ClosedUrl("");
    // libcurl reads the proxy for HTTP from the lower-case name, and ALL_PROXY where a scheme has
    // no variable of its own, so both are set.
    setenv("http_proxy", proxy.c_str(), 1);
    setenv("ALL_PROXY", proxy.c_str(), 1);
    FakeUpdateUi ui;
    const bool offered = DownloadAndOffer(ui, Url("/record"), kShort);
    // The environment belongs to the whole process; left set, the variables would reach the tests
    // that run after this one.
    unsetenv("http_proxy");
    unsetenv("ALL_PROXY");
    EXPECT_TRUE(offered);
}

// The return value says that an update was offered, not that it was accepted, so it stays true
// when the user declines.
TEST_F(Network, AnsweringNoLaunchesNothing) {
    FakeUpdateUi ui;
    ui.answer = false;
    EXPECT_TRUE(DownloadAndOffer(ui, Url("/record"), kShort));
    EXPECT_EQ(ui.events, std::vector<std::string>{"ask"});
}

TEST_F(Network, HandshakeThatNeverCompletesGivesUpAtTheConnectTimeout) {
    const testing::FullListenQueue queue;
    // The limits are set far apart so the time tells which one acted: the test allows 1000 + 1500
    // = 2500 ms, well before the transfer limit of 10 s.
    const inet::Timeouts connectFirst{std::chrono::milliseconds(1000), std::chrono::milliseconds(10000)};
    std::vector<uint8_t> bytes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(update::AutoUpdate::DownloadFile(queue.Url("/record"), bytes, connectFirst));
    EXPECT_LT(std::chrono::steady_clock::now() - start, connectFirst.connect + kSlack);
}

TEST_F(Network, CancelFlagEndsATransferWithinASecond) {
    // Default time-outs: only the flag can end the silent transfer early.
    for (const char* route : {"/silent", "/trickle"}) {
        // Written by the canceller and read by the download on this thread, hence atomic.
        // DownloadFile gets its address, so it must outlive the call.
        std::atomic<bool> cancelled{false};
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancelled = true;
        });
        std::vector<uint8_t> bytes;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(update::AutoUpdate::DownloadFile(Url(route), bytes, inet::Timeouts{}, &cancelled)) << route;
        // The flag is set after 300 ms and may take a second to be noticed, which makes 1300 ms;
        // with the slack 2800 ms, still below the default limits of 5 and 15 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1300) + kSlack) << route;
        // A thread that is still joinable when destroyed ends the program. The checks above are
        // EXPECT and not ASSERT, so a failure does not return past this join.
        canceller.join();
    }
    // The flag is set before the call. The same route succeeds without a flag, so false can come
    // only from looking at it.
    std::atomic<bool> already{true};
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(update::AutoUpdate::DownloadFile(Url("/record"), bytes, kShort, &already));
}

// The resolver's own tries (5 s, twice) outlast the connect time-out: the
// transfer must give up at that time-out, not wait for the resolver's thread.
TEST(StalledNameServer, DownloadGivesUpAtTheConnectTimeout) {
    // The test runs twice: outside the sandbox it starts itself again by name and takes over the
    // exit status, inside it goes on to the download below. The name passed on must follow any
    // renaming of this test.
    if (!testing::InStalledNameServerSandbox()) {
        const testing::SandboxRun run =
            testing::RunInStalledNameServerSandbox("StalledNameServer.DownloadGivesUpAtTheConnectTimeout");
        if (!run.ran) GTEST_SKIP() << run.why;
        EXPECT_EQ(run.status, 0) << "the test failed in the sandbox (its output is above)";
        return;
    }
    testing::StageStalledNameServer();
    const inet::Timeouts limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(15000)};
    std::vector<uint8_t> bytes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(update::AutoUpdate::DownloadFile(std::string("http://") + testing::kStalledHost + "/record", bytes, limits));
    const auto took = std::chrono::steady_clock::now() - start;
    // A name that failed to resolve at once would also return false and meet the upper bound. The
    // lower bound of 1900 ms rules that out.
    EXPECT_GT(took, limits.connect - std::chrono::milliseconds(100)) << "the name server did not stall";
    EXPECT_LT(took, limits.connect + kSlack);
}

// size is also the expected result: 0 stands for a return of false and an empty buffer.
struct DownloadCase {
    const char* name;
    const char* route;
    size_t size;  // 0: nothing fetched
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.route; }

class Download : public Network, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(Download, HoldsExactlyTheAnnouncedBody) {
    const DownloadCase& c = GetParam();
    // Starts with three stale bytes. A failure that left the buffer alone would show 3 instead of
    // 0, and a download that appended would show 527 instead of 524.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(update::AutoUpdate::DownloadFile(Url(c.route), bytes, kShort), c.size != 0);
    // ASSERT, because the checks below read the first four bytes and the last one, which a shorter
    // buffer may not have.
    ASSERT_EQ(bytes.size(), c.size);
    if (c.size != 0) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "UPD ");
        // Looks at the end of the body: a 524-byte record ends in the zero padding of its address
        // field, a longer one in 'X' filler.
        EXPECT_EQ(bytes.back(), c.size == 524 ? 0 : 'X');
    }
}

// The download accepts any positive whole length that the body fulfils: 1000 bytes succeed here,
// though the record check would refuse them. A length of zero counts as a failure.
INSTANTIATE_TEST_SUITE_P(AutoUpdate, Download, ::testing::Values(
    DownloadCase{"WholeBody", "/record", 524},
    DownloadCase{"OtherLength", "/record?size=1000", 1000},
    DownloadCase{"ShortBodyIsNone", "/record?length=524&send=100", 0},
    DownloadCase{"ZeroLength", "/record?length=0&send=0", 0},
    DownloadCase{"NegativeLength", "/record?length=-524&send=0", 0},
    DownloadCase{"FractionalLength", "/record?length=524.0", 0},
    DownloadCase{"NoLength", "/record?chunked=1", 0},
    DownloadCase{"NoResponse", "/reset", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Network, LayerAnswersLengthAndReadsTheBodyInPieces) {
    // Declared before the request, so the request's handle is released first.
    const inet::UniqueHandle internet(
        inet::InternetOpenA("Tembrix 2005", inet::INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    ASSERT_TRUE(internet);
    const inet::UniqueHandle request(inet::InternetOpenUrlA(internet.get(), Url("/record").c_str(), nullptr, 0, 0, 0));
    ASSERT_TRUE(request);
    char text[4];
    unsigned long size = 3;  // "524" needs a fourth byte for its NUL
    EXPECT_FALSE(inet::HttpQueryInfoA(request.get(), inet::HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr));
    // size goes in as the buffer's capacity and comes out as the text's length without the NUL, so
    // it is set anew before the second try.
    size = 4;
    ASSERT_TRUE(inet::HttpQueryInfoA(request.get(), inet::HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr));
    EXPECT_STREQ(text, "524");
    EXPECT_EQ(size, 3u);
    std::vector<char> body(600);
    unsigned long read = 0;
    ASSERT_TRUE(inet::InternetReadFile(request.get(), body.data(), 500, &read));
    EXPECT_EQ(read, 500u);
    // Asks for more than is left: 524 - 500 = 24 bytes arrive, and the short read is a success.
    // The end of the body shows in the next call, which succeeds with 0 bytes.
    ASSERT_TRUE(inet::InternetReadFile(request.get(), body.data() + 500, 100, &read));
    EXPECT_EQ(read, 24u);
    ASSERT_TRUE(inet::InternetReadFile(request.get(), body.data(), 100, &read));
    EXPECT_EQ(read, 0u);
}

TEST(InternetHandle, DefaultTimeoutsAreFiveAndFifteenSeconds) {
    const inet::UniqueHandle internet(
        inet::InternetOpenA("Tembrix 2005", inet::INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    ASSERT_TRUE(internet);
    const inet::Timeouts t = inet::InternetQueryTimeouts(internet.get());
    EXPECT_EQ(t.connect, std::chrono::seconds(5));
    EXPECT_EQ(t.transfer, std::chrono::seconds(15));
    EXPECT_TRUE(inet::InternetSetTimeouts(internet.get(), kShort));
    EXPECT_EQ(inet::InternetQueryTimeouts(internet.get()).transfer, kShort.transfer);
    // The transfer limit passed here is valid, so the zero connect limit alone causes the refusal.
    EXPECT_FALSE(inet::InternetSetTimeouts(internet.get(), {std::chrono::milliseconds(0), kShort.transfer}));
}

// Each call has one thing wrong: the first an access type other than direct, the second a proxy
// name beside a valid type.
TEST(InternetHandle, OnlyADirectConnectionIsOffered) {
    EXPECT_EQ(inet::InternetOpenA("Tembrix 2005", 0, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(inet::InternetOpenA("Tembrix 2005", inet::INTERNET_OPEN_TYPE_DIRECT, "proxy:8080", nullptr, 0), nullptr);
}

// A download thread is never joined, so the process may end while one is
// still in a transfer: the TLS library under libcurl must not free its
// global state from an exit handler then. OpenSSL runs the handlers given to
// OPENSSL_atexit from that handler; the child ends 3 if it runs.
TEST(InternetHandleDeathTest, EndOfTheProcessLeavesTheTlsLibraryStanding) {
    // Runs in a child process, so its exits do not end the test program. RTLD_NOLOAD yields a
    // handle only if libcrypto is already loaded; failing that, or if the handler cannot be
    // registered, the child ends with 4. std::exit runs the exit handlers but does not destroy the
    // local handle, so the session is still open at that point.
    EXPECT_EXIT(
        {
            const inet::UniqueHandle internet(
                inet::InternetOpenA("Tembrix 2005", inet::INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
            void* crypto = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
            using AtExit = int (*)(void (*)());
            const auto atExit = crypto ? reinterpret_cast<AtExit>(dlsym(crypto, "OPENSSL_atexit")) : nullptr;
            if (!internet || !atExit || !atExit([] { _exit(3); })) _exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tembrix
