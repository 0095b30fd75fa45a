#!/usr/bin/env python3
"""Builds the three bitmap fonts (8x8, 12x14, 16x16) of code page 437 and the
pixel-expansion tables, writes bigprint/fonts/fonts.cpp and the layout of
that block in bigprint/fonts/fonts.h, and draws a specimen picture of every
font under tools/fontgen/specimens/.

Sources (see SOURCES.md; sources.py checks each is the font the tables were
made from): the 8x8 IBM-style console font of console-data for
FONT08, the VGA and Terminus Bold 8x14 console fonts of console-setup-linux for
FONT12, FONT08 doubled for FONT16. Box drawing, shades and blocks of the two
large fonts are drawn here, so that lines join across cells.

Usage: tools/fontgen/fontgen.py [REPO_ROOT]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cp437 import unicode_of  # noqa: E402
from png import write_grey_png  # noqa: E402
from sources import load  # noqa: E402

# Other Unicode characters that show the same picture, tried when a source
# lacks the code page 437 one.
ALTERNATES = {}

BLANK_CODES = (0, 32, 255)


def blank(w, h):
    return [[0] * w for _ in range(h)]


def from_rows(rows, w):
    return [[(r >> (w - 1 - x)) & 1 for x in range(w)] for r in rows]


def to_rows(g):
    return [sum(bit << (len(row) - 1 - x) for x, bit in enumerate(row)) for row in g]


def source_glyph(font, code):
    cp = unicode_of(code)
    for u in [cp] + ALTERNATES.get(cp, []):
        rows = font.glyph(u)
        if rows is not None:
            return from_rows(rows, font.width)
    return None


# ---------------------------------------------------------------------------
# Box drawing (codes 179 to 218): arms up, down, left, right; 1 single, 2 double.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}


class BoxGeometry:
    """Where the line bands of box-drawing glyphs lie in one cell size.
    Each band is an inclusive (first, last) range of columns or rows."""

    def __init__(self, w, h, single_v, double_v, single_h, double_h):
        self.w, self.h = w, h
        self.single_v, self.double_v = single_v, double_v  # columns
        self.single_h, self.double_h = single_h, double_h  # rows

    def bands(self, vertical, kind):
        if kind == 1:
            return [self.single_v if vertical else self.single_h]
        return list(self.double_v if vertical else self.double_h)


def draw_box(geo, arms):
    up, down, left, right = arms
    g = blank(geo.w, geo.h)

    def fill(x0, x1, y0, y1):
        for y in range(max(0, y0), min(geo.h - 1, y1) + 1):
            for x in range(max(0, x0), min(geo.w - 1, x1) + 1):
                g[y][x] = 1

    # One arm: its direction along the axis, the perpendicular arms on each
    # side, and the opposite arm on the same axis.
    def arm_lines(kind, opposite, side_a, side_b, perp_vertical, toward_low, size):
        """Yields (band, stop) for each line of the arm: band the arm's own
        band, stop the inner coordinate (inclusive) along the arm's axis."""
        centre = size // 2
        perp_bands = lambda k: geo.bands(perp_vertical, k)  # noqa: E731
        # near/far band of the perpendicular structure seen from this arm
        def near(k):
            b = perp_bands(k)
            return b[0][1] if toward_low else b[-1][0]

        def far(k):
            b = perp_bands(k)
            return b[-1][1] if toward_low else b[0][0]

        through = (centre - 1) if toward_low else centre
        own = geo.bands(not perp_vertical, kind)
        if kind == 1:
            if opposite:
                stop = through
            elif side_a and side_b:
                stop = near(max(side_a, side_b))
            elif side_a or side_b:
                stop = far(max(side_a, side_b))
            else:
                stop = through
            return [(own[0], stop)]
        lines = []
        for band, same, other in ((own[0], side_a, side_b), (own[1], side_b, side_a)):
            if opposite == 2:
                stop = near(same) if same == 2 else through
            elif same:
                stop = near(same)
            elif other:
                stop = far(other)
            else:
                stop = through
            lines.append((band, stop))
        return lines

    # Horizontal arms: side a is up (the top line), side b is down.
    if right:
        for (y0, y1), stop in arm_lines(right, left, up, down, True, False, geo.w):
            fill(stop, geo.w - 1, y0, y1)
    if left:
        for (y0, y1), stop in arm_lines(left, right, up, down, True, True, geo.w):
            fill(0, stop, y0, y1)
    # Vertical arms: side a is left (the left line), side b is right.
    if down:
        for (x0, x1), stop in arm_lines(down, up, left, right, False, False, geo.h):
            fill(x0, x1, stop, geo.h - 1)
    if up:
        for (x0, x1), stop in arm_lines(up, down, left, right, False, True, geo.h):
            fill(x0, x1, 0, stop)
    return g


def shade(w, h, code):
    """Shades 176 (light), 177 (medium) and 178 (dark)."""
    g = blank(w, h)
    for y in range(h):
        for x in range(w):
            if code == 176:
                on = (x % 4 == 0 and y % 2 == 0) or (x % 4 == 2 and y % 2 == 1)
            elif code == 177:
                on = (x + y) % 2 == 0
            else:
                on = not ((x % 4 == 2 and y % 2 == 0) or (x % 4 == 0 and y % 2 == 1))
            g[y][x] = int(on)
    return g


def block(w, h, code):
    """Blocks 219 (full), 220 (lower half), 221 (left half), 222 (right half), 223 (upper half)."""
    g = blank(w, h)
    for y in range(h):
        for x in range(w):
            g[y][x] = int({219: True, 220: y >= h // 2, 221: x < w // 2,
                           222: x >= w // 2, 223: y < h // 2}[code])
    return g


# ---------------------------------------------------------------------------
# Scaling helpers.

def scale_runs(g, new_w, place, stroke):
    """Rescales every row horizontally run by run. place(e) maps a source
    column boundary to a target one; runs of one or two source pixels are
    strokes and get the width stroke(length) so that all stems stay even."""
    w = len(g[0])
    out = []
    centre = w / 2
    for row in g:
        new = [0] * new_w
        x = 0
        while x < w:
            if not row[x]:
                x += 1
                continue
            a = x
            while x < w and row[x]:
                x += 1
            b = x  # exclusive
            ta, tb = place(a), place(b)
            n = b - a
            if n <= 2:
                sw = stroke(n)
                mid = (a + b) / 2
                if abs(mid - centre) < 0.01 or (n == 1 and sw % 2 == 1):
                    c2 = ta + tb  # twice the target centre
                    ta = (c2 - sw + 1) // 2
                elif mid < centre:
                    pass  # keep the outer (left) edge
                else:
                    ta = tb - sw
                tb = ta + sw
            for t in range(max(0, ta), min(new_w, tb)):
                new[t] = 1
        out.append(new)
    return out


def drop_row(g, first, last):
    """Removes one row between first and last (inclusive): the one that
    differs least from the row above it, so that shapes lose the least."""
    best, best_cost = None, None
    for r in range(first + 1, last + 1):
        cost = sum(1 for a, b in zip(g[r], g[r - 1]) if a != b)
        # prefer the lower half of the letter where stems usually run
        key = (cost, -r)
        if best_cost is None or key < best_cost:
            best, best_cost = r, key
    return g[:best] + g[best + 1:]


# ---------------------------------------------------------------------------
# The fonts.

def build_font08(src):
    glyphs = []
    for code in range(256):
        g = source_glyph(src, code) or blank(8, 8)
        glyphs.append([row[:] for row in g[:8]])
    return glyphs


FONT12_BOX = BoxGeometry(12, 14, (5, 6), ((3, 4), (7, 8)), (6, 7), ((4, 5), (8, 9)))
FONT16_BOX = BoxGeometry(16, 16, (7, 8), ((5, 6), (9, 10)), (7, 8), ((5, 6), (9, 10)))


def font12_from_8x14(g):
    """8x14 console glyph (capitals in rows 2 to 11) to 12x14 (rows 2 to 10)."""
    g = drop_row(g, 2, 11) + [[0] * 8]
    return scale_runs(g, 12, lambda e: 1 + (e * 9 + 3) // 7, lambda n: 2)


def scale2x(g):
    """Doubles a glyph both ways, rounding off the steps of diagonals
    (the EPX rule: a corner pixel is set when its two outer neighbours agree)."""
    h, w = len(g), len(g[0])
    px = lambda y, x: g[y][x] if 0 <= y < h and 0 <= x < w else 0  # noqa: E731
    out = blank(2 * w, 2 * h)
    for y in range(h):
        for x in range(w):
            p = g[y][x]
            a, b, c, d = px(y - 1, x), px(y, x + 1), px(y, x - 1), px(y + 1, x)
            e0 = c if (c == a and c != d and a != b) else p
            e1 = a if (a == b and a != c and b != d) else p
            e2 = c if (d == c and d != b and c != a) else p
            e3 = b if (b == d and b != a and d != c) else p
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return out


def thin_right(g, min_run=3):
    """Takes the rightmost pixel off every run of min_run pixels or more,
    so that doubled stems become three pixels wide and bars still end flush."""
    out = []
    for row in g:
        new = row[:]
        x, w = 0, len(row)
        while x < w:
            if not row[x]:
                x += 1
                continue
            a = x
            while x < w and row[x]:
                x += 1
            if x - a >= min_run:
                new[x - 1] = 0
        out.append(new)
    return out


# The arrows and pointers of the 8x14 sources are drawn in thin lines that run
# together when widened; the bold 8x8 ones are taken instead.
FONT12_FROM_FONT08 = (16, 17, 18, 23, 24, 25, 26, 27, 29, 30, 31)


def build_font12(sources, font08):
    glyphs = []
    for code in range(256):
        g = None
        for src in sources if code not in FONT12_FROM_FONT08 else ():
            g = source_glyph(src, code)
            if g is not None:
                break
        if g is None and code in BLANK_CODES:
            g = blank(8, 14)
        if g is None:
            # stretch the 8x8 glyph to the 8x14 layout: capitals rows 2 to 11
            rows = [font08[code][r] for r in (0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 7, 7)]
            g = [[0] * 8] * 2 + rows
        glyphs.append(font12_from_8x14(g))
    return glyphs


# Square shapes keep their corners: doubled without rounding.
SQUARE_CODES = (8, 10, 22, 254)


def build_font16(font08):
    return [thin_right(scale2x(g)) if code not in SQUARE_CODES else
            [[p for p in row for _ in (0, 1)] for row in g for _ in (0, 1)]
            for code, g in enumerate(font08)]


def apply_common(glyphs, w, h, box_geo):
    for code in BLANK_CODES:
        glyphs[code] = blank(w, h)
    for code in (219, 220, 221, 222, 223):
        glyphs[code] = block(w, h, code)
    if box_geo is not None:
        for code in (176, 177, 178):
            glyphs[code] = shade(w, h, code)
        for code, arms in BOX_ARMS.items():
            glyphs[code] = draw_box(box_geo, arms)


# The capital A of each font, fixed so that every build shows the same shape.
CAPITAL_A = {
    8: [0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00],
    12: [0x0000, 0x0000, 0x0E00, 0x1F00, 0x3180, 0x60C0, 0x60C0, 0x7FC0,
         0x60C0, 0x60C0, 0x60C0, 0x0000, 0x0000, 0x0000],
    16: [0x0700, 0x0700, 0x0F80, 0x0F80, 0x1DC0, 0x18C0, 0x18C0, 0x3060,
         0x3FE0, 0x3FF0, 0x7070, 0x7070, 0xE038, 0xE038, 0x0000, 0x0000],
}
TRIANGLES08 = {
    16: [0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00],
    17: [0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00],
}


def build_all():
    src08 = load("default8x9.psf.gz")
    font08 = build_font08(src08)
    apply_common(font08, 8, 8, None)
    font08[65] = from_rows(CAPITAL_A[8], 8)
    for code, rows in TRIANGLES08.items():
        font08[code] = from_rows(rows, 8)

    font12 = build_font12([load("Uni2-VGA14.psf.gz"), load("Uni2-TerminusBoldVGA14.psf.gz")], font08)
    apply_common(font12, 12, 14, FONT12_BOX)
    font12[65] = from_rows([r >> 4 for r in CAPITAL_A[12]], 12)

    font16 = build_font16(font08)
    apply_common(font16, 16, 16, FONT16_BOX)
    font16[65] = from_rows(CAPITAL_A[16], 16)
    return font08, font12, font16


# ---------------------------------------------------------------------------
# Output.

def expand_table(v):
    table = []
    for nibble in range(16):
        byte = 0
        for bit in range(4):
            if nibble & (8 >> bit):
                byte |= v << (6 - 2 * bit)
        table.append(byte)
    return table


# The layout of the block, written to fonts.h as well: each font is a name
# entry, its 256 glyphs and the name entry again, each entry of the font's
# glyph size; three expansion tables of 16 entries follow.
FONT08_GLYPH_BYTES = 8   # 8 rows of 1 byte
FONT12_GLYPH_BYTES = 28  # 14 rows of 2 bytes
FONT16_GLYPH_BYTES = 32  # 16 rows of 2 bytes
FONT_BLOCK_ENTRIES = 1 + 256 + 1
EXPAND_TABLE_BYTES = 16


def font_bytes(name, glyphs, w, h, glyph_bytes):
    name_entry = name.encode("ascii").ljust(glyph_bytes, b" ")
    out = bytearray(name_entry)
    for g in glyphs:
        assert len(g) == h and all(len(row) == w for row in g)
        for row in to_rows(g):
            if glyph_bytes == h:
                out.append(row)
            else:
                v = row << (16 - w)
                out += bytes([v >> 8, v & 0xFF])
    out += name_entry
    assert len(out) == FONT_BLOCK_ENTRIES * glyph_bytes
    return bytes(out)


def check(font08, font12, font16):
    """The metrics the renderers rely on."""
    for code in BLANK_CODES:
        for f in (font08, font12, font16):
            assert not any(any(r) for r in f[code]), code
    for f in (font08, font12, font16):
        assert all(all(r) for r in f[219])
    assert to_rows(font08[223]) == [0xFF] * 4 + [0] * 4
    assert to_rows(font08[220]) == [0] * 4 + [0xFF] * 4


HEADER = """\
// Generated by tools/fontgen/fontgen.py with fonts.cpp; do not edit.
// Regenerate with: cmake --build build --target fonts
//
// The three bitmap fonts and the pixel-expansion tables, one contiguous
// block of constant data: the FONT08 block, the FONT12 block, the FONT16
// block ({entries} entries each: a name entry, the glyphs of codes 0 to 255, a
// name entry), then expand_px3, expand_px1 and expand_px2 ({table} bytes each).
#ifndef BIGPRINT_FONTS_FONTS_H
#define BIGPRINT_FONTS_FONTS_H

#include <stdint.h>

enum : uint16_t {{
    FONT08_GLYPH_BYTES = {b08},   // 8 rows of 1 byte, bit 7 leftmost
    FONT12_GLYPH_BYTES = {b12},  // 14 rows of 2 bytes; pixels 12-15 always clear
    FONT16_GLYPH_BYTES = {b16},  // 16 rows of 2 bytes
    FONT_BLOCK_ENTRIES = {entries}, // name entry, 256 glyphs, name entry
    FONT08_BLOCK_OFFSET = {o08},
    FONT12_BLOCK_OFFSET = {o12},
    FONT16_BLOCK_OFFSET = {o16},
    EXPAND_TABLES_OFFSET = {ot},
    FONT_DATA_BYTES = {total},
}};

extern const uint8_t font_data[FONT_DATA_BYTES];

// Glyph tables indexed by code × glyph size (the entry after the name).
inline const uint8_t* const FONT08 = font_data + FONT08_BLOCK_OFFSET + FONT08_GLYPH_BYTES;
inline const uint8_t* const FONT12 = font_data + FONT12_BLOCK_OFFSET + FONT12_GLYPH_BYTES;
inline const uint8_t* const FONT16 = font_data + FONT16_BLOCK_OFFSET + FONT16_GLYPH_BYTES;

// One nibble of a glyph row (bit 3 leftmost) to four two-bit pixels.
inline const uint8_t* const expand_px3 = font_data + EXPAND_TABLES_OFFSET;
inline const uint8_t* const expand_px1 = font_data + EXPAND_TABLES_OFFSET + {table};
inline const uint8_t* const expand_px2 = font_data + EXPAND_TABLES_OFFSET + {table2};

#endif
"""


def write_header(path, layout):
    with open(path, "w") as f:
        f.write(HEADER.format(**layout))


def write_cpp(path, data, sections):
    lines = [
        "// Generated by tools/fontgen/fontgen.py from free console fonts; do not edit.",
        "// Regenerate with: cmake --build build --target fonts",
        '#include "fonts.h"',
        "",
        "const uint8_t font_data[FONT_DATA_BYTES] = {",
    ]
    for title, start, end, step in sections:
        lines.append(f"    // {title}")
        for off in range(start, end, step):
            chunk = data[off:min(off + step, end)]
            lines.append("    " + " ".join(f"0x{b:02X}," for b in chunk))
    lines.append("};")
    lines.append("")
    with open(path, "w") as f:
        f.write("\n".join(lines))


def specimen(path, glyphs, w, h, scale=3, gap=2):
    cols = 16
    cw, ch = (w + gap) * scale, (h + gap) * scale
    width, height = cols * cw + gap * scale, 16 * ch + gap * scale
    pix = bytearray([200]) * (width * height)
    for code, g in enumerate(glyphs):
        ox = gap * scale + (code % cols) * cw
        oy = gap * scale + (code // cols) * ch
        for y in range(h):
            for x in range(w):
                v = 0 if g[y][x] else 255
                for dy in range(scale):
                    base = (oy + y * scale + dy) * width + ox + x * scale
                    pix[base:base + scale] = bytes([v]) * scale
    write_grey_png(path, width, height, bytes(pix))


SAMPLE_LINES = [
    b"The quick brown fox jumps",
    b"over the lazy dog. 0123456789",
    b"AaBbCcDdEeFfGgHhIiJjKkLlMm",
    b"NnOoPpQqRrSsTtUuVvWwXxYyZz",
    b"(Wg) [qy] {pj} @#$%&*+-=?!",
    bytes([201, 205, 203, 205, 187, 32, 218, 196, 194, 196, 191, 32, 176, 177, 178, 219, 220, 223,
           32, 24, 25, 26, 27, 16, 17, 1, 2, 3, 4, 5, 6]),
    bytes([186, 32, 186, 32, 186, 32, 179, 32, 179, 32, 179, 32, 130, 132, 148, 129, 225, 227, 228,
           230, 241, 246, 248, 251, 156, 155, 157]),
    bytes([200, 205, 202, 205, 188, 32, 192, 196, 193, 196, 217]),
]


def sample(path, glyphs, w, h, scale=2):
    """The sample lines, cells touching as on the screen."""
    cols = max(len(line) for line in SAMPLE_LINES)
    width, height = cols * w * scale, len(SAMPLE_LINES) * h * scale
    pix = bytearray([255]) * (width * height)
    for ln, line in enumerate(SAMPLE_LINES):
        for i, code in enumerate(line):
            g = glyphs[code]
            for y in range(h):
                for x in range(w):
                    if g[y][x]:
                        for dy in range(scale):
                            base = ((ln * h + y) * scale + dy) * width + (i * w + x) * scale
                            pix[base:base + scale] = bytes(scale)
    write_grey_png(path, width, height, bytes(pix))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(HERE, "..", ".."))
    font08, font12, font16 = build_all()
    check(font08, font12, font16)
    b08 = font_bytes("FONT08", font08, 8, 8, FONT08_GLYPH_BYTES)
    b12 = font_bytes("FONT12", font12, 12, 14, FONT12_GLYPH_BYTES)
    b16 = font_bytes("FONT16", font16, 16, 16, FONT16_GLYPH_BYTES)
    tables = bytes(expand_table(3) + expand_table(1) + expand_table(2))
    data = b08 + b12 + b16 + tables
    o12, o16, ot = len(b08), len(b08) + len(b12), len(b08) + len(b12) + len(b16)
    layout = {"b08": FONT08_GLYPH_BYTES, "b12": FONT12_GLYPH_BYTES, "b16": FONT16_GLYPH_BYTES,
              "entries": FONT_BLOCK_ENTRIES, "table": EXPAND_TABLE_BYTES, "table2": 2 * EXPAND_TABLE_BYTES,
              "o08": 0, "o12": o12, "o16": o16, "ot": ot, "total": len(data)}
    assert len(tables) == 3 * EXPAND_TABLE_BYTES
    sections = []
    for title, base, size in (("FONT08", 0, FONT08_GLYPH_BYTES), ("FONT12", o12, FONT12_GLYPH_BYTES),
                              ("FONT16", o16, FONT16_GLYPH_BYTES)):
        sections.append((f"{title} name", base, base + size, size))
        for code in range(256):
            start = base + (code + 1) * size
            sections.append((f"{title} code {code}", start, start + size, 16 if size > 16 else size))
        end = base + (FONT_BLOCK_ENTRIES - 1) * size
        sections.append((f"{title} name", end, end + size, size))
    for i, title in enumerate(("expand_px3", "expand_px1", "expand_px2")):
        sections.append((title, ot + EXPAND_TABLE_BYTES * i, ot + EXPAND_TABLE_BYTES * (i + 1), EXPAND_TABLE_BYTES))
    write_header(os.path.join(root, "bigprint", "fonts", "fonts.h"), layout)
    write_cpp(os.path.join(root, "bigprint", "fonts", "fonts.cpp"), data, sections)
    specimens_dir = os.path.join(HERE, "specimens")
    os.makedirs(specimens_dir, exist_ok=True)
    specimen(os.path.join(specimens_dir, "font08.png"), font08, 8, 8, scale=4)
    specimen(os.path.join(specimens_dir, "font12.png"), font12, 12, 14)
    specimen(os.path.join(specimens_dir, "font16.png"), font16, 16, 16)
    sample(os.path.join(specimens_dir, "sample08.png"), font08, 8, 8, scale=3)
    sample(os.path.join(specimens_dir, "sample12.png"), font12, 12, 14)
    sample(os.path.join(specimens_dir, "sample16.png"), font16, 16, 16)
    print(f"{len(data)} bytes of font data written")


if __name__ == "__main__":
    main()
