#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its text table uses, for the browser build.

The whole CJK collections are 40 MB; the text table needs a few hundred of their characters.
Every font keeps printable ASCII too (figures, scores). Collections stay collections with the
faces the game looks up by family name, so the game's font lookup finds them unchanged.

Usage: subset_fonts.py TEXTS_JSON OUT_DIR FONT...
Each FONT is written to OUT_DIR under its own absolute path (OUT_DIR/usr/share/fonts/...).
"""
import json
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# Tables it cannot cut (a font editor's timestamp) are dropped with a warning each: noise here.
logging.getLogger("fontTools").setLevel(logging.ERROR)

# The faces of the collections the game asks for by family name.
WANTED_FAMILIES = ("Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC")


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)


def characters(texts_json):
    with open(texts_json, encoding="utf-8") as f:
        table = json.load(f)
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in strings(table.get("texts", table)):
        chars.update(text)
    return {ord(c) for c in chars if c.isprintable() or c == " "}


def subsetter(unicodes):
    options = subset.Options()
    options.layout_features = ["*"]  # Arabic joining and Devanagari conjuncts need them all
    options.name_IDs = ["*"]  # the family names the lookup matches
    options.notdef_outline = True
    options.hinting = False
    s = subset.Subsetter(options)
    s.populate(unicodes=unicodes)
    return s


def family(font):
    name = font["name"]
    return name.getDebugName(1) or ""


def cut(path, out_root, unicodes):
    out = os.path.join(out_root, path.lstrip("/"))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if path.lower().endswith(".ttc"):
        collection = TTCollection(path)
        kept = [f for f in collection.fonts if family(f) in WANTED_FAMILIES]
        for font in kept:
            subsetter(unicodes).subset(font)
        collection.fonts = kept
        collection.save(out)
    else:
        font = TTFont(path)
        subsetter(unicodes).subset(font)
        font.save(out)
    print(f"subset_fonts: {os.path.basename(path)}: {os.path.getsize(path) // 1024} KiB -> "
          f"{os.path.getsize(out) // 1024} KiB")


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    unicodes = characters(argv[1])
    for path in argv[3:]:
        cut(path, argv[2], unicodes)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
