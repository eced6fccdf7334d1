"""A program run as a user runs it: start in a window, see the program's
own scene drawn, end with Escape. Each program that has a scene here names
it in tests/variants/<program>/program_tests.cmake.

Usage: variants_e2e.py --program PATH --scene sphere|curtain|push
"""

import functools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from drape_harness import (DrapeSession, check, expect_clean_exit, is_white,  # noqa: E402
                           open_window, run_scenario_from_command_line)


def is_red(r, g, b):
    return r > 200 and g < 40 and b < 40


def red_around_centre(shot):
    """Share of red pixels in the 40 x 40 square in the middle of the view."""
    return shot.count(is_red, 300, 220, 340, 260) / 1600.0


def sphere(session, first):
    # The unlit sphere fills the middle in plain red, and stays there while
    # the sheet falls onto it; the sheet and the room are white wires.
    check(red_around_centre(first) > 0.6, "no red sphere in the middle of the view")
    check(first.count(is_white) > 1000, "the cloth and the room are not drawn")
    later = session.wait_for_screen(lambda shot: shot.differing_pixels(first) > 500, "the sheet falling")
    check(red_around_centre(later) > 0.6, "the red sphere left the middle of the view")
    check(later.count(is_white) > 1000, "the cloth and the room are no longer drawn")


def curtain(session, first):
    # The upright sheet faces the eye: 256 red markers over white outlines.
    check(first.count(is_red) > 256 * 20, "the node markers are not drawn")
    check(first.count(is_white) > 1000, "the cloth and the room are not drawn")


def push(session, first):
    # The ball starts on the eye, so the view is all ball; T, held until the
    # ball is seen in front, puts it there.
    check(first.count(is_red) > 0.9 * 640 * 480, "the view from inside the ball is not red")
    front = session.hold_until("t", lambda shot: red_around_centre(shot) > 0.6
                               and shot.count(is_red) < 0.5 * 640 * 480,
                               "the ball in front of the sheet after T")
    check(front.count(is_white) > 1000, "the cloth and the room are not drawn")


def start_and_escape(scene, args):
    with DrapeSession(args.program, None) as session:
        open_window(session, "Escape", "the window's client area is not 640 x 480 at the top left")
        scene(session, session.wait_for_frame())
        check(session.is_running(), "the program ended by itself")
        expect_clean_exit(session, "Escape", session.hold_until_exit("Escape"))


SCENES = {name: functools.partial(start_and_escape, scene)
          for name, scene in (("sphere", sphere), ("curtain", curtain), ("push", push))}


if __name__ == "__main__":
    sys.exit(run_scenario_from_command_line(SCENES, scenario_option="--scene"))
