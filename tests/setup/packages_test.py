#!/usr/bin/env python3
"""setup/packages.sh's ensure_packages, run against stand-ins.

  packages_test.py PACKAGES_SH

A folder of stand-ins goes first on the PATH: dpkg-query that finds nothing
installed, id that says root or a user, apt-get that records its
environment and arguments, and sudo that resets the environment the way
sudo's default env_reset does.
"""
import os
import subprocess
import sys
import tempfile
import unittest

PACKAGES_SH = None

STAND_INS = {
    "dpkg-query": "#!/bin/sh\nexit 1\n",
    "id": '#!/bin/sh\necho "$FAKE_UID"\n',
    "apt-get": '#!/bin/sh\necho "DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >> "$APT_LOG"\n',
    # env_reset: only a few variables survive, DEBIAN_FRONTEND not among them.
    "sudo": '#!/bin/sh\nexec env -i PATH="$PATH" APT_LOG="$APT_LOG" "$@"\n',
}


class EnsurePackages(unittest.TestCase):
    def install(self, uid):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in STAND_INS.items():
                path = os.path.join(folder, name)
                with open(path, "w") as f:
                    f.write(text)
                os.chmod(path, 0o755)
            log = os.path.join(folder, "apt.log")
            env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"], FAKE_UID=str(uid), APT_LOG=log)
            env.pop("DEBIAN_FRONTEND", None)
            result = subprocess.run(["bash", "-c", 'set -euo pipefail; source "$1"; ensure_packages one two', "-",
                                     PACKAGES_SH], env=env, capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(log) as f:
                return f.read().splitlines()

    def test_apt_get_installs_noninteractively_as_root_and_through_sudo(self):
        for uid in (0, 1000):
            lines = self.install(uid)
            self.assertEqual(len(lines), 2, lines)
            self.assertTrue(lines[0].endswith(" update -qq"), lines)
            self.assertEqual(lines[1], "DEBIAN_FRONTEND=noninteractive install -y -qq --no-install-recommends one two",
                             f"uid {uid}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PACKAGES_SH = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
