#!/usr/bin/env python3
"""Draws the maps' pictures: the image set `map_01` in Resource/1033/gui
(`imageset_map_01.xml`, `map_01.png`, listed in GUI_scheme4.xml) with, for
every map of Resource/1033/maps.xml, its "Image" (the create panel's and the
room's map picture, 160 x 96) and its "Icon" (the room list rows' map, 64 x
40). The map table names them as image references ("set:map_01
image:image_map_06"); a map's picture is its pitch seen from a stand, in
the colours of its place: the town's red roofs and lanterns, the beach's
sand and sea, the temple's grey stone and dark roofs, the towers, the
river, the street, the coliseum's stone ring, the training ground's
fences. Run from the repository root:
    python3 tools/art/make_map_pictures.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import LOCAL, Canvas, polygon  # noqa: E402

SET = "map_01"
IMAGE = (160, 96)
ICON = (64, 40)
WIDTH, HEIGHT = 512, 512
WHITE = (255, 255, 255, 255)

# Per place: sky, ground round the pitch, the scenery's main and second
# colour, the scenery's shape.
PLACES = {
    "town": ((120, 170, 230), (150, 70, 60), (190, 40, 35), (250, 200, 60), "roofs"),
    "beach": ((110, 190, 245), (235, 210, 150), (40, 130, 200), (250, 240, 200), "sea"),
    "temple": ((150, 180, 210), (140, 135, 130), (70, 60, 55), (200, 160, 60), "temple"),
    "towers": ((90, 140, 210), (110, 110, 120), (170, 180, 200), (240, 240, 250), "towers"),
    "practice": ((140, 190, 235), (90, 150, 90), (230, 230, 230), (200, 200, 200), "fence"),
    "river": ((120, 170, 230), (120, 90, 70), (60, 120, 190), (190, 40, 35), "river"),
    "street": ((130, 180, 240), (100, 100, 105), (230, 180, 60), (60, 60, 65), "street"),
    "tokyo": ((190, 170, 230), (120, 100, 120), (240, 150, 190), (60, 50, 70), "roofs"),
    "coliseum": ((150, 180, 220), (190, 170, 140), (160, 140, 110), (120, 100, 80), "ring"),
    "training": ((140, 190, 235), (110, 160, 90), (160, 110, 60), (230, 230, 230), "fence"),
}
# The sample maps' places by map id.
MAP_PLACE = {1: "town", 2: "beach", 3: "temple", 4: "towers", 5: "practice", 6: "river", 7: "street",
             8: "tokyo", 9: "coliseum", 10: "training"}


def shade(c, d):
    return tuple(max(0, min(255, v + d)) for v in c[:3]) + (255,)


def rgba(c):
    return tuple(c[:3]) + (255,)


def scenery(cv, kind, x, y, w, h, main, second):
    """The place's skyline over the band [y, y + h)."""
    main, second = rgba(main), rgba(second)
    if kind == "roofs":
        n = 5
        for k in range(n):
            x0 = x + k * w // n
            x1 = x + (k + 1) * w // n - 1
            top = y + h * (3 + (k * 7) % 4) // 10
            cv.rect(x0, top, x1, y + h, shade(main, -40))
            polygon(cv, [(x0 - 1, top), (x1 + 1, top), ((x0 + x1) / 2, top - h * 0.25)], main)
            cv.disc((x0 + x1) / 2, top + h * 0.35, max(1, h / 10), second)
    elif kind == "sea":
        cv.rect(x, y + h // 3, x + w, y + h, main)
        for k in range(0, w, max(4, w // 12)):
            cv.rect(x + k, y + h // 2, x + k + max(2, w // 24), y + h // 2 + 1, WHITE)
        cv.disc(x + w * 0.85, y + h * 0.2, max(2, h / 5), (250, 220, 80, 255))
    elif kind == "temple":
        cv.rect(x + w // 4, y + h // 2, x + 3 * w // 4, y + h, shade(main, 40))
        polygon(cv, [(x + w * 0.15, y + h * 0.5), (x + w * 0.85, y + h * 0.5), (x + w * 0.5, y + h * 0.05)], main)
        cv.rect(x + w // 2 - max(1, w // 20), y + h * 2 // 3, x + w // 2 + max(1, w // 20), y + h, second)
    elif kind == "towers":
        for cx in (0.38, 0.62):
            x0 = int(x + w * cx - w * 0.05)
            cv.rect(x0, y, x0 + max(2, w // 10), y + h, main)
            cv.rect(x0 + max(1, w // 40), y + h // 6, x0 + max(2, w // 10) - max(1, w // 40), y + h, second)
        cv.rect(int(x + w * 0.38), y + h // 2, int(x + w * 0.67), y + h // 2 + max(1, h // 12), main)
    elif kind == "river":
        cv.rect(x, y + h * 2 // 3, x + w, y + h, main)
        scenery(cv, "roofs", x, y, w, h * 2 // 3, second, (250, 200, 60))
    elif kind == "street":
        cv.rect(x, y + h * 2 // 3, x + w, y + h, second)
        for k in range(0, w, max(6, w // 8)):
            cv.rect(x + k, y + h * 5 // 6, x + k + max(3, w // 16), y + h * 5 // 6 + 1, main)
        for k in range(4):
            x0 = x + k * w // 4 + 2
            cv.rect(x0, y + h // 5, x0 + w // 4 - 4, y + h * 2 // 3, shade(second, 60))
    elif kind == "ring":
        cv.rect(x, y + h // 4, x + w, y + h, main)
        for k in range(0, w, max(4, w // 10)):
            cv.rect(x + k + 1, y + h // 3, x + k + max(3, w // 14), y + h * 3 // 4, second)
    elif kind == "fence":
        cv.rect(x, y + h * 3 // 5, x + w, y + h * 3 // 5 + max(1, h // 10), main)
        for k in range(0, w, max(3, w // 16)):
            cv.rect(x + k, y + h // 3, x + k + 1, y + h, main)


def pitch(cv, x, y, w, h):
    """The pitch from a stand: a trapezium of stripes with its lines."""
    top, bottom = y, y + h
    inset = w * 0.16

    def left(yy):
        return x + inset * (bottom - yy) / max(1, h)

    def right(yy):
        return x + w - inset * (bottom - yy) / max(1, h)

    stripes = 6
    for k in range(stripes):
        y0 = top + h * k / stripes
        y1 = top + h * (k + 1) / stripes
        c = (60, 160, 70, 255) if k % 2 else (50, 140, 60, 255)
        polygon(cv, [(left(y0), y0), (right(y0), y0), (right(y1), y1), (left(y1), y1)], c)
    line = max(1, h // 40)
    # Touch lines, goal lines, the halfway line and the centre circle.
    for yy in (top, bottom - line):
        cv.rect(int(left(yy)), int(yy), int(right(yy)), int(yy) + line, WHITE)
    for k in range(h):
        yy = top + k
        cv.rect(int(left(yy)), yy, int(left(yy)) + line, yy + 1, WHITE)
        cv.rect(int(right(yy)) - line, yy, int(right(yy)), yy + 1, WHITE)
    mx = x + w / 2
    cv.rect(int(mx) - line // 2, top, int(mx) - line // 2 + line, bottom, WHITE)
    cv.ring(mx, top + h / 2, max(2, h / 5), line, WHITE)
    # The goals at both ends: a small white frame on the halfway band.
    gw, gh = max(2, w // 20), max(3, h // 4)
    cv.frame(int(left(top + h / 2)) - gw, int(top + h / 2 - gh / 2), int(left(top + h / 2)) + 1,
             int(top + h / 2 + gh / 2), WHITE)
    cv.frame(int(right(top + h / 2)) - 1, int(top + h / 2 - gh / 2), int(right(top + h / 2)) + gw,
             int(top + h / 2 + gh / 2), WHITE)


def map_picture(cv, place, x, y, w, h):
    sky, ground, main, second, kind = PLACES[place]
    cv.vgrad(x, y, x + w, y + h * 2 // 5, rgba(shade(sky, 40)), rgba(sky))
    scenery(cv, kind, x, y + h // 12, w, h * 2 // 5 - h // 12, main, second)
    cv.rect(x, y + h * 2 // 5, x + w, y + h, rgba(ground))
    pitch(cv, x + w // 16, y + h * 9 // 20, w - w // 8, h * 1 // 2)
    cv.frame(x, y, x + w, y + h, (30, 35, 50, 255), max(1, w // 80))


def maps():
    """(id, image, icon) of every map of the map table, in file order."""
    with open(os.path.join(LOCAL, "maps.xml"), encoding="utf-8") as f:
        text = f.read()
    out = []
    for m in re.finditer(r"<Map ([^>]*)/>", text):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        if "Image" not in attrs:
            continue
        names = []
        for key in ("Image", "Icon"):
            ref = re.match(r"set:(\S+) image:(\S+)$", attrs.get(key, ""))
            names.append(ref.group(2) if ref and ref.group(1) == SET else None)
        out.append((int(attrs["Id"]), names[0], names[1]))
    return out


def main():
    cv = Canvas(WIDTH, HEIGHT)
    cells = []
    x, y = 0, 0
    table = maps()
    for kind, (w, h) in (("image", IMAGE), ("icon", ICON)):
        for map_id, image, icon in table:
            name = image if kind == "image" else icon
            if not name:
                continue
            if x + w > WIDTH:
                x, y = 0, y + h
            map_picture(cv, MAP_PLACE.get(map_id, "practice"), x, y, w, h)
            cells.append((name, x, y, w, h))
            x += w
        x, y = 0, y + h
    gui = os.path.join(LOCAL, "gui")
    cv.save(os.path.join(gui, "%s.png" % SET))
    with open(os.path.join(gui, "imageset_%s.xml" % SET), "w") as f:
        f.write('<?xml version="1.0" ?>\n<!-- drawn by tools/art/make_map_pictures.py -->\n')
        f.write('<ImageSet Name="%s" Imagefile="%s.png" NativeHorzRes="800" NativeVertRes="600" AutoScaled="true" >\n'
                % (SET, SET))
        for name, cx, cy, cw, ch in sorted(cells):
            f.write('\t<Image Name="%s" XPos="%d" YPos="%d" Width="%d" Height="%d"/>\n' % (name, cx, cy, cw, ch))
        f.write("</ImageSet>\n")
    scheme = os.path.join(gui, "GUI_scheme4.xml")
    with open(scheme) as f:
        text = f.read()
    if 'ImageSet Name="%s"' % SET not in text:
        text = text.replace("</GUIScheme>", '\t<ImageSet Name="%s" Filename="imageset_%s.xml"/>\n</GUIScheme>' % (SET, SET))
        with open(scheme, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
