#!/usr/bin/env python3
"""Drives tembrix05 through the desktop's accessibility bus, as a screen
reader does, in a real X window under a private Xvfb.

Usage: accessibility_bus_test.py PROGRAM

Runs itself again inside a private session bus (dbus-run-session), starts
the program there with Qt's accessibility bridge switched on, finds the
program's tree on the bus, checks the keypad's names, roles and
descriptions, presses 2, Plus, 3 and Equals with their Press actions and
reads 5 from the read-only text "Calculation", whose change must also have
been announced. Exits 77 (a
skip) only when no session bus or accessibility bus can be started here.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window_test import Failure, Session, WINDOW_TIMEOUT, expect, poll  # noqa: E402

SKIP = 77
INNER = "TEMBRIX_ACCESSIBILITY_BUS"

# Every calculator key by the name a listener hears, with its caption.
KEY_NAMES = {
    "0": "0", "1": "1", "2": "2", "3": "3", "4": "4", "5": "5", "6": "6", "7": "7", "8": "8", "9": "9",
    "Plus": "+", "Minus": "-", "Times": "*", "Divide": "/", "Integer divide": "\\", "Equals": "=",
    "Point": ".", "Change sign": "+/-", "Square root": "sqr", "Integer part": "int", "Round": "rnd",
    "Power": "x^y", "Mean": "btw", "Semitone shift": "ss", "Backspace": "backspace", "Clear": "cls",
    "Choose number of bars": "v", "Choose beats per bar": "v",
}


def skip(why):
    print(f"SKIP: {why}")
    return SKIP


def walk(node, depth=0):
    """Every object below node (node included), depth first."""
    if node is None or depth > 20:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


class Reader:
    """What a screen reader holds: the program's tree on the bus and the
    text changes announced on it."""

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.inserted = []
        self.app = None
        # Listening before the program starts, as a screen reader does: a
        # program sends only the events that listeners had asked for.
        pyatspi.Registry.registerEventListener(self._on_text, "object:text-changed:insert")
        self.pump()

    def attach(self, pid):
        self.app = poll("the program on the accessibility bus", lambda: self._find_app(pid), WINDOW_TIMEOUT)

    def _find_app(self, pid):
        self.pump()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:   # an application that left the bus meanwhile
                continue
        return None

    def _on_text(self, event):
        try:
            self.inserted.append((event.source.name, str(event.any_data)))
        except Exception:
            pass

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def objects(self, role):
        return [o for o in walk(self.app) if o.getRole() == role]


def check_keypad(reader):
    buttons = {}
    for button in reader.objects(reader.pyatspi.ROLE_PUSH_BUTTON):
        buttons.setdefault(button.name, button)
    missing = [name for name in KEY_NAMES if name not in buttons]
    if missing:
        raise Failure(f"no push buttons named {missing}; the tree has {sorted(buttons)}")
    # What a key does, never its caption spelt out; a digit has its name only.
    for name, caption in KEY_NAMES.items():
        description = buttons[name].description
        if (description == "") != (name == caption) or (description and caption in description):
            raise Failure(f"description of {name} ({caption}): {description!r}")
    expect(buttons["Square root"].description, "Square root of the number", "description of Square root")
    return buttons


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{button.name} has no Press action, only {names}")
    action.doAction(names.index("Press"))


def display_text(reader):
    displays = [o for o in reader.objects(reader.pyatspi.ROLE_TEXT) if o.name == "Calculation"]
    if len(displays) != 1:
        raise Failure(f"expected one text named Calculation, found {len(displays)}")
    if not displays[0].getState().contains(reader.pyatspi.STATE_FOCUSABLE):
        raise Failure("the display is not focusable")
    text = displays[0].queryText()
    return text.getText(0, text.characterCount)


def run_inside_bus(program):
    try:
        import pyatspi
    except ImportError as error:
        raise Failure(f"pyatspi is not installed ({error})") from None
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session = Session(program, None)
    try:
        reader = Reader(pyatspi)
        session.start()
        reader.attach(session.app.pid)
        buttons = poll("the keypad's buttons on the bus", lambda: check_keypad(reader), WINDOW_TIMEOUT)
        expect(display_text(reader), "0", "the display at start")
        for name in ["2", "Plus", "3", "Equals"]:
            press(buttons[name])
        poll("the display to read 5", lambda: reader.pump() or display_text(reader) == "5", WINDOW_TIMEOUT)
        poll("the announcement of 5", lambda: reader.pump() or ("Calculation", "5") in reader.inserted,
             WINDOW_TIMEOUT)
        print("ok   keys named, pressed and read through the accessibility bus")
        return 0
    finally:
        session.close()


def bus_can_start():
    """Whether org.a11y.Bus answers on this session bus."""
    try:
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return result.returncode == 0


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[4], file=sys.stderr)
        return 2
    if os.environ.get(INNER) != "1":
        if shutil.which("dbus-run-session") is None:
            return skip("dbus-run-session is missing: no session bus to read the program on")
        # The accessibility bus puts its socket under XDG_RUNTIME_DIR (else
        # in the home folder): a folder of this run's own, so that runs side
        # by side never share one.
        runtime = tempfile.mkdtemp(prefix="tembrix-a11y-")
        try:
            env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{INNER: "1"})
            return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                   argv[1]], env=env).returncode
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
    if not bus_can_start():
        return skip("the accessibility bus (org.a11y.Bus) cannot be started on the session bus")
    started = time.monotonic()
    try:
        code = run_inside_bus(argv[1])
    except Failure as failure:
        print(f"FAIL accessibility bus: {failure}")
        return 1
    print(f"     ({time.monotonic() - started:.1f} s)")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
