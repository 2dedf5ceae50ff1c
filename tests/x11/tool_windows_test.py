#!/usr/bin/env python3
"""Drives the Tap Tempo window of tembrix05 in real X windows under a private Xvfb.

Usage: tool_windows_test.py PROGRAM CLOSER

Runs on the harness of real_window_test.py: chooses Mode > Tap Tempo..., clicks
the tap area at a steady rate, presses "Use", and, with the keyboard focus
back on the main window by itself, reads the tempo back from the display
with Ctrl+C and types a digit after it.
"""

import sys

import real_window_test
from real_window_test import WINDOW_TIMEOUT, Failure, centre, expect, poll

# In the Tap Tempo window (no menu bar: client and X window coincide).
TAP_AREA = (8, 8, 284, 150)
USE_BUTTON = (200, 168, 92, 28)
TAP_INTERVAL_MS = 300     # 200 Bpm; two clicks within 400 ms also come as a double-click
TAPS = 8


def click_in(s, window, rect):
    x, y = centre(rect)
    s.xdotool("mousemove", "--window", window, str(x), str(y), "mousedown", "1", "mouseup", "1")


# Clicks the tap area `taps` times, `interval_ms` apart, in one xdotool run.
def tap_steadily(s, window, taps, interval_ms):
    x, y = centre(TAP_AREA)
    args = []
    for _ in range(taps):
        args += ["mousemove", "--window", window, str(x), str(y), "mousedown", "1", "mouseup", "1",
                 "sleep", str(interval_ms / 1000)]
    s.xdotool(*args)


def steady_taps_then_use_put_the_tempo_on_the_display(s):
    s.choose_menu("Mode", 2)              # Musical, Sound, Tap Tempo...
    tap_window = s.wait_for_window_named("Tap Tempo")[0]
    # It belongs to the main window and carries the program's icon.
    props = s.run("xprop", "-id", tap_window, "WM_TRANSIENT_FOR", "_NET_WM_ICON")
    transient = [line for line in props.splitlines() if line.startswith("WM_TRANSIENT_FOR") and "#" in line]
    if not transient or int(transient[0].rsplit("#", 1)[1].strip(), 16) != int(s.window):
        raise Failure(f"Tap Tempo is not transient for the main window {s.window}: {transient}")
    # Qt hands X11 the sizes up to 128 pixels.
    missing = [size for size in (16, 32, 48, 64, 128) if f"Icon ({size} x {size}):" not in props]
    if missing:
        raise Failure(f"Tap Tempo's icon lacks the sizes {missing}")
    tap_steadily(s, tap_window, TAPS, TAP_INTERVAL_MS)
    click_in(s, tap_window, USE_BUTTON)
    poll("the X focus back on the main window after Use",
         lambda: s.xdotool("getwindowfocus").strip() == s.window, WINDOW_TIMEOUT)
    # The event times are the X server's, so xdotool's own delays only ever
    # lengthen an interval a little: the tempo is at most 200 and not far below.
    text = s.copy_display()
    try:
        tempo = float(text)
    except ValueError:
        raise Failure(f"display after Use is {text!r}, not a tempo") from None
    if not 180 <= tempo <= 200:
        raise Failure(f"tempo after {TAPS} taps {TAP_INTERVAL_MS} ms apart is {tempo}, expected 180 to 200")
    if len(text.partition(".")[2]) > 2:
        raise Failure(f"tempo {text!r} has more than two decimal places")
    # A typed entry, and the keyboard is the calculator's: a typed digit extends it.
    s.type_text("1")
    expect(s.copy_display(), text + "1", "display after Use and the typed key 1")


if __name__ == "__main__":
    # The harness's own main, run on these steps.
    real_window_test.__doc__ = __doc__
    real_window_test.STEPS = [steady_taps_then_use_put_the_tempo_on_the_display]
    sys.exit(real_window_test.main(sys.argv))
