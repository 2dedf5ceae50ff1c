#!/usr/bin/env python3
"""Drives the Bars window of tembrix05 in real X windows under a private Xvfb.

Usage: bars_window_test.py PROGRAM CLOSER

Runs on the harness of real_window_test.py: types a tempo on the calculator,
chooses Mode > Bars... with Alt+M and the arrow keys, types a number of bars in its box, presses
Alt+U (its "Use"), and, with the keyboard focus back on the main window by
itself, reads the length back from the display with Ctrl+C and types a digit
after it.
"""

import sys

import real_window_test
from real_window_test import WINDOW_TIMEOUT, expect, poll


def use_puts_the_length_of_bars_in_seconds_on_the_display(s):
    s.click_keys(["9", "0"])
    # Alt+M opens the Mode menu on its first item: Musical, Sound, Tap
    # Tempo..., Metronome..., Delay Times..., Bars...
    s.chord("alt", "m")
    s.wait_for_popup("the Mode menu")
    s.press("Down", "Down", "Down", "Down", "Down", "Return")
    bars_window = s.wait_for_window_named("Bars")[0]
    s.xdotool("windowfocus", "--sync", bars_window)
    s.chord("alt", "n")                   # the number of bars, its text selected
    s.type_text("2")
    s.chord("alt", "u")
    poll("the X focus back on the main window after Use",
         lambda: s.xdotool("getwindowfocus").strip() == s.window, WINDOW_TIMEOUT)
    # Two bars of 4/4 at 90 Bpm: 8 x 60 / 90 = 5.3333... s, at six places.
    expect(s.copy_display(), "5.333333", "display after Use of 2 bars of 4/4 at 90 Bpm")
    s.type_text("1")
    expect(s.copy_display(), "5.3333331", "display after Use and the typed key 1")


if __name__ == "__main__":
    # The harness's own main, run on this step.
    real_window_test.__doc__ = __doc__
    real_window_test.STEPS = [use_puts_the_length_of_bars_in_seconds_on_the_display]
    sys.exit(real_window_test.main(sys.argv))
