#!/usr/bin/env python3
"""Draws the viewer's icon, desktop/talvo.svg: the letters "Aa" of the
programs' own 8x8 font (bigprint/fonts/fonts.cpp), each pixel a square, in
light grey on the black of the screen, over a light blue bar like the
viewer's status row.

Usage: tools/icon/icon.py [REPO_ROOT]   (or: cmake --build build --target icon)
"""
import os
import re
import sys

SIZE = 64          # the icon's square, in its own units
PIXEL = 3.5        # one pixel of the font
GROUND = "#000000"
INK = "#FFFFFF"    # bright white: the letters read at 21:1 on the ground
BAR = "#5555FF"    # light blue, the colour of the status row


def glyph(fonts_cpp, font, code):
    """The eight rows of a glyph of FONT08 as read from the generated table."""
    text = open(fonts_cpp, encoding="ascii").read()
    m = re.search(r"// %s code %d\n\s*([0-9xA-Fa-f, ]+)" % (font, code), text)
    if not m:
        sys.exit("icon: no glyph %d of %s in %s" % (code, font, fonts_cpp))
    return [int(v, 16) for v in m.group(1).replace(" ", "").strip(",").split(",")]


def squares(rows, left, top):
    out = []
    for y, row in enumerate(rows):
        x = 0
        while x < 8:
            if row & (0x80 >> x):
                start = x
                while x < 8 and row & (0x80 >> x):
                    x += 1
                out.append('<rect x="%g" y="%g" width="%g" height="%g"/>' %
                           (left + start * PIXEL, top + y * PIXEL, (x - start) * PIXEL, PIXEL))
            else:
                x += 1
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    fonts_cpp = os.path.join(root, "bigprint", "fonts", "fonts.cpp")
    width = 16 * PIXEL
    left = (SIZE - width) / 2
    top = 13
    letters = squares(glyph(fonts_cpp, "FONT08", ord("A")), left, top) + \
        squares(glyph(fonts_cpp, "FONT08", ord("a")), left + 8 * PIXEL, top)
    svg = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Drawn by tools/icon/icon.py from the programs\' 8x8 font; do not edit. -->',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
           (SIZE, SIZE, SIZE, SIZE),
           '<rect x="2" y="2" width="%d" height="%d" rx="8" fill="%s"/>' % (SIZE - 4, SIZE - 4, GROUND),
           '<g fill="%s">' % INK] + ["  " + r for r in letters] + [
           '</g>',
           '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (left, top + 9 * PIXEL, width, 2 * PIXEL, BAR),
           '</svg>', '']
    out = os.path.join(root, "desktop", "talvo.svg")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(svg))
    print("icon: wrote", out)


if __name__ == "__main__":
    main()
