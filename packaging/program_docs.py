#!/usr/bin/env python3
"""What the programs show and what their keys do, from programs.toml, in
every form a user meets it:

  program_docs.py readme README.md --check | --update
      the README's program table and key table, between their markers;
      --check prints what differs and fails, --update rewrites them
  program_docs.py man PROGRAM OUT.6.gz --version V --gamesdir DIR --datadir DIR --mandir DIR
      the program's manual page (section 6), with its own keys only
  program_docs.py desktop PROGRAM OUT.desktop --gamesdir DIR
      the program's menu entry

One source keeps the README, the manual pages and the menus from ever
telling a user different things.
"""

import argparse
import difflib
import re
import sys
import textwrap
import tomllib
from pathlib import Path

import roff

SOURCE = Path(__file__).with_name("programs.toml")
# The key table's columns: the programs with the ball keys, those with the
# node keys.
COLUMNS = ("ball", "node")
SAME = "same"
NOTHING = "—"


class SourceError(Exception):
    pass


def load(path=SOURCE):
    with open(path, "rb") as f:
        data = tomllib.load(f)
    for name, program in data["program"].items():
        if program["keys"] not in COLUMNS:
            raise SourceError("%s: keys must be one of %s" % (name, ", ".join(COLUMNS)))
    for row in data["key"]:
        if row["ball"] == SAME:
            raise SourceError("%s: the ball column cannot be \"same\"" % row["keys"])
    for note in data["note"]:
        for name in note["programs"]:
            if name not in data["program"]:
                raise SourceError("a note names an unknown program: " + name)
    return data


def action(row, column):
    """What the key does in the programs of this column, or NOTHING."""
    text = row[column]
    return row["ball"] if text == SAME else text


def programs_with(data, column):
    return [name for name, program in data["program"].items() if program["keys"] == column]


def listed(items):
    """a, b and c"""
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + " and " + items[-1]


def first_upper(text):
    return text[:1].upper() + text[1:]


def first_lower(text):
    return text[:1].lower() + text[1:]


# ---- README ---------------------------------------------------------------

README_WIDTH = 78


def code(name):
    return "`%s`" % name


def paragraph(text):
    return textwrap.fill(text, README_WIDTH, break_long_words=False, break_on_hyphens=False)


def readme_programs(data):
    lines = [paragraph("Each program " + data["text"]["start"]), "",
             "| program | what it shows |", "|---|---|"]
    lines += ["| %s | %s |" % (code(name), program["shows"])
              for name, program in data["program"].items()]
    return lines


def readme_keys(data):
    heads = [", ".join(code(name) for name in programs_with(data, column)) for column in COLUMNS]
    lines = [paragraph(data["text"]["held"]), "",
             "| key | %s | %s |" % tuple(heads), "|---|---|---|"]
    lines += ["| %s | %s | %s |" % (row["keys"], row["ball"], row["node"]) for row in data["key"]]

    steps = {}
    for name, program in data["program"].items():
        steps.setdefault(program["step"], []).append(code(name))
    each_step = ", ".join("%s in %s" % (step, listed(names)) for step, names in steps.items())
    lines += ["", paragraph(data["text"]["steps_readme"].format(steps=each_step))]
    for note in data["note"]:
        names = listed([code(name) for name in note["programs"]])
        lines += ["", paragraph("In %s %s" % (names, first_lower(note["text"])))]
    return lines


REGIONS = {"programs": readme_programs, "keys": readme_keys}
MADE_FROM = "packaging/programs.toml by packaging/program_docs.py"


def begin_marker(region, made_from):
    return "<!-- %s: made from %s -->" % (region, made_from)


def end_marker(region):
    return "<!-- end of %s -->" % region


def same_words(lines, other_lines):
    return " ".join(lines).split() == " ".join(other_lines).split()


def readme_with_regions(readme, regions, made_from):
    """The README with every region ({name: lines}) between its markers made
    again. A region that already says the same words keeps its own line
    breaks: what counts is what it says, and a paragraph wrapped by hand
    stays as it is."""
    lines = readme.split("\n")
    for region, wanted in regions.items():
        try:
            begin = lines.index(begin_marker(region, made_from))
            end = lines.index(end_marker(region), begin)
        except ValueError:
            raise SourceError("README has no region %r between the lines\n  %s\n  %s"
                              % (region, begin_marker(region, made_from), end_marker(region)))
        if not same_words(lines[begin + 1:end], wanted):
            lines[begin + 1:end] = wanted
    return "\n".join(lines)


def check_or_update_readme(path, regions, made_from, source, update_command, update):
    """--check: prints how the README differs from what `source` says and
    returns 1; --update: rewrites the regions."""
    path = Path(path)
    readme = path.read_text(encoding="utf-8")
    wanted = readme_with_regions(readme, regions, made_from)
    if wanted == readme:
        return 0
    if update:
        path.write_text(wanted, encoding="utf-8")
        print("%s: made again from %s" % (path, source))
        return 0
    sys.stdout.writelines(difflib.unified_diff(
        readme.splitlines(keepends=True), wanted.splitlines(keepends=True),
        str(path), "%s as %s gives it" % (path, source)))
    print("\n%s does not say what %s says. After changing %s, run:\n  %s"
          % (path, source, source, update_command), file=sys.stderr)
    return 1


def readme_command(args):
    data = load()
    regions = {region: make(data) for region, make in REGIONS.items()}
    return check_or_update_readme(args.readme, regions, MADE_FROM, SOURCE.name,
                                  "python3 packaging/program_docs.py readme README.md --update",
                                  args.update)


# ---- manual pages -----------------------------------------------------------


def bold(name):
    return "\\fB%s\\fR" % roff.text(name)


def manual_page(data, name, version, gamesdir, datadir, mandir):
    program = data["program"][name]
    text = data["text"]
    column = program["keys"]
    others = [other for other in data["program"] if other != name]
    lines = [
        ".TH %s 6 \"\" %s \"drape\"" % (name.upper(), roff.quoted("drape " + version)),
        ".SH NAME",
        "%s \\- %s" % (roff.text(name), roff.text(program["summary"])),
        ".SH SYNOPSIS",
        ".B " + roff.text(name),
        ".SH DESCRIPTION",
        roff.line(first_upper(program["shows"]) + "."),
        ".PP",
        bold(name) + " " + roff.text(text["start"]),
        roff.line(text["refused_fullscreen"]),
        ".PP",
        roff.line(text["signals"]),
        ".PP",
        roff.line(text["no_arguments"]),
        ".SH KEYS",
        roff.line(text["held"]),
    ]
    for row in data["key"]:
        what = action(row, column)
        if what != NOTHING:
            lines += [".TP", ".B " + roff.text(row["keys"]), roff.line(what)]
    lines += [".PP", roff.line(text["steps_manual"][column].format(step=program["step"]))]
    for note in data["note"]:
        if name in note["programs"]:
            lines += [".PP", roff.line(note["text"])]
    lines.append(".SH EXIT STATUS")
    for status in data["exit"]:
        lines += [".TP", ".B %d" % status["status"], roff.line(status["meaning"])]
    icons = "%s/icons/hicolor/*/apps/%s.png" % (datadir, name)
    lines += [
        ".SH FILES",
        ".TP", ".I " + roff.text("%s/%s" % (gamesdir, name)), "the program",
        ".TP", ".I " + roff.text("%s/applications/%s.desktop" % (datadir, name)),
        "its menu entry",
        ".TP", ".I " + roff.text(icons), "its icon, in several sizes",
        ".TP", ".I " + roff.text("%s/man6/%s.6.gz" % (mandir, name)), "this manual page",
        ".SH SEE ALSO",
    ]
    lines += [".BR %s (6)," % roff.text(other) for other in others]
    lines.append(".BR drape\\-capture (6)")
    return lines


def man_command(args):
    data = load()
    if args.program not in data["program"]:
        raise SourceError("%s is not a program of %s" % (args.program, SOURCE.name))
    roff.write_page(args.output, manual_page(data, args.program, args.version, args.gamesdir,
                                             args.datadir, args.mandir))
    return 0


# ---- menu entries -------------------------------------------------------------


def exec_argument(path):
    """A path as one argument of a menu entry's Exec key: quoted when it has
    anything but the plainest characters, with the quoting's own escapes
    and the key's string escapes on top, as menu entries have them."""
    if re.fullmatch(r"[A-Za-z0-9/._+-]+", path):
        return path
    quoted = '"%s"' % "".join("\\" + c if c in '"`$\\' else c for c in path)
    return quoted.replace("%", "%%").replace("\\", "\\\\")


def desktop_entry(data, name, gamesdir):
    program = data["program"][name]
    return "\n".join([
        "[Desktop Entry]",
        "Type=Application",
        "Name=" + name,
        "GenericName=Cloth Simulation",
        "Comment=" + first_upper(program["summary"]),
        # The program's full path: a games directory is in a login shell's
        # PATH on Debian, but not always in a desktop session's.
        "Exec=" + exec_argument("%s/%s" % (gamesdir, name)),
        "Icon=" + name,
        # The class the program gives its windows: the desktop shows a
        # running program with this entry's name and icon.
        "StartupWMClass=" + name,
        "Terminal=false",
        "Categories=Game;Simulation;",
        "Keywords=cloth;physics;simulation;OpenGL;",
        "",
    ])


def desktop_command(args):
    data = load()
    if args.program not in data["program"]:
        raise SourceError("%s is not a program of %s" % (args.program, SOURCE.name))
    Path(args.output).write_text(desktop_entry(data, args.program, args.gamesdir),
                                 encoding="utf-8")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)

    readme = commands.add_parser("readme")
    readme.add_argument("readme")
    what = readme.add_mutually_exclusive_group(required=True)
    what.add_argument("--check", action="store_true")
    what.add_argument("--update", action="store_true")
    readme.set_defaults(run=readme_command)

    man = commands.add_parser("man")
    man.add_argument("program")
    man.add_argument("output")
    for option in ("--version", "--gamesdir", "--datadir", "--mandir"):
        man.add_argument(option, required=True)
    man.set_defaults(run=man_command)

    desktop = commands.add_parser("desktop")
    desktop.add_argument("program")
    desktop.add_argument("output")
    desktop.add_argument("--gamesdir", required=True)
    desktop.set_defaults(run=desktop_command)

    args = parser.parse_args()
    try:
        return args.run(args)
    except KeyError as error:
        print("program_docs: %s: a table has no %s" % (SOURCE.name, error), file=sys.stderr)
        return 1
    except (SourceError, tomllib.TOMLDecodeError) as error:
        print("program_docs: %s: %s" % (SOURCE.name, error), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
