"""Writing manual pages: roff text from plain text, and the compressed file.

Both generators of the project's manual pages (program_docs.py for the
programs, capture_manual.py for drape-capture) write through here, so the
pages are escaped and compressed the same way.
"""

import gzip
from pathlib import Path


def text(plain):
    """Plain text as roff text: backslashes and hyphens escaped (a hyphen in
    a command or an option must stay a hyphen when copied from the page),
    every other character outside ASCII as a named Unicode escape, so the
    page reads the same whatever encoding man assumes."""
    out = []
    for character in plain:
        if character == "\\":
            out.append("\\e")
        elif character == "-":
            out.append("\\-")
        elif ord(character) > 127:
            out.append("\\[u%04X]" % ord(character))
        else:
            out.append(character)
    return "".join(out)


def line(plain):
    """One input line of running text; a line that starts with a dot or an
    apostrophe would be read as a request, so it is guarded."""
    escaped = text(plain)
    return "\\&" + escaped if escaped[:1] in (".", "'") else escaped


def quoted(plain):
    """A macro argument in double quotes (a double quote inside is written
    as two)."""
    return '"' + text(plain).replace('"', '""') + '"'


def write_page(path, lines):
    """Writes the page compressed, as manual pages are installed. The
    compressed file records no name and no time, so the same page always
    gives the same bytes."""
    page = ("\n".join(lines) + "\n").encode("ascii")
    Path(path).write_bytes(gzip.compress(page, compresslevel=9, mtime=0))
