#!/usr/bin/env python3
"""drape-capture as a user meets it: every bad input is told clearly and
leaves no file behind, numbered pictures and animations come out whole,
an interrupted capture removes what it had started, and a seed makes a
capture reproducible.

    capture_cli_test.py PATH/TO/drape-capture PATH/TO/unreadable_own_path.so

The library, loaded with LD_PRELOAD, hides /proc/self/exe from the launcher.
"""

import os
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

CAPTURE = None
UNREADABLE_OWN_PATH = None


def run(*arguments, cwd=None, timeout=240, **more):
    return subprocess.run([CAPTURE, *arguments], cwd=cwd, capture_output=True, text=True, timeout=timeout, **more)


def gif_frames(path):
    """The (left, top, width, height) of every image of a GIF, walking its blocks."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:6] == b"GIF89a", data[:6]
    flags = data[10]
    at = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
    frames = []

    def skip_sub_blocks(at):
        while data[at] != 0:
            at += data[at] + 1
        return at + 1

    while data[at] != 0x3B:
        if data[at] == 0x21:
            at = skip_sub_blocks(at + 2)
        elif data[at] == 0x2C:
            left, top, width, height, image_flags = struct.unpack("<HHHHB", data[at + 1:at + 10])
            frames.append((left, top, width, height))
            at += 10
            if image_flags & 0x80:
                at += 3 << ((image_flags & 7) + 1)
            at = skip_sub_blocks(at + 1)
        else:
            raise AssertionError(f"unexpected GIF block {data[at]:#x} at {at}")
    return frames


class CaptureCommand(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.out = self.directory.name

    def tearDown(self):
        self.directory.cleanup()

    def left_behind(self):
        return sorted(os.listdir(self.out))

    def test_bad_input_is_told_and_leaves_nothing(self):
        # The inputs lie elsewhere: the output directory must stay empty.
        inputs = tempfile.TemporaryDirectory()
        self.addCleanup(inputs.cleanup)
        keys = os.path.join(inputs.name, "keys.txt")
        with open(keys, "w") as file:
            file.write("100 down B\n140 hold B\n")
        extra = os.path.join(inputs.name, "extra.txt")
        with open(extra, "w") as file:
            file.write("# two events on one line\n10 tap R extra\n")
        out = os.path.join(self.out, "a.png")
        cases = [
            (["drapeE", "--out", out], 2, "drape-capture: unknown program 'drapeE': one of drapeA, drapeB, drapeC, drapeD"),
            (["--frames", "10"], 2, "drape-capture: the program comes first"),
            ([], 2, "drape-capture: which program? One of drapeA, drapeB, drapeC, drapeD."),
            (["drapeA", "--frames", "0", "--out", out], 2,
             "drape-capture: --frames needs a whole number of frames from 1 to 999999, not '0'"),
            (["drapeB", "--frames", "-20", "--out", out], 2,
             "drape-capture: --frames needs a whole number of frames from 1 to 999999, not '-20'"),
            (["drapeC", "--keys", keys, "--out", out], 2,
             f"drape-capture: {keys}:2: expected down, up or tap after the frame number, not 'hold'"),
            (["drapeB", "--keys", extra, "--out", out], 2,
             f"drape-capture: {extra}:2: unexpected 'extra' after the key 'R'"),
            (["drapeA", "--fps", "30", "--out", out], 2, "drape-capture: unknown option '--fps'\n"),
            (["drapeD", "--out", os.path.join(self.out, "missing", "a.png")], 1,
             f"drape-capture: cannot write {self.out}/missing/a.png: No such file or directory"),
            (["drapeA", "--out", os.path.join(keys, "a.gif")], 1,
             f"drape-capture: cannot write {keys}/a.gif: Not a directory"),
        ]
        for arguments, status, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                # A bad command line points to the help, once; a failed
                # capture has nothing to learn from it.
                self.assertEqual(result.stderr.count("--help"), 1 if status == 2 else 0, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(self.left_behind(), [])

    def test_a_failed_write_names_the_path_and_the_reason(self):
        # Files may grow to 1 KB only: every picture's write fails part way,
        # as on a full disk. (SIGXFSZ ignored, the write fails with EFBIG.)
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        for name in ("a.png", "a.gif"):
            with self.subTest(output=name):
                out = os.path.join(self.out, name)
                result = subprocess.run([CAPTURE, "drapeA", "--frames", "2", "--out", out],
                                        capture_output=True, text=True, timeout=240,
                                        preexec_fn=small_files)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr, f"drape-capture: cannot write {out}: File too large\n")
                self.assertEqual(self.left_behind(), [])

    def test_an_output_path_that_is_a_directory_is_refused_before_drawing(self):
        os.mkdir(os.path.join(self.out, "shot.png"))
        result = run("drapeA", "--frames", "5", "--out", os.path.join(self.out, "shot.png"))
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"cannot write {self.out}/shot.png: it is a directory", result.stderr)
        self.assertEqual(self.left_behind(), ["shot.png"])

    def test_the_launcher_runs_engines_only_from_its_own_directory(self):
        # Without its own path the launcher cannot know where its engines
        # are, and must not take one from the current directory instead.
        here = tempfile.TemporaryDirectory()
        self.addCleanup(here.cleanup)
        impostor = os.path.join(here.name, "drape-capture-drapeA")
        with open(impostor, "w") as file:
            file.write("#!/bin/sh\ntouch ran\n")
        os.chmod(impostor, 0o755)
        environment = dict(os.environ, LD_PRELOAD=UNREADABLE_OWN_PATH)
        # A sanitized launcher would refuse a library loaded before its runtime.
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        result = run("drapeA", "--frames", "1", "--out", os.path.join(self.out, "a.png"), cwd=here.name,
                     env=environment)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr,
                         "drape-capture: cannot find drape-capture-drapeA: it lies beside drape-capture, whose own "
                         "path is unknown (/proc/self/exe: Permission denied)\n")
        self.assertFalse(os.path.exists(os.path.join(here.name, "ran")))
        self.assertEqual(self.left_behind(), [])

    def test_help(self):
        for arguments in (["--help"], ["drapeC", "--help"]):
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith("Usage: drape-capture PROGRAM [OPTIONS] --out PATH"))

    def test_several_pictures_are_numbered_and_the_run_is_quiet_off_a_terminal(self):
        result = run("drapeB", "--frames", "25", "--every", "10", "--size", "64x48",
                     "--out", os.path.join(self.out, "b.png"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertEqual(result.stdout, "")
        self.assertEqual(self.left_behind(), ["b-000010.png", "b-000020.png", "b-000025.png"])
        with open(os.path.join(self.out, "b-000025.png"), "rb") as file:
            header = file.read(24)
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", header[16:24]), (64, 48))

    def test_an_animation_holds_the_written_frames(self):
        result = run("drapeD", "--frames", "20", "--every", "5", "--size", "64x48", "--seed", "3",
                     "--out", os.path.join(self.out, "d.gif"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.left_behind(), ["d.gif"])
        frames = gif_frames(os.path.join(self.out, "d.gif"))
        self.assertEqual(len(frames), 4)
        self.assertEqual(frames[0], (0, 0, 64, 48))

    def test_a_seed_makes_drapeD_reproducible(self):
        pictures = {}
        for name, seed in (("one", "11"), ("two", "11"), ("other", "12")):
            result = run("drapeD", "--frames", "60", "--seed", seed, "--camera", "20,0,0,-2,-5",
                         "--out", os.path.join(self.out, name + ".png"))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(self.out, name + ".png"), "rb") as file:
                pictures[name] = file.read()
        self.assertEqual(pictures["one"], pictures["two"])
        self.assertNotEqual(pictures["one"], pictures["other"])

    def test_the_cloth_hash_tells_runs_apart_to_the_bit(self):
        def cloth_hash(*arguments):
            result = run("drapeD", "--frames", "60", "--cloth-hash", *arguments)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertRegex(result.stdout, r"^[0-9a-f]{16}\n$")
            return result.stdout
        keys = os.path.join(self.out, "reset.keys")
        with open(keys, "w") as file:
            file.write("30 tap R\n")
        same = cloth_hash("--seed", "11")
        self.assertEqual(cloth_hash("--seed", "11"), same)
        self.assertNotEqual(cloth_hash("--seed", "12"), same)
        self.assertNotEqual(cloth_hash("--seed", "11", "--keys", keys), same)
        # With --out the pictures are written as well, and the hash is the same.
        self.assertEqual(cloth_hash("--seed", "11", "--out", os.path.join(self.out, "d.png")), same)
        self.assertEqual(self.left_behind(), ["d.png", "reset.keys"])

    def test_an_interrupted_capture_leaves_nothing(self):
        out = os.path.join(self.out, "long.gif")
        process = subprocess.Popen([CAPTURE, "drapeA", "--frames", "999999", "--size", "32x32", "--out", out],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            # The animation's temporary file appears once the capture runs.
            deadline = time.monotonic() + 120
            while not self.left_behind():
                if process.poll() is not None:
                    self.fail("the capture ended early: " + process.stderr.read())
                self.assertLess(time.monotonic(), deadline, "the capture never started writing")
                time.sleep(0.02)
            process.send_signal(signal.SIGTERM)
            _, stderr = process.communicate(timeout=120)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual(process.returncode, -signal.SIGTERM, stderr)
        self.assertIn("interrupted at frame", stderr)
        self.assertEqual(self.left_behind(), [])


if __name__ == "__main__":
    CAPTURE = os.path.abspath(sys.argv.pop(1))
    UNREADABLE_OWN_PATH = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
