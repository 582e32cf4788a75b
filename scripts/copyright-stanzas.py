#!/usr/bin/env python3
"""Prints the parts of a Debian machine-readable copyright file that cover some files.

Usage: copyright-stanzas.py <copyright file> <text in the Files: field> [<text to leave out>]

Prints every "Files:" stanza whose file list contains the text (and not the second one, if given), then every stand-alone "License:" stanza
that those stanzas name without giving its text, so the notice is complete on its own.
"""
import re
import sys


def stanzas(text):
    return [block.strip("\n") for block in re.split(r"\n\s*\n", text) if block.strip()]


def field(stanza, name):
    match = re.search(rf"^{name}:(.*(?:\n[ \t].*)*)", stanza, re.MULTILINE)
    return match.group(1) if match else ""


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    left_out = sys.argv[3] if len(sys.argv) == 4 else None
    with open(sys.argv[1], encoding="utf-8") as f:
        blocks = stanzas(f.read())
    wanted = [b for b in blocks
              if sys.argv[2] in field(b, "Files") and not (left_out and left_out in field(b, "Files"))]
    if not wanted:
        sys.exit(f"no Files: stanza of {sys.argv[1]} names {sys.argv[2]}")
    named = set()
    for block in wanted:
        licence = field(block, "License")
        if len(licence.strip().splitlines()) <= 1:  # the name alone: the text is a stanza of its own
            named.update(re.split(r"\s+(?:and|or)\s+", licence.strip()))
    texts = [b for b in blocks if not field(b, "Files") and field(b, "License").strip().splitlines()[:1]
             and field(b, "License").strip().splitlines()[0].strip() in named]
    print("\n\n".join(wanted + texts))


if __name__ == "__main__":
    main()
