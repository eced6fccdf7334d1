#!/usr/bin/env python3
"""The pages of drape in a browser, from packaging/programs.toml, the one
source of what each program shows and what its keys do:

  make_pages.py SITE_DIR
      SITE_DIR/index.html: every program, each with its picture and
      its one line; SITE_DIR/PROGRAM.html: a page per program, with the
      screen its windows appear on and its own keys.

The programs' scripts (PROGRAM.js, PROGRAM.wasm), drape-page.js, drape.css,
the pictures and the icons (the menu icons, icons/PROGRAM.png) are put
beside them by the build.
"""

import html
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "packaging"))
import program_docs  # noqa: E402

# How the index counts the programs, in words while there are few of them.
NUMBERS = ("No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten")

BROWSER_START = """{who} first asks "Would You Like To Run In \
Fullscreen Mode?": Yes (or Return) fills the screen with its 640 × 480 \
picture, scaled up with its shape kept, No (or Escape) opens a 640 × 480 \
window on this page. F1 switches between the two at any time; the cloth \
then starts again from rest. The browser keeps Escape for itself while \
fullscreen, and leaving fullscreen its way takes the program back to its \
window, as F1 would. Escape, or the window's close button, ends the \
program."""


def page(title, icon, body):
    return ("<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%s</title>\n<link rel=\"icon\" href=\"icons/%s.png\">\n"
            "<link rel=\"stylesheet\" href=\"drape.css\">\n</head>\n"
            "<body>\n%s</body>\n</html>\n" % (html.escape(title), icon, body))


def index_page(data):
    items = []
    for name, program in data["program"].items():
        items.append(
            "<li><a href=\"%(name)s.html\"><img src=\"pictures/%(name)s.png\" width=\"640\" "
            "height=\"480\" alt=\"%(name)s: %(alt)s\"><h2>%(name)s</h2><p>%(line)s</p></a></li>"
            % {"name": name, "alt": html.escape(program["summary"]),
               "line": html.escape(program_docs.first_upper(program["summary"]) + ".")})
    count = len(data["program"])
    body = ("<header><h1>drape</h1>\n<p class=\"summary\">%s small cloth simulations: a "
            % (NUMBERS[count] if count < len(NUMBERS) else str(count)) +
            "square sheet of point masses joined by springs to their eight neighbours, one "
            "step a frame, drawn as you watch. Pick one; it runs in this page.</p></header>\n"
            "<main>\n<ul class=\"programs\">\n%s\n</ul>\n<p>%s</p>\n</main>\n"
            % ("\n".join(items), html.escape(BROWSER_START.format(who="Each program"))))
    return page("drape: cloth in your browser", next(iter(data["program"])), body)


def key_table(data, name):
    column = data["program"][name]["keys"]
    rows = []
    for row in data["key"]:
        what = program_docs.action(row, column)
        if what == program_docs.NOTHING:
            continue
        rows.append("<tr><th scope=\"row\">%s</th><td>%s</td></tr>"
                    % (html.escape(row["keys"]), html.escape(what)))
    notes = ["<p>%s</p>" % html.escape(note["text"])
             for note in data["note"] if name in note["programs"]]
    step = data["text"]["steps_manual"][column].format(step=data["program"][name]["step"])
    return ("<table>\n<thead><tr><th>key</th><th>what it does</th></tr></thead>\n<tbody>\n%s\n"
            "</tbody>\n</table>\n<p>%s %s</p>\n%s"
            % ("\n".join(rows), html.escape(data["text"]["held"]), html.escape(step),
               "\n".join(notes)))


def program_page(data, name):
    program = data["program"][name]
    body = ("<header><nav><a href=\"index.html\">drape</a> › %(name)s</nav>\n"
            "<h1>%(name)s</h1>\n<p class=\"summary\">%(shows)s.</p></header>\n"
            "<main>\n<div id=\"screen\"></div>\n"
            "<section id=\"ended\" hidden><p class=\"how\"></p>"
            "<button type=\"button\">Start again</button></section>\n"
            "<section aria-labelledby=\"keys-heading\"><h2 id=\"keys-heading\">Keys</h2>\n%(keys)s"
            "<p>%(start)s</p></section>\n</main>\n"
            "<script src=\"drape-page.js\"></script>\n"
            "<script>drapePage.start(%(quoted)s);</script>\n"
            % {"name": name, "shows": html.escape(program_docs.first_upper(program["shows"])),
               "keys": key_table(data, name), "start": html.escape(BROWSER_START.format(who=name)),
               "quoted": "'%s'" % name})
    return page("%s · drape" % name, name, body)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pages.py SITE_DIR")
    site = Path(sys.argv[1])
    site.mkdir(parents=True, exist_ok=True)
    data = program_docs.load()
    (site / "index.html").write_text(index_page(data), encoding="utf-8")
    for name in data["program"]:
        (site / ("%s.html" % name)).write_text(program_page(data, name), encoding="utf-8")


if __name__ == "__main__":
    main()
