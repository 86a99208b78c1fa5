#!/usr/bin/env python3
"""Makes the single-stroke engraving font resources/home/Default/Engraving.txt.

Run by hand after changing a glyph; the build only copies the committed file:

    python3 scripts/make_engraving_font.py                 # writes the font
    python3 scripts/make_engraving_font.py --sample a.png "Text"
    python3 scripts/make_engraving_font.py --sheet cyrillic.jhf sheet.png

--sample draws a text from the written font file the way the engraving pen
places it; --sheet draws every glyph of a Hershey .jhf file with its ASCII
slot, which is how the letters of the Cyrillic sets were identified.

The Latin letters, digits and signs come from the Hershey Roman simplex font
(futural.jhf of the Debian package hershey-fonts-data). The Hershey Cyrillic
sets (cyrillic.jhf, cyrilc_1.jhf) are drawn in the complex style, with doubled
strokes and serifs that an engraving tool would cut twice; the Cyrillic letters
here are therefore drawn in the simplex style on the same grid, taking the
Roman glyph wherever the letters share a shape (А В Е К М Н О Р С Т Х, а е о р
с х у), mirroring it where the Cyrillic letter is its mirror image (И Я Э), and
following the shapes of the Hershey Cyrillic letters otherwise. Umlauts, Ё and
ё are the base letter with two dots like the dot of the i.

Output: glyph code = Unicode code point. Units: a capital letter is 1 high,
the base line is Y = 0, every glyph starts at X = 0, descenders go below 0.
The blank's header carries the letter spacing.

Notice of the Hershey font data (from the package's copyright file), which
travels with the font as Default/Engraving.NOTICE.txt:

    This distribution of the Hershey Fonts may be used by anyone for
    any purpose, commercial or otherwise, providing that:
        1. The following acknowledgements must be distributed with
            the font data:
            - The Hershey Fonts were originally created by Dr.
                A. V. Hershey while working at the U. S.
                National Bureau of Standards.
            - The format of the Font data in this distribution
                was originally created by
                    James Hurt
                    Cognition, Inc.
                    900 Technology Park Drive
                    Billerica, MA 01821
                    (mit-eddie!ci-dandelion!hurt)
        2. The font data in this distribution may be converted into
            any other format *EXCEPT* the format distributed by
            the U.S. NTIS (which organization holds the rights
            to the distribution and use of the font data in that
            particular format). Not that anybody would really
            *want* to use their format... each point is described
            in eight bytes as "xxx yyy:", where xxx and yyy are
            the coordinate values as ASCII numbers.
"""

import argparse
import math
import os
import struct
import sys
import zlib

HERSHEY_DIR = "/usr/share/hershey-fonts"
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_FILE = os.path.join(REPO, "resources", "home", "Default", "Engraving.txt")

# Hershey grid: Y grows downwards, capitals run from -12 to the base line at 9,
# small letters start at -5, descenders reach 16.
CAP_TOP = -12.0
BASE = 9.0
X_TOP = -5.0
UNIT = BASE - CAP_TOP

# Letter spacing in font units (capital height 1); the blank advances by it
# too, so words stand twice as far apart as letters.
LETTER_SPACING = 0.25


def read_jhf(path):
    """The glyphs of a .jhf file in file order: lists of strokes of (x, y)."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    glyphs = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        body = line[8:]
        # Long glyphs may continue on the following lines.
        while len(body) < 2 * count and i < len(lines):
            body += lines[i].rstrip("\r")
            i += 1
        strokes = [[]]
        for k in range(1, count):
            a, b = body[2 * k], body[2 * k + 1]
            if a == " " and b == "R":
                strokes.append([])
            else:
                strokes[-1].append((float(ord(a) - 82), float(ord(b) - 82)))
        glyphs.append([s for s in strokes if s])
    return glyphs


def pts(text):
    """Strokes from "x,y x,y ; x,y x,y" (";" lifts the pen)."""
    strokes = []
    for part in text.split(";"):
        stroke = [tuple(float(v) for v in p.split(",")) for p in part.split()]
        if stroke:
            strokes.append(stroke)
    return strokes


def jhf(text):
    """Strokes from Hershey's letter coding ("R" is 0, " R" lifts the pen)."""
    strokes = []
    for part in text.split(" R"):
        part = part.strip()
        strokes.append([(float(ord(part[k]) - 82), float(ord(part[k + 1]) - 82))
                        for k in range(0, len(part), 2)])
    return strokes


def mapped(strokes, fx):
    return [[fx(x, y) for x, y in s] for s in strokes]


def mirror(strokes):
    return mapped(strokes, lambda x, y: (-x, y))


def moved(strokes, dx, dy=0.0):
    return mapped(strokes, lambda x, y: (x + dx, y + dy))


def small(strokes, sx=0.85):
    """A capital shrunk to the height of the small letters, on the base line."""
    f = (BASE - X_TOP) / (BASE - CAP_TOP)
    return mapped(strokes, lambda x, y: (x * sx, BASE - (BASE - y) * f))


def superscript(strokes):
    return mapped(strokes, lambda x, y: (x * 0.55, CAP_TOP + (y - CAP_TOP) * 0.55))


def ellipse(cx, cy, rx, ry, n=24):
    return [[(cx + rx * math.cos(2 * math.pi * k / n), cy - ry * math.sin(2 * math.pi * k / n))
             for k in range(n + 1)]]


def xrange_of(strokes):
    xs = [x for s in strokes for x, _ in s]
    return min(xs), max(xs)


def dot(cx, cy):
    """The dot of the i: a small diamond, so that it is cut as a stroke."""
    return [[(cx - 1, cy), (cx, cy + 1), (cx + 1, cy), (cx, cy - 1), (cx - 1, cy)]]


def with_dots(strokes, y):
    x0, x1 = xrange_of(strokes)
    mid = (x0 + x1) / 2
    half = 3.0 if x1 - x0 > 9 else 2.5
    return strokes + dot(mid - half, y) + dot(mid + half, y)


def breve(strokes, y):
    x0, x1 = xrange_of(strokes)
    mid = (x0 + x1) / 2
    return strokes + [[(mid + x, y + dy) for x, dy in
                       ((-4, -3), (-3, -1.4), (-1.5, -0.3), (0, 0), (1.5, -0.3), (3, -1.4), (4, -3))]]


CAP_DOTS = -15.0
SMALL_DOTS = -9.0


def latin_glyphs(roman):
    g = {code: roman[code - 32] for code in range(33, 127)}
    # The Roman set draws some signs with doubled strokes; keep one of each.
    g[ord("[")] = [s for k, s in enumerate(g[ord("[")]) if k != 1]
    g[ord("]")] = [s for k, s in enumerate(g[ord("]")]) if k != 1]
    g[ord("@")] = [g[ord("@")][0], g[ord("@")][2]]
    g[ord("~")] = [g[ord("~")][0]]
    for code, tip in ((ord("{"), (-3.0, 0.0)), (ord("}"), (3.0, 0.0))):
        upper, _, lower = g[code]
        g[code] = [upper + [tip] + lower]
    return g


def cyrillic_glyphs(latin):
    L = lambda c: latin[ord(c)]
    soft = pts("-7,-12 -7,9 2,9 5,8 6,7 7,5 7,2 6,0 5,-1 2,-2 -7,-2")
    ve = pts("-8,-12 8,-12 ; 0,-12 0,9")
    c = {}
    c["А"] = L("A")
    c["Б"] = pts("7,-12 -7,-12 -7,9 2,9 5,8 6,7 7,5 7,2 6,0 5,-1 2,-2 -7,-2")
    c["В"] = L("B")
    c["Г"] = pts("7,-12 -6,-12 -6,9")
    c["Д"] = pts("-9,13 -9,9 8,9 8,13 ; -6,9 -5,7 -4,3 -3,-4 -3,-12 6,-12 6,9")
    c["Е"] = L("E")
    c["Ж"] = pts("0,-12 0,9 ; -9,-12 0,-2 9,-12 ; -2.7,-5 -9.5,9 ; 2.7,-5 9.5,9")
    c["З"] = pts("-7,-9 -6,-10.5 -4,-11.7 -1,-12 2,-11.7 4,-11 5,-10 6,-8 6,-6 5,-4 3,-2.6 0,-2 -3,-2"
                 " ; 0,-2 3,-1.6 5,-0.6 6.4,1 7,3 7,5 6,7 4,8.4 1,9 -2,9 -5,8.2 -6.5,7 -7.2,5.5")
    c["И"] = pts("-7,-12 -7,9 7,-12 7,9")
    c["Й"] = breve(c["И"], CAP_DOTS + 0.5)
    c["К"] = L("K")
    c["Л"] = pts("-8,9 -7,8.5 -6,7 -5,4 -4,-2 -4,-12 6,-12 6,9")
    c["М"] = L("M")
    c["Н"] = L("H")
    c["О"] = L("O")
    c["П"] = pts("-7,9 -7,-12 7,-12 7,9")
    c["Р"] = L("P")
    c["С"] = L("C")
    c["Т"] = L("T")
    c["У"] = pts("-8,-12 1.9,0.2 ; 8,-12 -1,7 -2,8.2 -3.5,9 -6,9")
    c["Ф"] = ve[1:] + ellipse(0, -3.5, 8, 6.5)
    c["Х"] = L("X")
    c["Ц"] = pts("-7,-12 -7,9 8,9 8,13 ; 6,-12 6,9")
    c["Ч"] = pts("-7,-12 -7,-6 -6.4,-3.8 -5,-2.4 -3,-1.6 0,-1.3 3,-1.6 6,-3 ; 6,-12 6,9")
    c["Ш"] = pts("-9,-12 -9,9 9,9 9,-12 ; 0,-12 0,9")
    c["Щ"] = pts("-9,-12 -9,9 11,9 11,13 ; 9,-12 9,9 ; 0,-12 0,9")
    c["Ъ"] = pts("-9,-12 -4,-12") + moved(soft, 3)
    c["Ы"] = mapped(soft, lambda x, y: (-9 + (x + 7) * 0.8, y)) + pts("9,-12 9,9")
    c["Ь"] = soft
    c["Э"] = mirror(L("C")) + pts("-3,-2 7,-2")
    ring = mapped(L("O"), lambda x, y: (x * 0.75 + 3, y))
    c["Ю"] = pts("-9,-12 -9,9 ; -9,-2 -3,-2") + ring
    c["Я"] = pts("7,9 7,-12 -2,-12 -5,-11 -6,-10 -7,-8 -7,-6 -6,-4 -5,-3 -2,-2 7,-2 ; 0,-2 -7,9")
    c["Ё"] = with_dots(L("E"), CAP_DOTS)

    for upper in "БВГДЖЗИЙКЛМНПТЦЧШЩЪЫЬЭЮЯ":
        c[upper.lower()] = small(c[upper])
    c["в"] = small(c["В"], 0.8)
    c["й"] = breve(small(c["И"]), SMALL_DOTS + 0.5)
    c["б"] = L("o") + pts("-6,2 -6,-3 -5.3,-6.5 -3.6,-9 -1,-10.6 2,-11.5 6,-12.5")
    c["а"] = L("a")
    c["е"] = L("e")
    c["о"] = L("o")
    c["р"] = L("p")
    c["с"] = L("c")
    c["у"] = L("y")
    c["х"] = L("x")
    c["ф"] = pts("0,-12 0,16") + ellipse(0, 2, 7, 7)
    c["ё"] = with_dots(L("e"), SMALL_DOTS)
    return {ord(k): v for k, v in c.items()}


def extra_glyphs(latin):
    L = lambda c: latin[ord(c)]
    g = {}
    for base, mark in zip("AOUaou", "ÄÖÜäöü"):
        g[mark] = with_dots(L(base), CAP_DOTS if base.isupper() else SMALL_DOTS)
    g["ß"] = pts("-6,9 -6,-6 -5.3,-9.4 -3.7,-11.4 -1,-12.4 1.5,-12.3 3.5,-11.3 4.6,-9.6 4.6,-7.4 3.6,-5.6"
                 " 1.6,-4.2 -0.5,-3.6 ; 1.6,-4.2 4.6,-3 6.3,-1.3 7.2,1 7.2,4 6.2,6.6 4.4,8.3 2,9 0,8.6")
    g["°"] = ellipse(0, -9, 3, 3, 16)
    g["±"] = pts("0,-9 0,3 ; -8,-3 8,-3 ; -8,9 8,9")
    g["²"] = superscript(L("2"))
    g["³"] = superscript(L("3"))
    g["¹"] = superscript(L("1"))
    g["×"] = pts("-6,-6 6,6 ; 6,-6 -6,6")
    g["·"] = dot(0, -1.5)
    u = L("u")
    g["µ"] = pts("-5,16 -5,-5") + u
    g["Ø"] = L("O") + pts("8,-14 -8,11")
    g["ø"] = L("o") + pts("7,-7 -6,11")
    g["€"] = moved(L("C"), 2) + pts("-8,-4 6,-4 ; -8,0 5,0")
    g["№"] = L("N") + ellipse(12.5, -7, 2.8, 3.6, 16) + pts("9.5,-1 15.5,-1")
    return {ord(k): v for k, v in g.items()}


def number(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def glyph_lines(code, strokes):
    """Point lines of one glyph, left edge at 0, capital height 1."""
    x0, _ = xrange_of(strokes)
    out = ["%% K%d" % code]
    for stroke in strokes:
        points = []
        for x, y in stroke:
            p = (number((x - x0) / UNIT), number((BASE - y) / UNIT))
            if not points or points[-1] != p:
                points.append(p)
        if len(points) < 2:
            continue
        for k, (x, y) in enumerate(points):
            out.append("X%s Y%s%s" % (x, y, " |" if k == len(points) - 1 else ""))
    return out


def build(hershey_dir):
    roman = read_jhf(os.path.join(hershey_dir, "futural.jhf"))
    latin = latin_glyphs(roman)
    glyphs = dict(latin)
    glyphs.update(cyrillic_glyphs(latin))
    glyphs.update(extra_glyphs(latin))
    lines = ["%% K32 %s" % number(LETTER_SPACING)]
    for code in sorted(glyphs):
        lines += glyph_lines(code, glyphs[code])
    return lines


def read_font(path):
    """Glyphs of a written font file: code -> strokes in font units, and the spacing."""
    glyphs, spacing, code, stroke = {}, 0.0, None, None
    with open(path, encoding="ascii") as f:
        for raw in f:
            line = raw.strip()
            if not line:
                continue
            if line.startswith("%"):
                values = line.split("K", 1)[1].split()
                code = int(values[0])
                if code == 32:
                    spacing = abs(float(values[1]))
                glyphs[code] = []
                stroke = None
                continue
            words = dict((w[0], w[1:]) for w in line.split() if w[0] in "XY")
            point = (float(words["X"]), float(words["Y"]))
            if stroke is None:
                stroke = [point]
                glyphs[code].append(stroke)
            else:
                stroke.append(point)
            if "|" in line:
                stroke = None
    return glyphs, spacing


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray([255]) * (width * height)

    def line(self, x1, y1, x2, y2, radius):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) / 0.5) + 1
        r = int(math.ceil(radius))
        for k in range(steps + 1):
            t = k / steps
            cx, cy = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            for yy in range(int(cy) - r, int(cy) + r + 2):
                for xx in range(int(cx) - r, int(cx) + r + 2):
                    if (0 <= xx < self.width and 0 <= yy < self.height
                            and (xx - cx) ** 2 + (yy - cy) ** 2 <= radius * radius):
                        self.pixels[yy * self.width + xx] = 0

    def hline(self, y, shade=190):
        if 0 <= y < self.height:
            for xx in range(self.width):
                if self.pixels[y * self.width + xx] == 255:
                    self.pixels[y * self.width + xx] = shade

    def save(self, path):
        rows = b"".join(b"\0" + bytes(self.pixels[y * self.width:(y + 1) * self.width])
                        for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 0, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def draw_sample(font_path, png, texts, height=60):
    """Places the text as the engraving pen does: glyph width plus spacing."""
    glyphs, spacing = read_font(font_path)
    margin = height
    rows = []
    for text in texts:
        pen, placed = 0.0, []
        for ch in text:
            strokes = glyphs.get(ord(ch), [])
            if ch == " " or not strokes:
                pen += spacing
                continue
            xs = [x for s in strokes for x, _ in s]
            placed.append((pen, strokes))
            pen += max(xs) - min(xs) + spacing
        rows.append((pen, placed))
    width = int(max(p for p, _ in rows) * height) + 2 * margin
    line_height = int(height * 2)
    canvas = Canvas(width, line_height * len(rows) + margin)
    for row, (_, placed) in enumerate(rows):
        base = margin + int(height * 1.2) + row * line_height
        canvas.hline(base)
        canvas.hline(base - height)
        for pen, strokes in placed:
            for s in strokes:
                for (xa, ya), (xb, yb) in zip(s, s[1:]):
                    canvas.line(margin + (pen + xa) * height, base - ya * height,
                                margin + (pen + xb) * height, base - yb * height, height / 40)
    canvas.save(png)


def draw_sheet(jhf_path, png, hershey_dir, scale=4):
    """Every glyph of a .jhf file with its slot's ASCII code underneath."""
    glyphs = read_jhf(jhf_path)
    digits = read_jhf(os.path.join(hershey_dir, "futural.jhf"))
    cols, cell_w, cell_h = 12, 45 * scale, 55 * scale
    rows = (len(glyphs) + cols - 1) // cols
    canvas = Canvas(cols * cell_w, rows * cell_h)
    for i, strokes in enumerate(glyphs):
        ox = (i % cols) * cell_w + cell_w // 2
        top = (i // cols) * cell_h
        oy = top + 30 * scale
        for s in strokes:
            for (xa, ya), (xb, yb) in zip(s, s[1:]):
                canvas.line(ox + xa * scale, oy + ya * scale, ox + xb * scale, oy + yb * scale, 1.2)
        label = str(32 + i)
        lx = ox - len(label) * 6 * scale // 4
        for ch in label:
            for s in digits[ord(ch) - 32]:
                for (xa, ya), (xb, yb) in zip(s, s[1:]):
                    canvas.line(lx + xa * scale / 2, top + 7 * scale + ya * scale / 2,
                                lx + xb * scale / 2, top + 7 * scale + yb * scale / 2, 1)
            lx += 12 * scale // 2
    canvas.save(png)


def main():
    parser = argparse.ArgumentParser(description="Makes the engraving stroke font.")
    parser.add_argument("--hershey", default=HERSHEY_DIR, help="folder of the .jhf files")
    parser.add_argument("--out", default=FONT_FILE, help="font file to write")
    parser.add_argument("--sample", nargs="+", metavar=("PNG", "TEXT"),
                        help="draw texts (one row each) from the font file instead")
    parser.add_argument("--sheet", nargs=2, metavar=("JHF", "PNG"), help="draw a .jhf font's glyphs")
    args = parser.parse_args()
    if args.sheet:
        draw_sheet(args.sheet[0], args.sheet[1], args.hershey)
        return 0
    if args.sample:
        texts = args.sample[1:] or ["Zarno ÄÖÜäöüß АБВГДЕЁЖЗ абв 0123456789 +-/°"]
        draw_sample(args.out, args.sample[0], texts)
        return 0
    lines = build(args.hershey)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d lines" % (args.out, len(lines)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
