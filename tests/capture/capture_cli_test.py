#!/usr/bin/env python3
"""drape-capture as a user meets it: every bad input is told clearly and
leaves no file behind, numbered pictures and animations come out whole,
an interrupted capture removes what it had started, whatever it was doing,
and a seed makes a capture reproducible.

    capture_cli_test.py PATH/TO/drape-capture PATH/TO/unreadable_own_path.so PROGRAMS PUSHED

The library, loaded with LD_PRELOAD, hides /proc/self/exe from the launcher.
PROGRAMS are the programs' names, comma-separated, in order; PUSHED is one
whose cloth is pushed at random, so that its seed decides what it draws.
"""

import errno
import glob
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

CAPTURE = None
UNREADABLE_OWN_PATH = None
PROGRAMS = []
PUSHED = None

# A capture this long draws for tens of minutes: one that ends within
# BEFORE_DRAWING seconds has stopped before its frames.
ENDLESS = ["--frames", "999999", "--size", "16x16"]
BEFORE_DRAWING = 60


def run(*arguments, cwd=None, timeout=240, **more):
    return subprocess.run([CAPTURE, *arguments], cwd=cwd, capture_output=True, text=True, timeout=timeout, **more)


def run_endless(program, *arguments, **more):
    """A capture of ENDLESS frames, which must fail before drawing them."""
    return run(program, *ENDLESS, *arguments, timeout=BEFORE_DRAWING, **more)


def no_core_file():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run_bytes(*arguments):
    """run(), with standard error as the bytes the command wrote."""
    return subprocess.run([CAPTURE, *arguments], capture_output=True, timeout=240)


def signal_set(pid, field):
    """The signals of /proc/PID/status's FIELD (SigCgt: caught, SigIgn:
    ignored, SigPnd and ShdPnd: pending), as a set of numbers."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                mask = int(line.split()[1], 16)
                return {number for number in range(1, 65) if mask >> (number - 1) & 1}
    raise AssertionError(f"no {field} in /proc/{pid}/status")


def process_state(pid):
    """R running, S sleeping, ... from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rpartition(")")[2].split()[0]


def open_writer(test, process, fifo):
    """The FIFO opened for writing once the capture has it open for
    reading, without waiting for ever should it end first."""
    deadline = time.monotonic() + 120
    while True:
        try:
            return os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            if error.errno != errno.ENXIO:
                raise
        if process.poll() is not None:
            test.fail("the capture ended before reading its key script: " + process.stderr.read())
        test.assertLess(time.monotonic(), deadline, "the capture never opened its key script")
        time.sleep(0.01)


def wait_for(test, process, condition, what):
    deadline = time.monotonic() + 120
    while not condition():
        if process.poll() is not None:
            test.fail(f"the capture ended before {what}")
        test.assertLess(time.monotonic(), deadline, f"the capture never {what}")
        time.sleep(0.01)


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

    def staged(self):
        """The files a capture under way has written into its private directory."""
        return [name for directory in glob.glob(os.path.join(self.out, ".drape-capture-*"))
                for name in os.listdir(directory)]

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
            (["drape_unknown", "--out", out], 2,
             "drape-capture: unknown program 'drape_unknown': one of " + ", ".join(PROGRAMS)),
            (["--frames", "10"], 2, "drape-capture: the program comes first"),
            ([], 2, "drape-capture: which program? One of " + ", ".join(PROGRAMS) + "."),
            (["drapeA", "--frames", "0", "--out", out], 2,
             "drape-capture: --frames needs a whole number of frames from 1 to 999999, not '0'"),
            (["drapeB", "--frames", "-20", "--out", out], 2,
             "drape-capture: --frames needs a whole number of frames from 1 to 999999, not '-20'"),
            (["drapeC", "--keys", keys, "--out", out], 2,
             f"drape-capture: {keys}:2: expected down, up or tap after the frame number, not 'hold'"),
            (["drapeB", "--keys", extra, "--out", out], 2,
             f"drape-capture: {extra}:2: unexpected 'extra' after the key 'R'"),
            (["drapeA", "--fps", "30", "--out", out], 2, "drape-capture: unknown option '--fps'\n"),
            ([PROGRAMS[-1], "--out", os.path.join(self.out, "missing", "a.png")], 1,
             f"drape-capture: cannot write {self.out}/missing/a.png: No such file or directory"),
            (["drapeA", "--out", os.path.join(keys, "a.gif")], 1,
             f"drape-capture: cannot write {keys}/a.gif: Not a directory"),
            # An ending in capitals names no file either.
            (["drapeA", "--out", os.path.join(self.out, ".PNG")], 2,
             f"drape-capture: --out needs a path ending in .png or .gif, not '{self.out}/.PNG'"),
            (["drapeA", "--out", os.path.join(self.out, ".Gif")], 2,
             f"drape-capture: --out needs a path ending in .png or .gif, not '{self.out}/.Gif'"),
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
        # Files may grow to 8 KB only: enough for the space the capture makes
        # sure of before its first frame, not for a 640x480 picture, whose
        # write fails part way, as on a disk that fills up during the capture.
        # (SIGXFSZ ignored, the write fails with EFBIG.)
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))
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

    def test_a_name_too_long_for_the_file_system_is_refused_before_drawing(self):
        name_max = os.pathconf(self.out, "PC_NAME_MAX")
        # Numbered pictures add "-000010" to the name before its ending.
        longest_numbered = "n" * (name_max - len("-000010.png")) + ".png"
        cases = [
            (["--out", os.path.join(self.out, "a" * (name_max - 3) + ".png")], "a" * (name_max - 3) + ".png"),
            (["--every", "10", "--out", os.path.join(self.out, "n" + longest_numbered)],
             "n" + longest_numbered[:-4] + "-000010.png"),
        ]
        for arguments, refused in cases:
            with self.subTest(name=refused[:12]):
                result = run_endless("drapeA", *arguments)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr,
                                 f"drape-capture: cannot write {self.out}/{refused}: File name too long\n")
                self.assertEqual(self.left_behind(), [])

    def test_the_longest_names_the_file_system_allows_are_written(self):
        name_max = os.pathconf(self.out, "PC_NAME_MAX")
        single = "s" * (name_max - 4) + ".gif"
        numbered = "n" * (name_max - len("-000010.png")) + ".png"
        for arguments, written in (
                (["--frames", "2", "--out", os.path.join(self.out, single)], [single]),
                (["--frames", "20", "--every", "10", "--out", os.path.join(self.out, numbered)],
                 [numbered[:-4] + "-000010.png", numbered[:-4] + "-000020.png"])):
            with self.subTest(name=written[0][:12]):
                result = run("drapeC", "--size", "32x32", *arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.left_behind(), sorted(written))
                for name in written:
                    os.remove(os.path.join(self.out, name))

    def test_a_numbered_capture_writes_all_its_pictures_or_none(self):
        # Each case: the pictures there before the capture, with their
        # content, and the one that becomes a directory while it draws.
        names = ["n-000100.png", "n-000200.png", "n-000300.png"]
        for before, blocked in (({}, names[2]), ({}, names[1]),
                                ({names[0]: b"old first", names[2]: b"old third"}, names[1]),
                                ({names[0]: b"old first", names[1]: b"old second"}, names[2])):
            with self.subTest(before=sorted(before), blocked=blocked):
                place = tempfile.TemporaryDirectory(dir=self.out)
                self.addCleanup(place.cleanup)
                for name, content in before.items():
                    with open(os.path.join(place.name, name), "wb") as file:
                        file.write(content)
                process = subprocess.Popen([CAPTURE, "drapeB", "--frames", "300", "--every", "100", "--size", "32x32",
                                            "--out", os.path.join(place.name, "n.png")],
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    # Once something of the capture's own appears, its
                    # paths have been checked and its frames are drawing.
                    deadline = time.monotonic() + 120
                    while set(os.listdir(place.name)) <= set(before):
                        self.assertIsNone(process.poll(), "the capture ended before it drew")
                        self.assertLess(time.monotonic(), deadline, "the capture never started")
                        time.sleep(0.002)
                    os.mkdir(os.path.join(place.name, blocked))
                    _, stderr = process.communicate(timeout=120)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                self.assertEqual(process.returncode, 1, stderr)
                self.assertEqual(stderr, f"drape-capture: cannot write {place.name}/{blocked}: Is a directory\n")
                self.assertEqual(sorted(os.listdir(place.name)), sorted([*before, blocked]))
                for name, content in before.items():
                    with open(os.path.join(place.name, name), "rb") as file:
                        self.assertEqual(file.read(), content, name)

    def test_a_replaced_file_keeps_its_mode_and_a_new_one_gets_the_umask(self):
        def with_umask(mask):
            return lambda: os.umask(mask)

        for existing_mode, umask, expected_mode in ((0o600, 0o022, 0o600), (0o640, 0o022, 0o640),
                                                    (0o444, 0o022, 0o444), (0o666, 0o077, 0o666),
                                                    (None, 0o022, 0o644), (None, 0o027, 0o640),
                                                    (None, 0o077, 0o600)):
            for name in ("a.png", "a.gif"):
                with self.subTest(existing_mode=existing_mode, umask=umask, name=name):
                    out = os.path.join(self.out, name)
                    if existing_mode is not None:
                        with open(out, "wb") as file:
                            file.write(b"old")
                        os.chmod(out, existing_mode)
                    result = run("drapeC", "--frames", "2", "--size", "16x16", "--out", out,
                                 preexec_fn=with_umask(umask))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(stat.S_IMODE(os.stat(out).st_mode), expected_mode)
                    with open(out, "rb") as file:
                        self.assertNotEqual(file.read(3), b"old")
                    os.remove(out)
                    self.assertEqual(self.left_behind(), [])

    def test_links_at_the_output_path_are_replaced_not_written_through(self):
        # As the README says: the path gets a new file; a hard link to the
        # old one and the file a symbolic link pointed to keep the old content.
        out = os.path.join(self.out, "a.png")
        elsewhere = os.path.join(self.out, "elsewhere.png")
        for link in (os.link, os.symlink):
            with self.subTest(link=link.__name__):
                with open(elsewhere, "wb") as file:
                    file.write(b"old")
                link(elsewhere, out)
                result = run("drapeC", "--frames", "1", "--size", "16x16", "--out", out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertFalse(os.path.islink(out))
                with open(out, "rb") as file:
                    self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")
                with open(elsewhere, "rb") as file:
                    self.assertEqual(file.read(), b"old")
                self.assertEqual(self.left_behind(), ["a.png", "elsewhere.png"])
                os.remove(out)
                os.remove(elsewhere)

    @unittest.skipUnless(os.geteuid() == 0, "needs a second user: run as root, the capture runs as nobody")
    def test_another_users_file_in_a_sticky_directory_is_refused_before_drawing(self):
        # Like /tmp: anyone may create files in it, only a file's owner (or
        # the directory's) may replace it. The capture runs as nobody.
        nobody = 65534
        # nobody must reach the commands and the directory.
        tools = tempfile.TemporaryDirectory()
        self.addCleanup(tools.cleanup)
        os.chmod(tools.name, 0o755)
        launcher = os.path.join(tools.name, "drape-capture")
        shutil.copy2(CAPTURE, launcher)
        shutil.copy2(os.path.join(os.path.dirname(CAPTURE), "drape-capture-drapeA"), tools.name)
        sticky = os.path.join(tools.name, "shared")
        os.mkdir(sticky)
        os.chmod(sticky, 0o1777)
        for owner, status, message in ((0, 1, "Operation not permitted (another user's file in a directory"),
                                       (nobody, 0, "")):
            with self.subTest(owner=owner):
                out = os.path.join(sticky, "shot.png")
                with open(out, "wb") as file:
                    file.write(b"old")
                os.chown(out, owner, owner)
                os.chmod(out, 0o666)
                arguments = ENDLESS if status == 1 else ["--frames", "1", "--size", "16x16"]
                result = subprocess.run([launcher, "drapeA", *arguments, "--out", out], capture_output=True,
                                        text=True, timeout=BEFORE_DRAWING, user=nobody, group=nobody,
                                        extra_groups=[], env={**os.environ, "HOME": "/nonexistent"})
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                if status == 1:
                    self.assertTrue(result.stderr.startswith(f"drape-capture: cannot write {out}: "), result.stderr)
                self.assertEqual(os.listdir(sticky), ["shot.png"])
                with open(out, "rb") as file:
                    self.assertEqual(file.read() == b"old", status == 1)
                os.remove(out)

    def test_a_full_disk_is_told_with_the_path_and_leaves_nothing(self):
        # A small file system of its own: a tmpfs in a mount namespace of a
        # user namespace, which needs no privilege where the system allows them.
        probe = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no user namespaces here: " + probe.stderr.decode(errors="replace"))
        script = r"""
            mount -t tmpfs -o size=$1 drape-test "$2" || exit 99
            if [ "$3" = full ]; then head -c 4M /dev/zero > "$2/filler" 2>/dev/null; fi
            shift 3
            "$@" 2>&1
            echo "status $?"
            ls -A "$DISK"
        """
        disk = os.path.join(self.out, "disk")
        os.mkdir(disk)
        # Full from the start: told before the first frame. Filled during
        # the capture: ten pictures, or an animation, larger together than
        # the whole file system, which has room for the first few.
        for size, fill, name, arguments, timeout, failed in (
                ("256k", "full", "a.png", ENDLESS, BEFORE_DRAWING, r"a\.png"),
                ("256k", "full", "a.gif", ENDLESS, BEFORE_DRAWING, r"a\.gif"),
                ("16k", "empty", "a.png", ["--frames", "20", "--every", "2"], 240, r"a-0000[12][0-9]\.png"),
                ("16k", "empty", "a.gif", ["--frames", "200", "--size", "128x96"], 240, r"a\.gif")):
            with self.subTest(fill=fill, name=name):
                out = os.path.join(disk, name)
                result = subprocess.run(
                    ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", size, disk, fill,
                     CAPTURE, "drapeB", *arguments, "--out", out],
                    capture_output=True, text=True, timeout=timeout, env={**os.environ, "DISK": disk})
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 3 if fill == "full" else 2, result.stdout + result.stderr)
                self.assertRegex(lines[0], f"^drape-capture: cannot write {disk}/{failed}: No space left on device$")
                self.assertEqual(lines[1:], ["status 1", *(["filler"] if fill == "full" else [])])

    def test_a_crash_removes_what_the_capture_had_started(self):
        # A crash in the GL driver cannot be caught and carried on from, but
        # the files the capture had started go before the process ends by
        # the same signal (a picture of the crash for a debugger, when the
        # system keeps one).
        for fatal in (signal.SIGSEGV, signal.SIGBUS, signal.SIGABRT, signal.SIGILL, signal.SIGFPE):
            for name in ("long.gif", "long.png"):
                with self.subTest(signal=fatal.name, name=name):
                    elsewhere = tempfile.TemporaryDirectory()
                    self.addCleanup(elsewhere.cleanup)
                    # Pictures every 50 frames: several are written before the signal.
                    process = subprocess.Popen(
                        [CAPTURE, PUSHED, "--frames", "100000", "--size", "16x16", "--every", "50",
                         "--out", os.path.join(self.out, name)],
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=elsewhere.name,
                        preexec_fn=no_core_file)
                    try:
                        deadline = time.monotonic() + 120
                        while not self.left_behind():
                            self.assertIsNone(process.poll(), "the capture ended early")
                            self.assertLess(time.monotonic(), deadline, "the capture never started writing")
                            time.sleep(0.02)
                        # Some pictures drawn and written.
                        time.sleep(0.5)
                        process.send_signal(fatal)
                        _, stderr = process.communicate(timeout=120)
                    finally:
                        if process.poll() is None:
                            process.kill()
                            process.wait()
                    if "ASAN_OPTIONS" in os.environ:
                        # The sanitizers' own handlers, run after the
                        # capture's, end it their way.
                        self.assertLess(process.returncode, 0, stderr)
                    else:
                        self.assertEqual(process.returncode, -fatal, stderr)
                    self.assertEqual(self.left_behind(), [])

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
        result = run(PUSHED, "--frames", "20", "--every", "5", "--size", "64x48", "--seed", "3",
                     "--out", os.path.join(self.out, "d.gif"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.left_behind(), ["d.gif"])
        frames = gif_frames(os.path.join(self.out, "d.gif"))
        self.assertEqual(len(frames), 4)
        self.assertEqual(frames[0], (0, 0, 64, 48))

    def test_a_seed_makes_random_pushes_reproducible(self):
        pictures = {}
        for name, seed in (("one", "11"), ("two", "11"), ("other", "12")):
            result = run(PUSHED, "--frames", "60", "--seed", seed, "--camera", "20,0,0,-2,-5",
                         "--out", os.path.join(self.out, name + ".png"))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(self.out, name + ".png"), "rb") as file:
                pictures[name] = file.read()
        self.assertEqual(pictures["one"], pictures["two"])
        self.assertNotEqual(pictures["one"], pictures["other"])

    def test_the_cloth_hash_tells_runs_apart_to_the_bit(self):
        def cloth_hash(*arguments):
            result = run(PUSHED, "--frames", "60", "--cloth-hash", *arguments)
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

    def test_a_signal_ends_a_capture_waiting_on_its_key_script(self):
        # Nothing is written yet, and the capture waits in the kernel: for
        # a writer to open the FIFO, or for a writer's first byte. The
        # signal must end it there and then, by that signal.
        inputs = tempfile.TemporaryDirectory()
        self.addCleanup(inputs.cleanup)
        for writer in ("no writer", "a silent writer"):
            for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                with self.subTest(writer=writer, signal=signal_number.name):
                    fifo = os.path.join(inputs.name, f"{signal_number.name}-{writer[0]}.keys")
                    os.mkfifo(fifo)
                    process = subprocess.Popen(
                        [CAPTURE, "drapeA", "--frames", "5", "--size", "16x16", "--keys", fifo,
                         "--out", os.path.join(self.out, "a.png")],
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                    held = None
                    try:
                        wait_for(self, process, lambda: signal.SIGTERM in signal_set(process.pid, "SigCgt"),
                                 "caught its signals")
                        if writer == "a silent writer":
                            held = open_writer(self, process, fifo)
                        wait_for(self, process, lambda: process_state(process.pid) == "S",
                                 "waited on its key script")
                        process.send_signal(signal_number)
                        _, stderr = process.communicate(timeout=60)
                    finally:
                        if held is not None:
                            os.close(held)
                        if process.poll() is None:
                            process.kill()
                            process.wait()
                    self.assertEqual(process.returncode, -signal_number, stderr)
                    self.assertEqual(stderr, "")
                    self.assertEqual(self.left_behind(), [])

    def test_a_second_signal_ends_the_capture_at_once(self):
        # The first signal is noted, and the capture then stops after its
        # frame, saying so on standard error. Here standard error is a pipe
        # already full, so that saying so never ends: only the second
        # signal can end the capture, and its temporary files must go too.
        # It ends by the second signal, which is not always the first's kind.
        cases = [
            ("a.gif", signal.SIGINT, signal.SIGINT),
            ("a.png", signal.SIGTERM, signal.SIGTERM),
            ("a.png", signal.SIGINT, signal.SIGTERM),
        ]
        for name, first, second in cases:
            with self.subTest(output=name, first=first.name, second=second.name):
                reader, writer = os.pipe()
                os.set_blocking(writer, False)
                try:
                    while True:
                        os.write(writer, b"x" * 65536)
                except BlockingIOError:
                    pass
                os.set_blocking(writer, True)
                # Pictures every frame: a temporary file for each until the end.
                process = subprocess.Popen(
                    [CAPTURE, "drapeA", "--frames", "999999", "--every", "1", "--size", "32x32",
                     "--out", os.path.join(self.out, name)],
                    stdout=subprocess.DEVNULL, stderr=writer)
                os.close(writer)
                try:
                    started = 3 if name.endswith(".png") else 1
                    wait_for(self, process, lambda: len(self.staged()) >= started, "started writing")
                    process.send_signal(first)
                    # Once no longer pending, the first has been noted.
                    wait_for(self, process, lambda: first not in signal_set(process.pid, "SigPnd") |
                             signal_set(process.pid, "ShdPnd"), "took the first signal")
                    process.send_signal(second)
                    process.wait(timeout=60)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                        # A failed case's files must not fail the next.
                        for left in self.left_behind():
                            shutil.rmtree(os.path.join(self.out, left))
                    os.close(reader)
                self.assertEqual(process.returncode, -second)
                self.assertEqual(self.left_behind(), [])

    def test_a_signal_ignored_at_start_stays_ignored(self):
        # As under nohup (the hang-up) or started in the background by a
        # shell (the interrupt): the signal must not end the capture.
        inputs = tempfile.TemporaryDirectory()
        self.addCleanup(inputs.cleanup)
        for ignored in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=ignored.name):
                fifo = os.path.join(inputs.name, ignored.name + ".keys")
                os.mkfifo(fifo)
                out = os.path.join(self.out, ignored.name + ".png")
                process = subprocess.Popen(
                    [CAPTURE, "drapeA", "--frames", "3", "--size", "16x16", "--keys", fifo, "--out", out],
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                    preexec_fn=lambda: signal.signal(ignored, signal.SIG_IGN))
                try:
                    # The capture holds on its key script, its own signals caught.
                    wait_for(self, process, lambda: signal.SIGTERM in signal_set(process.pid, "SigCgt"),
                             "caught its signals")
                    wait_for(self, process, lambda: process_state(process.pid) == "S",
                             "waited on its key script")
                    process.send_signal(ignored)
                    held = open_writer(self, process, fifo)
                    try:
                        os.write(held, b"2 tap B\n")
                    finally:
                        os.close(held)
                    # Once more while it draws or writes.
                    process.send_signal(ignored)
                    stdout, stderr = process.communicate(timeout=240)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                self.assertEqual(process.returncode, 0, stderr)
                self.assertEqual(stderr, "")
                self.assertIn(os.path.basename(out), self.left_behind())

    def test_a_key_script_is_read_up_to_a_megabyte(self):
        # 16384 lines of 64 bytes are 1 MB: an event, then comments.
        megabyte = b"2 tap B" + b" " * 56 + b"\n" + (b"#" + b"-" * 62 + b"\n") * 16383
        self.assertEqual(len(megabyte), 1048576)
        inputs = tempfile.TemporaryDirectory()
        self.addCleanup(inputs.cleanup)
        cases = [
            ("whole.keys", megabyte, None),
            ("one-byte-more.keys", megabyte + b"#", 16385),
            ("one-line.keys", b"7" * (3 * 1048576), 1),
        ]
        for name, text, line in cases:
            with self.subTest(script=name):
                keys = os.path.join(inputs.name, name)
                with open(keys, "wb") as file:
                    file.write(text)
                result = run("drapeA", "--frames", "2", "--size", "16x16", "--keys", keys,
                             "--out", os.path.join(self.out, "a.png"))
                if line is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(self.left_behind(), ["a.png"])
                    os.remove(os.path.join(self.out, "a.png"))
                else:
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(
                        result.stderr,
                        f"drape-capture: {keys}:{line}: the key script goes on past 1048576 bytes (1 MB), "
                        "the most a key script may have\nTry 'drape-capture --help'.\n")
                    self.assertEqual(self.left_behind(), [])

    def test_what_a_message_quotes_reaches_the_terminal_as_escapes(self):
        inputs = tempfile.TemporaryDirectory()
        self.addCleanup(inputs.cleanup)

        def script(name, text):
            path = os.path.join(inputs.name, name)
            with open(path, "wb") as file:
                file.write(text)
            return path

        out = os.path.join(self.out, "a.png")
        keys_list = (b": expected one of Page Up, Page Down, W, S, Up, Down, Left, Right, A, D, I, K, L, J, O, "
                     b"P, T, H, F, G, R, B\n")
        title = script("title.keys", b"10 tap \x1b]0;owned\x07\n")
        nul = script("nul.keys", b"10 t\x00p B\n")
        long_key = script("long.keys", b"1 tap " + b"Q" * 1000000 + b"\n")
        named = script("k\x1b[8m.keys", b"10 tap Q\n")
        cases = [
            (["drapeA", "--keys", title, "--out", out],
             f"drape-capture: {title}:1: unknown key '".encode() + b"\\x1b]0;owned\\x07'" + keys_list),
            # The NUL byte is shown, and the message goes on past it.
            (["drapeA", "--keys", nul, "--out", out],
             f"drape-capture: {nul}:1: ".encode() + b"expected down, up or tap after the frame number, "
             b"not 't\\x00p'\n"),
            # A megabyte of a key name: sixty characters of it.
            (["drapeA", "--keys", long_key, "--out", out],
             f"drape-capture: {long_key}:1: unknown key '".encode() + b"Q" * 60 + "…'".encode() + keys_list),
            (["drapeA", "--keys", named, "--out", out],
             f"drape-capture: {inputs.name}/k".encode() + b"\\x1b[8m.keys:1: unknown key 'Q'" + keys_list),
            (["drapeA", "--out", "a\x1b[2J.jpg"],
             b"drape-capture: --out needs a path ending in .png or .gif, not 'a\\x1b[2J.jpg'\n"),
            (["dr\x1b[2Jx"], b"drape-capture: unknown program 'dr\\x1b[2Jx': one of "
             + ", ".join(PROGRAMS).encode() + b"\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=[argument[-30:] for argument in arguments]):
                result = run_bytes(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, message + b"Try 'drape-capture --help'.\n")
                self.assertEqual(self.left_behind(), [])

        # A path that cannot be written is named the same way.
        missing = os.path.join(self.out, "no\x1b[2Jdir", "a.png")
        result = run_bytes("drapeA", "--frames", "1", "--out", missing)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, f"drape-capture: cannot write {self.out}/no".encode() +
                         b"\\x1b[2Jdir/a.png: No such file or directory\n")


if __name__ == "__main__":
    CAPTURE = os.path.abspath(sys.argv.pop(1))
    UNREADABLE_OWN_PATH = os.path.abspath(sys.argv.pop(1))
    PROGRAMS = sys.argv.pop(1).split(",")
    PUSHED = sys.argv.pop(1)
    unittest.main(verbosity=2)
