"""drapeA run as a user runs it: the start question, frames, held keys, the
fullscreen toggle, minimising, and the ways the program ends.

Usage: drapeA_e2e.py --program PATH --close-tool PATH --other-window-tool PATH SCENARIO
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drape_harness import (START_QUESTION, WINDOW_TITLE, DrapeSession, HarnessError,  # noqa: E402
                           check, expect_clean_exit, is_lit, open_window, process_runs,
                           run_scenario_from_command_line)


def is_ball_grey(r, g, b):
    # The light stands behind the ball, so the side the camera sees is dark
    # grey, mostly the ambient light's flat 10; the wires are far brighter.
    return r == g == b and 5 <= r < 90


def is_wire(r, g, b):
    return r == g == b and r > 100


def ball_extent(shot, when):
    """Centre x, centre y and pixel count of the grey ball."""
    xs = ys = count = 0
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            if is_ball_grey(*shot.pixel(x, y)):
                xs += x
                ys += y
                count += 1
    if count <= 20:
        shot.save("no-ball")
    check(count > 20, "no ball on the screen " + when)
    return xs / count, ys / count, count


def wire_in_top_band(shot):
    return shot.count(is_wire, 0, 0, shot.width, 80)


def wire_in_middle(shot):
    """Between the room's walls, above the ball: empty while the sheet is
    still flat overhead."""
    return shot.count(is_wire, 140, 120, 500, 200)


def put_ball_in_front(session):
    # At start the ball sits on the eye; T puts it in front of the sheet.
    session.hold("t", 0.2)


def expect_cloth_at_rest(shot):
    """Right after a reset the sheet lies flat and high, a fine grid across
    the top of the view and nothing of it lower down."""
    check(wire_in_top_band(shot) > 2000 and wire_in_middle(shot) < 1000,
          "the cloth is not at rest (%d wire pixels overhead, %d lower)"
          % (wire_in_top_band(shot), wire_in_middle(shot)))


def expect_cloth_fallen(shot):
    check(wire_in_middle(shot) > 3000, "the cloth did not fall (%d wire pixels in the middle)"
          % wire_in_middle(shot))


def wait_for_new_window(session, old_window, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        window = session.main_window(timeout)
        if window != old_window:
            return window
        time.sleep(0.05)
    raise HarnessError("the window was not rebuilt")


def windowed_keys_and_escape(args):
    with DrapeSession(args.program, args.close_tool) as session:
        window = open_window(session, "Escape", "the window's client area is not 640 x 480 at the top left")

        # Frames are drawn: from inside the ball at start the view is all ball.
        inside = session.wait_for_frame()
        check(inside.count(is_lit) > 0.9 * 640 * 480, "no frame drawn at start")

        put_ball_in_front(session)
        session.hold("r", 0.05)
        at_rest = session.screenshot()
        expect_cloth_at_rest(at_rest)
        check(is_ball_grey(*at_rest.pixel(320, 240)), "the ball is not in the middle of the view")
        time.sleep(1.5)
        expect_cloth_fallen(session.screenshot())

        # F1 twice: fullscreen and back, each time a new window and context,
        # the cloth from rest, the ball where it was and every shape drawn.
        ball_before = ball_extent(at_rest, "before F1")
        for _ in range(2):
            # Held briefly: a tap's press and release come as two messages
            # back to back, and the loop would never see the key down.
            session.hold("F1", 0.2)
            window = wait_for_new_window(session, window)
            session.focus(window)
            shot = session.wait_for_frame()
            expect_cloth_at_rest(shot)
            ball_after = ball_extent(shot, "after F1")
            check(abs(ball_after[0] - ball_before[0]) < 8 and abs(ball_after[1] - ball_before[1]) < 8,
                  "the ball moved with the fullscreen toggle")
            check(shot.count(is_wire, 0, 400, 640, 480) > 50, "the room box is not drawn")
            check(session.window_geometry(window) == (0, 0, 640, 480), "the new window is not 640 x 480")
            check(session.is_running(), "the program ended on F1")

        # Ball keys: L moves the ball to the right, P up.
        x0, y0, _ = ball_extent(session.screenshot(), "before L")
        session.hold("l", 0.2)
        x1, y1, _ = ball_extent(session.screenshot(), "after L")
        check(x1 > x0 + 5, "L did not move the ball to the right (%.0f -> %.0f)" % (x0, x1))
        session.hold("p", 0.2)
        x2, y2, _ = ball_extent(session.screenshot(), "after P")
        check(y2 < y1 - 5, "P did not lift the ball (%.0f -> %.0f)" % (y1, y2))
        put_ball_in_front(session)

        # Camera keys: S takes the camera back from the ball, so the ball
        # looks smaller; turning left moves it across the view (or out of it).
        _, _, size_near = ball_extent(session.screenshot(), "before S")
        session.hold("s", 0.2)
        _, _, size_far = ball_extent(session.screenshot(), "after S")
        check(size_far < 0.8 * size_near, "S did not take the camera back")
        # Short holds until the view has turned: a slow build (the sanitizers)
        # may draw only a frame or two in one hold, a fast one many.
        x_ahead, _, _ = ball_extent(session.screenshot(), "before Left")
        for _ in range(20):
            session.hold("Left", 0.05)
            turned = session.screenshot()
            if turned.count(is_ball_grey, step=2) <= 20:
                break  # turned the ball out of view
            x_turned, _, _ = ball_extent(turned, "after Left")
            if abs(x_turned - x_ahead) > 5:
                break
        else:
            check(False, "Left did not turn the camera")

        session.hold("Escape", 0.2)
        expect_clean_exit(session, "Escape")


def fullscreen_minimise_and_close(args):
    with DrapeSession(args.program, args.close_tool) as session:
        window = open_window(session, "Return", "the fullscreen window does not cover the 640 x 480 display")
        session.wait_for_frame()
        put_ball_in_front(session)

        # Reset and let it fall: frames go on while the window is up.
        session.hold("r", 0.05)
        at_rest = session.screenshot()
        expect_cloth_at_rest(at_rest)
        time.sleep(1.5)
        fallen = session.screenshot()
        expect_cloth_fallen(fallen)

        # Minimised, the window draws nothing and Escape waits: an Escape
        # that arrives then ends the program only once the window is back.
        session.minimise(window)
        time.sleep(0.3)
        session.send_key_to(window, "Escape", "keydown")
        time.sleep(1.0)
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
            # it were to minimise (it hears of it some 200 ms late).
            time.sleep(1.0)
            # A reset starts a fall that every drawn frame shows further on.
            session.send_key_to(window, "r", "keydown")
            session.send_key_to(window, "r", "keyup")
            before = session.screenshot()
            time.sleep(0.3)
            after = session.screenshot()
            check(session.is_viewable(window), "in %s the window left the screen with the focus" % mode)
            check(before.differing_pixels(after) > 1000,
                  "in %s no frames were drawn without the focus" % mode)
            check(session.iconify_requests(other) == [],
                  "in %s the program asked to be minimised on losing the focus" % mode)
            check(session.is_running(), "the program ended on losing the focus")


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


def no_display(args):
    with DrapeSession(args.program, args.close_tool, with_display=False) as session:
        session.start()
        status = session.wait_exit()
        errors = session.stderr_text()
        check(status != 0, "a program with no display ended with status 0")
        check("no display could be opened" in errors, "no clear message on standard error:\n" + errors)
        check("Failed To Register The Window Class." in errors,
              "the failure was not reported on standard error:\n" + errors)


SCENARIOS = {
    "windowed_keys_and_escape": windowed_keys_and_escape,
    "fullscreen_minimise_and_close": fullscreen_minimise_and_close,
    "refused_fullscreen": refused_fullscreen,
    "message_boxes_without_fonts": message_boxes_without_fonts,
    "focus_lost_keeps_drawing": focus_lost_keeps_drawing,
    "signal_at_start_question": signal_at_start_question,
    "signal_in_window": signal_in_window,
    "signal_in_fullscreen": signal_in_fullscreen,
    "no_display": no_display,
}


if __name__ == "__main__":
    sys.exit(run_scenario_from_command_line(SCENARIOS,
                                            options=["--close-tool", "--other-window-tool"]))
