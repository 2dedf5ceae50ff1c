// tests/x11/map_watch.cpp
#include "tests/x11/map_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace mapwatch {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(Clock::time_point from, double seconds) {
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string IntText(long value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to `seconds` for the child to end; kills it when it does not.
void Reap(pid_t pid, double seconds) {
    const Clock::time_point deadline = After(Clock::now(), seconds);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// In a child before exec: the kernel kills it when the watcher dies, even
// by SIGKILL, so no server or program outlives an aborted run.
void DieWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void SilenceOutput() {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

// Reads the display number Xvfb writes to the -displayfd pipe.
std::string ReadDisplayNumber(int fd, double seconds) {
    std::string number;
    const Clock::time_point deadline = After(Clock::now(), seconds);
    while (Clock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (poll(&waiting, 1, left > 0 ? left : 0) <= 0) break;
        char buffer[16];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, size_t(got));
        if (number.find('\n') != std::string::npos) {
            return number.substr(0, number.find('\n'));
        }
    }
    return {};
}

// The child's environment: ours, with the display, the given home and the
// scale pinned, so neither the user's settings nor the screen's DPI leak in.
std::vector<std::string> ChildEnvironment(const std::string& display, const std::string& home) {
    const std::array<std::string, 7> set = {
        "DISPLAY=" + display, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_RUNTIME_DIR=" + home + "/run", "QT_QPA_PLATFORM=xcb",
        "QT_ENABLE_HIGHDPI_SCALING=0", "QT_FONT_DPI=96"};
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        bool replaced = text.starts_with("QT_SCALE_FACTOR=");
        for (const std::string& item : set) {
            replaced = replaced || text.starts_with(item.substr(0, item.find('=') + 1));
        }
        if (!replaced) env.emplace_back(text);
    }
    env.insert(env.end(), set.begin(), set.end());
    // Under the tests the program takes the network guard, which keeps its
    // update check (due at a first start) on this machine.
    if (const char* guard = std::getenv("TEMBRIX_PROGRAM_GUARD")) env.push_back(std::string("LD_PRELOAD=") + guard);
    return env;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& item : env) envp.push_back(const_cast<char*>(item.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        DieWithParent();
        SilenceOutput();
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

long WindowPid(Display* dpy, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// Waits for a top-level (not override-redirect) window of `pid` to be
// mapped. Returns None on timeout or when the child has died.
Window WaitForMap(Display* dpy, pid_t pid, Clock::time_point deadline, std::string& error) {
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    while (Clock::now() < deadline) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                WindowPid(dpy, event.xmap.window, pidAtom) == pid) {
                return event.xmap.window;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            error = "the program ended before mapping a window";
            return None;
        }
        pollfd waiting{ConnectionNumber(dpy), POLLIN, 0};
        poll(&waiting, 1, 10);
    }
    error = "no window was mapped in time";
    return None;
}

// True once the program's main thread has sat in poll() for a few samples
// running: it has finished starting and waits in its event loop.
bool WaitUntilIdle(pid_t pid, double timeout) {
    const std::string path = "/proc/" + IntText(pid) + "/syscall";
    const Clock::time_point deadline = After(Clock::now(), timeout);
    int idleSamples = 0;
    while (Clock::now() < deadline && idleSamples < 3) {
        const std::string call = ReadFile(path);
        idleSamples = call.starts_with("7 ") || call.starts_with("271 ") ? idleSamples + 1 : 0;
        usleep(5000);
    }
    return idleSamples >= 3;
}

// Asks the window to close as a window manager's close button does, so the
// program runs its own shutdown.
void RequestClose(Display* dpy, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, window, False, NoEventMask, &event);
    XFlush(dpy);
}

// One launch on a display connection that watches the root window for maps.
class Launch {
public:
    explicit Launch(const std::string& display) : m_Dpy(XOpenDisplay(display.c_str())) {
        if (!m_Dpy) return;
        // Selected before the fork, so the map cannot slip past unseen.
        XSelectInput(m_Dpy, DefaultRootWindow(m_Dpy), SubstructureNotifyMask);
        XSync(m_Dpy, False);
    }
    ~Launch() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Dpy) XCloseDisplay(m_Dpy);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Starts the program and waits for its window; the error says why not.
    bool Start(const std::string& program, const std::vector<std::string>& env, double timeout) {
        if (!m_Dpy) return Fail("cannot open the display");
        m_Start = Clock::now();
        m_Pid = Spawn(program, env);
        if (m_Pid <= 0) return Fail("fork failed");
        m_Window = WaitForMap(m_Dpy, m_Pid, After(m_Start, timeout), m_Error);
        return m_Window != None;
    }
    double SecondsToMap() const { return std::chrono::duration<double>(Clock::now() - m_Start).count(); }
    pid_t Pid() const { return m_Pid; }
    const std::string& Error() const { return m_Error; }

    // Closes the window and waits for the program to end by itself.
    bool CloseAndWait(CloseWhen when, double timeout) {
        if (when == CloseWhen::Idle && !WaitUntilIdle(m_Pid, timeout)) {
            return Fail("the program never came to rest in its event loop");
        }
        RequestClose(m_Dpy, m_Window);
        const Clock::time_point deadline = After(Clock::now(), timeout);
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = 0;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? true : Fail("the program failed on closing");
            }
            usleep(5000);
        }
        return Fail("the program did not end after its window was closed");
    }

private:
    bool Fail(const char* why) {
        m_Error = why;
        return false;
    }
    Display* m_Dpy;
    pid_t m_Pid = 0;
    Window m_Window = None;
    Clock::time_point m_Start;
    std::string m_Error;
};

}  // namespace

std::unique_ptr<XServer> XServer::Start(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "pipe failed";
        return nullptr;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = IntText(fds[1]);
    pid_t pid = fork();
    if (pid == 0) {
        DieWithParent();
        SilenceOutput();
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-dpi", "96",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number = pid > 0 ? ReadDisplayNumber(fds[0], 20) : std::string();
    close(fds[0]);
    if (number.empty()) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Reap(pid, 2);
        }
        *error = "Xvfb did not report a display (is it installed?)";
        return nullptr;
    }
    return std::unique_ptr<XServer>(new XServer(pid, ":" + number));
}

XServer::~XServer() {
    kill(m_Pid, SIGTERM);
    Reap(m_Pid, 5);
}

ScratchHome::ScratchHome() {
    char pattern[] = "/tmp/tembrix-mapwatch-XXXXXX";
    if (mkdtemp(pattern)) m_Path = pattern;
    mkdir((m_Path + "/run").c_str(), 0700);
}

ScratchHome::~ScratchHome() {
    std::error_code ignored;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
}

MapResult LaunchUntilMapped(const std::string& display, const std::string& program,
                            double timeoutSeconds, const ScratchHome* home) {
    ScratchHome fresh;
    const std::vector<std::string> env = ChildEnvironment(display, (home ? *home : fresh).Path());
    MapResult result;
    Launch launch(display);
    if (!launch.Start(program, env, timeoutSeconds)) {
        result.error = launch.Error();
        return result;
    }
    result.seconds = launch.SecondsToMap();
    // Stopped while read, so nothing loads between the map and the look.
    kill(launch.Pid(), SIGSTOP);
    const std::string proc = "/proc/" + IntText(launch.Pid());
    result.rssKiB = ResidentKiB(ReadFile(proc + "/status"));
    result.maps = ReadFile(proc + "/maps");
    result.heavyLibraries = HeavyLibraries(result.maps);
    result.mapped = true;
    return result;
}

bool RunOnceAndClose(const std::string& display, const std::string& program, const ScratchHome& home,
                     CloseWhen when, double timeoutSeconds, std::string* error) {
    Launch launch(display);
    if (launch.Start(program, ChildEnvironment(display, home.Path()), timeoutSeconds) &&
        launch.CloseAndWait(when, timeoutSeconds)) {
        return true;
    }
    *error = launch.Error();
    return false;
}

std::vector<std::string> HeavyLibraries(std::string_view mapsText) {
    // libEGL.so.1, libGLX.so.0 and libOpenGL.so.0 themselves are the GL
    // dispatchers that libQt6Gui links here: every Qt window maps them, so
    // they tell nothing. Real use of GL shows as a vendor driver, the old
    // libGL, Qt's xcb GL integration plugin or a Qt GL/QML module.
    static constexpr std::array<std::string_view, 8> kPrefixes = {
        "libGL.so", "libGLX_", "libEGL_", "libqxcb-glx-integration", "libqxcb-egl-integration",
        "libQt6OpenGL", "libQt6Qml", "libQt6Quick"};
    std::vector<std::string> found;
    while (!mapsText.empty()) {
        const size_t end = mapsText.find('\n');
        std::string_view line = mapsText.substr(0, end);
        mapsText = end == std::string_view::npos ? std::string_view() : mapsText.substr(end + 1);
        const size_t slash = line.rfind('/');
        if (slash == std::string_view::npos) continue;
        const std::string_view name = line.substr(slash + 1);
        for (std::string_view prefix : kPrefixes) {
            if (!name.starts_with(prefix)) continue;
            const std::string file(name);
            if (std::find(found.begin(), found.end(), file) == found.end()) found.push_back(file);
        }
    }
    return found;
}

long ResidentKiB(std::string_view statusText) {
    const size_t at = statusText.find("VmRSS:");
    if (at == std::string_view::npos) return 0;
    std::string_view rest = statusText.substr(at + 6);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    long kib = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), kib);
    return kib;
}

bool RequestClose(const std::string& display, unsigned long window) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) return false;
    RequestClose(dpy, static_cast<Window>(window));
    XCloseDisplay(dpy);
    return true;
}

}  // namespace mapwatch
