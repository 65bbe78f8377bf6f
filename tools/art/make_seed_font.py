#!/usr/bin/env python3
"""Writes a small TrueType font, drawn here from polygons and quadratic
curves, as the seed of the fonts fuzz harness: the glyphs of the text that
harness draws ("Ag 1.2", an e with acute accent built as a composite glyph,
and one CJK ideograph reached through a 32-bit character map), so the
fuzzer starts from a face FreeType opens and rasterises. Run from the
repository root:
    python3 tools/art/make_seed_font.py [out.ttf]
(default tests/fuzz/corpus/fonts/drawn_glyphs.ttf, where the harness's
input opens with one byte that picks the pixel size: the corpus file gets
that byte before the font, other paths get the bare font). The output is the
same on every run.
"""
import struct
import sys

SEED = "tests/fuzz/corpus/fonts/drawn_glyphs.ttf"
UNITS = 1000
ASCENT, DESCENT = 800, -200


def rect(x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0, 1), (x0, y1, 1), (x1, y1, 1), (x1, y0, 1)]
    return pts if clockwise else list(reversed(pts))


def ring(cx, cy, rx, ry, clockwise=True):
    """An ellipse of four on-curve points and four off-curve controls."""
    pts = [(cx, cy + ry, 1), (cx + rx, cy + ry, 0), (cx + rx, cy, 1), (cx + rx, cy - ry, 0),
           (cx, cy - ry, 1), (cx - rx, cy - ry, 0), (cx - rx, cy, 1), (cx - rx, cy + ry, 0)]
    return pts if clockwise else [pts[0]] + list(reversed(pts[1:]))


# Glyph name -> (advance, contours) or (advance, [components]) for composites.
GLYPHS = [
    (".notdef", 600, [rect(50, 0, 550, 700), rect(100, 50, 500, 650, False)]),
    ("space", 300, []),
    ("A", 680, [[(20, 0, 1), (300, 700, 1), (380, 700, 1), (660, 0, 1), (570, 0, 1), (490, 210, 1),
                 (190, 210, 1), (110, 0, 1)],
                [(220, 290, 1), (460, 290, 1), (340, 600, 1)]]),
    ("g", 560, [ring(270, 300, 200, 200), ring(270, 300, 120, 130, False),
                [(430, 500, 1), (510, 500, 1), (510, -50, 1), (510, -200, 0), (270, -200, 1),
                 (80, -200, 0), (60, -90, 1), (140, -90, 1), (160, -130, 0), (270, -130, 1),
                 (430, -130, 0), (430, -40, 1)]]),
    ("one", 560, [[(120, 520, 1), (300, 700, 1), (370, 700, 1), (370, 80, 1), (480, 80, 1),
                   (480, 0, 1), (150, 0, 1), (150, 80, 1), (280, 80, 1), (280, 580, 1), (170, 470, 1)]]),
    ("period", 280, [rect(90, 0, 190, 100)]),
    ("two", 560, [[(70, 0, 1), (70, 60, 1), (330, 330, 1), (410, 420, 0), (410, 520, 1), (410, 630, 0),
                   (280, 630, 1), (160, 630, 0), (130, 540, 1), (50, 560, 1), (90, 710, 0), (280, 710, 1),
                   (500, 710, 0), (500, 520, 1), (500, 400, 0), (400, 300, 1), (190, 80, 1), (500, 80, 1),
                   (500, 0, 1)]]),
    ("e", 560, [[(500, 230, 1), (500, 510, 0), (280, 510, 1), (50, 510, 0), (50, 250, 1), (50, -10, 0),
                 (290, -10, 1), (430, -10, 0), (490, 90, 1), (420, 120, 1), (380, 60, 0), (290, 60, 1),
                 (140, 60, 0), (135, 230, 1)],
                [(140, 300, 1), (160, 440, 0), (280, 440, 1), (400, 440, 0), (415, 300, 1)]]),
    ("acute", 400, [[(150, 560, 1), (280, 740, 1), (370, 740, 1), (220, 560, 1)]]),
    ("eacute", 560, [("e", 0, 0), ("acute", 30, 0)]),
    ("uni4E2D", 1000, [rect(100, 150, 900, 600), rect(180, 230, 820, 520, False),
                       rect(460, -80, 540, 150), rect(460, 600, 540, 820)]),
]
CMAP = {0x20: "space", 0x41: "A", 0x67: "g", 0x31: "one", 0x2E: "period", 0x32: "two", 0x65: "e",
        0xB4: "acute", 0xE9: "eacute", 0x4E2D: "uni4E2D"}
INDEX = {g[0]: i for i, g in enumerate(GLYPHS)}


def is_composite(contours):
    return bool(contours) and isinstance(contours[0], tuple)


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def glyph_points(name):
    _, _, contours = GLYPHS[INDEX[name]]
    if is_composite(contours):
        return [(x + dx, y + dy, on) for part, dx, dy in contours for x, y, on in glyph_points(part)]
    return [p for c in contours for p in c]


def simple_glyph(contours):
    points = [p for c in contours for p in c]
    out = struct.pack(">h4h", len(contours), *bbox(points))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(p[2] & 1 for p in points)  # long coordinates, no repeats
    for axis in (0, 1):
        prev = 0
        for p in points:
            out += struct.pack(">h", p[axis] - prev)
            prev = p[axis]
    return out


def composite_glyph(name, parts):
    out = struct.pack(">h4h", -1, *bbox(glyph_points(name)))
    for i, (part, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0)
        out += struct.pack(">HHhh", flags, INDEX[part], dx, dy)
    return out


def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def cmap_table():
    codes = sorted(c for c in CMAP if c <= 0xFFFF)
    segs = [(c, c, (INDEX[CMAP[c]] - c) & 0xFFFF) for c in codes] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    power = 1 << (n.bit_length() - 1)
    f4 = struct.pack(">4H", n * 2, power * 2, power.bit_length() - 1, n * 2 - power * 2)
    f4 += b"".join(struct.pack(">H", s[1]) for s in segs) + b"\0\0"
    f4 += b"".join(struct.pack(">H", s[0]) for s in segs)
    f4 += b"".join(struct.pack(">H", s[2]) for s in segs)
    f4 += b"\0\0" * n
    f4 = struct.pack(">3H", 4, 6 + len(f4), 0) + f4
    groups = [(c, c, INDEX[CMAP[c]]) for c in sorted(CMAP)]
    f12 = struct.pack(">HHIII", 12, 0, 16 + 12 * len(groups), 0, len(groups))
    f12 += b"".join(struct.pack(">3I", *g) for g in groups)
    head = struct.pack(">HH", 0, 2)
    first = 4 + 2 * 8
    head += struct.pack(">HHI", 3, 1, first) + struct.pack(">HHI", 3, 10, first + len(f4))
    return head + f4 + f12


def name_table():
    names = {1: "Seed Drawn", 2: "Regular", 3: "Seed Drawn Regular 1.0", 4: "Seed Drawn Regular", 5: "Version 1.0",
             6: "SeedDrawn-Regular"}
    records, strings = b"", b""
    for nid, text in sorted(names.items()):
        data = text.encode("utf-16-be")
        records += struct.pack(">6H", 3, 1, 0x409, nid, len(data), len(strings))
        strings += data
    return struct.pack(">3H", 0, len(names), 6 + len(records)) + records + strings


def checksum(b):
    b = pad4(b)
    return sum(struct.unpack(">%dI" % (len(b) // 4), b)) & 0xFFFFFFFF


def build():
    glyf, loca = b"", [0]
    for name, _, contours in GLYPHS:
        if is_composite(contours):
            glyf += pad4(composite_glyph(name, contours))
        elif contours:
            glyf += pad4(simple_glyph(contours))
        loca.append(len(glyf))
    every = [p for name, _, _ in GLYPHS for p in glyph_points(name)]
    x0, y0, x1, y1 = bbox(every)
    simple = [c for _, _, c in GLYPHS if c and not is_composite(c)]
    max_points = max(sum(len(k) for k in c) for c in simple)
    max_contours = max(len(c) for c in simple)
    composites = [c for _, _, c in GLYPHS if is_composite(c)]
    comp_points = max(len(glyph_points(n)) for n, _, c in GLYPHS if is_composite(c))
    comp_contours = max(sum(len(GLYPHS[INDEX[p]][2]) for p, _, _ in c) for c in composites)
    advances = [g[1] for g in GLYPHS]
    lsbs = [bbox(glyph_points(n))[0] if glyph_points(n) else 0 for n, _, _ in GLYPHS]
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS,
                             0, 0, x0, y0, x1, y1, 0, 8, 2, 1, 0),
        b"hhea": struct.pack(">Ihhh H hhh hhh 4h hH".replace(" ", ""), 0x00010000, ASCENT, DESCENT, 90,
                             max(advances), min(lsbs), 0, x1, 1, 0, 0, 0, 0, 0, 0, 0, len(GLYPHS)),
        b"maxp": struct.pack(">I14H", 0x00010000, len(GLYPHS), max_points, max_contours, comp_points,
                             comp_contours, 2, 0, 0, 0, 0, 0, 0, 2, 1),
        b"hmtx": b"".join(struct.pack(">Hh", a, l) for a, l in zip(advances, lsbs)),
        b"loca": b"".join(struct.pack(">I", o) for o in loca),
        b"glyf": glyf,
        b"cmap": cmap_table(),
        b"name": name_table(),
        b"post": struct.pack(">IihhI4I", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
        b"OS/2": struct.pack(">HhHHH10hh10s4I4sHHH3hHH2I5H", 4, 560, 400, 5, 0,
                             650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0, bytes(10),
                             1, 0, 0x08000000, 0, b"SEED", 0x40, 0x20, 0x4E2D,
                             ASCENT, DESCENT, 90, ASCENT, -DESCENT, 1, 0, 500, 700, 0, 0x20, 2),
    }
    assert len(tables[b"OS/2"]) == 96 and len(tables[b"head"]) == 54 and len(tables[b"hhea"]) == 36
    tags = sorted(tables)
    n = len(tags)
    power = 1 << (n.bit_length() - 1)
    out = struct.pack(">IHHHH", 0x00010000, n, power * 16, power.bit_length() - 1, n * 16 - power * 16)
    offset = 12 + 16 * n
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += pad4(data)
    font = bytearray(out + body)
    head_at = offset + sum(len(pad4(tables[t])) for t in tags[:tags.index(b"head")])
    struct.pack_into(">I", font, head_at + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else SEED
    with open(path, "wb") as f:
        f.write((bytes([12]) if path == SEED else b"") + build())  # 12 -> 16 px


if __name__ == "__main__":
    main()
