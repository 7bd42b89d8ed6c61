#!/usr/bin/env python3
"""Writes the page's label font: the Japanese gothic cut down to the characters the game can draw.

usage: subset_font.py FONT OUT SOURCE_ROOT

The characters are every one that appears in the game's and the kit's sources (its lines, and a few
more from the comments, which costs little), plus printable ASCII. The outlines and the hinting stay as
they are, so a label renders to the same pixels as with the whole font. OUT is rewritten only when it
changes, so the page is not linked again for nothing.
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Folders that hold no line the game draws.
SKIPPED = {"tests", "tools", "bench", "fuzz", "docs", "packaging", "assets", "web",
           "node_modules", ".git"}


def characters(root):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as source:
                    found.update(c for c in source.read() if c >= " ")
    return "".join(sorted(found))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[2])
    font_path, out_path, root = sys.argv[1:]
    options = subset.Options()
    options.notdef_outline = True  # a character the font lacks draws its box, as with the whole font
    options.name_IDs = ["*"]
    options.layout_features = []
    font = TTFont(font_path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(root))
    subsetter.subset(font)
    data = io.BytesIO()
    font.save(data)
    if os.path.exists(out_path):
        with open(out_path, "rb") as old:
            if old.read() == data.getvalue():
                return
    with open(out_path, "wb") as out:
        out.write(data.getvalue())


if __name__ == "__main__":
    main()
