#!/usr/bin/env python3
"""Drives the Pitch window of tembrix05 in real X windows under a private Xvfb.

Usage: pitch_window_test.py PROGRAM CLOSER

Runs on the harness of real_window_test.py: shows the Sound panel, chooses
Mode > Pitch..., types a note in its note box by keyboard, presses Enter
(its "Use"), and reads the frequency back from the main window's display
with Ctrl+C; then converts it with the Seconds button, which stands only on
the Musical panel and gives 1/f only from Hz.
"""

import sys

import real_window_test
from real_window_test import expect


def use_puts_the_note_in_hz_on_the_musical_panel(s):
    s.choose_menu("Mode", 1)              # Sound Measurement
    s.choose_menu("Mode", 6)              # Musical, Sound, Tap Tempo..., Metronome..., Delay Times..., Bars..., Pitch...
    pitch_window = s.wait_for_window_named("Pitch")[0]
    s.xdotool("windowfocus", "--sync", pitch_window)
    s.chord("alt", "n")                   # the note box's mnemonic
    s.type_text("C#3")
    s.press("Return")
    s.xdotool("windowfocus", "--sync", s.window)
    # 440 x 2^(-20/12) = 138.5913155 Hz, entered at three places.
    expect(s.copy_display(), "138.591", "display after Use of C#3")
    s.click_option("Seconds")
    # 1 / 138.591 s: the entry was in Hz, and the Musical panel is shown.
    expect(s.copy_display(), "0.0072154757523937340808566212", "138.591 Hz in seconds")


if __name__ == "__main__":
    # The harness's own main, run on this step.
    real_window_test.__doc__ = __doc__
    real_window_test.STEPS = [use_puts_the_note_in_hz_on_the_musical_panel]
    sys.exit(real_window_test.main(sys.argv))
