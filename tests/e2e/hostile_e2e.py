"""Any drape program started where things go against it: no display at all,
a display without the fullscreen mode, Escape on the start question, and
its file renamed.

Usage: hostile_e2e.py --program PATH --close-tool PATH --other-window-tool PATH SCENARIO
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drape_harness import (START_QUESTION, WINDOW_TITLE, DrapeSession,  # noqa: E402
                           check, check_window_icon, expect_clean_exit,
                           run_scenario_from_command_line)

# A screen larger than the window: Xvfb has no 640 x 480 mode there.
SCREEN_WITHOUT_FULLSCREEN_MODE = "800x600x24"


def no_display(args):
    """One line on standard error, in plain words, saying what is wrong and
    what to do, and a failing status: the start question that cannot be
    asked and the window that cannot be built add nothing to it."""
    with DrapeSession(args.program, args.close_tool, with_display=False) as session:
        session.start()
        status = session.wait_exit()
        errors = session.stderr_text()
        check(status == 1, "with no display the program ended with status %d" % status)
        lines = errors.splitlines()
        check(len(lines) == 1, "one fault told in %d lines:\n%s" % (len(lines), errors))
        name = os.path.basename(args.program)
        check(re.fullmatch(r"%s: no display could be opened \(.+\); .*set DISPLAY to a running X server.*"
                           % re.escape(name), lines[0] if lines else "") is not None,
              "no clear message on standard error:\n" + errors)


def refused_fullscreen_window_instead(args):
    """Yes to fullscreen, the mode is refused, Yes to a window: a 640 x 480
    window that draws, and closing it ends the program with status 0."""
    with DrapeSession(args.program, args.close_tool, screen=SCREEN_WITHOUT_FULLSCREEN_MODE) as session:
        session.start()
        session.answer_message_box(START_QUESTION, "Return")
        session.answer_message_box("Oxam GL", "Return")
        window = session.main_window()
        check(session.window_geometry(window) == (0, 0, 640, 480),
              "the window instead of fullscreen is not 640 x 480 at the top left")
        session.wait_for_frame()
        session.close_window(window)
        expect_clean_exit(session, "closing the window")


def escape_answers_no(args):
    """Escape on the start question means a window: no fullscreen mode is
    asked for, so a display without one raises no complaint, and Escape in
    the window then ends the program with status 0."""
    with DrapeSession(args.program, args.close_tool, screen=SCREEN_WITHOUT_FULLSCREEN_MODE) as session:
        session.start()
        session.answer_message_box(START_QUESTION, "Escape")
        window = session.main_window()
        check(all(title != "Oxam GL" for _, title in session.top_level_windows()),
              "Escape on the start question asked for fullscreen")
        check(session.window_geometry(window) == (0, 0, 640, 480), "the window is not 640 x 480")
        session.focus(window)
        session.wait_for_frame()
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))
        check(all(title != WINDOW_TITLE for _, title in session.top_level_windows()),
              "the window was left behind")


def named_for_the_desktop(args):
    """The window's class is the program's name and it carries the
    program's icon, both built in: a copy of the program under another file
    name still has them. The title stays the program's."""
    name = os.path.basename(args.program)
    icon = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                        "icons", "128x128", name + ".png")
    with DrapeSession(args.program, args.close_tool, screen=SCREEN_WITHOUT_FULLSCREEN_MODE) as session:
        renamed = os.path.join(session.workdir, "renamed")
        shutil.copy(args.program, renamed)
        session.program = renamed
        session.start()
        session.answer_message_box(START_QUESTION, "Escape")
        window = session.main_window()
        check(session.window_class(window) == (name, name),
              "the window's class is %s, not %s's" % (session.window_class(window), name))
        check_window_icon(session, window, icon)
        session.focus(window)
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))


SCENARIOS = {
    "no_display": no_display,
    "refused_fullscreen_window_instead": refused_fullscreen_window_instead,
    "escape_answers_no": escape_answers_no,
    "named_for_the_desktop": named_for_the_desktop,
}


if __name__ == "__main__":
    sys.exit(run_scenario_from_command_line(SCENARIOS,
                                            options=("--close-tool", "--other-window-tool")))
