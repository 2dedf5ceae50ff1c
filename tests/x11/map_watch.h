// tests/x11/map_watch.h
// Starting a program under a private Xvfb and catching the moment its main
// window is mapped, for the start-up test and the start-up benchmark.
// Plain POSIX and Xlib: no Qt, so the watcher itself loads no toolkit.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mapwatch {

// An Xvfb on a display number of its own choosing (-displayfd), so that
// servers already running here are never disturbed. Killed on destruction.
class XServer {
public:
    static std::unique_ptr<XServer> Start(std::string* error);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return m_Display; }

private:
    XServer(pid_t pid, std::string display) : m_Pid(pid), m_Display(std::move(display)) {}
    pid_t m_Pid;
    std::string m_Display;
};

// A home directory for the program (HOME, XDG_CONFIG_HOME under it),
// removed with everything in it on destruction.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

struct MapResult {
    bool mapped = false;
    std::string error;
    double seconds = 0;                    // fork to MapNotify of the main window
    long rssKiB = 0;                       // VmRSS when the window was mapped
    std::vector<std::string> heavyLibraries;   // OpenGL or QML libraries mapped then
    std::string maps;                      // /proc/PID/maps then
};

// Forks and execs `program` with the scale pinned and `home` as its home (a
// fresh one when null), waits for the first top-level window whose
// _NET_WM_PID is the child's, stops the child while its memory and mappings
// are read, then kills it, so it saves nothing. Gives up after
// `timeoutSeconds`.
MapResult LaunchUntilMapped(const std::string& display, const std::string& program,
                            double timeoutSeconds, const ScratchHome* home = nullptr);

enum class CloseWhen {
    AtMap,   // the moment the window is mapped, start-up perhaps not finished
    Idle,    // once the program waits in its event loop, as after a user's session
};

// Starts the program in `home`, waits for its window, closes it as a window
// manager would and waits for a clean exit: what the session leaves in the
// home (settings written at shutdown) stays for later starts.
bool RunOnceAndClose(const std::string& display, const std::string& program, const ScratchHome& home,
                     CloseWhen when, double timeoutSeconds, std::string* error);

// The libraries in a /proc/PID/maps text that show OpenGL or QML in use,
// each once, by file name: libGL, a GLX or EGL vendor driver, Qt's xcb GL
// integration, libQt6OpenGL*, libQt6Qml*, libQt6Quick*.
std::vector<std::string> HeavyLibraries(std::string_view mapsText);

// VmRSS in KiB from a /proc/PID/status text, or 0 when it has none.
long ResidentKiB(std::string_view statusText);

// Asks `window` on `display` to close, as a window manager's close button
// does, so that the program runs its own shutdown. False without a display.
bool RequestClose(const std::string& display, unsigned long window);

}  // namespace mapwatch
