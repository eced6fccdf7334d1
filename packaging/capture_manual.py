#!/usr/bin/env python3
"""drape-capture's manual page (section 6, as the programs') and the README's table of its
options, made from its own --help:

  capture_manual.py man DRAPE_CAPTURE OUT.6.gz --version V --gamesdir DIR --libexecdir DIR --mandir DIR
  capture_manual.py readme DRAPE_CAPTURE README.md --check | --update

The help is the one description of the command's options, key scripts and
exit statuses; the page adds only a name line, the files and the cross
references, and the README's option table between its markers says what the
help's options say (--check prints what differs and fails, --update
rewrites it). The help is read as it is laid out: a "Usage:" line; paragraphs
of text; blocks indented by two spaces, which are either options (an option
at the left, its meaning from a further column, continued on lines indented
deeper) or examples; and a paragraph that starts "Exit status:".
"""

import argparse
import re
import subprocess
import sys

import program_docs
import roff

SUMMARY = "pictures and animations of the drape programs, drawn with no display"
# Every program, in the order of programs.toml.
PROGRAMS = tuple(program_docs.load()["program"])
OPTION = re.compile(r"^  (-\S.*?)\s{2,}(\S.*)$")


def blocks(help_text):
    """(indented, lines) for each run of lines separated by a blank line or
    by a change of indentation."""
    found = []
    for raw in help_text.splitlines():
        if not raw.strip():
            found.append(None)
            continue
        indented = raw.startswith("  ")
        if found and found[-1] is not None and found[-1][0] == indented:
            found[-1][1].append(raw)
        else:
            found.append((indented, [raw]))
    return [block for block in found if block is not None]


def option_words(usage):
    """--camera P,Y,X,Y,Z: the option in bold, its value in italics."""
    words = []
    for word in usage.split(" "):
        bare = word.rstrip(",")
        style = "B" if bare.startswith("-") else "I"
        words.append("\\f%s%s\\fR%s" % (style, roff.text(bare), "," if word.endswith(",") else ""))
    return " ".join(words)


def options(lines):
    """[(usage, meaning)] of an option block, each meaning's continuation
    lines joined to it."""
    found = []
    for raw in lines:
        match = OPTION.match(raw)
        if match:
            found.append([match.group(1), match.group(2)])
        elif found:
            found[-1][1] += " " + raw.strip()
        else:
            raise ValueError("an option block starts with a line that is no option: " + raw)
    return found


def option_list(lines):
    out = []
    for usage, meaning in options(lines):
        out += [".TP", option_words(usage), roff.line(meaning)]
    return out


def manual_page(help_text, version, gamesdir, libexecdir, mandir):
    sections = {"DESCRIPTION": [], "OPTIONS": [], "NOTES": [], "EXIT STATUS": []}
    synopsis = None
    current = "DESCRIPTION"
    for indented, lines in blocks(help_text):
        if not indented and lines[0].startswith("Usage: "):
            synopsis = lines[0][len("Usage: "):]
            continue
        if indented and OPTION.match(lines[0]):
            sections["OPTIONS"] += option_list(lines)
            current = "NOTES"
        elif indented:
            sections[current] += [".PP", ".RS", ".nf"] + [roff.line(l[2:]) for l in lines] + [
                ".fi", ".RE"]
        elif lines[0].startswith("Exit status:"):
            text = " ".join(lines)[len("Exit status:"):].strip()
            sections["EXIT STATUS"] += [roff.line(text[:1].upper() + text[1:])]
        else:
            sections[current] += [".PP", roff.line(" ".join(lines))]
    if synopsis is None:
        raise ValueError("the help has no Usage: line")
    command, _, rest = synopsis.partition(" ")

    lines = [
        ".TH DRAPE\\-CAPTURE 6 \"\" %s \"drape\"" % roff.quoted("drape " + version),
        ".SH NAME",
        "%s \\- %s" % (roff.text(command), roff.text(SUMMARY)),
        ".SH SYNOPSIS",
        "\\fB%s\\fR %s" % (roff.text(command), roff.text(rest)),
    ]
    for title, body in sections.items():
        if body:
            lines += [".SH " + title] + (body[1:] if body[0] == ".PP" else body)
    lines += files_section(command, gamesdir, libexecdir, mandir)
    lines += [".SH SEE ALSO"] + [".BR %s (6)%s" % (program, "," if program != PROGRAMS[-1] else "")
                                 for program in PROGRAMS]
    return lines


def files_section(command, gamesdir, libexecdir, mandir):
    lines = [".SH FILES",
             ".TP", ".I " + roff.text("%s/%s" % (gamesdir, command)),
             roff.line("the command, a link to %s/drape/%s" % (libexecdir, command))]
    for program in PROGRAMS:
        lines += [".TP", ".I " + roff.text("%s/drape/%s-%s" % (libexecdir, command, program)),
                  roff.line("the capture engine of %s, which the command runs from its own "
                            "directory" % program)]
    lines += [".TP", ".I " + roff.text("%s/man6/%s.6.gz" % (mandir, command)), "this manual page"]
    return lines


def readme_options(help_text):
    """The README's option table: the help's options, in its order."""
    rows = [option for indented, lines in blocks(help_text)
            if indented and OPTION.match(lines[0]) for option in options(lines)]
    if not rows:
        raise ValueError("the help has no options")
    cell = lambda text: text.replace("|", "\\|")  # noqa: E731
    return ["| option | meaning |", "|---|---|"] + [
        "| `%s` | %s |" % (cell(usage), cell(meaning)) for usage, meaning in rows]


def man_command(args, help_text):
    roff.write_page(args.output, manual_page(help_text, args.version, args.gamesdir,
                                             args.libexecdir, args.mandir))
    return 0


def readme_command(args, help_text):
    return program_docs.check_or_update_readme(
        args.readme, {"options": readme_options(help_text)},
        "drape-capture --help by packaging/capture_manual.py", "drape-capture --help",
        "python3 packaging/capture_manual.py readme build/release/drape-capture README.md --update",
        args.update)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="what", required=True)
    man = commands.add_parser("man")
    man.add_argument("command", help="the built drape-capture")
    man.add_argument("output")
    for option in ("--version", "--gamesdir", "--libexecdir", "--mandir"):
        man.add_argument(option, required=True)
    man.set_defaults(run=man_command)
    readme = commands.add_parser("readme")
    readme.add_argument("command", help="the built drape-capture")
    readme.add_argument("readme")
    what = readme.add_mutually_exclusive_group(required=True)
    what.add_argument("--check", action="store_true")
    what.add_argument("--update", action="store_true")
    readme.set_defaults(run=readme_command)
    args = parser.parse_args()

    help_text = subprocess.run([args.command, "--help"], capture_output=True, text=True,
                               check=True).stdout
    try:
        return args.run(args, help_text)
    except (ValueError, program_docs.SourceError) as error:
        print("capture_manual: %s --help: %s" % (args.command, error), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
