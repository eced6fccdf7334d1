#!/usr/bin/env python3
"""Each installed program started as its menu entry starts it: the entry's
command line, the program's full path (under the install test's DESTDIR),
in an X server of its own. The program asks its start question, draws in a window
after No, and Escape ends it with status 0. The window is known to the
desktop as the entry's: its class is the entry's StartupWMClass, and it
carries the installed icon.

    menu_start_test.py --root DIR --datadir DIR --program NAME

ROOT is the DESTDIR the install test installed into.
"""

import argparse
import configparser
import os
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from drape_harness import (START_QUESTION, DrapeSession, HarnessError,  # noqa: E402
                           check, check_window_icon, expect_clean_exit)

# A screen with no 640 x 480 mode: the answer No must not depend on one.
SCREEN = "800x600x24"


def main():
    parser = argparse.ArgumentParser()
    for option in ("--root", "--datadir", "--program"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(args.root + args.datadir + "/applications/%s.desktop" % args.program,
               encoding="utf-8")
    command = shlex.split(entry["Desktop Entry"]["Exec"])
    try:
        check(len(command) == 1, "the menu entry's command has arguments: %s" % command)
        check(os.path.isabs(command[0]), "the menu entry's command is no full path: %s" % command)
        with DrapeSession(args.root + command[0], close_tool=None, screen=SCREEN) as session:
            session.start()
            session.answer_message_box(START_QUESTION, "Escape")
            window = session.main_window()
            wanted_class = entry["Desktop Entry"]["StartupWMClass"]
            check(session.window_class(window) == (wanted_class, wanted_class),
                  "the window's class %s is not the menu entry's StartupWMClass %s"
                  % (session.window_class(window), wanted_class))
            check_window_icon(session, window, args.root + args.datadir
                              + "/icons/hicolor/128x128/apps/%s.png" % args.program)
            session.focus(window)
            session.wait_for_frame()
            session.hold_until_exit("Escape")
            expect_clean_exit(session, "Escape")
    except HarnessError as failure:
        print("FAILED: %s started from its menu entry (%s): %s"
              % (args.program, " ".join(command), failure), file=sys.stderr)
        return 1
    print("passed: %s started from its menu entry (%s)" % (args.program, " ".join(command)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
