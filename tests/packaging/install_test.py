#!/usr/bin/env python3
"""cmake --install as a user meets it, into a temporary DESTDIR: every
program, engine, link, menu entry, icon and manual page is there and nothing
else; the installed binaries find all their libraries; the menu entries pass
desktop-file-validate and name a command and an icon that are installed;
the icons have the sizes of their directories; man renders every page
without a warning, each program's page lists that program's keys and only
those, and every file a page names is installed; the installed drape-capture
finds its engines through its link and draws.

    install_test.py install --build-dir DIR --root DIR
    install_test.py uninstall ... (the same options)

"install" installs into ROOT (emptied first) and leaves it for the menu
start test; "uninstall" runs the uninstall target with the same DESTDIR and
checks that every installed file has gone.
"""

import argparse
import configparser
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import unittest

import layout

ARGS = None
# The build tree's full install directories (layout.install_dirs).
DIRS = None


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=300, **options)


def installed(path):
    """Where an installed path lies under the test's DESTDIR."""
    return ARGS.root + path


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(26)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    width, height, depth, colour = struct.unpack(">IIBB", header[16:26])
    return width, height, depth, colour


def render_manual(path):
    environment = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    return run(["man", "--warnings", "-l", path], env=environment)


def there_before():
    """A directory the install puts files in that is there before it, as
    share/applications is on most machines: the uninstall must leave it."""
    return DIRS.datadir + "/applications"


def directories_under(root):
    """Absolute paths (as installed, root left out) of every directory below root."""
    return {"/" + os.path.relpath(os.path.join(directory, name), root)
            for directory, subdirectories, _ in os.walk(root) for name in subdirectories}


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(ARGS.root, ignore_errors=True)
        os.makedirs(installed(there_before()))
        # Installed twice, as after a rebuild: the second install finds the
        # first one's directories, and they are still the install's own.
        for _ in range(2):
            result = run(["cmake", "--install", ARGS.build_dir],
                         env=dict(os.environ, DESTDIR=ARGS.root))
            if result.returncode != 0:
                raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)
        cls.expected = layout.expected_files(DIRS)

    def of_kind(self, *kinds):
        return [(path, detail) for path, (kind, detail) in sorted(self.expected.items())
                if kind in kinds]

    def test_every_file_and_nothing_else(self):
        problems = layout.compare(layout.files_under(ARGS.root), self.expected)
        self.assertEqual(problems, [], "the install differs from what it should be:\n"
                         + "\n".join(problems))

    def test_executables_find_their_libraries(self):
        for path, _ in self.of_kind(layout.PROGRAM, layout.ENGINE):
            with self.subTest(path=path):
                self.assertTrue(os.access(installed(path), os.X_OK), "not executable")
                result = run(["ldd", installed(path)])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertNotIn("not found", result.stdout)

    def test_capture_runs_its_engines_through_its_link(self):
        (link, _), = self.of_kind(layout.LINK)
        target = os.readlink(installed(link))
        self.assertFalse(os.path.isabs(target), "the link must hold wherever the prefix is moved")
        self.assertEqual(os.path.normpath(os.path.join(os.path.dirname(link), target)),
                         layout.capture_dir(DIRS) + "/" + layout.CAPTURE)
        picture = os.path.join(os.path.dirname(ARGS.root), "installed-capture.png")
        result = run([installed(link), "drapeC", "--frames", "2", "--size", "32x24", "--out", picture])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(png_size(picture)[:2], (32, 24))
        os.remove(picture)

    def test_menu_entries(self):
        for path, program in self.of_kind(layout.MENU_ENTRY):
            with self.subTest(program=program):
                result = run(["desktop-file-validate", installed(path)])
                self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
                entry = configparser.ConfigParser(interpolation=None)
                entry.optionxform = str
                entry.read(installed(path), encoding="utf-8")
                entry = entry["Desktop Entry"]
                self.assertEqual(shlex.split(entry["Exec"]), [DIRS.gamesdir + "/" + program],
                                 "the menu starts the installed program by its full path")
                self.assertEqual(entry["StartupWMClass"], program)
                self.assertEqual(entry["Icon"], program)
                self.assertTrue(entry["Comment"] and entry["Comment"] != entry["Name"])

    def test_icons_have_their_directories_sizes(self):
        for path, size in self.of_kind(layout.ICON):
            with self.subTest(path=path):
                width, height, depth, colour = png_size(installed(path))
                self.assertEqual((width, height), (size, size))
                self.assertEqual((depth, colour), (8, 6), "8-bit RGBA, for the rounded corners")

    def test_manual_pages_render_and_name_installed_files(self):
        for path, name in self.of_kind(layout.MANUAL):
            with self.subTest(page=path):
                result = render_manual(installed(path))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                text = result.stdout
                self.assertRegex(text, r"NAME\n\s+%s\s+-\s+\S" % re.escape(name))
                for section in ("SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "FILES", "SEE ALSO"):
                    self.assertRegex(text, r"(?m)^%s$" % section)
                files = re.search(r"(?ms)^FILES$(.*?)^\S", text).group(1)
                named = re.findall(r"(?m)^\s+(/\S+)$", files)
                self.assertIn(path, named, "the page does not name itself")
                for named_path in named:
                    pattern = re.compile(re.escape(named_path).replace(r"\*", "[^/]+") + "$")
                    self.assertTrue(any(pattern.match(p) for p in self.expected),
                                    "the page names %s, which is not installed" % named_path)

    def test_each_program_page_lists_its_own_keys(self):
        source = layout.program_docs.load()
        for path, program in self.of_kind(layout.MANUAL):
            if program not in source["program"]:
                continue
            with self.subTest(program=program):
                text = render_manual(installed(path)).stdout
                keys = re.search(r"(?ms)^KEYS$(.*?)^\S", text).group(1)
                column = source["program"][program]["keys"]
                for row in source["key"]:
                    action = layout.program_docs.action(row, column)
                    listed = re.search(r"(?m)^ {7}%s( |$)" % re.escape(row["keys"]), keys)
                    if action == layout.program_docs.NOTHING:
                        self.assertIsNone(listed, "%s does nothing here" % row["keys"])
                    else:
                        self.assertIsNotNone(listed, "%s is not listed" % row["keys"])
                self.assertNotRegex(keys, r"(?m)(^|\s)(same|—)$", "an action left unresolved")
                self.assertIn(source["program"][program]["step"], keys)


    def test_capture_page_gives_every_option_as_the_readme_does(self):
        (page, _), = [(path, name) for path, name in self.of_kind(layout.MANUAL)
                      if name == layout.CAPTURE]
        text = render_manual(installed(page)).stdout
        options = re.search(r"(?ms)^OPTIONS$(.*?)^\S", text).group(1)
        # One line of words: words broken at the line's end joined again.
        options = " ".join(re.sub("\u2010\n\\s*", "", options).split())
        readme = (layout.SOURCE_DIR / "README.md").read_text(encoding="utf-8")
        rows = re.findall(r"(?m)^\| `(-[^`]+)` \| (.+) \|$", readme)
        self.assertIn("--frames N", [usage for usage, _ in rows], "the README has no option table")
        for usage, meaning in rows:
            with self.subTest(option=usage):
                self.assertIn(" ".join((usage + " " + meaning).split()), options)


class Uninstall(unittest.TestCase):
    def test_uninstall_removes_every_installed_file(self):
        self.assertTrue(layout.files_under(ARGS.root), "nothing is installed to remove")
        result = run(["cmake", "--build", ARGS.build_dir, "--target", "uninstall"],
                     env=dict(os.environ, DESTDIR=ARGS.root))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(sorted(layout.files_under(ARGS.root)), [])
        # Every directory the install created has gone; the one that was
        # there before, and those above it, stay.
        kept = set()
        path = there_before()
        while path != "/":
            kept.add(path)
            path = os.path.dirname(path)
        self.assertEqual(sorted(directories_under(ARGS.root)), sorted(kept))
        shutil.rmtree(ARGS.root)


def main():
    global ARGS, DIRS
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("install", "uninstall"))
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--root", required=True, help="the DESTDIR")
    ARGS = parser.parse_args()
    ARGS.root = os.path.abspath(ARGS.root)
    DIRS = layout.install_dirs(ARGS.build_dir)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(
        Install if ARGS.what == "install" else Uninstall)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
