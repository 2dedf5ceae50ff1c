// x11_close_window WINDOW: closes a window of the display in $DISPLAY as a
// window manager's close button does (there is no window manager under the
// tests' Xvfb, and xdotool's windowclose destroys the window instead).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "map_watch.h"

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    unsigned long window = 0;
    std::string_view arg = argc == 2 ? argv[1] : "";
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), window);
    if (!display || ec != std::errc{} || end != arg.data() + arg.size()) {
        std::fprintf(stderr, "usage: DISPLAY=... x11_close_window WINDOW-ID\n");
        return 2;
    }
    return mapwatch::RequestClose(display, window) ? 0 : 1;
}
