// The audio output against a PulseAudio server of the test's own, whose
// null sink's monitor is recorded to see what arrived; and against no
// server, a server that never answers and a server killed mid-sound.
#include "platform/audio/output.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/sound_server.h"

namespace {

using namespace std::chrono_literals;
using tembrix::testing::MonitorRecording;
using tembrix::testing::SoundServer;
using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = SoundServer::kRate;
constexpr float kImpulse = 0.5F;

// An impulse of kImpulse every `period` frames from the first, silence
// between: any lost, repeated, resampled or garbled frame shows.
class ImpulseTrain : public audio::Source {
public:
    explicit ImpulseTrain(std::int64_t period, float height = kImpulse) : period_(period), height_(height) {}
    void Render(std::span<float> out) noexcept override {
        for (float& sample : out) sample = next_++ % period_ == 0 ? height_ : 0.0F;
        rendered_.fetch_add(std::int64_t(out.size()));
    }
    std::int64_t rendered() const { return rendered_.load(); }

private:
    const std::int64_t period_;
    const float height_;
    std::int64_t next_ = 0;  // the sound system's thread only
    std::atomic<std::int64_t> rendered_{0};
};

// Counts the notifier's calls and waits for a state the output reaches.
class Watcher {
public:
    audio::Output::Notifier Notifier() {
        return [this] {
            const std::lock_guard lock(mutex_);
            ++calls_;
            changed_.notify_all();
        };
    }
    bool WaitFor(const audio::Output& output, audio::State state, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return output.status().state == state; });
    }
    int calls() {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
};

// The output finds its server where a desktop's client would be told to;
// home and configuration move along, so that no cookie or client setting
// of the user's is read or made.
void UseServer(const std::string& address, const std::string& home) {
    setenv("PULSE_SERVER", address.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
}

std::unique_ptr<audio::Output> MakeOutput(Watcher& watcher, std::chrono::milliseconds answerTimeout = 5s) {
    audio::OutputOptions options;
    options.applicationName = "Tembrix tests";
    options.answerTimeout = answerTimeout;
    return audio::MakeOutput(options, watcher.Notifier());
}

std::vector<std::size_t> Impulses(const std::vector<float>& samples) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] > kImpulse / 2) at.push_back(i);
    return at;
}

void ExpectEvenlySpaced(const std::vector<std::size_t>& at, std::size_t period, std::size_t atLeast) {
    ASSERT_GE(at.size(), atLeast);
    for (std::size_t i = 1; i < at.size(); ++i) ASSERT_EQ(at[i] - at[i - 1], period) << "impulse " << i;
}

class AudioOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new SoundServer;
        if (server_->Start()) UseServer(server_->Address(), server_->folder());
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_->why().empty()) GTEST_SKIP() << "no private sound server: " << server_->why();
    }
    static SoundServer* server_;
};
SoundServer* AudioOutput::server_ = nullptr;

// Played for a second, then stopped: every frame arrives as rendered, and
// after Stop() the source is left alone and the sink is silent.
TEST_F(AudioOutput, PlaysTheSourceFrameForFrameAndNothingAfterStop) {
    MonitorRecording recording(*server_);
    ASSERT_TRUE(recording.WaitUntilRecording());
    Watcher watcher;
    auto output = MakeOutput(watcher);
    auto train = std::make_shared<ImpulseTrain>(480);
    output->Start(train, kRate);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Playing, 5s)) << audio::Message(output->status().problem);
    EXPECT_GE(watcher.calls(), 1);
    std::this_thread::sleep_for(1s);

    const auto latency = output->Latency();
    EXPECT_GT(latency, 0us);
    EXPECT_LT(latency, 500ms);
    // What was rendered and not yet heard is about what the latency holds
    // (give or take one write of the server's and 25 ms).
    const std::optional<std::int64_t> heard = output->HeardFrame(Clock::now());
    ASSERT_TRUE(heard.has_value());
    const std::int64_t ahead = train->rendered() - *heard;
    const std::int64_t latencyFrames = latency.count() * kRate / 1000000;
    EXPECT_GE(ahead, latencyFrames / 2);
    EXPECT_LE(ahead, latencyFrames + kRate / 40);

    output->Stop();
    EXPECT_EQ(output->status().state, audio::State::Idle);
    EXPECT_FALSE(output->HeardFrame(Clock::now()).has_value());
    std::this_thread::sleep_for(200ms);
    const std::int64_t renderedAtStop = train->rendered();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(train->rendered(), renderedAtStop);
    const std::vector<float> samples = recording.Finish();

    const std::vector<std::size_t> impulses = Impulses(samples);
    ASSERT_NO_FATAL_FAILURE(ExpectEvenlySpaced(impulses, 480, 80));  // a second at 100 a second
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool impulse = i >= impulses.front() && (i - impulses.front()) % 480 == 0 && i <= impulses.back();
        ASSERT_NEAR(samples[i], impulse ? kImpulse : 0.0F, 1e-3F) << "frame " << i;
    }
    ASSERT_GT(samples.size(), std::size_t{kRate} * 4 / 10);
    EXPECT_LT(impulses.back(), samples.size() - std::size_t{kRate} * 4 / 10) << "sound in the last 0.4 s";
}

// Destroying the output ends its sound as Stop() does, and lets the source go.
TEST_F(AudioOutput, DestroyingTheOutputSilencesItsSound) {
    MonitorRecording recording(*server_);
    ASSERT_TRUE(recording.WaitUntilRecording());
    Watcher watcher;
    auto output = MakeOutput(watcher);
    auto train = std::make_shared<ImpulseTrain>(480);
    output->Start(train, kRate);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Playing, 5s)) << audio::Message(output->status().problem);
    std::this_thread::sleep_for(300ms);
    output.reset();
    const std::int64_t renderedAtEnd = train->rendered();
    EXPECT_EQ(train.use_count(), 1);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(train->rendered(), renderedAtEnd);
    const std::vector<float> samples = recording.Finish();

    const std::vector<std::size_t> impulses = Impulses(samples);
    ASSERT_GE(impulses.size(), 20u) << "0.3 s at 100 impulses a second";
    ASSERT_GT(samples.size(), std::size_t{kRate} * 4 / 10);
    EXPECT_LT(impulses.back(), samples.size() - std::size_t{kRate} * 4 / 10) << "sound in the last 0.4 s";
}

// Two outputs sound together: the sink gets the sum of both streams, each
// frame for frame (a train of 0.5 every 480 frames and of 0.25 every 600;
// where they meet, 0.75).
TEST_F(AudioOutput, TwoOutputsPlayTogether) {
    MonitorRecording recording(*server_);
    ASSERT_TRUE(recording.WaitUntilRecording());
    Watcher watcher;
    auto first = MakeOutput(watcher);
    auto second = MakeOutput(watcher);
    first->Start(std::make_shared<ImpulseTrain>(480, 0.5F), kRate);
    second->Start(std::make_shared<ImpulseTrain>(600, 0.25F), kRate);
    ASSERT_TRUE(watcher.WaitFor(*first, audio::State::Playing, 5s));
    ASSERT_TRUE(watcher.WaitFor(*second, audio::State::Playing, 5s));
    std::this_thread::sleep_for(500ms);
    first.reset();
    second.reset();
    const std::vector<float> samples = recording.Finish();

    std::vector<std::size_t> halves, quarters;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const long quarter = std::lround(samples[i] * 4);
        ASSERT_NEAR(samples[i], float(quarter) / 4, 1e-3F) << "frame " << i;
        if (quarter >= 2) halves.push_back(i);
        if (quarter % 2 == 1) quarters.push_back(i);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectEvenlySpaced(halves, 480, 40));
    ASSERT_NO_FATAL_FAILURE(ExpectEvenlySpaced(quarters, 600, 30));
}

// A Start over a sound under way replaces it: the first source never plays.
TEST_F(AudioOutput, StartReplacesTheSoundUnderWay) {
    Watcher watcher;
    auto output = MakeOutput(watcher);
    auto first = std::make_shared<ImpulseTrain>(480);
    auto second = std::make_shared<ImpulseTrain>(600);
    output->Start(first, kRate);
    output->Stop();
    output->Start(first, kRate);
    output->Start(second, kRate);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Playing, 5s)) << audio::Message(output->status().problem);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(first->rendered(), 0);
    EXPECT_GT(second->rendered(), 0);
    EXPECT_EQ(output->status().state, audio::State::Playing);
}

TEST_F(AudioOutput, RefusesARateOutOfRange) {
    Watcher watcher;
    auto output = MakeOutput(watcher);
    output->Start(std::make_shared<ImpulseTrain>(480), 500000);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Failed, 5s));
    EXPECT_EQ(output->status().problem, audio::Problem::Other);
}

// The sink unloaded under a playing stream, as a device unplugged; the
// next sound then finds nowhere to play.
TEST_F(AudioOutput, SaysTheDeviceWentAwayWhenTheSinkGoes) {
    SoundServer own;
    if (!own.Start()) GTEST_SKIP() << "no private sound server: " << own.why();
    UseServer(own.Address(), own.folder());
    Watcher watcher;
    auto output = MakeOutput(watcher);
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    const bool playing = watcher.WaitFor(*output, audio::State::Playing, 5s);
    const bool unloaded = own.Control({"unload-module", "module-null-sink"});
    const bool failed = watcher.WaitFor(*output, audio::State::Failed, 5s);
    const audio::Problem lost = output->status().problem;
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    const bool failedAgain = watcher.WaitFor(*output, audio::State::Failed, 5s);
    UseServer(server_->Address(), server_->folder());
    ASSERT_TRUE(playing);
    ASSERT_TRUE(unloaded);
    ASSERT_TRUE(failed);
    EXPECT_EQ(lost, audio::Problem::DeviceLost);
    EXPECT_EQ(audio::Message(lost), "The sound device went away");
    ASSERT_TRUE(failedAgain);
    EXPECT_EQ(output->status().problem, audio::Problem::NoDevice);
    EXPECT_EQ(audio::Message(output->status().problem), "No sound device is available");
}

// The server killed mid-sound: a message, and the next Start finds no server.
TEST_F(AudioOutput, SaysTheDeviceWentAwayWhenTheServerDies) {
    SoundServer own;
    if (!own.Start()) GTEST_SKIP() << "no private sound server: " << own.why();
    UseServer(own.Address(), own.folder());
    Watcher watcher;
    auto output = MakeOutput(watcher);
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    const bool playing = watcher.WaitFor(*output, audio::State::Playing, 5s);
    own.Kill();
    const bool failed = watcher.WaitFor(*output, audio::State::Failed, 5s);
    const audio::Problem lost = output->status().problem;
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    const bool failedAgain = watcher.WaitFor(*output, audio::State::Failed, 5s);
    UseServer(server_->Address(), server_->folder());
    ASSERT_TRUE(playing);
    ASSERT_TRUE(failed);
    EXPECT_EQ(lost, audio::Problem::DeviceLost);
    ASSERT_TRUE(failedAgain);
    EXPECT_EQ(output->status().problem, audio::Problem::NoServer);
}

// A server that stops answering while playing (its socket still open, as a
// server that hangs would leave it) is given up after the answer time-out,
// and the output then goes at once.
TEST_F(AudioOutput, GivesUpOnAServerThatStopsAnsweringWhilePlaying) {
    SoundServer own;
    if (!own.Start()) GTEST_SKIP() << "no private sound server: " << own.why();
    UseServer(own.Address(), own.folder());
    Watcher watcher;
    auto output = MakeOutput(watcher, 1s);
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    const bool playing = watcher.WaitFor(*output, audio::State::Playing, 5s);
    std::this_thread::sleep_for(1500ms);  // longer than the time-out, answered all along
    const audio::State stillPlaying = output->status().state;
    own.Freeze();
    const bool failed = watcher.WaitFor(*output, audio::State::Failed, 5s);
    const audio::Problem problem = output->status().problem;
    const auto closing = Clock::now();
    output.reset();
    const auto closed = Clock::now() - closing;
    UseServer(server_->Address(), server_->folder());
    ASSERT_TRUE(playing);
    EXPECT_EQ(stillPlaying, audio::State::Playing);
    ASSERT_TRUE(failed);
    EXPECT_EQ(problem, audio::Problem::NoAnswer);
    EXPECT_LT(closed, 2s) << "the destructor waited for the server";
}

// A socket that takes connections into its queue and never accepts one: a
// server that hangs.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0;
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

class AudioOutputWithoutServer : public ::testing::Test {
protected:
    void SetUp() override { UseServer("unix:" + folder_ + "/native", folder_); }
    void TearDown() override { tembrix::testing::RemoveFolder(folder_); }
    const std::string folder_ = tembrix::testing::MakeTemporaryFolder("tembrix-nosound-");
};

TEST_F(AudioOutputWithoutServer, SaysNoServerIsRunning) {
    Watcher watcher;
    auto output = MakeOutput(watcher);
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Failed, 5s));
    EXPECT_EQ(output->status().problem, audio::Problem::NoServer);
    EXPECT_EQ(audio::Message(output->status().problem), "No sound server is running");
}

// Start() returns before the server could answer, the silence ends in the
// message after the answer time-out, and an output waiting on such a server
// goes at once when destroyed.
TEST_F(AudioOutputWithoutServer, GivesUpOnAServerThatDoesNotAnswer) {
    SilentServer silent(folder_ + "/native");
    ASSERT_TRUE(silent.listening());
    Watcher watcher;
    auto output = MakeOutput(watcher, 1s);
    const auto before = Clock::now();
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    EXPECT_LT(Clock::now() - before, 500ms) << "Start() waited for the server";
    EXPECT_EQ(output->status().state, audio::State::Connecting);
    ASSERT_TRUE(watcher.WaitFor(*output, audio::State::Failed, 5s));
    EXPECT_GE(Clock::now() - before, 1s);
    EXPECT_EQ(output->status().problem, audio::Problem::NoAnswer);
    EXPECT_EQ(audio::Message(output->status().problem), "The sound server does not answer");

    Watcher patient;
    auto waiting = MakeOutput(patient, 60s);
    waiting->Start(std::make_shared<ImpulseTrain>(480), kRate);
    std::this_thread::sleep_for(200ms);
    const auto closing = Clock::now();
    waiting.reset();
    EXPECT_LT(Clock::now() - closing, 2s) << "the destructor waited for the server";
}

bool PulseLoaded() {
    void* library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// The steps, in a process that has played nothing: its exit status is 0 or
// says, on stderr, which step found the library in the wrong state.
[[noreturn]] void CheckWhenTheLibraryLoads() {
    const auto fail = [](const char* why) {
        std::fputs(why, stderr);
        std::_Exit(1);
    };
    if (PulseLoaded()) fail("libpulse was loaded before anything was made");
    const std::string folder = tembrix::testing::MakeTemporaryFolder("tembrix-nosound-");
    UseServer("unix:" + folder + "/native", folder);
    Watcher watcher;
    auto output = MakeOutput(watcher);
    output->Stop();
    if (PulseLoaded()) fail("libpulse was loaded by making an output and stopping it");
    output->Start(std::make_shared<ImpulseTrain>(480), kRate);
    if (!watcher.WaitFor(*output, audio::State::Failed, 5s)) fail("no answer to a Start without a server");
    if (!PulseLoaded()) fail("libpulse was not loaded by a Start");
    output.reset();
    tembrix::testing::RemoveFolder(folder);
    std::_Exit(0);
}

// In a process of its own (the death test's re-run of this program with
// only this test), where no other test loaded the library before.
TEST(AudioLoading, LoadsTheLibraryOnlyWhenASoundStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckWhenTheLibraryLoads(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
