// A PulseAudio server of the test's own: one null sink ("null", mono float
// at kRate, so what a stream plays reaches its monitor sample for sample),
// a private runtime and home folder in a temporary directory, and a socket
// there that takes clients without a cookie. Runs as root (CI) as well as
// as a normal user. Nothing of the desktop's own sound server is touched.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tembrix::testing {

class SoundServer {
public:
    static constexpr unsigned kRate = 48000;

    SoundServer();   // makes the folder; Start() starts the server
    ~SoundServer();  // kills the server and removes the folder
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits, at most 15 s, until it takes connections
    // and plays what it is given at once.
    // False, with what went wrong in why(), when it cannot be started here.
    bool Start();
    void Kill();  // at once (SIGKILL), as a crash would
    void Freeze() const;  // stops the server (SIGSTOP): its socket stays open, nothing answers
    // Runs pactl on the server, its output into *output; true when it succeeded.
    bool Control(const std::vector<std::string>& arguments, std::string* output = nullptr) const;

    const std::string& why() const { return why_; }
    const std::string& folder() const { return folder_; }
    std::string Address() const { return "unix:" + folder_ + "/native"; }

private:
    bool Refuse(std::string why);
    bool Settle();

    std::string folder_;
    std::string why_;
    pid_t pid_ = -1;
    pid_t pacer_ = -1;  // a recording that keeps the sink's latency short
};

// Records the null sink's monitor (mono float at kRate) from construction
// until Finish().
class MonitorRecording {
public:
    explicit MonitorRecording(const SoundServer& server);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Waits, at most 5 s, until samples arrive: anything played from then
    // on is in the recording.
    bool WaitUntilRecording() const;
    std::vector<float> Finish();  // ends the recording and returns it

private:
    std::string file_;
    pid_t pid_ = -1;
};

// Points this process's sound clients at `address`, with `home` as their
// home, configuration and runtime folder, so that no cookie or client
// setting of the user's is read or made.
void UseSoundServer(const std::string& address, const std::string& home);

// A folder of its own under the temporary directory, removed with its
// contents at destruction.
std::string MakeTemporaryFolder(const char* prefix);
void RemoveFolder(const std::string& folder);

}  // namespace tembrix::testing
