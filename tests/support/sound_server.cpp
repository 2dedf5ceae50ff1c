#include "tests/support/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace tembrix::testing {
namespace {

using namespace std::chrono_literals;

// The environment of a server or client process: this one's, with the
// home and runtime folders moved into `folder`, so that no cookie, state or
// socket of the user's is read or written.
std::vector<std::string> PrivateEnvironment(const std::string& folder) {
    static const char* const kMoved[] = {"HOME=", "XDG_RUNTIME_DIR=", "PULSE_RUNTIME_PATH=", "XDG_CONFIG_HOME=",
                                         "PULSE_SERVER=", "PULSE_SINK=", "PULSE_SOURCE=", "DISPLAY="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        bool moved = false;
        for (const char* prefix : kMoved) moved = moved || std::strncmp(*entry, prefix, std::strlen(prefix)) == 0;
        if (!moved) environment.emplace_back(*entry);
    }
    environment.push_back("HOME=" + folder);
    environment.push_back("XDG_RUNTIME_DIR=" + folder);
    environment.push_back("PULSE_RUNTIME_PATH=" + folder + "/runtime");
    environment.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    return environment;
}

// Starts `arguments` (found on PATH) with stdout and stderr into files;
// the process id, or -1 when it could not be run. The process is killed
// when the thread that started it ends, so that a test program that dies
// leaves no server or recorder behind. Only async-signal-safe calls
// between fork and exec; a failed exec reports its errno through the pipe,
// which an exec that works closes unwritten.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& folder, const std::string& out,
            const std::string& err) {
    std::vector<std::string> environment = PrivateEnvironment(folder);
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv, envp;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int stdoutFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int stderrFile = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in >= 0 && stdoutFile >= 0 && stderrFile >= 0 && dup2(in, 0) == 0 && dup2(stdoutFile, 1) == 1 &&
            dup2(stderrFile, 2) == 2)
            execvpe(argv[0], argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    const bool failed = pid < 0 || read(report[0], &error, sizeof error) > 0;
    close(report[0]);
    if (pid > 0 && failed) waitpid(pid, nullptr, 0);
    return failed ? -1 : pid;
}

bool Accepts(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits at most `limit` for the process to end; reaps it when it did.
bool Ended(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// A stopped process takes its signal once continued.
void End(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    kill(pid, SIGCONT);
    if (!Ended(pid, 3s)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

}  // namespace

void UseSoundServer(const std::string& address, const std::string& home) {
    setenv("PULSE_SERVER", address.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
}

std::string MakeTemporaryFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

SoundServer::SoundServer() : folder_(MakeTemporaryFolder("tembrix-sound-")) {}

SoundServer::~SoundServer() {
    End(pacer_, SIGKILL);
    End(pid_, SIGTERM);
    RemoveFolder(folder_);
}

// -n: no default script, only the two modules named here. Not a system-wide
// server (--system=no), which as root it would otherwise be asked to be;
// no real-time scheduling, shared memory or pid file, none of which a test
// needs and each of which a container may refuse.
bool SoundServer::Start() {
    if (folder_.empty()) return Refuse("no temporary folder could be made");
    const std::string log = folder_ + "/server.log";
    pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1", "--disable-shm=yes",
                  "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
                  "-L", "module-null-sink sink_name=null rate=48000 channels=1 format=float32le",
                  "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native"},
                 folder_, "/dev/null", log);
    if (pid_ <= 0) return Refuse("pulseaudio could not be started (is it installed?)");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!Accepts(folder_ + "/native")) {
        if (Ended(pid_, 50ms)) {
            pid_ = -1;
            return Refuse("pulseaudio ended at once: " + Contents(log));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            End(pid_, SIGKILL);
            return Refuse("pulseaudio took no connection within 10 s: " + Contents(log));
        }
    }
    return Settle();
}

bool SoundServer::Refuse(std::string why) {
    why_ = std::move(why);
    return false;
}

void SoundServer::Freeze() const {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void SoundServer::Kill() {
    End(pid_, SIGKILL);
    End(pacer_, SIGKILL);
}

bool SoundServer::Control(const std::vector<std::string>& arguments, std::string* output) const {
    std::vector<std::string> command = {"pactl", "--server=" + Address()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string out = folder_ + "/pactl.out";
    pid_t pid = Spawn(command, folder_, out, folder_ + "/pactl.log");
    int status = 0;
    const bool done = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (output) *output = Contents(out);
    return done;
}

// A null sink renders ahead by as much as its clients allow: two seconds
// while nobody asks for less, and what it rendered cannot be taken back for
// a stream that starts during it, which would then be heard that late. A
// recording of the monitor that asks for a short latency keeps the sink's
// blocks short; once the block under way when it connected has passed
// (the sink's latency near the pacer's), a stream is heard at once.
bool SoundServer::Settle() {
    pacer_ = Spawn({"parec", "--server=" + Address(), "--device=null.monitor", "--latency-msec=10", "--raw"},
                   folder_, "/dev/null", folder_ + "/pacer.log");
    if (pacer_ <= 0) return Refuse("parec could not be started (is pulseaudio-utils installed?)");
    constexpr long long kShortUs = 50000;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::string sinks;
    // Made once, out of the loop: GCC 16 misreads the temporary list's
    // destruction in the loop as freeing a pointer into it.
    const std::vector<std::string> listSinks{"list", "sinks"};
    while (std::chrono::steady_clock::now() < deadline) {
        long long latencyUs = -1;
        if (Control(listSinks, &sinks)) {
            const std::size_t at = sinks.find("\tLatency: ");
            if (at != std::string::npos)
                std::from_chars(sinks.data() + at + 10, sinks.data() + sinks.size(), latencyUs);
        }
        if (latencyUs >= 0 && latencyUs < kShortUs) {
            std::this_thread::sleep_for(std::chrono::microseconds(2 * kShortUs));
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return Refuse("the null sink's latency did not come down within 5 s: " + sinks + Contents(folder_ + "/pacer.log"));
}

MonitorRecording::MonitorRecording(const SoundServer& server) : file_(server.folder() + "/monitor.raw") {
    pid_ = Spawn({"parec", "--server=" + server.Address(), "--device=null.monitor", "--format=float32le",
                  "--rate=48000", "--channels=1", "--latency-msec=10", "--raw"},
                 server.folder(), file_, server.folder() + "/parec.log");
}

// parec writes nothing until its stream runs, and then a block every few
// milliseconds, the null sink's silence included.
bool MonitorRecording::WaitUntilRecording() const {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::error_code error;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        const auto size = std::filesystem::file_size(file_, error);
        if (!error && size > 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

MonitorRecording::~MonitorRecording() { End(pid_, SIGKILL); }

std::vector<float> MonitorRecording::Finish() {
    End(pid_, SIGINT);
    const std::string bytes = Contents(file_);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace tembrix::testing
