#!/usr/bin/env python3
"""Runs a command under a private Xvfb and exits with its status.

Usage: under_xvfb.py [--xft-dpi N] [--needs FILE]... -- COMMAND [ARG]...

The command gets DISPLAY for a fresh server (picked with -displayfd, so it
never meets another one). --xft-dpi sets the server's Xft.dpi resource, as a
desktop set to 125 % or 150 % does. --needs names a file the run needs (a
Qt plugin a package installs): when one is missing the run is skipped with
exit status 77, saying what is missing. The server always ends with this
script.
"""
import os
import select
import shutil
import subprocess
import sys
import time

SKIP = 77


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n"):
            if not select.select([pipe], [], [], max(0, deadline - time.monotonic()))[0]:
                xvfb.kill()
                sys.exit("timed out waiting for Xvfb to report its display")
            chunk = pipe.read(16)
            if not chunk:
                sys.exit("Xvfb exited without reporting a display")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def main(argv):
    xft_dpi = None
    needs = []
    while argv and argv[0] != "--":
        option, value, argv = argv[0], argv[1], argv[2:]
        if option == "--xft-dpi":
            xft_dpi = value
        elif option == "--needs":
            needs.append(value)
        else:
            sys.exit("unknown option " + option)
    command = argv[1:]
    for path in needs:
        if not os.path.exists(path):
            print("SKIPPED: %s is missing (its package is not installed on this release)" % path)
            return SKIP
    if shutil.which("Xvfb") is None:
        print("SKIPPED: no Xvfb")
        return SKIP
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        if xft_dpi is not None:
            subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                            "Xft.dpi:\t%s\n" % xft_dpi], env=env, check=True)
        return subprocess.run(command, env=env).returncode
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
