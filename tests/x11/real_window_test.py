#!/usr/bin/env python3
"""Drives tembrix05 in a real X window under a private Xvfb.

Usage: real_window_test.py PROGRAM CLOSER

CLOSER is x11_close_window, which closes the program's window as a window
manager's close button would, so that the program saves its defaults.

Clicks keypad keys and option buttons at their client coordinates, types
keys, chooses menu items with the keyboard and reads the display back
through Ctrl+C and the clipboard. Every wait is a poll with a deadline; on a
timeout the step fails with what it waited for. Xvfb and the program are
always killed at the end.

To add a check, write a function taking a Session and append it to STEPS.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

# Keypad keys by caption: x, y, width, height in the client area.
KEYS = {
    "0": (220, 182, 32, 32), "+/-": (256, 182, 32, 32), ".": (292, 182, 32, 32),
    "+": (328, 182, 32, 32), "=": (364, 182, 32, 32), "sqr": (400, 182, 32, 32),
    "1": (220, 146, 32, 32), "2": (256, 146, 32, 32), "3": (292, 146, 32, 32),
    "-": (328, 146, 32, 32), "ss": (364, 146, 32, 32), "btw": (400, 146, 32, 32),
    "4": (220, 110, 32, 32), "5": (256, 110, 32, 32), "6": (292, 110, 32, 32),
    "*": (328, 110, 32, 32), "rnd": (364, 110, 32, 32), "x^y": (400, 110, 32, 32),
    "7": (220, 74, 32, 32), "8": (256, 74, 32, 32), "9": (292, 74, 32, 32),
    "/": (328, 74, 32, 32), "\\": (364, 74, 32, 32), "int": (400, 74, 32, 32),
    "backspace": (292, 34, 68, 32), "cls": (364, 34, 68, 32),
}

# Option buttons of both panels, by caption (the Sound ones where they
# stand while their panel is shown).
OPTIONS = {
    "Bpm": (24, 120, 57, 17), "Seconds": (80, 120, 73, 17), "Hz": (152, 120, 41, 17),
    "dBspl": (56, 72, 49, 17), "Pa": (128, 72, 49, 17),
    "dBm": (56, 112, 49, 17), "Watts": (128, 112, 49, 17),
    "dBu": (56, 152, 49, 17), "Vu": (128, 152, 49, 17),
    "dBV": (56, 176, 49, 17), "V": (128, 176, 49, 17),
}

# The number boxes of the Musical panel, by label: x, y, width, height in the
# client area.
BOXES = {"Number of bars": (24, 80, 61, 24), "Beats per bar": (112, 80, 61, 24)}

# Menu titles in menu-bar order, for choose_menu.
MENUS = ["Edit", "Mode", "Defaults", "Constants", "Help"]

CLIENT_WIDTH, CLIENT_HEIGHT = 441, 248
WINDOW_TIMEOUT = 30.0     # a fresh launch takes about 0.3 s; ctest may run many at once
CLIPBOARD_TIMEOUT = 5.0
KEY_GAP = 0.006           # after each key event: xdotool's 12 ms a keystroke


class Failure(Exception):
    pass


class Skipped(Exception):
    """What the test needs cannot run here: the test says why and exits 77."""


SKIP = 77


def die_with_this_script():
    """Runs in each child before exec: the kernel kills it when this script
    ends, even by SIGKILL (a ctest time-out), so no server is left behind."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def poll(what, probe, timeout, interval=0.01):
    """Calls probe until it returns something truthy; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def centre(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


class Keyboard:
    """Presses keys through the XTEST extension by keycode, each looked up
    in the X server's own keymap.

    Not through xdotool's key names: on Debian testing, xdotool presses
    Alt_L before F1, F2, F5, F10, F12 and KP_Add, so the program sees Alt+F1
    and its F1 shortcut never fires. A key whose symbol sits on the shifted
    level of its keycode ("*", "A") is sent with Shift held; one found on
    neither level fails the step rather than send another key.
    """

    ALIASES = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}
    NO_SYMBOL = 0

    def __init__(self, display_name):
        c = ctypes
        self.x11 = x11 = c.CDLL("libX11.so.6")
        self.xtst = xtst = c.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = c.c_void_p, [c.c_char_p]
        x11.XStringToKeysym.restype, x11.XStringToKeysym.argtypes = c.c_ulong, [c.c_char_p]
        x11.XKeysymToKeycode.restype, x11.XKeysymToKeycode.argtypes = c.c_ubyte, [c.c_void_p, c.c_ulong]
        x11.XkbKeycodeToKeysym.restype = c.c_ulong
        x11.XkbKeycodeToKeysym.argtypes = [c.c_void_p, c.c_ubyte, c.c_int, c.c_int]
        x11.XSync.argtypes = [c.c_void_p, c.c_int]
        x11.XCloseDisplay.argtypes = [c.c_void_p]
        xtst.XTestQueryExtension.argtypes = [c.c_void_p] + [c.POINTER(c.c_int)] * 4
        xtst.XTestFakeKeyEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"cannot open display {display_name} to send keys")
        numbers = [c.c_int() for _ in range(4)]
        if not xtst.XTestQueryExtension(self.display, *map(c.byref, numbers)):
            self.close()
            raise Failure(f"display {display_name} has no XTEST extension to send keys with")
        self.shift = self.code("shift")

    def close(self):
        """Before the server ends: Xlib ends this script when its server goes."""
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None

    def code(self, name):
        """(keycode, shifted) of a key name: an X keysym name, an alias of
        ALIASES, or one printable character (its keysym is its code)."""
        name = self.ALIASES.get(name, name)
        keysym = ord(name) if len(name) == 1 else self.x11.XStringToKeysym(name.encode())
        if keysym == self.NO_SYMBOL:
            raise Failure(f"no X key is named {name!r}")
        keycode = self.x11.XKeysymToKeycode(self.display, keysym)
        for level in (0, 1):
            if keycode and self.x11.XkbKeycodeToKeysym(self.display, keycode, 0, level) == keysym:
                return keycode, level == 1
        raise Failure(f"the X server's keymap has no key giving {name!r} plain or shifted")

    def _send(self, keycode, down):
        self.xtst.XTestFakeKeyEvent(self.display, keycode, down, 0)
        self.x11.XSync(self.display, 0)

    def down(self, code, gap=KEY_GAP):
        keycode, shifted = code
        if shifted:
            self._send(self.shift[0], True)
        self._send(keycode, True)
        time.sleep(gap)

    def up(self, code, gap=KEY_GAP):
        keycode, shifted = code
        self._send(keycode, False)
        if shifted:
            self._send(self.shift[0], False)
        time.sleep(gap)

    def tap(self, code, delay_ms):
        """One keystroke, delay_ms long from press to the next key."""
        self.down(code, delay_ms / 2000)
        self.up(code, delay_ms / 2000)


class Session:
    """One Xvfb with one running program and the tools that drive it."""

    XVFB_SCREEN = "1024x768x24"

    def __init__(self, program, closer):
        self.program = program
        self.closer = closer
        self.xvfb = None
        self.keyboard = None
        self.app = None
        self.home = tempfile.mkdtemp(prefix="tembrix-x11-")
        self.app_log = open(os.path.join(self.home, "program.log"), "w+")

    def start(self):
        self.display = self._start_xvfb()
        self.tool_env = dict(os.environ, DISPLAY=self.display)
        self.keyboard = Keyboard(self.display)
        self.runtime = os.path.join(self.home, "run")
        os.mkdir(self.runtime, 0o700)
        self._launch()

    def _launch(self):
        self.app = subprocess.Popen([self.program], env=self._program_env(),
                                    stdout=self.app_log, stderr=subprocess.STDOUT,
                                    preexec_fn=die_with_this_script)
        self.window, self.origin_y = self._find_window()
        self.xdotool("windowfocus", "--sync", self.window)

    def restart(self):
        """Closes the window as a user would (the program saves its defaults
        and ends by itself), then starts the program again in the same home."""
        self.run(self.closer, self.window)
        poll("the program to end after its window was closed", lambda: self.app.poll() is not None,
             WINDOW_TIMEOUT)
        expect(self.app.returncode, 0, "exit code after closing the window")
        self._launch()

    def stored_settings(self):
        """The program's settings file, as text ("" when there is none)."""
        path = os.path.join(self.home, ".config", "Tembrix 2005.conf")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="latin-1") as stored:
            return stored.read()

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.XVFB_SCREEN,
                 "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=die_with_this_script)
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + WINDOW_TIMEOUT
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while b"\n" not in number:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    raise Failure("timed out waiting for Xvfb to report its display")
                chunk = pipe.read(16)
                if not chunk:
                    raise Failure("Xvfb exited without reporting a display")
                number += chunk
        return ":" + number.decode().strip()

    def _program_env(self):
        env = {k: v for k, v in os.environ.items() if k != "QT_SCALE_FACTOR"}
        env.update(DISPLAY=self.display, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                   QT_ENABLE_HIGHDPI_SCALING="0", QT_FONT_DPI="96")
        # The network guard keeps the update check, due at a first start, on
        # this machine.
        if "TEMBRIX_PROGRAM_GUARD" in os.environ:
            env["LD_PRELOAD"] = os.environ["TEMBRIX_PROGRAM_GUARD"]
        return env

    def _geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window, check=False)
        fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))

    def _find_window(self):
        """The program's main window and the y of its client area in it."""
        def mapped_main_window():
            if self.app.poll() is not None:
                raise Failure(f"the program exited with {self.app.returncode} before showing a window")
            found = self.xdotool("search", "--onlyvisible", "--pid", str(self.app.pid), check=False)
            for window in found.split():
                width, height = self._geometry(window)
                if height >= CLIENT_HEIGHT:
                    return window, width, height
            return None
        window, width, height = poll("the main window to be mapped", mapped_main_window, WINDOW_TIMEOUT)
        if width != CLIENT_WIDTH:
            raise Failure(f"main window is {width} wide, expected a client area {CLIENT_WIDTH} wide")
        # The menu bar is drawn inside the top-level X window, above the client area.
        return window, height - CLIENT_HEIGHT

    def close(self):
        if self.keyboard:
            self.keyboard.close()
        for proc in (self.app, self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.app_log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def program_output(self):
        self.app_log.flush()
        self.app_log.seek(0)
        return self.app_log.read()

    # Tools -----------------------------------------------------------------

    def run(self, *args, check=True):
        try:
            result = subprocess.run(list(args), env=self.tool_env, text=True,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not finish within 30 s") from None
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check)

    # Mouse -----------------------------------------------------------------

    def _click_args(self, x, y):
        # mousemove without --sync: it hangs when the pointer is already there,
        # and events of one connection stay in order anyway.
        return ["mousemove", "--window", self.window, str(x), str(self.origin_y + y),
                "mousedown", "1", "mouseup", "1"]

    def click_client(self, x, y):
        self.xdotool(*self._click_args(x, y))

    def click_key(self, caption):
        self.click_client(*centre(KEYS[caption]))

    def click_option(self, caption):
        self.click_client(*centre(OPTIONS[caption]))

    def click_keys(self, captions, delay_ms=10):
        """Clicks keypad keys in one run of xdotool, delay_ms apart."""
        args = []
        for caption in captions:
            args += self._click_args(*centre(KEYS[caption])) + ["sleep", str(delay_ms / 1000)]
        self.xdotool(*args)

    # Keyboard ----------------------------------------------------------------

    def press(self, *keys):
        """Presses and releases each key in turn (X key names: Delete, Return,
        F1; "ctrl+c" holds Ctrl while C goes down and up)."""
        for key in keys:
            if "+" in key[1:]:
                self.chord(*key.split("+"))
            else:
                self.chord(key)

    def chord(self, *keys):
        """Holds keys down in order and lets go in reverse, as a person does."""
        codes = [self.keyboard.code(key) for key in keys]
        for code in codes:
            self.keyboard.down(code)
        for code in reversed(codes):
            self.keyboard.up(code)

    def type_text(self, text, delay_ms=10):
        """Types printable ASCII, each character a press of its own key."""
        for ch in text:
            if not " " <= ch <= "~":
                raise Failure(f"cannot type {ch!r}: only printable ASCII has a key")
            self.keyboard.tap(self.keyboard.code(ch), delay_ms)

    def choose_menu(self, menu, *items):
        """Chooses a menu item by keyboard: menu is a title of MENUS, items the
        0-based positions among the visible non-separator items, one per level
        (a later one opens the submenu of the item before)."""
        title_height = self.origin_y
        shown = set(self._visible_windows())
        self.xdotool("mousemove", "--window", self.window, "12", str(title_height // 2),
                     "mousedown", "1", "mouseup", "1")
        # Keys sent before the menu maps would reach the window instead (a
        # window manager may take a moment to let it map).
        poll("the menu to open on the click", lambda: set(self._visible_windows()) - shown, WINDOW_TIMEOUT)
        # Left moves to the previous menu (wrapping round from the first) with
        # its first item active; Right would open that item's submenu instead
        # where it has one. The first menu, opened by the click, has no item
        # active until Down.
        steps = (len(MENUS) - MENUS.index(menu)) % len(MENUS)
        keys = ["Left"] * steps if steps else ["Down"]
        for level, position in enumerate(items):
            if level:
                keys.append("Right")
            keys += ["Down"] * position
        keys.append("Return")
        self.press(*keys)

    # Clipboard ---------------------------------------------------------------

    def check_alive(self):
        if self.app.poll() is not None:
            raise Failure(f"the program exited with {self.app.returncode}")

    def clipboard(self):
        self.check_alive()
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.tool_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the clipboard owner did not answer xclip within 10 s") from None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def put_sentinel(self):
        """Puts a fresh text on the clipboard and returns it once it is there."""
        sentinel = "sentinel-" + uuid.uuid4().hex
        # xclip keeps serving the selection from a child of its own; with no
        # pipes of ours left open, run() does not wait for that child.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.tool_env,
                       input=sentinel.encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=10, check=True)
        poll("the sentinel on the clipboard", lambda: self.clipboard() == sentinel, CLIPBOARD_TIMEOUT)
        return sentinel

    def copy_display(self):
        """The display text, copied with Ctrl+C. A fresh sentinel goes on the
        clipboard first, so an earlier copy can never pass for this one."""
        sentinel = self.put_sentinel()
        self.chord("ctrl", "c")
        return poll("Ctrl+C to replace the sentinel on the clipboard",
                    lambda: (lambda text: text if text not in (None, sentinel) else None)(self.clipboard()),
                    CLIPBOARD_TIMEOUT)

    def _visible_windows(self):
        return self.xdotool("search", "--onlyvisible", "--pid", str(self.app.pid), check=False).split()

    def wait_for_popup(self, what):
        """Waits for a window of the program besides the main one, such as a menu."""
        return poll(what, lambda: [w for w in self.xdotool("search", "--onlyvisible", "--pid", str(self.app.pid),
                                                           check=False).split() if w != self.window],
                    WINDOW_TIMEOUT)

    def wait_for_window_named(self, name):
        return poll(f'a window named "{name}"',
                    lambda: self.xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False).split(),
                    WINDOW_TIMEOUT)


def expect(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


# Steps -----------------------------------------------------------------------

def clicked_sum_is_copied(s):
    s.click_keys(["2", "+", "3", "="])
    expect(s.copy_display(), "5", "display after clicking 2 + 3 =")


def clear_shortcut_then_typed_product(s):
    # Delete is the Clear shortcut; a Delete that also reached the keypad as
    # key code 46 would leave a "." behind and turn 7*6 into 0.7*6.
    s.click_option("Bpm")
    s.press("Delete")
    s.type_text("7*6")
    s.press("Return")
    expect(s.copy_display(), "42", "display after Delete, typing 7*6 and Enter")


def fast_typed_keys_all_arrive(s):
    digits = "123456789012345678901234567"    # 27 digits: inside the entry limit
    s.press("Delete")
    s.type_text(digits, delay_ms=10)
    expect(s.copy_display(), digits, "display after typing 27 digits 10 ms apart")


def fast_clicked_keys_all_arrive(s):
    # Repeated digits: two clicks on one key within 400 ms come as a double-click.
    digits = "31415926535897932384626433"
    s.click_keys(["cls"] + list(digits), delay_ms=10)
    expect(s.copy_display(), digits, "display after clicking 26 digits 10 ms apart")


def menu_clear_empties_the_display(s):
    s.click_keys(["cls", "1", "2"])
    s.choose_menu("Edit", 2)              # Copy, Paste, Clear
    s.click_keys(["3"])
    expect(s.copy_display(), "3", "display after 1 2, Edit > Clear, 3")


def menus_open_from_the_keyboard(s):
    # Alt+M opens Mode; Sound Measurement is its second item.
    s.click_keys(["cls"])
    s.chord("alt", "m")
    s.press("Down", "Return")
    s.type_text("20")                     # the focus is on dBspl now
    s.click_option("Pa")
    expect(s.copy_display(), "0.000200000000000001", "20 dBspl in Pa after Alt+M > Sound Measurement")
    # F10 opens Edit: Copy, Paste, Clear. Without the menu the keys after it
    # leave a 0 on the display all the same, so the menu must show first.
    s.press("F10")
    s.wait_for_popup("the Edit menu after F10")
    s.press("Down", "Down", "Return")
    expect(s.copy_display(), "0", "display after F10 > Edit > Clear")
    s.chord("alt", "m")
    s.press("Return")                     # back to Musical Measurement


def f1_opens_the_help_window(s):
    s.xdotool("windowfocus", "--sync", s.window)
    s.press("F1")
    s.wait_for_window_named("Tembrix 2005 Help")


def constant_from_the_menu_is_copied(s):
    s.click_keys(["cls"])
    s.choose_menu("Constants", 0, 0, 4)   # Hertz > Note length > A4
    expect(s.copy_display(), "440", "display after Constants > Hertz > Note length > A4")
    s.click_keys(["+"])
    s.choose_menu("Constants", 1, 0, 4)   # Decibel > Distances > Loud lorry
    s.click_keys(["="])
    expect(s.copy_display(), "540", "display after A4 + Loud lorry =")


def defaults_choice_survives_a_restart(s):
    # With rounding to 3 places (the default) "rnd" rounds at once; chosen
    # Manual, it takes its places as a second operand: 2.545 rnd 2 = 2.54.
    s.choose_menu("Defaults", 0, 1, 0)    # Functions > Rnd > Manual
    s.click_keys(["cls", "2", ".", "5", "4", "5", "rnd", "2", "="])
    expect(s.copy_display(), "2.54", "2.545 rnd 2 = with manual rounding")
    s.restart()
    stored = s.stored_settings()
    # QSettings writes the blank of a key name as %20.
    if "Round%20Function=0" not in stored.splitlines():
        raise Failure(f"Round Function=0 not stored at exit; the file holds {stored!r}")
    s.click_keys(["cls", "2", ".", "5", "4", "5", "rnd", "2", "="])
    expect(s.copy_display(), "2.54", "2.545 rnd 2 = after a restart")



def copy_without_a_number_empties_the_clipboard(s):
    s.xdotool("windowraise", s.window)
    s.xdotool("windowfocus", "--sync", s.window)
    s.click_keys(["cls", "1", "/", "0", "="])
    s.put_sentinel()
    s.chord("ctrl", "c")
    # No owner (xclip fails) or an empty text: either way nothing to paste.
    poll("Ctrl+C after 1/0= to empty the clipboard", lambda: s.clipboard() in (None, ""), CLIPBOARD_TIMEOUT)
    s.click_keys(["cls"])


def lone_points_in_both_boxes_around_a_trip_to(where, open_window):
    """The number boxes with a lone point typed before a rejected key, the
    focus taken to another window of the program in between: the program
    lives on, and each box falls back to the last number it accepted."""
    def step(s):
        bars, beats = centre(BOXES["Number of bars"]), centre(BOXES["Beats per bar"])

        def retype(box, text):
            s.click_client(*box)
            s.press("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
            s.type_text(text)

        s.xdotool("windowraise", s.window)   # above a window an earlier step left open
        s.xdotool("windowfocus", "--sync", s.window)
        retype(beats, "4")
        s.click_client(*bars)             # Beats per bar accepts 4
        retype(beats, ".+")               # "+" is dropped and makes "." the restore text
        open_window(s)
        poll(f"{where} to take the focus",
             lambda: s.xdotool("getwindowfocus", check=False).strip() not in ("", s.window), WINDOW_TIMEOUT)
        # A click into the inactive main window, which then gets the focus;
        # raised first, as a window manager would, since the other window
        # may cover it.
        s.xdotool("windowraise", s.window)
        s.click_client(*bars)
        s.xdotool("windowfocus", "--sync", s.window)
        s.press("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
        s.type_text(".+")
        s.click_client(*beats)            # Number of bars is rejected and keeps the focus
        s.click_client(*beats)
        s.copy_display()                  # a round trip: the program has seen the clicks and lives
        s.click_keys(["cls"])
        s.click_option("Bpm")
        s.click_keys(["cls", "1", "2", "0"])
        s.click_option("Seconds")
        expect(s.copy_display(), "0.5", f"120 Bpm in Seconds after the trip to {where} (1 bar of 4 beats)")
    step.__name__ = "lone_points_in_both_boxes_around_a_trip_to_" + where.lower().replace(" ", "_")
    return step


STEPS = [
    clicked_sum_is_copied,
    clear_shortcut_then_typed_product,
    fast_typed_keys_all_arrive,
    fast_clicked_keys_all_arrive,
    menu_clear_empties_the_display,
    constant_from_the_menu_is_copied,
    defaults_choice_survives_a_restart,
    menus_open_from_the_keyboard,
    f1_opens_the_help_window,
    copy_without_a_number_empties_the_clipboard,
    lone_points_in_both_boxes_around_a_trip_to("Help", lambda s: s.press("F1")),
    lone_points_in_both_boxes_around_a_trip_to("Tap Tempo", lambda s: s.choose_menu("Mode", 2)),
    lone_points_in_both_boxes_around_a_trip_to("Delay Times", lambda s: s.choose_menu("Mode", 4)),
]


def main(argv, make_session=None, steps=None, stop_at_failure=False):
    """Runs the steps (STEPS by default) on one session and says how each
    went; with stop_at_failure the steps after a failed one, which build on
    it, are not run."""
    # A polite stop (SIGTERM, Ctrl+C) still runs the clean-up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    failures = 0
    session = (make_session or Session)(argv[1], argv[2])
    try:
        session.start()
        for step in STEPS if steps is None else steps:
            try:
                step(session)
                print(f"ok   {step.__name__}")
            except Failure as failure:
                failures += 1
                print(f"FAIL {step.__name__}: {failure}")
                if stop_at_failure:
                    break
    except Skipped as skipped:
        print(f"SKIP: {skipped}")
        return SKIP
    except Failure as failure:
        failures += 1
        print(f"FAIL start-up: {failure}")
    finally:
        output = session.program_output() if failures else ""
        session.close()
        if output.strip():
            print("program output:\n" + output)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
