#!/usr/bin/env python3
"""What the Orca screen reader says of tembrix05, run as a blind user would.

Usage: screen_reader_test.py PROGRAM CLOSER

Runs itself again inside a private session bus (dbus-run-session) and starts
there, all its own: an Xvfb with openbox, a speech-dispatcher whose only
output module writes each text to a file (no sound device is needed; the
stock set-up waits for one and Orca freezes), Orca from Debian with its
default settings, a preferences folder and a debug log of its own, and the
program. Keys go in through XTEST as a keyboard's do; after each key the
test waits until Orca has been quiet a while, then checks what Orca said
since the key (the log's SPEECH OUTPUT lines, which Orca writes as it hands
each text to the speech server). Exits 77 (a skip) only where Orca cannot
start here.

To add a check, write a function taking a Reader and append it to CHECKS.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window_test import Failure, Keyboard, Session, WINDOW_TIMEOUT, die_with_this_script, poll  # noqa: E402

SKIP = 77
INNER = "TEMBRIX_SCREEN_READER_BUS"
ORCA_START_TIMEOUT = 60.0
QUIET = 0.7          # Orca is done with a key after this much silence (s)
AFTER_KEY = 0.4      # the least wait after a key (s)
KEY_LIMIT = 8.0      # the longest wait after a key (s)

# Orca, loaded from its own script with two of its functions replaced: it
# looks for other Orcas of this user by process name and refuses to start
# beside one (or, with --replace, kills them), and it renames its process
# so that others find it. This Orca neither sees nor is seen by anyone
# else's. Its debug log is line-buffered, so that the test reads each line
# as it is written.
ORCA_LAUNCHER = r'''
import importlib.machinery, importlib.util, sys
log, prefs = sys.argv[1], sys.argv[2]
sys.argv = ["orca", "--user-prefs", prefs, "--disable", "braille"]
loader = importlib.machinery.SourceFileLoader("orca_script", "/usr/bin/orca")
orca_script = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_script", loader))
loader.exec_module(orca_script)
orca_script.otherOrcas = lambda: []
orca_script.setProcessName = lambda name: True
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1)
sys.exit(orca_script.main())
'''

SPEECHD_CONF = '''LogLevel 3
LogDir "{logs}"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
'''

# speech-dispatcher's generic module runs this for every text, with the
# text in $DATA (its quotes escaped for the shell).
FILE_MODULE_CONF = '''GenericExecuteSynth "printf '%s\\\\n' '$DATA' >> {out}"
GenericDelimiters ""
GenericMaxChunkLength 100000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
'''

# "12:00:00.000 - SPEECH OUTPUT: 'text'" and the voice: " voice=name" and a
# {...} or [{...}].
SPEECH_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\[?\{.*\}\]?)?\s*$")


# The Orca whose speech the checks expect, word for word.
CHECKED_ORCA = "43"


def orca_version():
    """Orca's major version, from its own --version; None where it says none."""
    try:
        out = subprocess.run(["/usr/bin/orca", "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=30).stdout.decode(errors="replace")
    except (OSError, subprocess.TimeoutExpired):
        return None
    found = re.search(r"(\d+)\.\d+", out)
    return found.group(1) if found else None


def skip(why):
    print(f"SKIP: {why}")
    return SKIP


class Reader(Session):
    """A Session whose desktop also runs a window manager, a speech server
    and Orca, started before the program as a user's desktop has them."""

    def start(self):
        self.display = self._start_xvfb()
        self.tool_env = dict(os.environ, DISPLAY=self.display)
        self.keyboard = Keyboard(self.display)
        self.runtime = os.path.join(self.home, "run")
        os.mkdir(self.runtime, 0o700)
        self.desktop_env = dict(self.tool_env, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                                XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                                XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                                XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                                LANG="C.UTF-8", LC_ALL="C.UTF-8", GTK_USE_PORTAL="0")
        self.helpers = []
        self.helpers.append(self._spawn(["openbox", "--sm-disable"], "openbox"))
        self._start_speech_server()
        self._start_orca()
        self._launch()
        self.quiet()

    def _spawn(self, argv, name):
        log = open(os.path.join(self.home, f"{name}.log"), "w")
        return subprocess.Popen(argv, env=self.desktop_env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, preexec_fn=die_with_this_script)

    def _start_speech_server(self):
        conf = os.path.join(self.home, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        self.speech_file = os.path.join(self.home, "spoken.txt")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(logs=self.home))
        with open(os.path.join(conf, "modules", "file.conf"), "w") as f:
            f.write(FILE_MODULE_CONF.format(out=self.speech_file))
        socket_dir = os.path.join(self.runtime, "speech-dispatcher")
        os.makedirs(socket_dir)
        socket = os.path.join(socket_dir, "speechd.sock")
        self.desktop_env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self.helpers.append(self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                                         "--communication-method", "unix_socket", "--socket-path", socket],
                                        "speechd"))
        poll("speech-dispatcher's socket", lambda: os.path.exists(socket), WINDOW_TIMEOUT)

    def _start_orca(self):
        launcher = os.path.join(self.home, "orca_launcher.py")
        with open(launcher, "w") as f:
            f.write(ORCA_LAUNCHER)
        prefs = os.path.join(self.home, "orca-prefs")
        os.mkdir(prefs)
        self.orca_log = os.path.join(self.home, "orca-debug.log")
        self.orca = self._spawn(["/usr/bin/python3", launcher, self.orca_log, prefs], "orca")
        self.helpers.append(self.orca)
        deadline = time.monotonic() + ORCA_START_TIMEOUT
        while "Screen reader on." not in self.said():
            if self.orca.poll() is not None or time.monotonic() > deadline:
                raise OrcaCannotStart(self._orca_trouble())
            time.sleep(0.1)

    def _orca_trouble(self):
        out = []
        for name in ("orca.log", "orca-debug.log"):
            try:
                with open(os.path.join(self.home, name), errors="replace") as f:
                    out += f.read().strip().splitlines()[-4:]
            except OSError:
                pass
        state = "exited" if self.orca.poll() is not None else f"said nothing in {ORCA_START_TIMEOUT:g} s"
        return f"Orca {state}: " + " / ".join(out)

    def _program_env(self):
        env = super()._program_env()
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)   # Orca itself must switch Qt's bridge on
        return env

    def close(self):
        for proc in reversed(getattr(self, "helpers", [])):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        super().close()

    # What Orca said --------------------------------------------------------

    def said(self):
        """Every text Orca has spoken so far, in order."""
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(SPEECH_LINE.match, f) if m]
        except OSError:
            return []

    def quiet(self, least=AFTER_KEY):
        """Waits until Orca has said nothing new for QUIET seconds."""
        time.sleep(least)
        count, since = len(self.said()), time.monotonic()
        deadline = since + KEY_LIMIT
        while time.monotonic() - since < QUIET and time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.said())
            if now != count:
                count, since = now, time.monotonic()

    def held_chord(self, *keys, gap=0.05):
        """A chord at a hand's pace. With Orca watching the keyboard, an
        Alt+letter typed a few milliseconds apart is at times lost."""
        codes = [self.keyboard.code(key) for key in keys]
        for code in codes:
            self.keyboard.down(code, gap)
        for code in reversed(codes):
            self.keyboard.up(code, gap)

    def hear(self, *keys, tap_gap=None):
        """Presses the keys (X key names, "shift+Tab"; plain characters are
        typed), each followed by Orca's speech unless tap_gap spaces them
        evenly without waiting, and returns what Orca said meanwhile."""
        before = len(self.said())
        for key in keys:
            started = time.monotonic()
            if len(key) == 1:
                self.type_text(key)
            elif "+" in key[1:]:
                self.held_chord(*key.split("+"))
            else:
                self.press(key)
            if tap_gap is None:
                self.quiet()
            else:
                time.sleep(max(0.0, tap_gap - (time.monotonic() - started)))
        self.quiet()
        return self.said()[before:]


class OrcaCannotStart(Exception):
    pass


def heard(said, pattern, what):
    """The first text said that matches pattern; fails with all that was said."""
    for text in said:
        if re.search(pattern, text):
            return text
    raise Failure(f"{what}: nothing said matched {pattern!r}; Orca said {said}")


def not_heard(said, pattern, what):
    for text in said:
        if re.search(pattern, text):
            raise Failure(f"{what}: Orca said {text!r}; all it said: {said}")


# Checks, in order, on one running program ------------------------------------
# At the start the focus is on the number of bars; Tab goes on to its
# signature button, the beats per bar and theirs, Bpm, the note-type list,
# the display and then the keys, Backspace first.

def check_results_are_said_where_the_focus_is(r):
    r.hear(*["Tab"] * 7)
    heard(r.hear("1", "2", "+", "3"), r"^3\s*$", "typing 3 on the Backspace key")
    heard(r.hear("="), r"^notification 15\.?$", "the result of 12+3= with the focus on a key")
    said = r.hear("shift+Tab")
    heard(said, r"^Calculation read only text", "Shift+Tab to the display")
    heard(said, r"^15\.?$", "the display's number as it takes the focus")
    said = r.hear("KP_Enter")
    heard(said, r"^Calculation read only text", "where am I on the display")
    heard(said, r"^15\.?$", "where am I on the display")
    heard(r.hear("KP_Up"), r"^15$", "flat review of the display's line")
    heard(r.hear("Delete"), r"^notification 0\.?$", "Clear (Delete)")
    r.hear("alt+c", "Right", "Right")                     # Constants > Hertz > Note length > A0
    heard(r.hear("Return"), r"^notification 27\.5\.?$", "the constant A0 chosen from its menu")
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=r.tool_env, input=b"42", check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    heard(r.hear("ctrl+v"), r"^notification 42\.?$", "Paste (Ctrl+V) with 42 on the clipboard")
    print("ok   the results of =, Clear, a constant and Paste are said; the display reads its number on demand")


def check_a_conversion_is_said(r):
    r.hear("shift+Tab", "shift+Tab")                      # the note-type list, then Bpm
    said = r.hear("Right")                                # 42 Bpm in seconds: 4 beats of 60/42 s
    heard(said, r"^Seconds", "Right to Seconds")
    heard(said, r"^notification 5\.714285714285714285714285714", "the conversion to Seconds")
    print("ok   a conversion is said")


def check_arrows_stay_on_the_panel_shown(r):
    said = r.hear("Down", "Down", "Up")
    not_heard(said, r"Sound units|^Pa\b|^Watts|^notification", "arrows on the Musical panel")
    heard(r.hear("Left"), r"^Bpm", "Left back to Bpm")
    print("ok   the arrows stay among the units shown")


def check_the_note_type_list(r):
    said = r.hear("Tab")
    heard(said, r"^Note type combo box", "Tab to the note-type list")
    heard(said, r"^Normal note", "the list's choice as it takes the focus")
    heard(r.hear("Down"), r"^Double note", "Down in the list")
    said = r.hear("KP_Enter")
    heard(said, r"Double note", "where am I on the list")
    not_heard(said, r"^down$", "where am I on the list")
    r.hear("Up")
    print("ok   the note-type list says its choice and its changes")


def check_keys_say_what_they_do(r):
    said = r.hear("Tab", "Tab")
    heard(said, r"^Backspace push button", "Tab to Backspace")
    heard(said, r"^Deletes the last digit typed", "Backspace's description")
    said = r.hear(*["Tab"] * 13)
    heard(said, r"^Power push button", "Tab to Power")
    heard(said, r"^Raises the number to the power of the next number", "Power's description")
    not_heard(said, r"caret|\bs s\b|plus slash", "the keys' descriptions")
    print("ok   the keys say what they do")


def check_f10_menus_read_like_alt_letters(r):
    said = r.hear("F10", "Right", "Right")
    heard(said, r"^Copy", "F10")
    heard(said, r"^Musical Measurement", "Right into the Mode menu")
    heard(said, r"^Functions", "Right into the Defaults menu")
    not_heard(said, r"text\.?$|push button", "the menus after F10")
    r.hear("Escape", "Escape", "Escape")
    print("ok   F10's menus are read as Alt+letter's")


def check_tap_tempo(r):
    said = r.hear("alt+m", "Down", "Down", "Return")
    heard(said, r"^Tap area push button", "the Tap Tempo window opening")
    said = r.hear("space", "space", "space", "space", "space", tap_gap=0.5)
    heard(said[-1:], r"^notification 1[12]\d\.\d Bpm, 5 taps", "the tempo after five Space taps")
    heard(r.hear("KP_Enter"), r"^Tap area push button 1[12]\d\.\d Bpm, 5 taps", "where am I on the tap area")
    heard(r.hear("Tab"), r"^Use push button", "Tab to Use")
    heard(r.hear("Tab", "Tab"), r"^Double the tempo push button", "Tab to x2")
    heard(r.hear("space"), r"^notification 2[2-4]\d\.\d Bpm, 5 taps \(\u00d72\)", "x2 pressed with Space")
    r.hear("Escape")
    print("ok   Tap Tempo counts Space taps and says the tempo")


CHECKS = [
    check_results_are_said_where_the_focus_is,
    check_a_conversion_is_said,
    check_arrows_stay_on_the_panel_shown,
    check_the_note_type_list,
    check_keys_say_what_they_do,
    check_tap_tempo,
    check_f10_menus_read_like_alt_letters,
]


def run_inside_bus(program, closer):
    reader = Reader(program, closer)
    try:
        try:
            reader.start()
        except OrcaCannotStart as why:
            return skip(f"Orca cannot start here: {why}")
        failed = 0
        for check in CHECKS:
            try:
                check(reader)
            except Failure as failure:
                failed += 1
                print(f"FAIL {check.__name__}: {failure}")
        spoken = open(reader.speech_file, errors="replace").read() if os.path.exists(reader.speech_file) else ""
        if "Screen reader on" not in spoken:
            failed += 1
            print("FAIL the speech server's file never got Orca's speech")
        if failed and os.environ.get("TEMBRIX_KEEP_LOGS"):
            kept = tempfile.mkdtemp(prefix="tembrix-orca-logs-")
            shutil.copytree(reader.home, kept, dirs_exist_ok=True, ignore_dangling_symlinks=True)
            print(f"     logs kept in {kept}")
        return 1 if failed else 0
    finally:
        reader.close()


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    missing = [tool for tool in ("dbus-run-session", "speech-dispatcher", "openbox", "xclip")
               if shutil.which(tool) is None]
    if not os.path.exists("/usr/bin/orca"):
        missing.insert(0, "orca")
    if missing:
        return skip(f"Orca cannot start here: {', '.join(missing)} missing")
    version = orca_version()
    if version != CHECKED_ORCA:
        return skip(f"the checks are written for what Orca {CHECKED_ORCA} says with Qt 6.4 (Debian 12); "
                    f"Orca {version or 'of an unknown version'} phrases and times its speech otherwise")
    if os.environ.get(INNER) != "1":
        runtime = tempfile.mkdtemp(prefix="tembrix-orca-")
        try:
            env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "AT_SPI", "SPEECHD"))}
            env.update(XDG_RUNTIME_DIR=runtime, **{INNER: "1"})
            return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + argv[1:],
                                  env=env).returncode
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
    started = time.monotonic()
    try:
        code = run_inside_bus(argv[1], argv[2])
    except Failure as failure:
        print(f"FAIL screen reader: {failure}")
        return 1
    print(f"     ({time.monotonic() - started:.1f} s)")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
