#!/usr/bin/env python3
"""Drives tembrix05 as a Wayland client of weston, inside a private Xvfb.

Usage: wayland_window_test.py PROGRAM CLOSER

weston runs on its X11 backend in the Xvfb (pixman renderer, no idle
blanking) and the program on QT_QPA_PLATFORM=wayland, so Qt draws its own
title bar. Input goes in through the Xvfb with XTEST; weston passes it on.
The display is read back as the user would: Ctrl+C in the program and
wl-paste from the compositor's clipboard. Where the windows are is read from
the screen itself (weston places them at random): the title bar and frame
are one run of the window colour as wide as the window; Tap Tempo, often
over the main window, is found by its tap area.

Exits 77 (skipped) when weston is missing or cannot start here.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time

import real_window_test
from real_window_test import Failure, Skipped, die_with_this_script, expect, poll

SOCKET = "tembrix-test"
SCREEN = (1024, 768)              # weston's output, at the top left of the Xvfb
PARKING = (SCREEN[0] // 2, SCREEN[1] + 16)   # in the Xvfb, below weston's window
FRAME_COLOUR = (239, 239, 239)   # the window colour of Qt's title bar and frame
FRAME = (3, 30, 3, 3)            # Qt's title bar and frame: left, top, right, bottom
MAIN_WIDTH = real_window_test.CLIENT_WIDTH + FRAME[0] + FRAME[2]
TAP_TEMPO_WIDTH = 300 + FRAME[0] + FRAME[2]
TAP_AREA = (8, 8, 284, 150)       # in Tap Tempo's client area, a 1-pixel border round it
TAP_AREA_COLOURS = {(0xE8, 0xF0, 0xFF), (0xF4, 0xF4, 0xF4)}   # with and without the focus
MAXIMIZE_FROM_RIGHT = 40         # the maximize button's centre, from the frame's right edge
BUTTON_Y = 15
MENU_BAR_HEIGHT = 19             # above the client area, inside Qt's frame


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Pointer:
    """Moves and clicks the Xvfb's pointer through XTEST, each event synced
    before the next, as real_window_test.Keyboard does for keys.

    weston's X11 backend takes the pointer's place in its window from the
    X Enter event and from then on only adds up the motions. When its window
    maps under the pointer, that first Enter at times leaves weston's pointer
    at (0, 0) while the X pointer is elsewhere, and every click after it
    lands on the desktop, however often repeated. So the pointer waits below
    weston's window, and each click leaves the window and comes back in:
    weston learns the place afresh from an Enter at the target.
    """

    BUTTON_LEFT = 1
    CURRENT_SCREEN = -1

    def __init__(self, display_name):
        c = ctypes
        self.x11 = x11 = c.CDLL("libX11.so.6")
        self.xtst = xtst = c.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = c.c_void_p, [c.c_char_p]
        x11.XSync.argtypes = [c.c_void_p, c.c_int]
        x11.XCloseDisplay.argtypes = [c.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [c.c_void_p, c.c_int, c.c_int, c.c_int, c.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"cannot open display {display_name} to move the pointer")

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, self.CURRENT_SCREEN, x, y, 0)
        self.x11.XSync(self.display, 0)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.display, self.BUTTON_LEFT, down, 0)
        self.x11.XSync(self.display, 0)

    def park(self):
        self.move(*PARKING)

    def click(self, x, y):
        self.park()
        self.move(x, y + 1)           # the Enter
        self.move(x, y)               # and a motion inside, as a hand makes
        self.button(True)
        self.button(False)


class Screen:
    """The Xvfb's pixels, read with libX11 (24-bit TrueColor, 32 bits a pixel)."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure(f"cannot open the X display {display}")

    def rows(self):
        """Each row as a list of (r, g, b)."""
        width, height = SCREEN
        image = self.x11.XGetImage(self.display, self.x11.XDefaultRootWindow(self.display), 0, 0,
                                   width, height, 0xFFFFFFFF, 2).contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * height)
        stride = image.bytes_per_line
        result = []
        for y in range(height):
            line = raw[y * stride:y * stride + width * 4]
            result.append(list(zip(line[2::4], line[1::4], line[0::4])))
        return result


def first_run(rows, colours, length):
    """(x, y) of the topmost, then leftmost, run of exactly `length` pixels
    of one colour of `colours`."""
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] not in colours:
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == row[start]:
                x += 1
            if x - start == length:
                return start, y
    return None


def frame_of_width(rows, width):
    """The top-left corner of the topmost window frame `width` wide: its top
    row is one run of the frame colour, short of the three-pixel rounded
    corners at each end."""
    found = first_run(rows, {FRAME_COLOUR}, width - 6)
    return found and (found[0] - 3, found[1])


def tap_tempo_frame(rows):
    """The top-left corner of Tap Tempo's frame, found by its tap area: the
    frame's own top row runs on into any window of the same colour beside
    it, and weston places Tap Tempo over the main window as often as not."""
    found = first_run(rows, TAP_AREA_COLOURS, TAP_AREA[2] - 2)
    return found and (found[0] - 1 - TAP_AREA[0] - FRAME[0], found[1] - 1 - TAP_AREA[1] - FRAME[1])


class WaylandSession(real_window_test.Session):
    # Room below weston's window for the pointer to wait in.
    XVFB_SCREEN = f"{SCREEN[0]}x{SCREEN[1] + 32}x24"

    def __init__(self, program, closer):
        super().__init__(program, closer)
        self.weston = None
        self.pointer = None

    def start(self):
        self.display = self._start_xvfb()
        self.tool_env = dict(os.environ, DISPLAY=self.display)
        self.keyboard = real_window_test.Keyboard(self.display)
        self.pointer = Pointer(self.display)
        self.pointer.park()           # weston's window maps away from the pointer
        self.runtime = os.path.join(self.home, "run")
        os.mkdir(self.runtime, 0o700)
        self.screen = Screen(self.display)
        self._start_weston()
        self.wayland_env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.wayland_env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET)
        self.app = subprocess.Popen([self.program], env=self._program_env(),
                                    stdout=self.app_log, stderr=subprocess.STDOUT,
                                    preexec_fn=die_with_this_script)
        self.main = self.wait_for_frame(MAIN_WIDTH, "the main window")
        # weston gives the keyboard to the window last clicked.
        self.click_bpm()

    def _start_weston(self):
        if not shutil.which("weston"):
            raise Skipped("weston is not installed")
        self.weston_log = os.path.join(self.home, "weston.log")
        # No animations, so a window found on the screen is where it stays
        # and takes input at once; no panel, whose launcher a stray click
        # would start a terminal from.
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                      "focus-animation=none\npanel-position=none\n")
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
             f"--socket={SOCKET}", f"--config={config}", f"--width={SCREEN[0]}", f"--height={SCREEN[1]}",
             f"--log={self.weston_log}"],
            env=dict(self.tool_env, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=die_with_this_script)
        deadline = time.monotonic() + real_window_test.WINDOW_TIMEOUT
        while not os.path.exists(os.path.join(self.runtime, SOCKET)):
            if self.weston.poll() is not None or time.monotonic() > deadline:
                raise Skipped("weston did not start here:\n" + self._weston_output())
            time.sleep(0.05)

    def _weston_output(self):
        try:
            with open(self.weston_log) as log:
                return log.read()[-2000:]
        except OSError:
            return "(no log)"

    def _program_env(self):
        env = super()._program_env()
        del env["DISPLAY"]        # no way back to X11
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET)
        return env

    def close(self):
        if self.pointer:
            self.pointer.close()
        if self.weston and self.weston.poll() is None:
            self.weston.send_signal(signal.SIGTERM)
            try:
                self.weston.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()
        super().close()

    # The screen ----------------------------------------------------------------

    def wait_for_window(self, locate, what, gone_width=None):
        """What locate(rows) finds on the screen, once no frame `gone_width`
        wide is left."""
        def found():
            self.check_alive()
            rows = self.screen.rows()
            if gone_width and frame_of_width(rows, gone_width):
                return None
            return locate(rows)
        return poll(f"{what} on the screen", found, real_window_test.WINDOW_TIMEOUT, 0.1)

    def wait_for_frame(self, width, what, gone_width=None):
        """The frame `width` wide, once no frame `gone_width` wide is left."""
        return self.wait_for_window(lambda rows: frame_of_width(rows, width), f"{what} ({width} px wide)",
                                    gone_width)

    def click_at(self, x, y):
        self.pointer.click(x, y)

    def client_point(self, x, y):
        return self.main[0] + FRAME[0] + x, self.main[1] + FRAME[1] + MENU_BAR_HEIGHT + y

    def bars_box_has_focus(self):
        """The focused text box's frame is drawn in the highlight's blue."""
        bx, by, bw, bh = real_window_test.BOXES["Number of bars"]
        left, top = self.client_point(bx, by)
        rows = self.screen.rows()
        return any(b - r > 60 for y in (top, top + 1, top + bh - 2, top + bh - 1)
                   for r, _, b in rows[y][left:left + bw])

    def click_bpm(self):
        """Clicks the Bpm option, which takes the keyboard focus from the
        panel's text box, so typed keys go to the keypad."""
        self.click_at(*self.client_point(*real_window_test.centre(real_window_test.OPTIONS["Bpm"])))
        poll("a click on Bpm to take the keyboard focus from the Number of bars box",
             lambda: not self.bars_box_has_focus(), real_window_test.WINDOW_TIMEOUT, 0.05)

    def click_title(self, frame):
        self.click_at(frame[0] + 60, frame[1] + BUTTON_Y)

    def click_maximize(self, frame, width):
        self.click_at(frame[0] + width - MAXIMIZE_FROM_RIGHT, frame[1] + BUTTON_Y)

    # The clipboard -------------------------------------------------------------

    def clipboard(self):
        self.check_alive()
        try:
            result = subprocess.run(["wl-paste", "--no-newline"], env=self.wayland_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the clipboard owner did not answer wl-paste within 10 s") from None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def typed_then_copied(self, keys, expected):
        """Types keys, copies the display and waits for `expected` on the
        clipboard: each step's expected text differs from the step before,
        so an earlier copy never passes for this one."""
        self.type_text(keys)
        self.chord("ctrl", "c")
        try:
            poll(f"{expected!r} on the clipboard after typing {keys!r} and Ctrl+C",
                 lambda: self.clipboard() == expected, real_window_test.CLIPBOARD_TIMEOUT, 0.1)
        except Failure:
            raise Failure(f"display after typing {keys!r}: expected {expected!r}, "
                          f"the clipboard holds {self.clipboard()!r}") from None


def maximize_and_back(s, frame, width, what, locate=None):
    """Maximize from the title bar, then back: the program lives through
    both. locate finds the window's frame on the screen, by default as the
    one `width` wide."""
    locate = locate or (lambda rows: frame_of_width(rows, width))
    s.click_maximize(frame, width)
    maximized = s.wait_for_frame(SCREEN[0], f"{what} maximized")
    s.check_alive()
    s.click_maximize(maximized, SCREEN[0])
    return s.wait_for_window(locate, f"{what} back at its own size", gone_width=SCREEN[0])


# Steps -----------------------------------------------------------------------

def typed_keys_reach_the_display(s):
    s.typed_then_copied("12+3=", "15")


def main_window_survives_maximize(s):
    s.main = maximize_and_back(s, s.main, MAIN_WIDTH, "the main window")
    s.click_bpm()
    # The display kept its 15: one more key goes on from there.
    s.typed_then_copied("+1=", "16")


def tap_tempo_survives_maximize(s):
    # Alt+M opens Mode on Musical Measurement: Sound Measurement, Tap Tempo.
    s.chord("alt", "m")
    s.press("Down", "Down", "Return")
    tap_tempo = s.wait_for_window(tap_tempo_frame, "Tap Tempo")
    maximize_and_back(s, tap_tempo, TAP_TEMPO_WIDTH, "Tap Tempo", tap_tempo_frame)
    s.press("Escape")                 # Tap Tempo has the keyboard after the clicks
    poll("Tap Tempo to close on Escape", lambda: not tap_tempo_frame(s.screen.rows()),
         real_window_test.WINDOW_TIMEOUT, 0.1)
    s.click_bpm()
    s.typed_then_copied("+1=", "17")


STEPS = [
    typed_keys_reach_the_display,
    main_window_survives_maximize,
    tap_tempo_survives_maximize,
]


if __name__ == "__main__":
    real_window_test.__doc__ = __doc__
    sys.exit(real_window_test.main(sys.argv, WaylandSession, STEPS, stop_at_failure=True))
