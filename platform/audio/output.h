// platform/audio/output.h
// A small audio-output layer: one mono stream of samples that the program
// computes, played on the desktop's sound server. Not a general audio API:
// no input, no device choice, no mixing; one sound at a time per Output
// (two Outputs play together). The interface names no sound system, so a
// backend for another system can sit behind it.
//
// Nothing here waits for the sound system. Start() and Stop() return at
// once; loading the library, connecting to the server and opening the
// stream run on threads of the layer's own, which report how it went
// through the notifier. Constructing an Output loads nothing and starts no
// thread: the library is loaded when a sound first starts.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace audio {

// What a stream plays. Render runs on the sound system's own thread, about
// every few milliseconds, and must fill all of `out` (mono samples, full
// scale ±1) without allocating, locking a mutex that another thread may
// hold, or any I/O: commands from other threads reach it through atomics.
// It is never called on two threads at once.
class Source {
public:
    virtual ~Source() = default;
    virtual void Render(std::span<float> out) noexcept = 0;
};

enum class State : std::uint8_t {
    Idle,        // nothing started, or stopped by Stop()
    Connecting,  // Start() was called; the stream is not yet playing
    Playing,     // the server takes the samples
    Failed,      // the sound could not start or ended by itself: see Problem
};

enum class Problem : std::uint8_t {
    None,
    NoLibrary,   // the sound system's client library is not installed
    NoServer,    // nothing listens where the sound server should be
    NoAnswer,    // the server took the connection, or played, and stopped answering
    Refused,     // the server turned the connection down
    NoDevice,    // the server has nowhere to play
    DeviceLost,  // the server or its device went away while playing
    Other,
};

// The problem in words for the window ("" for Problem::None).
std::string_view Message(Problem problem);

struct Status {
    State state = State::Idle;
    Problem problem = Problem::None;
};

class Output {
public:
    // Called on one of the layer's threads, never the caller's, when the
    // layer changes the state by itself (to Playing or Failed; not for the
    // Connecting and Idle that Start() and Stop() set). It may be called
    // from two threads at once and must only pass the news on (a window
    // posts a queued call), then read status() on its own thread.
    using Notifier = std::function<void()>;

    // Ends the sound as Stop() does and waits for the layer's threads to
    // close it, which never waits for the server: a millisecond or so.
    virtual ~Output() = default;

    // Plays `source` at `rate` frames a second (8000 to 192000) in place of
    // any sound under way. The source is held until the layer is done with it.
    virtual void Start(std::shared_ptr<Source> source, unsigned rate) = 0;
    // Ends the sound: from now on the source is not rendered again, and the
    // stream is closed in the background, dropping what the server still
    // holds of it (at most the latency). A fade out is the source's.
    virtual void Stop() = 0;

    virtual Status status() const = 0;
    // How long a sample rendered now takes to be heard; zero until known.
    virtual std::chrono::microseconds Latency() const = 0;
    // The frame of the current sound (0 is the first that Render produced)
    // being heard at `when`, negative while the first is still on its way;
    // nothing before the server reported its timing.
    virtual std::optional<std::int64_t> HeardFrame(std::chrono::steady_clock::time_point when) const = 0;
};

struct OutputOptions {
    std::string applicationName = "Sound";  // how the desktop's mixer lists the stream's program
    std::string streamName = "Sound";       // and the stream
    // How long a server that took the connection may take to start playing,
    // and, while playing, to ask for more samples; after it, the sound has
    // failed with Problem::NoAnswer.
    std::chrono::milliseconds answerTimeout{5000};
};

// An Output on this system's sound server (PulseAudio, or PipeWire through
// its PulseAudio service).
std::unique_ptr<Output> MakeOutput(OutputOptions options, Output::Notifier notifier);

}  // namespace audio
