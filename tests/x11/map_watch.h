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

struct MapResult {
    bool mapped = false;
    std::string error;
    double seconds = 0;                    // fork to MapNotify of the main window
    long rssKiB = 0;                       // VmRSS when the window was mapped
    std::vector<std::string> heavyLibraries;   // OpenGL or QML libraries mapped then
};

// Forks and execs `program` with a fresh HOME/XDG_CONFIG_HOME and the scale
// pinned, waits for the first top-level window whose _NET_WM_PID is the
// child's, stops the child while its memory and mappings are read, then
// kills it. Gives up after `timeoutSeconds`.
MapResult LaunchUntilMapped(const std::string& display, const std::string& program,
                            double timeoutSeconds);

// The libraries in a /proc/PID/maps text that show OpenGL or QML in use,
// each once, by file name: libGL, a GLX or EGL vendor driver, Qt's xcb GL
// integration, libQt6OpenGL*, libQt6Qml*, libQt6Quick*.
std::vector<std::string> HeavyLibraries(std::string_view mapsText);

// VmRSS in KiB from a /proc/PID/status text, or 0 when it has none.
long ResidentKiB(std::string_view statusText);

}  // namespace mapwatch
