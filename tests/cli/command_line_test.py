#!/usr/bin/env python3
"""The command lines of tembrix05 and tembrix05-keys, run as a user would.

  command_line_test.py TEMBRIX05 TEMBRIX05_KEYS VERSION

TEMBRIX05 may be "-" when the build has no window. The programs run with no
display and Qt set to X11, so a window opened where none should be makes the
program abort instead of passing.
"""
import os
import subprocess
import sys
import unittest

PROGRAM = KEYS = VERSION = None


def run(program, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=30)


class Program(unittest.TestCase):
    def setUp(self):
        if PROGRAM == "-":
            self.skipTest("built without the window")

    def test_version_prints_the_name_and_version(self):
        for option in ("--version", "-v"):
            result = run(PROGRAM, option)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, f"Tembrix 2005 {VERSION}\n", ""), option)

    def test_help_prints_the_usage(self):
        for option in ("--help", "-h"):
            result = run(PROGRAM, option)
            self.assertEqual((result.returncode, result.stderr), (0, ""), option)
            self.assertTrue(result.stdout.startswith("Usage: tembrix05 [options]\n"), result.stdout)
            self.assertIn("--version", result.stdout)

    def test_a_mistake_is_named_and_ends_with_status_2(self):
        cases = [(["--frobnicate"], "Unknown option 'frobnicate'"),
                 (["-x"], "Unknown option 'x'"),
                 (["notes.txt"], "unexpected argument 'notes.txt'"),
                 (["-style"], "Missing value after '-style'")]
        for args, message in cases:
            result = run(PROGRAM, *args)
            self.assertEqual((result.returncode, result.stdout), (2, ""), args)
            self.assertTrue(result.stderr.startswith(f"tembrix05: {message}"), result.stderr)
            self.assertIn("tembrix05 --help", result.stderr)

    def test_qt_options_are_left_to_qt(self):
        result = run(PROGRAM, "-platform", "offscreen", "-style=fusion", "--version")
        self.assertEqual((result.returncode, result.stdout), (0, f"Tembrix 2005 {VERSION}\n"))


class KeyDriver(unittest.TestCase):
    def test_version_and_help(self):
        version = run(KEYS, "--version")
        self.assertEqual((version.returncode, version.stdout, version.stderr),
                         (0, f"tembrix05-keys (Tembrix 2005) {VERSION}\n", ""))
        usage = run(KEYS, "--help")
        self.assertEqual((usage.returncode, usage.stderr), (0, ""))
        self.assertTrue(usage.stdout.startswith("usage: tembrix05-keys "), usage.stdout)

    def test_help_runs_no_keys(self):
        # The usage and nothing else: no display line of the keys after it.
        result = run(KEYS, "--help", "1+1=")
        self.assertEqual((result.returncode, result.stdout), (0, run(KEYS, "--help").stdout))

    def test_an_unknown_option_ends_with_status_2(self):
        result = run(KEYS, "--frobnicate", "1")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn("unknown option --frobnicate", result.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    PROGRAM, KEYS, VERSION = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
