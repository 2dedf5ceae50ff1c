#!/usr/bin/env python3
"""Drives tembrix05 under a window manager (openbox) in a private Xvfb.

Usage: window_manager_test.py PROGRAM CLOSER

Runs on the harness of real_window_test.py, with openbox managing the
windows: a click in an inactive window activates it, as on a desktop. Taps a
tempo in Tap Tempo, makes the main window active again, then clicks "Use" in
the inactive Tap Tempo and types "*2=": the keyboard must be the
calculator's, so the display doubles the tapped tempo. Skipped where openbox
is not installed.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import real_window_test
from real_window_test import WINDOW_TIMEOUT, Failure, Skipped, die_with_this_script, poll
from tool_windows_test import USE_BUTTON, click_in, tap_steadily

TAP_INTERVAL_MS = 500     # 120 Bpm, and never a double-click
TAPS = 4
# How long a late activation of the tool by the window manager is given to
# show before the keys are typed: openbox answers within a few ms.
SETTLE_S = 0.3


class OpenboxSession(real_window_test.Session):
    def __init__(self, program, closer):
        super().__init__(program, closer)
        self.openbox = None

    def start(self):
        if not shutil.which("openbox"):
            raise Skipped("openbox is not installed")
        self.display = self._start_xvfb()
        self.tool_env = dict(os.environ, DISPLAY=self.display)
        self.keyboard = real_window_test.Keyboard(self.display)
        self.runtime = os.path.join(self.home, "run")
        os.mkdir(self.runtime, 0o700)
        self._start_openbox()
        self._launch()
        # openbox frames and places the window after it maps: a click in it
        # before that lands where the menu bar is not yet.
        poll("openbox to frame the main window",
             lambda: "=" in self.run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS", check=False), WINDOW_TIMEOUT)
        self.activate(self.window)

    def _start_openbox(self):
        env = dict(self.tool_env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=die_with_this_script)
        # A window manager announces itself on the root window.
        poll("openbox to manage the screen",
             lambda: self.openbox.poll() is None and "window id" in self.run(
                 "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), WINDOW_TIMEOUT)

    def close(self):
        super().close()
        if self.openbox and self.openbox.poll() is None:
            self.openbox.send_signal(signal.SIGTERM)
            try:
                self.openbox.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.openbox.kill()
                self.openbox.wait()

    def focus(self):
        return self.xdotool("getwindowfocus").strip()

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)
        poll(f"window {window} active", lambda: self.focus() == window, WINDOW_TIMEOUT)


def use_in_an_inactive_tool_gives_the_keyboard_to_the_calculator(s):
    s.choose_menu("Mode", 2)              # Musical, Sound, Tap Tempo...
    tap_window = s.wait_for_window_named("Tap Tempo")[0]
    s.activate(tap_window)
    tap_steadily(s, tap_window, TAPS, TAP_INTERVAL_MS)
    s.activate(s.window)
    click_in(s, tap_window, USE_BUTTON)
    poll("the X focus on the main window after Use", lambda: s.focus() == s.window, WINDOW_TIMEOUT)
    time.sleep(SETTLE_S)
    tempo = float(s.copy_display())
    s.type_text("*2=")
    doubled = s.copy_display()
    if abs(float(doubled) - 2 * tempo) > 1e-9:
        raise Failure(f"after Use of {tempo} and *2= the display is {doubled!r}; "
                      f"the keyboard was {'the calculator' if s.focus() == s.window else 'Tap Tempo'}'s")


if __name__ == "__main__":
    real_window_test.__doc__ = __doc__
    real_window_test.STEPS = [use_in_an_inactive_tool_gives_the_keyboard_to_the_calculator]
    sys.exit(real_window_test.main(sys.argv, make_session=OpenboxSession))
