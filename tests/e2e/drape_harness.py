"""Drives one of the drape programs in its own virtual X server, like a user.

A session starts Xvfb (with key auto-repeat off, so a held key gives one
key-down), starts the program, finds its message boxes and its window, holds
keys with xdotool, takes screenshots, minimises, restores and closes the
window, and checks how the program ended. Any program built from the shell
can be driven this way: the program's path is the only thing that differs.

Every process started here is ended by its own id when the session closes.
"""

import argparse
import os
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time

WINDOW_TITLE = "Oxam's OpenGL Framework"
# How long to wait for something to show on the screen before giving up.
SCREEN_TIMEOUT = 60.0
START_QUESTION = "Start FullScreen?"
CHECK_TEST_TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                                "check_test_tools.sh")


def stop_server(server):
    """Stops an X server started by this harness.

    A terminate signal that reaches Xvfb just as it goes to sleep waiting for
    clients is only acted on at its next wake-up, and with no clients left
    there is none: the signal is sent again until the server has gone, and
    after five seconds it is killed outright.
    """
    for _ in range(50):
        if server.poll() is not None:
            return
        server.terminate()
        try:
            server.wait(timeout=0.1)
            return
        except subprocess.TimeoutExpired:
            pass
    server.kill()
    server.wait()


class HarnessError(AssertionError):
    pass


END_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def _default_end_signals():
    for number in END_SIGNALS:
        signal.signal(number, signal.SIG_DFL)


def _started_as_from_a_terminal(address_space_limit):
    """What runs in the program's process before it starts: the end signals
    at their default action and, given a number of bytes, the limit of its
    address space, as `ulimit -v` sets it."""
    def prepare():
        _default_end_signals()
        if address_space_limit is not None:
            resource.setrlimit(resource.RLIMIT_AS, (address_space_limit, address_space_limit))
    return prepare


def check_test_tools(display=None):
    """Fails, naming the missing Debian package, when the machine lacks a
    tool of these tests or, given a display, the X server lacks the fonts of
    SDL's message boxes (tests/support/check_test_tools.sh)."""
    result = subprocess.run([CHECK_TEST_TOOLS] + ([display] if display else []),
                            capture_output=True)
    if result.returncode != 0:
        raise HarnessError(result.stderr.decode())


def process_runs(pid):
    """Whether the process exists and has not ended (a zombie has)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def png_pixels(path):
    """(width, height, pixels) of a PNG, each pixel as (red, green, blue,
    alpha), rows top first, as ImageMagick reads it."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), [tuple(rgba[i:i + 4]) for i in range(0, len(rgba), 4)]


def check_window_icon(session, window, icon_path):
    """The window carries the icon of that PNG, pixel for pixel."""
    width, height, pixels = png_pixels(icon_path)
    icons = session.window_icons(window)
    check((width, height) in icons, "the window's icons are %s, not %d x %d"
          % (sorted(icons), width, height))
    different = sum(1 for a, b in zip(icons[(width, height)], pixels) if a != b)
    check(different == 0, "%d pixels of the window's icon differ from %s" % (different, icon_path))


def check(condition, message):
    if not condition:
        raise HarnessError(message)


class Screenshot:
    """An RGB image of the whole screen."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def save(self, name):
        """Keeps the image as a PNG in the test's directory, to look at after
        a failure; returns its path."""
        path = os.path.abspath(name + ".png")
        subprocess.run(["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8",
                        "rgb:-", path], input=self.rgb, check=True)
        print("screenshot kept: " + path, file=sys.stderr)
        return path

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def _offsets(self, left, top, right, bottom, step):
        """Where each pixel of the rectangle (every step-th one of every
        step-th row) starts in rgb."""
        right = self.width if right is None else right
        bottom = self.height if bottom is None else bottom
        for y in range(top, bottom, step):
            row = 3 * y * self.width
            for x in range(left, right, step):
                yield row + 3 * x

    def count(self, predicate, left=0, top=0, right=None, bottom=None, step=1):
        """Pixels of the rectangle that satisfy predicate(r, g, b); with a
        step, every step-th pixel of every step-th row."""
        rgb = self.rgb
        return sum(1 for offset in self._offsets(left, top, right, bottom, step)
                   if predicate(rgb[offset], rgb[offset + 1], rgb[offset + 2]))

    def count_differing(self, other, left=0, top=0, right=None, bottom=None, step=1):
        """Pixels of the rectangle (with a step, as count) that differ from
        another screenshot's."""
        return sum(1 for offset in self._offsets(left, top, right, bottom, step)
                   if self.rgb[offset:offset + 3] != other.rgb[offset:offset + 3])

    def differing_pixels(self, other):
        return self.count_differing(other)


def is_white(r, g, b):
    return r > 200 and g > 200 and b > 200


def is_lit(r, g, b):
    return r + g + b > 60


class DrapeSession:
    """One program in one virtual X server.

    screen: the Xvfb screen, e.g. "640x480x24"; a larger screen has no
    640 x 480 mode, so fullscreen is refused there. with_display=False starts
    no X server and runs the program with DISPLAY, WAYLAND_DISPLAY and
    XDG_RUNTIME_DIR unset. core_fonts=False
    gives the server only its built-in fonts, as on a machine without X core
    fonts, where SDL cannot show a message box.
    """

    def __init__(self, program, close_tool, screen="640x480x24", with_display=True,
                 core_fonts=True):
        self.program = program
        self.close_tool = close_tool
        self.workdir = tempfile.mkdtemp(prefix="drape-e2e-")
        self.xvfb = None
        self.process = None
        self.other_windows = []
        self.env = dict(os.environ)
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        if not with_display:
            # No Wayland compositor either: with no runtime directory none
            # can be reached.
            self.env.pop("XDG_RUNTIME_DIR", None)
        if with_display:
            check_test_tools()
            self._start_xvfb(screen, [] if core_fonts else ["-fp", "built-ins"])
            # A server without core fonts is what such a session asks for.
            if core_fonts:
                try:
                    check_test_tools(self.env["DISPLAY"])
                except HarnessError:
                    self.close()
                    raise

    # ---- processes -------------------------------------------------------

    def _start_xvfb(self, screen, options):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-r",
             "-nolisten", "tcp", "-noreset"] + options,
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise HarnessError("Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start(self, own_process_group=False, address_space_limit=None):
        """Starts the program as a terminal would: with the end signals at
        their default action, whatever this test runner ignores. With
        own_process_group it leads a process group of its own, the job that
        a terminal's Ctrl-C reaches whole. With address_space_limit (bytes)
        it runs as after `ulimit -v`, its memory short."""
        self.stdout_path = os.path.join(self.workdir, "stdout")
        self.stderr_path = os.path.join(self.workdir, "stderr")
        self.process = subprocess.Popen(
            [self.program], env=self.env, stdin=subprocess.DEVNULL,
            stdout=open(self.stdout_path, "wb"), stderr=open(self.stderr_path, "wb"),
            start_new_session=own_process_group,
            preexec_fn=_started_as_from_a_terminal(address_space_limit))
        return self

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("the program did not end within %.0f s" % timeout)

    def is_running(self):
        return self.process.poll() is None

    def descendants(self):
        """Ids of the program's child processes, and of theirs."""
        found = []
        parents = [self.process.pid]
        while parents:
            parent = parents.pop()
            try:
                for task in os.listdir("/proc/%d/task" % parent):
                    with open("/proc/%d/task/%s/children" % (parent, task)) as f:
                        children = [int(child) for child in f.read().split()]
                    found += children
                    parents += children
            except OSError:
                pass  # gone meanwhile
        return found

    def stderr_text(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        for other in self.other_windows:
            if other.poll() is None:
                other.kill()
                other.wait()
        if self.xvfb is not None:
            stop_server(self.xvfb)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- X tools ---------------------------------------------------------

    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True, timeout=20)
        if check and result.returncode != 0:
            raise HarnessError("%s failed: %s" % (" ".join(command), result.stderr.decode()))
        return result.stdout.decode()

    def _poll(self, what, find, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = find()
            if found:
                return found
            if self.process is not None and self.process.poll() is not None:
                raise HarnessError("the program ended (status %d) while waiting for %s"
                                   % (self.process.returncode, what))
            time.sleep(0.05)
        raise HarnessError("no %s within %.0f s" % (what, timeout))

    def top_level_windows(self):
        """(id, title) of every named window."""
        # A window that goes while the tree is walked makes xwininfo fail;
        # the next walk does not meet it.
        for _ in range(20):
            result = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                    capture_output=True, timeout=20)
            if result.returncode == 0:
                break
            time.sleep(0.05)
        else:
            raise HarnessError("xwininfo failed: " + result.stderr.decode())
        tree = result.stdout.decode()
        return [(int(m.group(1), 16), m.group(2))
                for m in re.finditer(r'^\s+(0x[0-9a-f]+) "(.*?)":', tree, re.M)]

    def find_message_box(self, caption, timeout=10.0):
        """The window of the message box with this caption (xdotool cannot
        search for it by name)."""
        return self._poll("message box \"%s\"" % caption,
                          lambda: next((w for w, t in self.top_level_windows() if t == caption),
                                       None), timeout)

    def answer_message_box(self, caption, key, timeout=10.0):
        """Return answers Yes or OK; Escape answers No."""
        box = self.find_message_box(caption, timeout)
        deadline = time.monotonic() + timeout
        # A box that is not listening yet misses the key: send it again while
        # that same box is still up. (A box shown next may get the same
        # window id, so the caption is checked too.)
        while time.monotonic() < deadline:
            if (box, caption) not in self.top_level_windows():
                return
            time.sleep(0.3)
            self.run("xdotool", "key", "--window", str(box), key, check=False)
            settle = time.monotonic() + 1.5
            while time.monotonic() < settle and (box, caption) in self.top_level_windows():
                time.sleep(0.05)
        raise HarnessError("message box \"%s\" did not take the answer" % caption)

    def expect_windows_gone(self, titles, failure, timeout=2.0):
        """No window with any of these titles remains. The X server takes a
        client's windows down once it sees the client's connection close,
        a moment after the process has ended."""
        deadline = time.monotonic() + timeout
        while True:
            left = [title for _, title in self.top_level_windows() if title in titles]
            if not left:
                return
            if time.monotonic() > deadline:
                raise HarnessError("%s: %s" % (failure, left))
            time.sleep(0.05)

    def main_window(self, timeout=10.0):
        def find():
            for window, title in self.top_level_windows():
                if title == WINDOW_TITLE and "IsViewable" in self.run(
                        "xwininfo", "-id", str(window), check=False):
                    return window
            return None
        return self._poll("program window", find, timeout)

    def wait_for_screen(self, condition, what, timeout=SCREEN_TIMEOUT):
        """Takes screenshots until one satisfies condition(shot), and returns
        it. Frames come as fast as the machine draws them, slowly under load
        or the sanitizers: the deadline is only there to end a test whose
        program has stopped drawing."""
        return self._poll(what, lambda: (lambda shot: shot if condition(shot) else None)(self.screenshot()),
                          timeout)

    def wait_for_frame(self, timeout=SCREEN_TIMEOUT):
        """Until something is drawn on the screen; returns that screenshot."""
        return self.wait_for_screen(lambda shot: shot.count(is_lit, 0, 0, 640, 480, 4) > 500,
                                    "frame on the screen", timeout)

    def window_geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        values = {key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                              "Height")}
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def window_states(self, window):
        return self.run("xprop", "-id", str(window), "_NET_WM_STATE", check=False)

    def window_class(self, window):
        """The (instance, class) pair of the window's WM_CLASS."""
        text = self.run("xprop", "-id", str(window), "WM_CLASS")
        match = re.fullmatch(r'WM_CLASS\(STRING\) = "(.*)", "(.*)"\n', text)
        if match is None:
            raise HarnessError("the window has no WM_CLASS: " + text)
        return match.group(1), match.group(2)

    def window_icons(self, window):
        """{(width, height): pixels} of the window's _NET_WM_ICON, each pixel
        as (red, green, blue, alpha)."""
        text = self.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c",
                        "_NET_WM_ICON")
        if " = " not in text:
            raise HarnessError("the window has no _NET_WM_ICON: " + text)
        values = [int(value) for value in text.split(" = ", 1)[1].split(",")]
        icons = {}
        while values:
            width, height = values[:2]
            argb = values[2:2 + width * height]
            icons[(width, height)] = [((v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24)
                                      for v in argb]
            values = values[2 + width * height:]
        return icons

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", str(window))

    def hold_until(self, key, condition, what, window=None, timeout=SCREEN_TIMEOUT):
        """Holds a key down (an xdotool key name, e.g. "Prior", "i") until a
        screenshot satisfies condition(shot), and returns that screenshot.
        The key stays down for as many frames as its effect takes to show: a
        key pressed and released in a moment may reach a busy program as two
        messages back to back, with no pass in between that sees it held.
        With a window, the key goes to that window whether or not it has
        the focus."""
        target = [] if window is None else ["--window", str(window)]
        self.run("xdotool", "keydown", *target, key)
        try:
            return self.wait_for_screen(condition, what, timeout)
        finally:
            self.run("xdotool", "keyup", *target, key, check=False)

    def hold_until_window_changes(self, key, old_window, timeout=SCREEN_TIMEOUT):
        """Holds a key down until the program's window is another one than
        old_window (the fullscreen toggle builds a new one); returns it."""
        def find():
            window = self.main_window(timeout)
            return window if window != old_window else None
        self.run("xdotool", "keydown", key)
        try:
            return self._poll("new program window", find, timeout)
        finally:
            self.run("xdotool", "keyup", key, check=False)

    def hold_until_exit(self, key, timeout=SCREEN_TIMEOUT):
        """Holds a key down until the program has ended; returns its status."""
        self.run("xdotool", "keydown", key)
        try:
            return self.wait_exit(timeout)
        finally:
            self.run("xdotool", "keyup", key, check=False)

    def tap(self, key):
        """Press and release at once: enough for keys that act once per press."""
        self.run("xdotool", "key", key)

    def send_key_to(self, window, key, action="key"):
        """A key sent to a window whether or not it has the focus."""
        self.run("xdotool", action, "--window", str(window), key)

    def minimise(self, window):
        """Without a window manager nobody iconifies; taking the window off
        the screen is what the program sees of it."""
        self.run("xdotool", "windowunmap", "--sync", str(window))

    def restore(self, window):
        self.run("xdotool", "windowmap", "--sync", str(window))

    def close_window(self, window):
        """What a window manager's close button sends."""
        self.run(self.close_tool, str(window))

    def take_focus_away(self, tool, timeout=10.0):
        """Another client's window takes the keyboard focus and stands in
        for a window manager's iconifying (tool: x11_other_window). Returns
        its process, for iconify_requests."""
        other = subprocess.Popen([tool], env=self.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE)
        self.other_windows.append(other)
        ready = b""
        deadline = time.monotonic() + timeout
        while not ready.endswith(b"\n") and time.monotonic() < deadline:
            if select.select([other.stdout], [], [], 0.1)[0]:
                chunk = os.read(other.stdout.fileno(), 1)
                if not chunk:
                    break
                ready += chunk
        check(ready == b"ready\n", "the other window did not take the focus")
        return other

    def iconify_requests(self, other):
        """Ends the other window (take_focus_away); returns the ids of the
        windows it was asked to iconify, and did."""
        other.stdin.close()
        output = other.stdout.read().decode()
        other.wait(timeout=10)
        return [line.split()[1] for line in output.splitlines() if line.startswith("iconify ")]

    def focused_window(self):
        return int(self.run("xdotool", "getwindowfocus").strip())

    def is_viewable(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window), check=False)

    def screenshot(self):
        png = os.path.join(self.workdir, "screen.png")
        self.run("import", "-window", "root", png)
        rgb = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                             check=True).stdout
        size = self.run("identify", "-format", "%w %h", png).split()
        return Screenshot(int(size[0]), int(size[1]), rgb)


def open_window(session, answer, geometry_failure, own_process_group=False):
    """Starts the program (see DrapeSession.start), answers its start
    question ("Escape" for a window, "Return" for fullscreen) and gives its
    window the focus once its client area is found to be 640 x 480 at the
    top left."""
    session.start(own_process_group)
    session.answer_message_box(START_QUESTION, answer)
    window = session.main_window()
    check(session.window_geometry(window) == (0, 0, 640, 480), geometry_failure)
    session.focus(window)
    return window


def expect_clean_exit(session, cause, status=None):
    """The program ends (or has ended, with `status`) with status 0;
    otherwise the end of its standard error goes into the failure."""
    if status is None:
        status = session.wait_exit()
    check(status == 0, "%s ended the program with status %d\n%s"
          % (cause, status, session.stderr_text()[-4000:]))


def run_scenario_from_command_line(scenarios, options=(), scenario_option=None):
    """The main program of an end-to-end script: --program PATH, each
    required option of `options` (e.g. "--close-tool"), and the name of one
    of `scenarios`, given by `scenario_option` or else as the positional
    argument. The scenario is called with the parsed arguments; one line
    says how it went, and the exit status is 0 only when it passed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    for option in options:
        parser.add_argument(option, required=True)
    if scenario_option is None:
        parser.add_argument("scenario", choices=sorted(scenarios))
    else:
        parser.add_argument(scenario_option, dest="scenario", required=True, choices=sorted(scenarios))
    args = parser.parse_args()
    try:
        scenarios[args.scenario](args)
    except HarnessError as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    print("passed: %s" % args.scenario)
    return 0
