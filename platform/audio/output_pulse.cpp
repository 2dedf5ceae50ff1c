// The audio output on the PulseAudio client library (which PipeWire serves
// too), through its threaded main loop.
//
// Three threads meet here. The caller's (the window's) only swaps atomics
// and hands a command to the control thread under a mutex that nobody holds
// for longer than a few moves (and the first Start's thread creation). The
// control thread loads the library, builds a session (a main loop, its
// context and stream), gives up on a server that does not answer, and tears
// the session down; tearing down joins the main loop's thread, so it
// happens there, and the caller waits for it only when it destroys the
// output (local work, never a wait for the server). The main loop's thread
// runs libpulse's callbacks: the state changes, and the write callback that
// renders the source into a buffer allocated when the session was built.
//
// Every Start and Stop opens a new generation; a session's reports count
// only while its generation is the current one, so news from a sound that
// was already replaced or stopped is dropped.
#include "platform/audio/output.h"

#include "platform/audio/pulse_library.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace audio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunkFrames = 2048;   // the rendering buffer, in frames
constexpr std::uint64_t kTargetLatencyMs = 50;  // what the server is asked to buffer
constexpr unsigned kMinRate = 8000;
constexpr unsigned kMaxRate = 192000;

// The status as one atomic word: generation, problem, state.
constexpr std::uint64_t Pack(std::uint32_t generation, State state, Problem problem) {
    return (std::uint64_t{generation} << 32) | (std::uint64_t(problem) << 8) | std::uint64_t(state);
}
constexpr std::uint32_t GenerationOf(std::uint64_t word) { return std::uint32_t(word >> 32); }
constexpr State StateOf(std::uint64_t word) { return State(word & 0xff); }
constexpr Problem ProblemOf(std::uint64_t word) { return Problem((word >> 8) & 0xff); }

Problem ProblemOfError(int error) {
    switch (error) {
        case PA_ERR_CONNECTIONREFUSED:
        case PA_ERR_INVALIDSERVER:
            return Problem::NoServer;
        case PA_ERR_TIMEOUT:
            return Problem::NoAnswer;
        case PA_ERR_ACCESS:
        case PA_ERR_AUTHKEY:
            return Problem::Refused;
        case PA_ERR_NOENTITY:
            return Problem::NoDevice;
        case PA_ERR_CONNECTIONTERMINATED:
        case PA_ERR_KILLED:
            return Problem::DeviceLost;
        default:
            return Problem::Other;
    }
}

struct Command {
    std::shared_ptr<Source> source;  // nullptr: stop
    unsigned rate = 0;
    std::uint32_t generation = 0;
};

class PulseOutput;

// One sound on the server. Built and destroyed on the control thread; its
// callbacks run on the main loop's thread, which is joined before the
// session's memory goes.
struct Session {
    PulseOutput& owner;
    const PulseLibrary& pa;
    std::uint32_t generation;
    std::shared_ptr<Source> source;
    unsigned rate;
    std::vector<float> buffer = std::vector<float>(kChunkFrames);
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::int64_t written = 0;  // frames handed to the server (main loop's thread)
    bool playing = false;      // the stream reached the server (main loop's thread)

    Session(PulseOutput& owner, const PulseLibrary& pa, const Command& command)
        : owner(owner), pa(pa), generation(command.generation), source(command.source), rate(command.rate) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void OnContextState();
    void OpenStream();
    void OnStreamState();
    void Write(std::size_t bytes);
    void Fail(Problem problem);
};

class PulseOutput final : public Output {
public:
    PulseOutput(OutputOptions options, Notifier notifier)
        : options_(std::move(options)), notifier_(std::move(notifier)) {}
    ~PulseOutput() override;

    void Start(std::shared_ptr<Source> source, unsigned rate) override;
    void Stop() override;
    Status status() const override;
    std::chrono::microseconds Latency() const override;
    std::optional<std::int64_t> HeardFrame(Clock::time_point when) const override;

    // For the session, on the layer's threads.
    bool Publish(std::uint32_t generation, State state, Problem problem);
    bool IsCurrent(std::uint32_t generation) const {
        return GenerationOf(status_.load(std::memory_order_acquire)) == generation;
    }
    void RecordTiming(std::uint32_t generation, unsigned rate, std::int64_t heardFrame,
                      std::chrono::microseconds latency);
    void NoteRequest() { lastRequest_.store(Clock::now(), std::memory_order_relaxed); }
    const OutputOptions& options() const { return options_; }

private:
    void Post(Command command, State state);
    void Run();
    std::unique_ptr<Session> Begin(const Command& command);
    std::optional<Clock::time_point> AnswerDeadline(const Session* session, Clock::time_point begun) const;

    const OutputOptions options_;
    const Notifier notifier_;
    std::atomic<std::uint64_t> status_{Pack(0, State::Idle, Problem::None)};

    std::mutex mutex_;  // guards the members up to control_
    std::condition_variable wake_;
    std::uint32_t generation_ = 0;
    std::optional<Command> command_;
    std::optional<std::uint32_t> ended_;  // a session that failed, to be torn down
    bool quitting_ = false;
    std::thread control_;  // started by the first Start
    // When the server last asked for samples (or the stream began): a server
    // that stops asking for longer than the answer time-out has stopped.
    std::atomic<Clock::time_point> lastRequest_{Clock::time_point{}};
    static_assert(std::atomic<Clock::time_point>::is_always_lock_free, "the write callback must not lock");

    // What the server last said of the timing, under a sequence lock: the
    // main loop's thread writes, any thread reads, nobody waits.
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<std::uint32_t> timingGeneration_{0};
    std::atomic<std::int64_t> heardFrame_{0};
    std::atomic<std::int64_t> stampNs_{0};
    std::atomic<std::int64_t> latencyUs_{0};
    std::atomic<unsigned> rate_{0};
};

// --- the session, on the main loop's thread -------------------------------

void Session::Fail(Problem problem) { owner.Publish(generation, State::Failed, problem); }

void Session::OnContextState() {
    switch (pa.context_get_state(context)) {
        case PA_CONTEXT_READY:
            OpenStream();
            break;
        case PA_CONTEXT_FAILED:
            Fail(playing ? Problem::DeviceLost : ProblemOfError(pa.context_errno(context)));
            break;
        default:
            break;
    }
}

void Session::OpenStream() {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, 1};
    stream = pa.stream_new(context, owner.options().streamName.c_str(), &format, nullptr);
    if (!stream) return Fail(ProblemOfError(pa.context_errno(context)));
    pa.stream_set_state_callback(
        stream, [](pa_stream*, void* session) { static_cast<Session*>(session)->OnStreamState(); }, this);
    pa.stream_set_write_callback(
        stream, [](pa_stream*, std::size_t bytes, void* session) { static_cast<Session*>(session)->Write(bytes); },
        this);
    constexpr std::uint32_t kServerChooses = std::uint32_t(-1);
    pa_buffer_attr attributes{};
    attributes.maxlength = kServerChooses;
    attributes.tlength = std::uint32_t(rate * kTargetLatencyMs / 1000 * sizeof(float));
    attributes.prebuf = kServerChooses;
    attributes.minreq = kServerChooses;
    attributes.fragsize = kServerChooses;
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                         PA_STREAM_INTERPOLATE_TIMING);
    if (pa.stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) < 0)
        Fail(ProblemOfError(pa.context_errno(context)));
}

void Session::OnStreamState() {
    switch (pa.stream_get_state(stream)) {
        case PA_STREAM_READY:
            playing = true;
            owner.NoteRequest();
            owner.Publish(generation, State::Playing, Problem::None);
            break;
        case PA_STREAM_FAILED:
            Fail(playing ? Problem::DeviceLost : ProblemOfError(pa.context_errno(context)));
            break;
        default:
            break;
    }
}

// The write callback. Once the sound is stopped or replaced it writes
// silence for the moment until the stream is closed, and leaves the source.
void Session::Write(std::size_t bytes) {
    const bool live = owner.IsCurrent(generation);
    if (live) owner.NoteRequest();
    for (std::size_t frames = bytes / sizeof(float); frames > 0;) {
        const std::size_t chunk = std::min(frames, buffer.size());
        if (live)
            source->Render(std::span(buffer).first(chunk));
        else
            std::fill_n(buffer.begin(), chunk, 0.0F);
        pa.stream_write(stream, buffer.data(), chunk * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        written += std::int64_t(chunk);
        frames -= chunk;
    }
    pa_usec_t latency = 0;
    int negative = 0;
    const int got = live ? pa.stream_get_latency(stream, &latency, &negative) : 0;
    if (!live || got < 0) return;
    const auto latencyUs = negative ? std::int64_t{0} : std::int64_t(latency);
    owner.RecordTiming(generation, rate, written - latencyUs * std::int64_t{rate} / 1000000,
                       std::chrono::microseconds(latencyUs));
}

// --- the session, on the control thread -----------------------------------

Session::~Session() {
    pa.threaded_mainloop_lock(loop);
    if (stream) {
        pa.stream_set_state_callback(stream, nullptr, nullptr);
        pa.stream_set_write_callback(stream, nullptr, nullptr);
        pa.stream_disconnect(stream);
        pa.stream_unref(stream);
    }
    if (context) {
        pa.context_set_state_callback(context, nullptr, nullptr);
        pa.context_disconnect(context);
        pa.context_unref(context);
    }
    pa.threaded_mainloop_unlock(loop);
    pa.threaded_mainloop_stop(loop);
    pa.threaded_mainloop_free(loop);
}

// A session that failed at once is returned all the same: it is torn down
// as any failed one is.
std::unique_ptr<Session> PulseOutput::Begin(const Command& command) {
    const PulseLibrary* pa = Pulse();
    if (!pa) {
        Publish(command.generation, State::Failed, Problem::NoLibrary);
        return nullptr;
    }
    if (command.rate < kMinRate || command.rate > kMaxRate) {
        Publish(command.generation, State::Failed, Problem::Other);
        return nullptr;
    }
    pa_threaded_mainloop* loop = pa->threaded_mainloop_new();
    if (!loop) {
        Publish(command.generation, State::Failed, Problem::Other);
        return nullptr;
    }
    auto session = std::make_unique<Session>(*this, *pa, command);
    session->loop = loop;
    session->context = pa->context_new(pa->threaded_mainloop_get_api(loop), options_.applicationName.c_str());
    if (!session->context) {
        Publish(command.generation, State::Failed, Problem::Other);
        return session;
    }
    pa->context_set_state_callback(
        session->context, [](pa_context*, void* s) { static_cast<Session*>(s)->OnContextState(); }, session.get());
    // No autospawn: a program that wants a sound does not start a server.
    if (pa->context_connect(session->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Publish(command.generation, State::Failed, ProblemOfError(pa->context_errno(session->context)));
    else if (pa->threaded_mainloop_start(loop) < 0)
        Publish(command.generation, State::Failed, Problem::Other);
    return session;
}

// The time by which the current session must be heard from: playing by the
// answer time-out after it began, and while playing, asked for samples
// within the time-out of the last request. Nothing for a session that is
// not current or no longer runs.
std::optional<Clock::time_point> PulseOutput::AnswerDeadline(const Session* session, Clock::time_point begun) const {
    const std::uint64_t word = status_.load(std::memory_order_acquire);
    if (!session || GenerationOf(word) != session->generation) return std::nullopt;
    if (StateOf(word) == State::Connecting) return begun + options_.answerTimeout;
    if (StateOf(word) == State::Playing) return lastRequest_.load(std::memory_order_relaxed) + options_.answerTimeout;
    return std::nullopt;
}

// The control thread: one session at a time, replaced, ended or timed out.
void PulseOutput::Run() {
    std::unique_ptr<Session> session;
    Clock::time_point begun;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return quitting_ || command_ || ended_; };
        const std::optional<Clock::time_point> deadline = AnswerDeadline(session.get(), begun);
        if (!deadline) {
            wake_.wait(lock, ready);
        } else if (!wake_.wait_until(lock, *deadline, ready)) {
            const std::optional<Clock::time_point> still = AnswerDeadline(session.get(), begun);
            if (still && Clock::now() >= *still) {
                lock.unlock();
                Publish(session->generation, State::Failed, Problem::NoAnswer);
                lock.lock();
            }
            continue;
        }
        if (quitting_) break;
        const std::optional<Command> command = std::exchange(command_, std::nullopt);
        const bool endIt = command || (session && ended_ == session->generation);
        ended_.reset();
        lock.unlock();
        if (endIt) session.reset();
        if (command && command->source) {
            begun = Clock::now();
            session = Begin(*command);
        }
        lock.lock();
    }
    lock.unlock();
    session.reset();
}

// --- the caller's side ------------------------------------------------------

void PulseOutput::Post(Command command, State state) {
    const std::lock_guard lock(mutex_);
    command.generation = ++generation_;
    status_.store(Pack(command.generation, state, Problem::None), std::memory_order_release);
    if (!command.source && !control_.joinable()) return;  // nothing ever played
    command_ = std::move(command);
    if (!control_.joinable()) control_ = std::thread(&PulseOutput::Run, this);
    wake_.notify_one();
}

void PulseOutput::Start(std::shared_ptr<Source> source, unsigned rate) {
    if (!source) return Stop();
    Post(Command{std::move(source), rate, 0}, State::Connecting);
}

void PulseOutput::Stop() { Post(Command{}, State::Idle); }

PulseOutput::~PulseOutput() {
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        status_.store(Pack(generation_, State::Idle, Problem::None));
        quitting_ = true;
        wake_.notify_one();
    }
    if (control_.joinable()) control_.join();
}

Status PulseOutput::status() const {
    const std::uint64_t word = status_.load(std::memory_order_acquire);
    return Status{StateOf(word), ProblemOf(word)};
}

// A report changes the status only while its generation is current and in
// the order Connecting, Playing, Failed.
bool PulseOutput::Publish(std::uint32_t generation, State state, Problem problem) {
    std::uint64_t word = status_.load(std::memory_order_acquire);
    do {
        if (GenerationOf(word) != generation) return false;
        const State now = StateOf(word);
        const bool allowed = state == State::Playing ? now == State::Connecting
                                                     : now == State::Connecting || now == State::Playing;
        if (!allowed) return false;
    } while (!status_.compare_exchange_weak(word, Pack(generation, state, problem), std::memory_order_acq_rel));
    if (state == State::Failed) {
        const std::lock_guard lock(mutex_);
        ended_ = generation;
        wake_.notify_one();
    }
    if (notifier_) notifier_();
    return true;
}

void PulseOutput::RecordTiming(std::uint32_t generation, unsigned rate, std::int64_t heardFrame,
                               std::chrono::microseconds latency) {
    const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    timingGeneration_.store(generation, std::memory_order_relaxed);
    heardFrame_.store(heardFrame, std::memory_order_relaxed);
    stampNs_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(),
                   std::memory_order_relaxed);
    latencyUs_.store(latency.count(), std::memory_order_relaxed);
    rate_.store(rate, std::memory_order_relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
}

std::chrono::microseconds PulseOutput::Latency() const {
    for (;;) {
        const std::uint32_t before = sequence_.load(std::memory_order_acquire);
        const std::uint32_t generation = timingGeneration_.load(std::memory_order_relaxed);
        const std::int64_t latency = latencyUs_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (before % 2 != 0 || sequence_.load(std::memory_order_relaxed) != before) continue;
        return std::chrono::microseconds(IsCurrent(generation) ? latency : 0);
    }
}

// The frame heard at the server's last report, carried on at the rate to `when`.
std::optional<std::int64_t> PulseOutput::HeardFrame(Clock::time_point when) const {
    for (;;) {
        const std::uint32_t before = sequence_.load(std::memory_order_acquire);
        const std::uint32_t generation = timingGeneration_.load(std::memory_order_relaxed);
        const std::int64_t frame = heardFrame_.load(std::memory_order_relaxed);
        const std::int64_t stampNs = stampNs_.load(std::memory_order_relaxed);
        const std::int64_t rate = rate_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (before % 2 != 0 || sequence_.load(std::memory_order_relaxed) != before) continue;
        if (before == 0 || !IsCurrent(generation)) return std::nullopt;
        const std::int64_t sinceNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count() - stampNs;
        // In two steps, so that an hour's nanoseconds times the rate stays in range.
        const std::int64_t seconds = sinceNs / 1000000000;
        const std::int64_t restNs = sinceNs % 1000000000;
        return frame + seconds * rate + restNs * rate / 1000000000;
    }
}

}  // namespace

std::string_view Message(Problem problem) {
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::NoLibrary:
            return "Sound needs the PulseAudio client library (libpulse0), which is not installed";
        case Problem::NoServer:
            return "No sound server is running";
        case Problem::NoAnswer:
            return "The sound server does not answer";
        case Problem::Refused:
            return "The sound server refused the connection";
        case Problem::NoDevice:
            return "No sound device is available";
        case Problem::DeviceLost:
            return "The sound device went away";
        case Problem::Other:
            break;
    }
    return "The sound could not be started";
}

std::unique_ptr<Output> MakeOutput(OutputOptions options, Output::Notifier notifier) {
    return std::make_unique<PulseOutput>(std::move(options), std::move(notifier));
}

}  // namespace audio
