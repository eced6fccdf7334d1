"""Each program on a real Wayland compositor, driven like a user.

weston runs with its X11 backend inside the test's own Xvfb: its output is
a window on that X server, key presses sent there with xdotool reach
weston's seat and from there the focused client, and a screenshot of the X
server is a screenshot of weston's output. weston starts Xwayland too, so
the same compositor serves the programs natively (SDL_VIDEODRIVER=wayland)
and through Xwayland, SDL's choice whenever DISPLAY is set, as on a Wayland
desktop. cage, a compositor that asks its clients for their own frames,
runs the same way, as another user, since it refuses to run as root.

The output is 800 x 600, larger than the programs' 640 x 480 windows: a
program fullscreen covers the whole desktop, a window leaves some in sight.
"""

import os
import pwd
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drape_harness import (CHECK_TEST_TOOLS, SCREEN_TIMEOUT, START_QUESTION, DrapeSession,  # noqa: E402
                           HarnessError, check, expect_clean_exit, is_lit,
                           run_scenario_from_command_line)

OUTPUT_WIDTH = 800
OUTPUT_HEIGHT = 600
START_QUESTION_TEXT = "Would You Like To Run In Fullscreen Mode?"


def check_wayland_tools():
    """Fails, naming the missing Debian packages, without the compositors."""
    result = subprocess.run([CHECK_TEST_TOOLS, "--wayland"], capture_output=True)
    if result.returncode != 0:
        raise HarnessError(result.stderr.decode())


def read_until(path, pattern, what, process, timeout=30.0):
    """Waits until the file at path has a line matching pattern; returns the match."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(path, errors="replace") as f:
                found = re.search(pattern, f.read(), re.MULTILINE)
            if found:
                return found
        except OSError:
            pass
        if process.poll() is not None:
            raise HarnessError("%s ended (status %d) before %s:\n%s"
                               % (process.args[0], process.returncode, what, open(path).read()[-3000:]))
        time.sleep(0.05)
    raise HarnessError("no %s within %.0f s" % (what, timeout))


def lock_holder_runs(path):
    """Whether an X server's lock file names a running process."""
    try:
        with open(path) as f:
            os.kill(int(f.read()), 0)
        return True
    except (OSError, ValueError):
        return False


def display_listening(number):
    """Whether an X server listens on display :number, on its socket in the
    abstract namespace or in /tmp/.X11-unix."""
    for address in ("\0/tmp/.X11-unix/X%d" % number, "/tmp/.X11-unix/X%d" % number):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(address)
                return True
            except OSError:
                pass
    return False


class CompositorSession(DrapeSession):
    """One program on weston (or cage) inside the session's Xvfb.

    self.env stays the Xvfb's, for xdotool and screenshots; the program's
    environment is self.program_env: the compositor's socket, and the X
    display it is to use, if any.
    """

    def __init__(self, program, compositor="weston", native=True, x_display=True):
        check_wayland_tools()
        super().__init__(program, close_tool=None,
                         screen="%dx%dx24" % (OUTPUT_WIDTH, OUTPUT_HEIGHT))
        self.compositor = None
        self.status_path = None
        self.display_locks = []
        try:
            self._lock_taken_displays()
            self.runtime_dir = tempfile.mkdtemp(prefix="drape-wayland-")
            self.log_path = os.path.join(self.runtime_dir, "compositor.log")
            self.program_env = dict(self.env)
            self.program_env.pop("DISPLAY")
            self.program_env["XDG_RUNTIME_DIR"] = self.runtime_dir
            if native:
                self.program_env["SDL_VIDEODRIVER"] = "wayland"
            else:
                self.program_env.pop("SDL_VIDEODRIVER", None)
            self.program_env.pop("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", None)
            if compositor == "weston":
                self._start_weston(x_display)
            elif compositor == "headless-weston":
                self._start_headless_weston()
            else:
                self._start_cage()
            self.desktop = self.screenshot()
        except BaseException:
            self.close()
            raise

    def _lock_taken_displays(self):
        """weston picks the first X display without a lock file in /tmp for
        its Xwayland, and when another server already listens there it says
        nothing of it and announces the display anyway: its clients then
        reach that other server. Xvfb started with -displayfd writes no lock
        file, and a server outside this root (or this test's machine's own
        desktop) is seen only by its socket. So every display up to the
        first free one gets a lock file with the Xvfb's id, as X servers
        write them, and weston passes them by; they go when the session
        closes."""
        for number in range(64):
            path = "/tmp/.X%d-lock" % number
            if lock_holder_runs(path):
                continue
            if not display_listening(number):
                return
            try:
                os.unlink(path)  # a stale one, which weston would take over
            except FileNotFoundError:
                pass
            with open(path, "x") as f:
                f.write("%10d\n" % self.xvfb.pid)
            self.display_locks.append(path)

    def _start_weston(self, x_display):
        socket = "drape-wayland"
        self.compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland", "--no-config",
             "--idle-time=0", "--socket=" + socket, "--width=%d" % OUTPUT_WIDTH,
             "--height=%d" % OUTPUT_HEIGHT, "--log=" + self.log_path],
            env=dict(self.env, XDG_RUNTIME_DIR=self.runtime_dir), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display = read_until(self.log_path, r"xserver listening on display (:\d+)",
                             "weston's Xwayland display", self.compositor).group(1)
        self._wait_for_socket(socket)
        self.program_env["WAYLAND_DISPLAY"] = socket
        if x_display:
            self.program_env["DISPLAY"] = display
        self.xwayland_env = dict(self.env, DISPLAY=display)
        self.wait_until_still("weston's desktop")

    def _start_headless_weston(self):
        socket = "drape-wayland"
        self.compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
             "--idle-time=0", "--socket=" + socket, "--log=" + self.log_path],
            env=dict(self.env, XDG_RUNTIME_DIR=self.runtime_dir), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wait_for_socket(socket)
        self.program_env["WAYLAND_DISPLAY"] = socket

    def wait_until_still(self, what, timeout=30.0):
        """Waits until the output has something on it and stays the same
        for a second."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            shot = self.screenshot()
            if last is not None and shot.rgb == last.rgb and shot.count(lambda r, g, b: r + g + b > 0, step=8) > 100:
                return shot
            last = shot
            time.sleep(1.0)
        raise HarnessError("%s did not settle within %.0f s" % (what, timeout))

    def _wait_for_socket(self, socket):
        path = os.path.join(self.runtime_dir, socket)
        self._poll_compositor(lambda: os.path.exists(path), "the compositor's socket")

    def _poll_compositor(self, find, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if find():
                return
            if self.compositor.poll() is not None:
                raise HarnessError("the compositor ended (status %d) before %s:\n%s"
                                   % (self.compositor.returncode, what, self.compositor_log()))
            time.sleep(0.05)
        raise HarnessError("no %s within %.0f s:\n%s" % (what, timeout, self.compositor_log()))

    def compositor_log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()[-3000:]
        except OSError:
            return ""

    def _start_cage(self):
        """cage refuses to run as root: it runs as nobody, with a runtime
        directory of that user's. It ends with status 0 whatever its child
        does, so a shell records the program's own status."""
        nobody = pwd.getpwnam("nobody")
        os.chown(self.runtime_dir, nobody.pw_uid, nobody.pw_gid)
        self.status_path = os.path.join(self.runtime_dir, "status")
        self.cage_env = dict(self.program_env, WLR_BACKENDS="x11", WLR_RENDERER="pixman",
                             DISPLAY=self.env["DISPLAY"], HOME=self.runtime_dir)

    def start(self, own_process_group=False, address_space_limit=None):
        self.stdout_path = os.path.join(self.workdir, "stdout")
        self.stderr_path = os.path.join(self.workdir, "stderr")
        if self.status_path is not None:
            # Inside cage: the shell is cage's child, the program the shell's.
            os.chmod(self.workdir, 0o755)
            for path in (self.stdout_path, self.stderr_path):
                open(path, "wb").close()
                os.chmod(path, 0o666)
            script = ('"$0" >"$1" 2>"$2"; echo $? >"$3.part" && mv "$3.part" "$3"')
            self.compositor = subprocess.Popen(
                ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                 "cage", "--", "sh", "-c", script, self.program, self.stdout_path,
                 self.stderr_path, self.status_path],
                env=self.cage_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=open(self.log_path, "wb"), start_new_session=True)
            self.process = self.compositor
            return self
        self.process = subprocess.Popen(
            [self.program], env=self.program_env, stdin=subprocess.DEVNULL,
            stdout=open(self.stdout_path, "wb"), stderr=open(self.stderr_path, "wb"))
        return self

    def program_status(self, timeout=10.0):
        """The program's own status: under cage, what the shell recorded."""
        if self.status_path is None:
            return self.wait_exit(timeout)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.status_path):
                with open(self.status_path) as f:
                    return int(f.read())
            time.sleep(0.05)
        raise HarnessError("the program did not end within %.0f s" % timeout)

    def close(self):
        """The program first, then the compositor, then the X server. cage
        leads a process group of its own, its Xwayland and the program in
        it: what outlives cage's orderly end goes with the group."""
        if self.status_path is not None:
            self.process = None  # cage itself, ended below
        elif self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.compositor is not None and self.compositor.poll() is None:
            self.compositor.terminate()
            try:
                self.compositor.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.compositor.kill()
                self.compositor.wait()
        for path in self.display_locks:
            os.unlink(path)
        self.display_locks = []
        if self.status_path is not None and self.compositor is not None:
            try:
                os.killpg(self.compositor.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        super().close()

    # ---- what is on the output ------------------------------------------

    def output_covered(self, shot):
        """Whether nearly all of the desktop is hidden: a fullscreen window is
        up. A 640 x 480 window, frame and all, hides two thirds of it."""
        samples = (OUTPUT_WIDTH // 4) * (OUTPUT_HEIGHT // 4)
        return shot.count_differing(self.desktop, step=4) > samples * 9 // 10

    def program_drawn(self, shot):
        """Whether a program's picture covers much of the output."""
        return shot.count_differing(self.desktop, step=4) > 8000

    def wait_for_frames(self, what):
        """Waits for the picture to change by itself, frames being drawn;
        returns the last screenshot."""
        shot = self.screenshot()
        return self.wait_for_screen(lambda later: later.count_differing(shot, step=2) > 100, what)

    def move_camera(self):
        """Holds Down (back, level) until the picture changes: in a program
        whose camera starts inside the ball that takes it out, so the moving
        cloth is in sight."""
        shot = self.screenshot()
        self.hold_until("Down", lambda later: later.count_differing(shot, step=2) > 2000,
                        "the picture moving with the camera")

    def xwayland_windows(self, name):
        """Windows of Xwayland's with this name (xdotool cannot find SDL's
        message boxes by name)."""
        result = subprocess.run(["xwininfo", "-root", "-tree"], env=self.xwayland_env,
                                capture_output=True, timeout=20)
        return re.findall(r'^\s+(0x[0-9a-f]+) "%s":' % re.escape(name), result.stdout.decode(), re.M)

    def answer_start_question(self, key):
        """Answers the start question, which SDL shows in its X11 box on
        weston's Xwayland, or, with no X display, writes to standard error."""
        if "DISPLAY" in self.program_env:
            self._poll(START_QUESTION, lambda: self.xwayland_windows(START_QUESTION), 30)
            # Pressed briefly, again while the box stays: a key still held
            # when the program's window takes the focus reaches the window
            # too, and an Escape there ends the program.
            deadline = time.monotonic() + SCREEN_TIMEOUT
            while self.xwayland_windows(START_QUESTION):
                if time.monotonic() > deadline:
                    raise HarnessError("the start question did not take %s" % key)
                self.press_briefly(key)
                settle = time.monotonic() + 1.5
                while time.monotonic() < settle and self.xwayland_windows(START_QUESTION):
                    time.sleep(0.05)
        else:
            self._poll("the start question on standard error",
                       lambda: START_QUESTION_TEXT in self.stderr_text(), 30)

    def press_briefly(self, key):
        """A key down for a tenth of a second, shorter than any repeat delay."""
        self.run("xdotool", "keydown", key)
        time.sleep(0.1)
        self.run("xdotool", "keyup", key)


def toggle_and_draw(session, fullscreen_now):
    """F1, then the output showing the other mode, then frames. F1 is
    pressed and let go at once: SDL repeats a key held on Wayland itself,
    and each repeat would toggle again."""
    session.press_briefly("F1")
    session.wait_for_screen(lambda shot: session.output_covered(shot) != fullscreen_now,
                            "the %s after F1" % ("window" if fullscreen_now else "fullscreen"))
    session.wait_for_frames("frames after F1")
    return not fullscreen_now


def run_both_ways(args, native, answer):
    """The start question answered (Escape: a window; Return: fullscreen),
    frames, a camera key, F1 twice with frames after each, and Escape."""
    with CompositorSession(args.program, native=native) as session:
        session.start()
        session.answer_start_question(answer)
        session.wait_for_screen(session.program_drawn, "the program's first frame")
        session.move_camera()
        shot = session.wait_for_frames("the program's frames")
        fullscreen = answer == "Return"
        if session.output_covered(shot) != fullscreen:
            shot.save("start-answered")
            session.desktop.save("desktop")
            raise HarnessError("the start question's %s gave %s"
                               % (answer, "a window" if fullscreen else "fullscreen"))
        fullscreen = toggle_and_draw(session, fullscreen)
        fullscreen = toggle_and_draw(session, fullscreen)
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))
        check("Segmentation" not in session.stderr_text(), session.stderr_text())


def native_window_first(args):
    run_both_ways(args, native=True, answer="Escape")


def native_fullscreen_first(args):
    run_both_ways(args, native=True, answer="Return")


def xwayland_window_first(args):
    run_both_ways(args, native=False, answer="Escape")


def xwayland_fullscreen_first(args):
    run_both_ways(args, native=False, answer="Return")


def native_without_x(args):
    """With no X display SDL would show its boxes through zenity, where
    Escape answers Yes; the program never runs it. The question goes to
    standard error, unanswered, which counts as Yes: fullscreen."""
    with CompositorSession(args.program, native=True, x_display=False) as session:
        fake_bin = os.path.join(session.workdir, "bin")
        os.mkdir(fake_bin)
        ran = os.path.join(session.workdir, "zenity-ran")
        with open(os.path.join(fake_bin, "zenity"), "w") as f:
            f.write("#!/bin/sh\ntouch '%s'\necho Yes\n" % ran)
        os.chmod(os.path.join(fake_bin, "zenity"), 0o755)
        session.program_env["PATH"] = fake_bin + os.pathsep + session.program_env.get("PATH", "")
        session.start()
        session.answer_start_question(None)
        session.wait_for_screen(session.program_drawn, "the program's first frame")
        session.move_camera()
        shot = session.wait_for_frames("the program's frames")
        check(session.output_covered(shot), "the unanswered start question did not give fullscreen")
        toggle_and_draw(session, True)
        toggle_and_draw(session, False)
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))
        check(not os.path.exists(ran), "the program ran zenity for a message box")


def compositor_without_seat(args):
    """Headless weston has no input seat, where SDL's start-up crashes: the
    program says why in one line and ends with status 1."""
    with CompositorSession(args.program, compositor="headless-weston") as session:
        session.start()
        status = session.wait_exit(30)
        text = session.stderr_text()
        check(status == 1, "status %d on a compositor without a seat:\n%s" % (status, text))
        check("offers no input seat" in text, "no reason given:\n" + text)
        check(text.count("no display could be opened") == 1, "not said once:\n" + text)


def under_cage(args):
    """cage asks its clients for their own frames: the window is seen
    there, keys reach it, and Escape ends it with status 0. The start
    question is shown through cage's Xwayland. Fullscreen is left out: cage
    offers no 640 x 480 mode, so it is refused there, as on any display
    without one."""
    with CompositorSession(args.program, compositor="cage", native=True) as session:
        session.start()
        session.wait_for_screen(lambda shot: shot.count(is_lit, step=4) > 500,
                                "the start question under cage")
        # Pressed briefly, once the box has had time to listen: an Escape
        # still held when the window takes the focus would end the program.
        # drapeA's camera starts inside the lit ball, which fills cage's
        # black screen.
        time.sleep(1.0)
        session.press_briefly("Escape")
        session.wait_for_screen(lambda shot: shot.count(is_lit, step=4) > 2000,
                                "the window under cage")
        session.move_camera()
        session.wait_for_frames("frames under cage")
        session.run("xdotool", "keydown", "Escape")
        try:
            status = session.program_status(SCREEN_TIMEOUT)
        finally:
            session.run("xdotool", "keyup", "Escape", check=False)
        check(status == 0, "Escape ended the program with status %d under cage\n%s"
              % (status, session.stderr_text()[-3000:]))


SCENARIOS = {
    "native.window_first": native_window_first,
    "native.fullscreen_first": native_fullscreen_first,
    "xwayland.window_first": xwayland_window_first,
    "xwayland.fullscreen_first": xwayland_fullscreen_first,
    "native.without_x": native_without_x,
    "native.no_seat": compositor_without_seat,
    "cage.window": under_cage,
}

if __name__ == "__main__":
    sys.exit(run_scenario_from_command_line(SCENARIOS))
