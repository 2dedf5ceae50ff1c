#!/usr/bin/env python3
"""What `cmake --install` and the Debian package put on a machine.

  staged_install_test.py CMAKE CPACK BUILD_DIR APP_ID VERSION RELEASE_DATE MAINTAINER HOMEPAGE ICON_XPM

Installs the build into a staging folder (DESTDIR) and checks the files:
the list, the desktop entry and the AppStream metadata through their
validators, the icons against the window icon pixel by pixel, the man pages,
and the program started from the entry's Exec line. Then builds the .deb
with cpack and checks its fields and contents.
"""
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

CMAKE = CPACK = BUILD = APP_ID = VERSION = RELEASE_DATE = MAINTAINER = HOMEPAGE = XPM = None
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def expected_files():
    files = {"usr/bin/tembrix05", "usr/bin/tembrix05-keys",
             f"usr/share/applications/{APP_ID}.desktop",
             f"usr/share/metainfo/{APP_ID}.metainfo.xml",
             f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
             "usr/share/man/man1/tembrix05.1", "usr/share/man/man1/tembrix05-keys.1",
             "usr/share/doc/tembrix05/DejaVu-fonts-LICENSE"}
    files |= {f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}
    return files


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=120, **kwargs)


def read_png(path):
    """Width, height and rows of RGBA tuples of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}[colour]
    assert depth == 8 and interlace == 0, path
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            pred = [0, a, b, (a + b) // 2,
                    a if abs(b - c) <= abs(a - c) and abs(b - c) <= abs(a + b - 2 * c)
                    else b if abs(a - c) <= abs(a + b - 2 * c) else c][kind]
            cur[i] = (cur[i] + pred) & 0xFF
        rows.append([tuple(cur[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        prev = cur
    return width, height, rows


def read_xpm(path):
    """Rows of RGBA tuples of the window icon's XPM (one character a pixel)."""
    with open(path) as f:
        strings = [line.split('"')[1] for line in f if line.strip().startswith('"')]
    width, height, ncolours, _ = map(int, strings[0].split())
    colours = {}
    for entry in strings[1:1 + ncolours]:
        value = entry[1:].split()[-1]
        colours[entry[0]] = (0, 0, 0, 0) if value == "None" else \
            tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    return [[colours[ch] for ch in row] for row in strings[1 + ncolours:1 + ncolours + height]]


class StagedInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.mkdtemp(prefix="tembrix-stage-")
        result = run(CMAKE, "--install", BUILD, "--prefix", "/usr", env=dict(os.environ, DESTDIR=cls.stage))
        if result.returncode != 0:
            raise AssertionError(f"cmake --install failed: {result.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.stage)

    def staged(self, relative):
        return os.path.join(self.stage, relative)

    def test_the_staged_files_are_these(self):
        found = {os.path.relpath(os.path.join(d, f), self.stage)
                 for d, _, files in os.walk(self.stage) for f in files}
        self.assertEqual(found, expected_files())

    def test_the_desktop_entry_validates_and_starts_the_program(self):
        path = self.staged(f"usr/share/applications/{APP_ID}.desktop")
        result = run("desktop-file-validate", path)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(path) as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(entry["Name"], "Tembrix 2005")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Categories"], "Utility;Calculator;")
        self.assertTrue({"tempo", "BPM", "decibel"} <= set(entry["Keywords"].split(";")))
        self.assertTrue(entry["Comment"])
        # The menu's command, found on the PATH as the desktop would find it.
        env = dict(os.environ, PATH=self.staged("usr/bin") + os.pathsep + os.environ["PATH"])
        started = run(*shlex.split(entry["Exec"]), "--version", env=env)
        self.assertEqual((started.returncode, started.stdout), (0, f"Tembrix 2005 {VERSION}\n"))

    def test_the_metadata_validates_and_names_this_release(self):
        path = self.staged(f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        result = run("appstreamcli", "validate", "--no-net", path)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The tree as a whole: the metadata's launchable is the staged desktop entry.
        result = run("appstreamcli", "validate-tree", "--no-net", self.stage)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        root = ET.parse(path).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(root.findtext("url[@type='homepage']"), HOMEPAGE)
        self.assertTrue(root.findtext("summary"))
        self.assertIsNotNone(root.find("content_rating"))
        self.assertTrue(root.findtext("screenshots/screenshot/image").startswith(HOMEPAGE))
        release = root.find("releases/release")
        self.assertEqual((release.get("version"), release.get("date")), (VERSION, RELEASE_DATE))

    def test_every_icon_is_the_window_icon_at_its_size(self):
        icon = read_xpm(XPM)
        svg = ET.parse(self.staged(f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg")).getroot()
        self.assertEqual(svg.get("viewBox"), "0 0 16 16")
        for size in ICON_SIZES:
            width, height, rows = read_png(self.staged(f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"))
            self.assertEqual((width, height), (size, size))
            scale = size // 16
            # The middle of every cell of the 16-pixel grid.
            sampled = [[rows[y * scale + scale // 2][x * scale + scale // 2] for x in range(16)] for y in range(16)]
            for y in range(16):
                for x in range(16):
                    if icon[y][x][3] == 0:
                        self.assertEqual(sampled[y][x][3], 0, f"{size}px at {x},{y} should be clear")
                    else:
                        self.assertEqual(sampled[y][x], icon[y][x], f"{size}px at {x},{y}")

    def test_the_man_pages_name_their_program_and_this_release(self):
        for page in ("tembrix05", "tembrix05-keys"):
            with open(self.staged(f"usr/share/man/man1/{page}.1")) as f:
                text = f.read()
            self.assertTrue(text.startswith(f'.TH {page.upper()} 1 "{RELEASE_DATE}" "Tembrix 2005 {VERSION}"'), page)
            name = page.replace("-", "\\-")
            self.assertIn(f"\n.SH NAME\n{name} \\- ", text, page)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="tembrix-deb-")
        result = run(CPACK, "-G", "DEB", "-B", cls.out, "--config", os.path.join(BUILD, "CPackConfig.cmake"))
        if result.returncode != 0:
            raise AssertionError(f"cpack failed: {result.stdout}{result.stderr}")
        debs = [f for f in os.listdir(cls.out) if f.endswith(".deb")]
        if len(debs) != 1:
            raise AssertionError(f"cpack made {debs}")
        cls.deb = os.path.join(cls.out, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name).stdout.strip()

    def test_the_fields_come_from_the_build_settings(self):
        self.assertEqual(self.field("Package"), "tembrix05")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Maintainer"), MAINTAINER)
        self.assertEqual(self.field("Homepage"), HOMEPAGE)

    def test_depends_names_the_libraries_the_programs_link(self):
        # Debian 13 renamed the libraries whose interface holds a time_t
        # with a "t64" ending (libqt6core6t64): either spelling is right.
        depends = {d.split()[0].removesuffix("t64") for d in self.field("Depends").split(", ")}
        self.assertTrue({"libc6", "libstdc++6", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libcurl4"} <= depends,
                        depends)

    def test_recommends_the_sound_library_opened_at_run_time(self):
        recommends = {d.split()[0] for d in self.field("Recommends").split(", ")}
        self.assertIn("libpulse0", recommends)

    def test_it_holds_the_staged_files(self):
        listing = run("dpkg-deb", "--contents", self.deb).stdout.splitlines()
        files = {line.split()[-1].removeprefix("./") for line in listing if not line.startswith("d")}
        self.assertEqual(files, expected_files())


if __name__ == "__main__":
    if len(sys.argv) != 10:
        sys.exit(__doc__)
    CMAKE, CPACK, BUILD, APP_ID, VERSION, RELEASE_DATE, MAINTAINER, HOMEPAGE, XPM = sys.argv[1:10]
    unittest.main(argv=sys.argv[:1], verbosity=2)
