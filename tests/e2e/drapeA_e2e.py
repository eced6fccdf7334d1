"""drapeA run as a user runs it: the start question, frames, held keys, the
fullscreen toggle, minimising, and the ways the program ends.

Usage: drapeA_e2e.py --program PATH --close-tool PATH --other-window-tool PATH SCENARIO
"""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drape_harness import (START_QUESTION, WINDOW_TITLE, DrapeSession,  # noqa: E402
                           check, expect_clean_exit, is_lit, open_window, process_runs,
                           run_scenario_from_command_line)


def is_ball_grey(r, g, b):
    # The light stands behind the ball, so the side the camera sees is dark
    # grey, mostly the ambient light's flat 10; the wires are far brighter.
    return r == g == b and 5 <= r < 90


def is_wire(r, g, b):
    return r == g == b and r > 100


def ball_seen(shot):
    """Centre x, centre y and pixel count of the grey ball (every second
    pixel of every second row); None when there is no ball in view."""
    xs = ys = count = 0
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            if is_ball_grey(*shot.pixel(x, y)):
                xs += x
                ys += y
                count += 1
    return (xs / count, ys / count, count) if count > 20 else None


def ball_extent(shot, when):
    """ball_seen, which must find the ball."""
    seen = ball_seen(shot)
    if seen is None:
        shot.save("no-ball")
    check(seen is not None, "no ball on the screen " + when)
    return seen


def ball_moved(test):
    """A screen condition: the ball is in view and test(x, y, count) holds."""
    def condition(shot):
        seen = ball_seen(shot)
        return seen is not None and test(*seen)
    return condition


def wire_in_top_band(shot):
    return shot.count(is_wire, 0, 0, shot.width, 80)


def wire_in_middle(shot):
    """Between the room's walls, above the ball: empty while the sheet is
    still flat overhead."""
    return shot.count(is_wire, 140, 120, 500, 200)


def ball_in_front(shot):
    """The ball in the middle of the view, no longer all round the eye."""
    seen = ball_seen(shot)
    return (seen is not None and is_ball_grey(*shot.pixel(320, 240))
            and seen[2] < 0.3 * (shot.width // 2) * (shot.height // 2))


def put_ball_in_front(session, window=None):
    # At start the ball sits on the eye; T puts it in front of the sheet.
    return session.hold_until("t", ball_in_front, "the ball in front of the sheet after T", window)


def cloth_at_rest(shot):
    """Right after a reset the sheet lies flat and high, a fine grid across
    the top of the view and nothing of it lower down."""
    return wire_in_top_band(shot) > 2000 and wire_in_middle(shot) < 1000


def cloth_fallen(shot):
    return wire_in_middle(shot) > 3000


def reset_cloth(session, window=None):
    """Holds R until the sheet is seen at rest (every frame with R down
    starts it again from rest); returns that screenshot."""
    return session.hold_until("r", cloth_at_rest, "the cloth at rest while R is held", window)


def see_cloth_fall(session):
    return session.wait_for_screen(cloth_fallen, "the cloth falling after the reset")


def windowed_keys_and_escape(args):
    with DrapeSession(args.program, args.close_tool) as session:
        window = open_window(session, "Escape", "the window's client area is not 640 x 480 at the top left")

        # Frames are drawn: from inside the ball at start the view is all ball.
        inside = session.wait_for_frame()
        check(inside.count(is_lit) > 0.9 * 640 * 480, "no frame drawn at start")

        put_ball_in_front(session)
        at_rest = reset_cloth(session)
        check(is_ball_grey(*at_rest.pixel(320, 240)), "the ball is not in the middle of the view")
        see_cloth_fall(session)

        # F1 twice: fullscreen and back, each time a new window and context,
        # the cloth from rest, the ball where it was and every shape drawn.
        ball_before = ball_extent(at_rest, "before F1")
        for _ in range(2):
            # Held until the new window is there: a tap's press and release
            # come as two messages back to back, and the loop would never see
            # the key down.
            window = session.hold_until_window_changes("F1", window)
            session.focus(window)
            shot = session.wait_for_screen(cloth_at_rest, "the cloth at rest after F1")
            ball_after = ball_extent(shot, "after F1")
            check(abs(ball_after[0] - ball_before[0]) < 8 and abs(ball_after[1] - ball_before[1]) < 8,
                  "the ball moved with the fullscreen toggle")
            check(shot.count(is_wire, 0, 400, 640, 480) > 50, "the room box is not drawn")
            check(session.window_geometry(window) == (0, 0, 640, 480), "the new window is not 640 x 480")
            check(session.is_running(), "the program ended on F1")

        # Ball keys: L moves the ball to the right, P up; each is held until
        # the ball is seen to have moved.
        x0, y0, _ = ball_extent(session.screenshot(), "before L")
        after_l = session.hold_until("l", ball_moved(lambda x, y, count: x > x0 + 5),
                                     "the ball moved to the right by L")
        _, y1, _ = ball_extent(after_l, "after L")
        session.hold_until("p", ball_moved(lambda x, y, count: y < y1 - 5), "the ball lifted by P")
        put_ball_in_front(session)

        # Camera keys: S takes the camera back from the ball, so the ball
        # looks smaller; turning left moves it across the view (or out of it).
        _, _, size_near = ball_extent(session.screenshot(), "before S")
        session.hold_until("s", ball_moved(lambda x, y, count: count < 0.8 * size_near),
                           "the ball smaller after S")
        x_ahead, _, _ = ball_extent(session.screenshot(), "before Left")

        def turned(shot):
            seen = ball_seen(shot)
            return seen is None or abs(seen[0] - x_ahead) > 5  # out of view, or across it
        session.hold_until("Left", turned, "the view turned by Left")

        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))


def fullscreen_minimise_and_close(args):
    with DrapeSession(args.program, args.close_tool) as session:
        window = open_window(session, "Return", "the fullscreen window does not cover the 640 x 480 display")
        session.wait_for_frame()
        put_ball_in_front(session)

        # Reset and let it fall: frames go on while the window is up.
        reset_cloth(session)
        see_cloth_fall(session)

        # Minimised, the window draws nothing and Escape waits: an Escape
        # that arrives then ends the program only once the window is back.
        # SDL lets go of every key it holds when it acts on the lost focus,
        # some 200 ms after the unmapping (later on a busy machine): the key
        # is sent again and again for a whole second, so that it is down
        # after that, whenever it comes. That the program does not end is
        # seen only by waiting: a second in which one that honoured the key
        # would have ended.
        session.minimise(window)
        held_until = time.monotonic() + 1.0
        while time.monotonic() < held_until:
            session.send_key_to(window, "Escape", "keydown")
            time.sleep(0.1)
        check(session.is_running(), "Escape was honoured while the window was minimised")
        session.restore(window)
        expect_clean_exit(session, "Escape after the restore")

    with DrapeSession(args.program, args.close_tool) as session:
        session.start()
        session.answer_message_box(START_QUESTION, "Return")
        window = session.main_window()
        session.wait_for_frame()
        session.close_window(window)
        expect_clean_exit(session, "closing the window")


def refused_fullscreen(args):
    # A display larger than the window has no 640 x 480 mode.
    with DrapeSession(args.program, args.close_tool, screen="800x600x24") as session:
        session.start()
        session.answer_message_box(START_QUESTION, "Return")
        session.answer_message_box("Oxam GL", "Return")
        window = session.main_window()
        check(session.window_geometry(window) == (0, 0, 640, 480),
              "the window instead of fullscreen is not 640 x 480")
        session.close_window(window)
        expect_clean_exit(session, "closing the window")

    with DrapeSession(args.program, args.close_tool, screen="800x600x24") as session:
        session.start()
        session.answer_message_box(START_QUESTION, "Return")
        session.answer_message_box("Oxam GL", "Escape")
        session.answer_message_box("ERROR", "Return")
        # No is the user's choice to quit, not a failure.
        expect_clean_exit(session, "No to a window instead of fullscreen")
        check(all(title != "Oxam's OpenGL Framework" for _, title in session.top_level_windows()),
              "a window was left behind")


def message_boxes_without_fonts(args):
    """A display on which SDL cannot show a message box: each box's caption
    and text go to standard error after a line that says so, with SDL's
    reason, and the answer counts as none, as for an unanswered question."""
    def expect_box_told(errors, caption, text):
        check("a message box could not be shown (" in errors,
              "the failed box is not reported as such:\n" + errors)
        check("%s: %s" % (caption, text) in errors,
              "the box's caption and text are not on standard error:\n" + errors)
        check("no display" not in errors, "a working display was reported missing:\n" + errors)

    # No answer to the start question: the program runs all the same.
    with DrapeSession(args.program, args.close_tool, core_fonts=False) as session:
        session.start()
        window = session.main_window()
        session.wait_for_frame()
        expect_box_told(session.stderr_text(), START_QUESTION,
                        "Would You Like To Run In Fullscreen Mode?")
        session.close_window(window)
        expect_clean_exit(session, "closing the window")

    # Unanswered, the start question means fullscreen; a display without the
    # mode then asks for a window instead, and with that question unanswered
    # too the program closes as after a failure.
    with DrapeSession(args.program, args.close_tool, screen="800x600x24",
                      core_fonts=False) as session:
        session.start()
        status = session.wait_exit()
        errors = session.stderr_text()
        check(status == 1, "an unanswered window-instead question ended with status %d" % status)
        expect_box_told(errors, "Oxam GL", "The Requested Fullscreen Mode Is Not Supported By\n"
                        "Your Video Card. Use Windowed Mode Instead?")
        expect_box_told(errors, "ERROR", "Program Will Now Close.")


def focus_lost_keeps_drawing(args):
    """In a window and fullscreen, another window taking the keyboard focus
    leaves the program's window up and drawing: only minimising stops the
    frames."""
    for answer, mode in (("Return", "fullscreen"), ("Escape", "a window")):
        with DrapeSession(args.program, args.close_tool) as session:
            window = open_window(session, answer, "the window is not 640 x 480 at the top left")
            session.wait_for_frame()
            put_ball_in_front(session)
            other = session.take_focus_away(args.other_window_tool)
            check(session.focused_window() != window, "the other window did not take the focus")
            # Time for the program to act on the lost focus, as it would if
            # it were to minimise (it hears of it some 200 ms late): that it
            # does not is seen only by waiting.
            time.sleep(1.0)
            # A reset starts a fall that every drawn frame shows further on.
            at_rest = reset_cloth(session, window)
            session.wait_for_screen(lambda shot: shot.differing_pixels(at_rest) > 1000,
                                    "in %s frames drawn without the focus" % mode)
            check(session.is_viewable(window), "in %s the window left the screen with the focus" % mode)
            check(session.iconify_requests(other) == [],
                  "in %s the program asked to be minimised on losing the focus" % mode)
            check(session.is_running(), "the program ended on losing the focus")


def window_resized_past_what_gl_draws(args):
    """Another program resizes the window to 32766 x 32766, as any X client
    can when no window manager stands in between (xdotool windowsize). Mesa's
    software GL, which draws under Xvfb, reports 16384 as its largest
    viewport, and crashes drawing a window of 32705 x 32705 or more: the
    window grows only as far as its GL draws, keeps drawing, and Escape
    still ends the program with status 0. The window may be larger than
    the screen: a 640 x 480 one is enough, and keeps the server small."""
    asked = (32766, 32766)
    with DrapeSession(args.program, args.close_tool) as session:
        window = open_window(session, "Escape", "the window's client area is not 640 x 480 at the top left")
        before = session.wait_for_frame()
        session.run("xdotool", "windowsize", str(window), str(asked[0]), str(asked[1]))
        deadline = time.monotonic() + 20
        size = (640, 480)
        while size == (640, 480):
            check(session.is_running(), "the program ended on the resize")
            check(time.monotonic() < deadline, "the window kept its size")
            time.sleep(0.05)
            size = session.window_geometry(window)[2:]
        check(640 < size[0] < 32705 and 480 < size[1] < 32705,
              "asked for %d x %d, the window became %d x %d" % (asked + size))
        # The screen shows the top left of the larger view, once a frame of
        # it is drawn; each such frame draws some 250 million pixels.
        session.wait_for_screen(lambda shot: shot.differing_pixels(before) > 1000,
                                "a frame drawn at %d x %d" % size)
        check(session.is_running(), "the program ended drawing at %d x %d" % size)
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))


# What Xlib prints when it ends a program on an X error.
XLIB_DEFAULT_ERROR = "X Error of failed request"


def expect_gl_refusal_told(session, how):
    """After the start question answered with a window: the ERROR box, its
    OK ends the program with status 1, and standard error names the X
    server's refusal in one line of the program's own."""
    session.answer_message_box(START_QUESTION, "Escape")
    session.answer_message_box("ERROR", "Return", timeout=30)
    status = session.wait_exit()
    errors = session.stderr_text()
    check(status == 1, "%s: the program ended with status %d\n%s" % (how, status, errors))
    refusal = re.compile(r"^%s: the X server refused .+: BadValue \(.+\) from X_GLXCreateContext$"
                         % re.escape(os.path.basename(session.program)), re.M)
    check(refusal.search(errors) is not None,
          "%s: standard error does not name the refused GL context:\n%s" % (how, errors))
    check(XLIB_DEFAULT_ERROR not in errors, "%s: Xlib's handler ended the program:\n%s" % (how, errors))
    session.expect_windows_gone((WINDOW_TITLE, "ERROR"), "%s: a window was left behind" % how)


def gl_context_refused(args):
    """A GL library that will not load its driver asks the X server for an
    indirect context instead, which Xvfb refuses with an X error
    (LIBGL_ALWAYS_INDIRECT makes Mesa's do so at will). The program tells
    the user as for any failure to build its window."""
    with DrapeSession(args.program, args.close_tool) as session:
        session.env["LIBGL_ALWAYS_INDIRECT"] = "1"
        session.start()
        expect_gl_refusal_told(session, "no direct GL")


def gl_context_refused_short_of_memory(args):
    """Under `ulimit -v 150M` Mesa cannot map its driver, so the server gets
    the same request for an indirect context, and refuses it. (With some
    250 MB the driver loads and then crashes on the way, which no handler
    can catch; with 60 MB SDL still starts.)"""
    with DrapeSession(args.program, args.close_tool) as session:
        session.start(address_space_limit=150 * 1024 * 1024)
        expect_gl_refusal_told(session, "ulimit -v 150M")


# Each end signal as it comes: kill's terminate and the hang-up sent to the
# program alone, Ctrl-C's interrupt sent to its whole job as a terminal does.
SIGNAL_DELIVERIES = ((signal.SIGTERM, False), (signal.SIGINT, True), (signal.SIGHUP, False))


def expect_prompt_end_on_each_signal(args, start_to_moment, moment):
    """Every end signal, sent at the moment to which
    start_to_moment(session, own_process_group) starts the program, ends it
    within a second with status 0, leaving no process it started and no
    window behind."""
    for number, to_whole_job in SIGNAL_DELIVERIES:
        name = "%s %s" % (signal.Signals(number).name, moment)
        with DrapeSession(args.program, args.close_tool) as session:
            start_to_moment(session, to_whole_job)
            started = session.descendants()
            sent = time.monotonic()
            if to_whole_job:
                os.killpg(session.process.pid, number)
            else:
                session.process.send_signal(number)
            status = session.wait_exit()
            took = time.monotonic() - sent
            check(status == 0, "%s ended the program with status %d\n%s"
                  % (name, status, session.stderr_text()[-4000:]))
            check(took < 1.0, "%s took %.2f s to end the program" % (name, took))
            left = [pid for pid in started if process_runs(pid)]
            check(not left, "%s left processes %s running" % (name, left))
            session.expect_windows_gone((START_QUESTION, WINDOW_TITLE),
                                        "%s left a window behind" % name)


def signal_at_start_question(args):
    def start_question_shown(session, own_process_group):
        session.start(own_process_group)
        session.find_message_box(START_QUESTION)
    expect_prompt_end_on_each_signal(args, start_question_shown, "at the start question")


def drawing_after(answer, geometry_failure):
    """Starts the program to its first frame after this answer to the start
    question (see open_window)."""
    def start_to_moment(session, own_process_group):
        open_window(session, answer, geometry_failure, own_process_group)
        session.wait_for_frame()
    return start_to_moment


def signal_in_window(args):
    expect_prompt_end_on_each_signal(
        args, drawing_after("Escape", "the window's client area is not 640 x 480 at the top left"),
        "in a window")


def signal_in_fullscreen(args):
    expect_prompt_end_on_each_signal(
        args, drawing_after("Return", "the fullscreen window does not cover the 640 x 480 display"),
        "in fullscreen")


SCENARIOS = {
    "windowed_keys_and_escape": windowed_keys_and_escape,
    "fullscreen_minimise_and_close": fullscreen_minimise_and_close,
    "refused_fullscreen": refused_fullscreen,
    "message_boxes_without_fonts": message_boxes_without_fonts,
    "focus_lost_keeps_drawing": focus_lost_keeps_drawing,
    "signal_at_start_question": signal_at_start_question,
    "signal_in_window": signal_in_window,
    "signal_in_fullscreen": signal_in_fullscreen,
    "window_resized_past_what_gl_draws": window_resized_past_what_gl_draws,
    "gl_context_refused": gl_context_refused,
    "gl_context_refused_short_of_memory": gl_context_refused_short_of_memory,
}


if __name__ == "__main__":
    sys.exit(run_scenario_from_command_line(SCENARIOS,
                                            options=["--close-tool", "--other-window-tool"]))
