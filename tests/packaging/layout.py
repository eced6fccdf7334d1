"""Every file an install of drape puts in place, and nothing else: what the
install test finds under its DESTDIR and the package test in the .deb.

The directories come from the build tree's configuration (the full install
directories, as the manual pages name them, in packaging/install_dirs.json);
the programs from programs.toml, the one list of what is documented.
"""

import json
import os
import sys
from types import SimpleNamespace
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE_DIR / "packaging"))
import program_docs  # noqa: E402

ICON_SIZES = (16, 32, 48, 64, 128, 256)
CAPTURE = "drape-capture"

# What each installed path is.
PROGRAM = "program"        # an executable a user runs
ENGINE = "engine"          # an executable drape-capture runs
LINK = "link"              # games/drape-capture
MENU_ENTRY = "menu entry"
ICON = "icon"
MANUAL = "manual page"
DOCUMENT = "document"      # the copyright file, the changelog


def install_dirs(build_dir):
    """The full install directories of a build tree: .gamesdir, .libexecdir,
    .datadir, .mandir and .docdir."""
    with open(os.path.join(build_dir, "packaging", "install_dirs.json"), encoding="utf-8") as f:
        return SimpleNamespace(**json.load(f))


def programs():
    return list(program_docs.load()["program"])


def capture_dir(dirs):
    return dirs.libexecdir + "/drape"


def expected_files(dirs):
    """{absolute path: (kind, detail)}: detail is the program's name, or an
    icon's size."""
    files = {}
    for program in programs():
        files[dirs.gamesdir + "/" + program] = (PROGRAM, program)
        files[dirs.datadir + "/applications/%s.desktop" % program] = (MENU_ENTRY, program)
        for size in ICON_SIZES:
            path = dirs.datadir + "/icons/hicolor/%dx%d/apps/%s.png" % (size, size, program)
            files[path] = (ICON, size)
        files[dirs.mandir + "/man6/%s.6.gz" % program] = (MANUAL, program)
        files[capture_dir(dirs) + "/%s-%s" % (CAPTURE, program)] = (ENGINE, program)
    files[capture_dir(dirs) + "/" + CAPTURE] = (PROGRAM, CAPTURE)
    files[dirs.gamesdir + "/" + CAPTURE] = (LINK, CAPTURE)
    files[dirs.mandir + "/man6/%s.6.gz" % CAPTURE] = (MANUAL, CAPTURE)
    files[dirs.docdir + "/copyright"] = (DOCUMENT, "copyright")
    files[dirs.docdir + "/changelog.gz"] = (DOCUMENT, "changelog")
    return files


def files_under(root):
    """Absolute paths (as installed, root left out) of every file and link
    below root."""
    found = set()
    for directory, subdirectories, names in os.walk(root):
        # os.walk lists a link to a directory among the directories.
        names = names + [d for d in subdirectories if os.path.islink(os.path.join(directory, d))]
        for name in names:
            found.add("/" + os.path.relpath(os.path.join(directory, name), root))
    return found


def compare(found, expected):
    """Problems, one line each: files missing and files nobody asked for."""
    problems = ["missing: " + path for path in sorted(set(expected) - set(found))]
    problems += ["not expected: " + path for path in sorted(set(found) - set(expected))]
    return problems
