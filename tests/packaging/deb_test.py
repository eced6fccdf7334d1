#!/usr/bin/env python3
"""The Debian package as the deb preset builds it (cmake --workflow --preset
deb), in a build tree of the test's own: one .deb whose fields are filled
in, whose dependencies come from dpkg-shlibdeps (every library a binary
needs, with its version) plus what is loaded by name, whose contents are
exactly the install's, binaries stripped, the link kept, and which lintian,
Debian's package checker, accepts: no error, no warning, and none of the
hardening and stripping notes.

    deb_test.py --source-dir DIR --work DIR
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import layout

ARGS = None

# Libraries the binaries link (SDL2, GLVND's OpenGL, GLU, Xlib, PNG, GIF,
# the C and C++ runtimes), by the packages that hold them on Debian 12; those
# whose packages say which version has each symbol come with the least
# version that has every symbol used. And what is loaded by name at run time.
LINKED = ("libsdl2-2.0-0", "libopengl0", "libglu1-mesa", "libx11-6", "libpng16-16", "libgif7",
          "libc6", "libstdc++6")
VERSIONED = ("libsdl2-2.0-0", "libpng16-16", "libgif7", "libc6", "libstdc++6")
LOADED = ("libgl1", "libgl1-mesa-dri", "libegl1")
# The X core fonts of the message boxes: without them a program goes on.
RECOMMENDED = ("xfonts-base",)
# lintian's notes (shown with -I) that the package must not have either: the
# hardening Debian's build flags bring, and the compiler's notes stripped.
FORBIDDEN_NOTES = ("hardening-no-bindnow", "hardening-no-fortify-functions",
                   "binary-has-unneeded-section")


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(command), result.stdout, result.stderr))
    return result.stdout


def dependencies(depends):
    """{package: version constraint or ""} of a Depends field, each
    alternative (a | b) counted as a package of its own."""
    found = {}
    for item in re.split(r"[,|]", depends):
        match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]*)\s*(\(([^)]*)\))?\s*", item)
        assert match, "a Depends item that is not a package: %r" % item
        found[match.group(1)] = match.group(3) or ""
    return found


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(ARGS.work, ignore_errors=True)
        os.makedirs(ARGS.work)
        tree = os.path.join(ARGS.work, "tree")
        run(["cmake", "-S", ARGS.source_dir, "--preset", "deb", "-B", tree])
        run(["cmake", "--build", tree, "-j2"])
        run(["cpack", "-G", "DEB", "--config", os.path.join(tree, "CPackConfig.cmake"),
             "-B", ARGS.work])
        cls.dirs = layout.install_dirs(tree)
        packages = glob.glob(os.path.join(ARGS.work, "*.deb"))
        assert len(packages) == 1, "one package expected, made: %s" % packages
        cls.deb = packages[0]
        cls.fields = {name: run(["dpkg-deb", "--field", cls.deb, name]).strip()
                      for name in ("Package", "Version", "Architecture", "Maintainer", "Section",
                                   "Priority", "Description", "Depends", "Recommends")}

    def test_name_and_fields(self):
        architecture = run(["dpkg", "--print-architecture"]).strip()
        self.assertEqual(os.path.basename(self.deb),
                         "drape_%s_%s.deb" % (self.fields["Version"], architecture))
        self.assertEqual(self.fields["Package"], "drape")
        self.assertEqual(self.fields["Architecture"], architecture)
        self.assertRegex(self.fields["Maintainer"], r"^[^<>]+ <[^<>@\s]+@[^<>\s]+>$")
        self.assertEqual((self.fields["Section"], self.fields["Priority"]), ("games", "optional"))
        summary, _, long_description = self.fields["Description"].partition("\n")
        self.assertTrue(summary and long_description.strip())

    def test_dependencies_from_the_binaries_and_loaded_by_name(self):
        depends = dependencies(self.fields["Depends"])
        for package in LINKED + LOADED:
            self.assertIn(package, depends)
        for package in VERSIONED:
            self.assertRegex(depends[package], r"^>= \S+$", package + " has no version")
        recommends = dependencies(self.fields["Recommends"])
        for package in RECOMMENDED:
            self.assertIn(package, recommends)
            self.assertNotIn(package, depends, "a recommendation made a dependency")

    def test_lintian_accepts_it(self):
        result = subprocess.run(["lintian", "--display-info", self.deb],
                                capture_output=True, text=True, timeout=600)
        self.assertNotEqual(result.returncode, 2, "lintian could not run:\n" + result.stderr)
        findings = [line for line in result.stdout.splitlines()
                    if line.startswith(("E: ", "W: "))
                    or (line.startswith("I: ") and any(" %s" % tag in line for tag in FORBIDDEN_NOTES))]
        self.assertEqual(findings, [], "lintian says:\n" + result.stdout)

    def test_contents_are_the_install(self):
        unpacked = os.path.join(ARGS.work, "unpacked")
        run(["dpkg-deb", "--extract", self.deb, unpacked])
        expected = layout.expected_files(self.dirs)
        problems = layout.compare(layout.files_under(unpacked), expected)
        self.assertEqual(problems, [], "the package differs from the install:\n"
                         + "\n".join(problems))
        for path, (kind, _) in expected.items():
            if kind in (layout.PROGRAM, layout.ENGINE):
                with self.subTest(path=path):
                    described = run(["file", "--brief", unpacked + path])
                    self.assertIn("ELF", described)
                    self.assertIn(", stripped", described)
            elif kind == layout.LINK:
                self.assertTrue(os.path.islink(unpacked + path))
                self.assertTrue(os.path.exists(unpacked + path), "the link leads nowhere")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work", required=True)
    ARGS = parser.parse_args()
    ARGS.work = os.path.abspath(ARGS.work)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Package)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
