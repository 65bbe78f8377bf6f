#!/usr/bin/env python3
"""Draws the embedded data's 2D pictures: the match HUD's sheets, the logo
state's pictures and the image sets the screen layouts name but the data
does not ship. Everything is drawn here from rectangles, gradients, discs
and seven-segment digits. Run from the repository root:
    python3 tools/art/make_pictures.py

The cursor's pictures (`mouse.png`, four 32 x 32 states side by side, and
`mouse_drag.png`) and the frame picture `256psd01_1.png` (the chat bubble's
pieces in rows 91-130, the notice bar's in rows 201-256) go to
Resource/interface/common; the item icons, `<Icon>i.png` of 64 x 64 for every
"Icon" of the item table, to Resource/gui, where the icon schemes the screens
build find them. An icon shows what its kind is: a garment outline by part,
a star for an emblem, a ball for an action, a bottle for a match item, a
card, a ticket or a parcel, over a plate coloured by the item's name.

Image sets: every "set:<S> image:<I>" of the layouts under Resource/1033
whose set has no image set file gets `imageset_<S>.xml` and `<S>.png` in
Resource/1033/gui, one cell per image sized after the first widget that
shows it, and the set is listed in GUI_scheme4.xml.
"""
import glob
import hashlib
import math
import os
import re
import struct
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resource")
LOCAL = os.path.join(ROOT, "1033")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            a = c[3] if len(c) > 3 else 255
            if a >= 255:
                self.px[i:i + 4] = bytes((c[0], c[1], c[2], 255))
            elif a > 0:
                for k in range(3):
                    self.px[i + k] = (self.px[i + k] * (255 - a) + c[k] * a) // 255
                self.px[i + 3] = max(self.px[i + 3], a)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def vgrad(self, x0, y0, x1, y1, top, bottom):
        n = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            t = (y - y0) / n
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(len(top)))
            self.rect(x0, y, x1, y + 1, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def panel(self, x0, y0, x1, y1, base, border=None):
        """A bevelled panel: lighter top, darker bottom, a border."""
        light = tuple(min(255, v + 60) for v in base[:3]) + base[3:]
        dark = tuple(max(0, v - 50) for v in base[:3]) + base[3:]
        self.vgrad(x0, y0, x1, y1, light, dark)
        if x1 - x0 > 2 and y1 - y0 > 2:
            self.frame(x0, y0, x1, y1, border or tuple(max(0, v - 90) for v in base[:3]) + (255,))

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, t, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r - t <= d <= r:
                    self.put(x, y, c)

    def digit(self, ch, x0, y0, w, h, c):
        """A seven-segment glyph (digits, "/", ":", ".") in the box."""
        t = max(2, w // 6)
        mid = y0 + h // 2
        segs = {
            "a": (x0 + t, y0, x0 + w - t, y0 + t),
            "b": (x0 + w - t, y0 + t, x0 + w, mid),
            "c": (x0 + w - t, mid, x0 + w, y0 + h - t),
            "d": (x0 + t, y0 + h - t, x0 + w - t, y0 + h),
            "e": (x0, mid, x0 + t, y0 + h - t),
            "f": (x0, y0 + t, x0 + t, mid),
            "g": (x0 + t, mid - t // 2, x0 + w - t, mid + t - t // 2),
        }
        table = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
                 "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg"}
        if ch in table:
            for s in table[ch]:
                self.rect(*segs[s], c)
        elif ch == ":":
            self.rect(x0 + w // 2 - t, y0 + h // 3 - t, x0 + w // 2 + t, y0 + h // 3 + t, c)
            self.rect(x0 + w // 2 - t, y0 + 2 * h // 3 - t, x0 + w // 2 + t, y0 + 2 * h // 3 + t, c)
        elif ch == ".":
            self.rect(x0 + w // 2 - t, y0 + h - 2 * t, x0 + w // 2 + t, y0 + h, c)
        elif ch == "/":
            for k in range(h):
                x = x0 + w - 1 - (k * (w - t)) // h
                self.rect(x - t, y0 + k, x, y0 + k + 1, c)

    def save(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


BLUE = (40, 90, 220, 255)
RED = (220, 50, 40, 255)
WHITE = (255, 255, 255, 255)
GOLD = (250, 200, 40, 255)
DARK = (20, 24, 40, 230)


def kit_colours():
    """Each team's jersey colour from Resource/xml/TeamKit.xml (team 0
    first), the one colour the match shows the team in."""
    out = [BLUE, RED]
    for team in ET.parse(os.path.join(ROOT, "xml", "TeamKit.xml")).getroot().iter("Team"):
        i, c = int(team.get("Id", "-1")), team.get("colour", "")
        if i in (0, 1) and re.fullmatch(r"[0-9A-Fa-f]{6}", c):
            out[i] = (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), 255)
    return out


def digit_grid(cv, colour, plate=None):
    """Digits 0-4 over 5-9 in 40 x 54 cells with a 1-texel gap."""
    for d in range(10):
        x0, y0 = 41 * (d % 5), 0 if d < 5 else 55
        if plate:
            cv.rect(x0, y0, x0 + 40, y0 + 54, plate)
        cv.digit(str(d), x0 + 8, y0 + 6, 24, 42, colour)


# The minimap's own ring (the HUD tints its white ring this gold).
GOLD_RING = (255, 209, 38, 255)


def corner_plates(cv, colour):
    """The corner plate: the wing (cell 0,143-94,254), the minimap's key, and the main plate
    (0,0-177,142) that holds the fury gauge, the camera marks and, in its
    upper left (4,7-124,79), the minimap's pitch, filling the plate above
    the fury gauge and left of the camera marks; a white dot
    (232,232-242,242) and a white ring (242,242-256,256) that the minimap
    tints."""
    # On the screen the wing stands left of the main plate's lower rows
    # (the HUD's pieces "1" and "2" share the edge x = -180, the wing
    # 111 high, the main plate 142): one plate with one rim, its shade
    # running down the screen across both. The main plate's rows below
    # its 31st lie beside the wing.
    top, bottom = tuple(v // 4 for v in colour[:3]), tuple(v // 7 for v in colour[:3])
    side = 31

    def shade(t):
        return tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (235,)

    cv.vgrad(0, 0, 177, 142, shade(0.0), shade(1.0))
    cv.vgrad(0, 143, 94, 254, shade(side / 141), shade(1.0))
    rim = 3
    cv.rect(0, 0, 177, rim, colour)  # main plate: top, right, bottom
    cv.rect(177 - rim, 0, 177, 142, colour)
    cv.rect(0, 142 - rim, 177, 142, colour)
    cv.rect(0, 0, rim, side + rim, colour)  # its left edge above the wing
    cv.rect(0, 143, 94, 143 + rim, colour)  # wing: top, left, bottom
    cv.rect(0, 143, rim, 254, colour)
    cv.rect(0, 254 - rim, 94, 254, colour)
    # The wing is the minimap's key, a row for each of its marks with the
    # mark as the minimap draws it (its tints: the own gold ring, each
    # team's dot, the ball's white dot) and its word: four rows of bars
    # there read as a gauge that measured nothing.
    marks = ((GOLD_RING, "YOU"), ((41, 89, 219, 255), "BLUE"), ((219, 51, 41, 255), "RED"), (WHITE, "BALL"))
    for k, (tint, word) in enumerate(marks):
        cy = 166 + 24 * k
        if word == "YOU":
            cv.ring(17, cy, 6.5, 2, tint)
            cv.disc(17, cy, 3.2, (41, 89, 219, 255) if colour == BLUE else (219, 51, 41, 255))
        else:
            cv.disc(17, cy, 4.6 if word != "BALL" else 3.6, tint)
        letters(cv, word, 29, cy - 8, 12 * len(word), 16, (235, 240, 245, 255), KEY_GLYPHS)
    # The pitch: grass in bands, the side and goal lines, the halfway
    # line, the centre circle, the goal areas and the goals.
    px0, py0, px1, py1 = 4, 7, 124, 79
    for k in range(8):
        band = (34, 120, 44, 255) if k % 2 == 0 else (40, 136, 52, 255)
        cv.rect(px0 + (px1 - px0) * k // 8, py0, px0 + (px1 - px0) * (k + 1) // 8, py1, band)
    line = (235, 240, 235, 255)
    cv.frame(px0 + 2, py0 + 2, px1 - 2, py1 - 2, line, 1)
    mx = (px0 + px1) // 2
    cv.rect(mx, py0 + 2, mx + 1, py1 - 2, line)
    cv.ring(mx + 0.5, (py0 + py1) / 2, 10, 1, line)
    my = (py0 + py1) // 2
    for gx0, gx1 in ((px0 + 2, px0 + 17), (px1 - 17, px1 - 2)):
        cv.frame(gx0, my - 17, gx1, my + 18, line, 1)
    cv.rect(px0, my - 7, px0 + 2, my + 8, WHITE)
    cv.rect(px1 - 2, my - 7, px1, my + 8, WHITE)
    cv.disc(237, 237, 4.6, WHITE)
    cv.ring(249, 249, 6.6, 2, WHITE)


def camera_marks(cv):
    """The camera marks on the corner plate: a small camera in the colour
    of each camera kind (follow 178, tracking 188, side 198 across, 35
    down, 9 square), and what the camera watches, each a picture on a dark
    disc in its ring (35 square at 212 across): the ball (0 down), the own
    player (36) and the play, a player with the ball (72). A bare ring
    with a dot beside the minimap read as one more mark of it."""
    for x0, c in ((178, GOLD), (188, WHITE), (198, (120, 220, 255, 255))):
        cv.rect(x0, 37, x0 + 9, 44, c)
        cv.rect(x0 + 1, 35, x0 + 4, 37, c)
        cv.disc(x0 + 4.5, 40.5, 2.2, (20, 24, 40, 255))
    ink = (20, 24, 40, 255)

    def figure(cx, cy, k):
        cv.disc(cx, cy - 7 * k, 3.6 * k, WHITE)
        polygon(cv, [(cx - 7 * k, cy + 9 * k), (cx - 5 * k, cy - 2 * k), (cx + 5 * k, cy - 2 * k),
                     (cx + 7 * k, cy + 9 * k)], WHITE)

    def ball(cx, cy, r):
        cv.disc(cx, cy, r, WHITE)
        spot = [(cx + 0.45 * r * math.sin(a * math.pi / 2.5), cy - 0.45 * r * math.cos(a * math.pi / 2.5))
                for a in range(5)]
        polygon(cv, spot, ink)
        # Its patches inside its edge: notched, the ball read as a gear; a
        # small ball has room for its middle patch alone.
        for a in range(5 if r >= 6 else 0):
            t = a * math.pi / 2.5 + math.pi / 5
            cv.disc(cx + 0.7 * r * math.sin(t), cy - 0.7 * r * math.cos(t), 0.17 * r, ink)

    for y0, c in ((0, (255, 120, 120, 255)), (36, (120, 160, 255, 255)), (72, GOLD)):
        cx, cy = 229.5, y0 + 17.5
        cv.disc(cx, cy, 16, (14, 18, 34, 255))
        cv.ring(cx, cy, 17, 2.5, c)
        if y0 == 0:
            ball(cx, cy, 10)
        elif y0 == 36:
            figure(cx, cy, 1.0)
        else:
            figure(cx - 4, cy, 0.85)
            ball(cx + 7.5, cy + 6, 4.5)


def ultra_badge(cv, x0, y0, x1, y1):
    """The ultra action's picture while the fury gauge is full, behind its
    slot at the screen's right edge: a gold plate with a burst star, so the
    slot that lights up reads as the one to press."""
    cv.vgrad(x0, y0, x1, y1, (255, 214, 70, 230), (230, 110, 20, 230))
    cv.frame(x0, y0, x1, y1, (255, 245, 200, 255), 2)
    cx, cy = (x0 + x1) / 2, y0 + (y1 - y0) * 0.3
    star(cv, cx, cy, min(x1 - x0, y1 - y0) * 0.22, WHITE)


def hud_sheets():
    out = os.path.join(ROOT, "interface", "common")
    # Score plate, clock and speech bubble.
    cv = Canvas(256, 256)
    # The score plate: the separator between the two counters, its dots
    # as bold as the counters' digit strokes and centred on their middle
    # line (the counters' digits stand over the plate's top 54 rows).
    cv.panel(166, 0, 234, 68, (30, 40, 80, 230))
    for cy in (18, 36):
        cv.disc(200, cy, 5.5, (20, 24, 40, 255))
        cv.disc(200, cy, 4.2, WHITE)
    cv.disc(52, 90, 50, (245, 245, 250, 255))
    cv.ring(52, 90, 50, 5, (30, 40, 80, 255))
    for k in range(12):

        a = k * math.pi / 6
        cv.disc(52 + 40 * math.sin(a), 90 - 40 * math.cos(a), 3, (30, 40, 80, 255))
    cv.rect(131, 0, 137, 26, (200, 30, 30, 255))
    cv.panel(48, 0, 88, 26, BLUE)
    cv.digit("1", 62, 4, 12, 18, WHITE)
    cv.panel(88, 0, 128, 26, RED)
    cv.digit("2", 102, 4, 12, 18, WHITE)
    cv.panel(0, 178, 62, 238, (255, 255, 240, 240), (60, 60, 60, 255))
    for k in range(11):
        cv.rect(10 + k, 238 + k, 22, 239 + k, (255, 255, 240, 240))
    cv.save(os.path.join(out, "256psd01.png"))

    # Fury gauge, corner plate (red team), camera and look-at marks.
    cv = Canvas(256, 256)
    # The plates first: the fury fill's cells overlap the main plate's.
    corner_plates(cv, RED)
    cv.panel(93, 187, 179, 231, (40, 40, 50, 220))
    cv.vgrad(93, 123, 179, 187, (255, 230, 60, 255), (240, 80, 20, 255))
    camera_marks(cv)
    ultra_badge(cv, 181, 108, 250, 203)
    cv.save(os.path.join(out, "256psd02.png"))

    # The team counters: digits and the two plates, each in its team's
    # jersey colour.
    cv = Canvas(256, 256)
    digit_grid(cv, WHITE)
    kit = kit_colours()
    cv.panel(0, 110, 180, 166, kit[0])
    cv.panel(0, 167, 180, 223, kit[1])
    cv.save(os.path.join(out, "256psd03.png"))

    # Kick gauge, team banners, full mark and the ball pointer arrows. The
    # banner behind the gauge is a see-through band in its rim: the pitch
    # and the own goal show through it under the bar.
    cv = Canvas(256, 256)
    cv.panel(0, 0, 231, 38, RED[:3] + (120,))
    cv.panel(0, 39, 231, 77, BLUE[:3] + (120,))
    cv.vgrad(0, 78, 184, 88, (120, 255, 120, 255), (20, 160, 40, 255))
    cv.panel(0, 89, 184, 99, (30, 30, 30, 200), WHITE)
    # The full-power mark at the bar's end. The gauge shows the unlit cell
    # (82,100-163,148) whenever the kick is not held at full power, so it
    # is a see-through plate whose dim letters only say where the light
    # comes; held at full power the gauge blinks between it and the lit
    # cell (0,100-81,148).
    cv.panel(0, 100, 81, 148, (255, 170, 0, 255), (255, 245, 200, 255))
    letters(cv, "MAX", 4, 108, 73, 32, WHITE, KEY_GLYPHS)
    cv.rect(82, 100, 163, 148, (20, 24, 40, 60))
    cv.frame(82, 100, 163, 148, (200, 200, 210, 110), 1)
    letters(cv, "MAX", 86, 108, 73, 32, (200, 200, 210, 120), KEY_GLYPHS)
    for x0, c in ((0, (230, 230, 230, 255)), (38, RED), (76, BLUE)):
        for k in range(44):
            half = (k * 18) // 44
            cv.rect(x0 + 18 - half, 212 + k, x0 + 19 + half, 213 + k, c)
    cv.save(os.path.join(out, "KickGauge.png"))

    # Corner plate of the blue team (and the missions).
    cv = Canvas(256, 256)
    corner_plates(cv, BLUE)
    ultra_badge(cv, 178, 0, 247, 95)
    cv.save(os.path.join(out, "new_blue.png"))

    # The full-fury flash, two frames.
    cv = Canvas(256, 256)
    cv.vgrad(0, 0, 172, 88, (255, 255, 200, 160), (255, 200, 0, 60))
    cv.vgrad(0, 88, 172, 176, (255, 240, 120, 200), (255, 120, 0, 90))
    cv.save(os.path.join(out, "128psd02.png"))

    # Chat icon states, which the room's name plates show as the player's
    # role: 0 attacker (an arrow up the pitch), 1 helper (a pass to either
    # side), 2 defender (a shield), each drawn in dark ink in its bubble.
    cv = Canvas(256, 256)
    ink = (35, 35, 45, 255)
    for k, c in enumerate(((120, 220, 120, 255), GOLD, (160, 160, 160, 255))):
        x0 = 111 + 39 * k
        cv.panel(x0 + 2, 219, x0 + 36, 246, c)
        for j in range(6):
            cv.rect(x0 + 8, 246 + j, x0 + 14 - j, 247 + j, c)
        cx = x0 + 19
        if k == 0:
            polygon(cv, [(cx - 8, 232), (cx + 8, 232), (cx, 222)], ink)
            cv.rect(cx - 3, 232, cx + 3, 243, ink)
        elif k == 1:
            cv.rect(cx - 7, 231, cx + 7, 235, ink)
            polygon(cv, [(cx - 7, 226), (cx - 7, 240), (cx - 14, 233)], ink)
            polygon(cv, [(cx + 7, 226), (cx + 7, 240), (cx + 14, 233)], ink)
        else:
            polygon(cv, [(cx - 9, 223), (cx + 9, 223), (cx + 9, 232), (cx, 243), (cx - 9, 232)], ink)
    cv.save(os.path.join(out, "gui_chatting_01.png"))

    # The period countdown's digits: digit k in column k mod 5, row k / 5
    # of 39 x 41 cells from row 105 (38 x 40 each), the two separators
    # at (195, 105) and (195, 146).
    cv = Canvas(256, 256)
    for d in range(10):
        x0, y0 = 39 * (d % 5), 105 + 41 * (d // 5)
        cv.digit(str(d), x0 + 7, y0 + 4, 24, 32, (20, 20, 30, 200))
        cv.digit(str(d), x0 + 5, y0 + 2, 24, 32, GOLD)
    cv.digit(".", 200, 107, 24, 32, GOLD)
    cv.digit(":", 200, 148, 24, 32, GOLD)
    cv.save(os.path.join(out, "combo_0_9.png"))

    # The kick charge's flat arrow on the ground (the own player's marker
    # while he charges without the ball): three stages side by side, full
    # (0-70), strong (72-140) and weak (142-210), each 100 rows high with
    # its head in the top rows, the end the marker stretches away from him.
    cv = Canvas(256, 128)
    for x0, c in ((0, (255, 90, 40, 235)), (72, (255, 200, 40, 230)), (142, (170, 235, 255, 220))):
        cx = x0 + 35
        for k in range(34):  # the head, widening downwards
            half = 3 + (k * 31) // 33
            cv.rect(cx - half, 2 + k, cx + half + 1, 3 + k, c)
        cv.vgrad(cx - 12, 36, cx + 13, 98, c, c[:3] + (90,))
        cv.frame(cx - 12, 36, cx + 13, 98, (255, 255, 255, 150), 1)
    cv.save(os.path.join(out, "arrow.png"))

    # The mission counter's glyphs.
    cv = Canvas(256, 256)
    digit_grid(cv, GOLD)
    for ch, y0 in (("/", 26), (":", 81), (".", 136)):
        cv.digit(ch, 213, y0 + 6, 24, 42, GOLD)
    cv.save(os.path.join(out, "mission_stat_number.png"))


def coach_speech():
    """The mission coach's speech bubble: its drawn area is rows 52-221,
    drawn over (20, 110)-(280, -40) from 30 px left of and 50 px above the
    head, where the name label's line starts 10 px lower. The balloon ends
    above the label (row 168, 17 px over the line's top); its tail is drawn
    by the bubble from the balloon's rim to the speaker wherever the bubble
    stands, in the two plain swatches under the drawn area: the paper at
    (8, 228)-(24, 244), the ink at (32, 228)-(48, 244)."""
    out = os.path.join(ROOT, "interface", "common")
    cv = Canvas(256, 256)
    paper = (255, 255, 240, 245)
    ink = (40, 60, 110, 255)
    cv.panel(4, 56, 252, 168, paper, ink)
    cv.rect(8, 228, 24, 244, (205, 205, 190, 245))  # the balloon's paper at its lower rim
    cv.rect(32, 228, 48, 244, ink)
    cv.save(os.path.join(out, "CoachSay_bg.png"))


def logo_pictures():
    out = os.path.join(LOCAL, "logo")

    def pitch(cv, sky, grass, turn):
        cv.vgrad(0, 0, 800, 360, sky + (255,), (200, 230, 255, 255))
        cv.vgrad(0, 360, 800, 600, grass + (255,), (20, 90, 30, 255))
        for k in range(6):
            cv.rect(0, 360 + k * 40, 800, 380 + k * 40, (255, 255, 255, 18))
        cv.rect(0, 470, 800, 474, (240, 240, 240, 255))
        cv.ring(400, 472, 90, 4, (240, 240, 240, 255))
        cv.disc(400, 300, 60, WHITE)
        for k in range(5):
            a = k * 2 * math.pi / 5 + turn
            cv.disc(400 + 36 * math.sin(a), 300 - 36 * math.cos(a), 14, (30, 30, 30, 255))
        cv.disc(400, 300, 14, (30, 30, 30, 255))

    for n, (sky, grass) in enumerate((((40, 110, 200), (40, 150, 60)), ((20, 40, 110), (30, 120, 50)))):
        cv = Canvas(1024, 1024)
        pitch(cv, sky, grass, n * 0.3)
        cv.save(os.path.join(out, "logo_%02d.png" % n))
    # The picture of the menus' build (the seconds after the login), its
    # word on a dark plate over the gauge at the lower right (581, 554 to
    # 789, 587); under it the gauge's cover, fill and background strips of
    # 206 x 33.
    cv = Canvas(1024, 1024)
    pitch(cv, (30, 80, 170), (35, 135, 55), 0.6)
    cv.rect(569, 504, 800, 600, (10, 30, 70, 255))
    letters(cv, "LOADING", 581, 512, 208, 32, WHITE)
    cv.frame(409, 601, 615, 634, WHITE, 2)
    cv.vgrad(409, 635, 615, 668, (140, 255, 120, 255), (20, 150, 40, 255))
    cv.panel(409, 669, 615, 702, (30, 30, 40, 255))
    cv.save(os.path.join(out, "logo_02.png"))


def layout_images():
    """{set: {image: (w, h)}} of the layouts, sized after the first widget."""
    sets = {}
    for path in sorted(glob.glob(os.path.join(LOCAL, "**", "*.xml"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # The layouts' reader takes a bare "<" inside a value; ElementTree does not.
        text = re.sub(r'="([^"]*)"', lambda m: '="%s"' % m.group(1).replace("<", "&lt;"), text)
        try:
            root = ET.fromstring(text)
        except ET.ParseError:
            continue
        if root.tag != "layout":
            continue
        size = {}
        for c in root.iter("control"):
            parent = size.get(c.get("parent"), (800.0, 600.0))
            w = float(c.get("sizeX", "0") or 0) * parent[0]
            h = float(c.get("sizeY", "0") or 0) * parent[1]
            size[c.get("name")] = (w, h)
            for p in c.iter("property"):
                m = re.match(r"set:(\S+) image:(\S+)", p.get("value", ""))
                if m:
                    sets.setdefault(m.group(1), {}).setdefault(m.group(2), (w, h))
    # Pictures the code names in full ("set:S image:I" literals, not the
    # prefixes it completes), numbered names expanded over a few numbers;
    # no widget gives them a size.
    for path in sorted(glob.glob(os.path.join(ROOT, "..", "Source", "**", "*.cpp"), recursive=True)):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for s, image in re.findall(r'"set:([A-Za-z0-9_]+) image:([^"\s]+)"(?!\s*\+)', text):
            m = re.search(r"%0?(\d?)d", image)
            if m:
                width = int(m.group(1) or 1)
                names = [image[:m.start()] + str(n).zfill(width) + image[m.end():] for n in range(10 if width < 2 else 21)]
            else:
                names = [image]
            for n in names:
                if "%" not in n:
                    sets.setdefault(s, {}).setdefault(n, (64.0, 64.0))
    for s, names in COMPLETED.items():
        for n in names:
            sets.setdefault(s, {}).setdefault(n, (48.0, 64.0))
    for (s, prefix), size in CELL_SIZES.items():
        for n in sets.get(s, {}):
            if n.startswith(prefix):
                sets[s][n] = size
    return sets


# The mission kinds of the list's rows, in row order.
MISSION_KINDS = ("move", "shoot", "pass", "skill", "item", "defence", "challenge")


# The chat's channels in the channel table's order, and the word each
# selector button shows (the normal channel is everybody's: "ALL", as its
# own button beside the input says).
CHAT_CHANNELS = ("normal", "team", "whisper", "club", "official", "yelling")
CHAT_CHANNEL_WORDS = {"normal": "ALL", "yelling": "YELL"}
# The chat's player functions in the function table's order, and the word
# each button of the function list shows (a memo is a mail to the player).
CHAT_FUNCTIONS = ("add", "block", "info", "invite", "join", "memo", "whisper")
CHAT_FUNCTION_WORDS = {"add": "+FRIEND", "memo": "MAIL"}
FUNCTION_GLYPHS = {"+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
                   "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"]}


# Cells the code names by completing a prefix at run time ("set:S image:" +
# a number), which no literal shows whole.
COMPLETED = {"practice_01": [str(d) for d in range(10)],  # the practice goal digits
             # The broadcast's figures: the goal panel's big and small
             # digits, the achievement panels' eight-digit totals.
             "broadcast_04": ["%s_%d" % (k, d) for k in ("numbig", "numsmall") for d in range(10)],
             "broadcast_09": ["num_%d" % d for d in range(10)],
             "menu_01": [str(d) for d in range(10)],  # the menu bar's coin and full-star figures
             # The room's role labels: each role, chosen or not, grey while ready.
             "room_01": [r + s for r in ("attacker", "helper", "defender") for s in ("_normal", "_down")],
             "room_10": [r + s + "_gray" for r in ("attacker", "helper", "defender") for s in ("_normal", "_down")],
             # The chat's channel selector: a button for each channel, plain
             # and lit (its format names the channel).
             "roomlist_11": ["chatting_%s_big_%s" % (c, k) for c in CHAT_CHANNELS for k in ("normal", "on")],
             # The chat's function list: a button for each player function,
             # plain, lit and greyed (its format names the function).
             "chatting_02": ["%s_%s" % (f, k) for f in CHAT_FUNCTIONS for k in ("normal", "on", "gray")],
             # The quest rows' difficulty grades, level 1 to 5.
             "status_08": ["d", "c", "b", "a", "s"],
             # The quest result's difficulty grade and its reward's digits.
             "questsucceed_05": ["d", "c", "b", "a", "s"] + [str(d) for d in range(10)],
             # The quest result's ground cells of the rewarded group's bar,
             # nine in the group's colour.
             "questsucceed_07": ["reward_%s_bg%d" % (c, i) for c in ("red", "yellow", "green", "blue") for i in range(9)],
             # The result's rank grade letters: S to C in one set, D in the
             # small digits' set.
             "result_05": ["s", "a", "b", "c"],
             "result_06": ["d"],
             # The club creation's step titles, the current step's and the others'.
             "club_10": ["step%d_title_%s" % (k, h) for k in range(1, 5) for h in "ab"],
             "club_11": ["step%d_title_%s" % (k, h) for k in range(1, 5) for h in "ab"],
             # The chat's emotion faces: the emotion window's cells 1 to 27
             # (and the face a chat line draws for each emotion code).
             "face_all": ["%03d_0" % k for k in range(28)],
             # The mission list's row icons (grey while locked) and mission-kind
             # labels: the seven kinds of the basic (1) and advance (2) group,
             # not played (y), completed (b) and, advance only, locked (g).
             "mission_02": ["icon_%d%s" % (k, g) for k in range(7) for g in ("", "_g")],
             "mission_15": ["icon_a_%d%s" % (k, g) for k in range(7) for g in ("", "_g")],
             "mission_09": ["%s%d_%s" % (kind, group, state) for kind in MISSION_KINDS for group in (1, 2)
                            for state in (("y", "b") if group == 1 else ("y", "b", "g"))]}


# Sizes (twice the cell) of pictures no widget sizes (the role labels over
# their buttons, the star ring's frames) or that are drawn finer.
CELL_SIZES = {("room_01", "attacker"): (128.0, 36.0), ("room_01", "helper"): (128.0, 36.0),
              ("room_01", "defender"): (128.0, 36.0), ("room_10", ""): (128.0, 36.0), ("result_10", "ring"): (128.0, 128.0),
              # The quest screen's group tabs, drawn at their widgets' size.
              ("quest_02", "group_"): (86.0, 54.0),
              # The quest rows' round grade marks.
              ("status_08", ""): (48.0, 48.0),
              # The result's grade letters, round marks like the quest rows'.
              ("result_05", ""): (64.0, 64.0), ("result_06", "d"): (64.0, 64.0),
              # The emotion faces, 32 x 32 each.
              ("face_all", ""): (64.0, 64.0),
              # The mission list's row icons, drawn 32 x 32, and its kind
              # labels, 64 x 16 (their widgets 48 x 36 and 152 x 36).
              ("mission_02", "icon_"): (64.0, 64.0), ("mission_15", "icon_a_"): (64.0, 64.0),
              # The medals, 32 x 32 wherever they show (the list's counters too).
              ("mission_01", "pai_"): (64.0, 64.0)}
CELL_SIZES.update({("mission_09", kind): (128.0, 32.0) for kind in MISSION_KINDS})
# The quest result's maximum marks, 32 x 16, and its level-up mark, 64 x 20,
# large enough for their words.
CELL_SIZES.update({("questsucceed_05", "max_"): (64.0, 32.0), ("questsucceed_05", "levelup"): (128.0, 40.0)})
# A mission goal's tick, 32 x 32 (its widget 40 x 38).
CELL_SIZES[("mission_12", "down")] = (64.0, 64.0)
# The one dialog ground of every message box and question, drawn wide so
# its rim stays a thin line when stretched over a dialog.
CELL_SIZES[("message_01", "box")] = (256.0, 200.0)
# The chat options' tick, 32 x 32 (its widget 22 x 17).
CELL_SIZES[("chatting_01", "option_")] = (64.0, 64.0)
# The chat's channel buttons, 64 x 16 (their widgets 72 x 18).
CELL_SIZES[("roomlist_11", "chatting_")] = (128.0, 32.0)
# The chat's function buttons, 64 x 16 (their widgets 72 x 18).
CELL_SIZES.update({("chatting_02", f + "_"): (128.0, 32.0) for f in CHAT_FUNCTIONS})
# The room list's mode tabs' words, 64 x 24 (their widgets 97 x 37).
CELL_SIZES.update({("roomlist_03", "label_s_text_"): (128.0, 48.0), ("roomlist_04", "label_b_text_"): (128.0, 48.0)})
# The room list's header: the channel kind's plate (its widget 144 x 31)
# and the channel number's three digits (22 x 31 each), each cell drawn
# whole: a kind's name, a digit.
CHANNEL_KINDS = ("", "ALL", "TOWN", "CITY", "NATION", "WORLD", "EVENT")
CELL_SIZES.update({("star_temp", "kuang%d" % k): (128.0, 30.0) for k in range(10)})
CELL_SIZES.update({("star_temp", str(d)): (24.0, 32.0) for d in range(10)})
# The room pop-ups' tabs' words, 80 x 27 (the skill tabs' widgets 107 x 36,
# the clothes' part tabs' 80 x 36).
CELL_SIZES.update({(s, prefix): (160.0, 54.0) for s in ("room_skill_03", "room_cloth_03") for prefix in ("lab", "big_lab")})
# The room clothes pop-up's part tabs in the look's part order: six
# garments (the sixth holds the badges), then six accessories.
ROOM_CLOTH_TABS = ("HAIR", "FACE", "TOP", "BOTTOM", "SHOES", "BADGE", "FACE", "BODY", "HAND", "ARM", "FOOT", "BACK")
# The room's role card: the role's name over the card (its widget 156 x
# 34) and two lines each of its aim and its reward (216 x 20), drawn
# wider than other cells so a line's words keep their shapes.
CELL_SIZES.update({("room_01", "tital_"): (256.0, 56.0)})
CELL_SIZES.update({(s, ""): (256.0, 32.0) for s in ("room_13", "room_14", "room_15")})
WIDE_CELLS = {("room_01", "tital_"), ("room_13", ""), ("room_14", ""), ("room_15", ""), ("message_01", "box")}
ROLE_NAMES = ("ATTACKER", "HELPER", "DEFENDER")
ROLE_COLOURS = {"attacker": (170, 50, 35, 255), "helper": (40, 120, 55, 255), "defender": (40, 70, 160, 255)}
ROLE_LINES = {"attacker_aim": ("SCORE GOALS", "SHOOT AT THE GOAL"),
              "helper_aim": ("SET UP GOALS", "PASS TO THE TEAM"),
              "defender_aim": ("TAKE THE BALL", "STOP THE SHOTS"),
              "attacker_reward": ("BONUS FOR THE", "MOST GOALS"),
              "helper_reward": ("BONUS FOR THE", "MOST ASSISTS"),
              "defender_reward": ("BONUS FOR THE", "BEST DEFENCE")}
# The room clothes pop-up's part pictures under its worn slots' icons.
CELL_SIZES.update({("room_cloth_11", "part_"): (64.0, 64.0)})
# The broadcast's goal plates (their widgets 240 x 60), drawn wide so the
# caption's letters stay sharp, and its digits, drawn finer than their widgets.
CELL_SIZES.update({("broadcast_03", ""): (256.0, 80.0), ("broadcast_04", "numbig_"): (64.0, 80.0),
                   ("broadcast_04", "numsmall_"): (32.0, 48.0), ("broadcast_09", "num_"): (32.0, 48.0)})
WIDE_CELLS.add(("broadcast_03", ""))
# The room skills pop-up's slot signs under its action slots' icons.
CELL_SIZES.update({("room_skill_07", "slot_"): (64.0, 64.0)})
# The wrap mark of an unopened item, drawn at the size of the wardrobe's
# and the room pop-ups' largest cells.
CELL_SIZES.update({("change_cloth_10", "wrap"): (84.0, 84.0)})
# The lobby's load lights, light_00 to light_10 (a channel's fill in
# tenths; the code names up to 20), one widget of 46 x 25.
CELL_SIZES.update({("lobby_02", "light_"): (96.0, 48.0)})
# The words of an item's state: the backpack ticket box's plate (its
# widget 56 x 45) and the wardrobe's status bar (64 x 24), drawn at twice
# their widgets' size so the words stay sharp. The states' words are the
# item tooltip's ("Normal", "Wrapped", "Using", "Worn Out"); the rarities
# are named by their degree, the set mark as a set.
STATE_WORDS = {("actioncoach_02", "mod_notuse"): ("NORMAL", (60, 130, 80, 255)),
               ("actioncoach_02", "mod_using"): ("USING", (40, 110, 190, 255)),
               ("actioncoach_02", "mod_overdue"): ("WORN OUT", (160, 55, 45, 255)),
               ("change_cloth_08", "normal"): ("NORMAL", (85, 100, 135, 255)),
               ("change_cloth_08", "wrapped"): ("WRAPPED", (150, 100, 50, 255)),
               ("change_cloth_08", "wornout"): ("WORN OUT", (160, 55, 45, 255)),
               ("change_cloth_08", "rare"): ("RARE", (40, 135, 70, 255)),
               ("change_cloth_11", "very"): ("VERY RARE", (45, 85, 185, 255)),
               ("change_cloth_08", "extra"): ("EXTRA RARE", (135, 55, 165, 255)),
               ("change_cloth_11", "set"): ("SET", (195, 120, 25, 255))}
CELL_SIZES.update({k: (224.0, 180.0) if k[0] == "actioncoach_02" else (256.0, 96.0) for k in STATE_WORDS})
# A bag cell's state in a band along its foot (the band 60 x 20): a ticket
# in use, one run out.
CELL_MARKS = {("actioncoach_02", "using"): ("USING", (40, 110, 190, 255)),
              ("change_cloth_08", "overtime"): ("WORN OUT", (160, 55, 45, 255))}
# The lottery prize's rarity under its name (the words' widget 96 x 24).
LOTTERY_WORDS = {("lottery_04", "words_normal"): ("NORMAL", (85, 100, 135, 255)),
                 ("lottery_04", "words_rare"): ("RARE", (40, 135, 70, 255)),
                 ("lottery_04", "words_v_rare"): ("VERY RARE", (45, 85, 185, 255)),
                 ("lottery_04", "words_e_rare"): ("EXTRA RARE", (135, 55, 165, 255))}
# The create panel's marks of what its mode brings (the widgets 43 x 29):
# items and goalkeepers in play, or none, and the stake. They are no
# switches (the mode sets them): each says its state in words, on or off.
CREATE_MARKS = {("roomlist_06", "itemo"): ("ITEMS ON", (40, 135, 70, 255)),
                ("roomlist_06", "gko"): ("KEEPERS ON", (40, 135, 70, 255)),
                ("roomlist_06", "itemx"): ("ITEMS OFF", (160, 55, 45, 255)),
                ("roomlist_06", "gkx"): ("KEEPERS OFF", (160, 55, 45, 255)),
                ("roomlist_06", "stake"): ("STAKE", (195, 120, 25, 255))}
# The channel list's mark on a row (the widget 38 x 26): the channel's load
# on the chosen row (open, busy, full) or a doubled star-point rate.
LOBBY_MARKS = {("lobby_03", "mod_good"): ("OPEN", (40, 135, 70, 255)),
               ("lobby_03", "mod_busy"): ("BUSY", (195, 120, 25, 255)),
               ("lobby_03", "mod_full"): ("FULL", (160, 55, 45, 255)),
               ("lobby_03", "mod_double"): ("DOUBLE STARS", (135, 55, 165, 255))}
STATE_WORDS.update(CELL_MARKS)
STATE_WORDS.update(CREATE_MARKS)
STATE_WORDS.update(LOBBY_MARKS)
STATE_WORDS.update(LOTTERY_WORDS)
CELL_SIZES.update({k: (240.0, 80.0) for k in CELL_MARKS})
CELL_SIZES.update({k: (256.0, 64.0) for k in LOTTERY_WORDS})
CELL_SIZES.update({k: (172.0, 116.0) for k in CREATE_MARKS})
CELL_SIZES.update({k: (152.0, 104.0) for k in LOBBY_MARKS})
WIDE_CELLS.update(STATE_WORDS)
# A worn-out garment's cover over its wardrobe cell (64 x 60): its icon
# shows greyed through a veil, crossed by a red band with the words.
CELL_SIZES.update({("change_cloth_08", "item_big_disable"): (256.0, 240.0)})
WIDE_CELLS.add(("change_cloth_08", "item_big_disable"))
# A locked mission row's veil over its icon, label and medal place (its
# widget 280 x 46), with a padlock where an open row's medal stands.
CELL_SIZES.update({("mission_09", "locked_veil"): (256.0, 46.0)})
WIDE_CELLS.add(("mission_09", "locked_veil"))
# The coach's detail panel signs (currency and fury, widgets of 24 x 24)
# drawn as large as the item shop's info panel, which shares the currency
# signs, wants them.
CELL_SIZES.update({("actioncoach_03", n): (64.0, 64.0)
                   for n in ("icon_part", "icon_star", "icon_coin", "icon_fury", "icon_number", "icon_time")})
# A learned action's mark over its coach slot (0.9 of the slot): the
# action's icon greyed through a veil, a band across it saying so.
CELL_SIZES.update({("actioncoach_02", "gray"): (256.0, 256.0)})
WIDE_CELLS.add(("actioncoach_02", "gray"))
# The menu bar's figures, one digit a widget of 16 x 24.
CELL_SIZES.update({("menu_01", str(d)): (32.0, 48.0) for d in range(10)})
# The signs before them (coin, full star, empty-star box), drawn as signs.
CELL_SIZES.update({("menu_01", n): (32.0, 48.0) for n in ("coin", "star", "box")})
# The shops' currency marks, whatever small widget names them first (the
# basket's totals carry them too).
CELL_SIZES.update({("shop_07", n): (64.0, 64.0) for n in ("icon_coin", "icon_part", "icon_star")})

# Frames drawn over what they mark, clear in the middle so it shows through
# (rim colour, rim width in cell pixels, the middle's faint wash, a clear
# one, or None for a frame open at the bottom):
# the item shop's selected cell over its icon, price and days (no wash: its
# figures read as on a plain cell), the selected
# and the plain frame of a slot over its item (try slots, wardrobe cells),
# and the three item shops' frames round the whole screen, through which
# the shop scene's figure shows (open at the bottom, where the menu bar's
# figures lie).
GOLD_RIM = (250, 200, 40, 255)
SEE_THROUGH_FRAMES = {("shop_09", "select"): (GOLD_RIM, 3, (0, 0, 0, 0)),
                      ("actioncoach_07", "select"): (GOLD_RIM, 3, (255, 225, 120, 45)),
                      ("change_cloth_10", "side"): ((200, 210, 235, 230), 2, (255, 255, 255, 20)),
                      # The window the shop screens' turning item shows in,
                      # beside the figure.
                      ("shop_09", "preview_frame"): ((250, 200, 40, 235), 3, (235, 240, 255, 35)),
                      # The menu bar's current group: round its big button.
                      ("menu_02", "group_mark"): (GOLD_RIM, 3, (255, 225, 120, 40)),
                      # The part tabs under the pointer and held.
                      ("change_cloth_05", "tab_hover"): (GOLD_RIM, 3, (255, 255, 255, 60)),
                      ("change_cloth_05", "tab_pushed"): ((30, 40, 80, 255), 3, (10, 20, 50, 90)),
                      ("kuang_temp_02", "kuang_fashionplaza_temp"): ((150, 110, 70, 255), 1, None),
                      ("kuang_temp_02", "kuang_luxury_temp"): ((140, 90, 160, 255), 1, None),
                      ("star_temp", "kuang_accessory_temp"): ((60, 140, 150, 255), 1, None),
                      # The special-action bar's slots: a dark well in a
                      # light rim (an empty slot reads as a slot of the
                      # HUD, not a hole in it), the cursor's rim gold.
                      ("game_01", "sa_slot"): ((200, 210, 235, 235), 2, (10, 20, 50, 150)),
                      ("game_01", "sa_slot_cursor"): (GOLD_RIM, 3, (40, 35, 10, 150))}
CELL_SIZES.update({k: (128.0, 128.0) for k in SEE_THROUGH_FRAMES})
# The special-action bar's menu button (Tab), drawn at its widget's size.
CELL_SIZES[("game_01", "sa_menu")] = (56.0, 52.0)
# Its team grounds: small, the plate stretches over the bar.
CELL_SIZES[("game_01", "sa_bar_")] = (128.0, 32.0)

# The faces of the goods grids' and bags' cells (check boxes under an
# item's icon and texts): plain, hovered, selected, and a locked carry slot.
SLOT_SETS = ("actioncoach_02", "itemstore_09", "backpack_10")
SLOT_FACES = ("slot_normal", "slot_hover", "slot_select", "slot_locked")


def see_through_frame(cv, x, y, w, h, rim, t, wash):
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
    if wash:
        # The wash is the middle's pixel as it stands: blended over the
        # cleared (black, clear) cell it would keep only its share of its
        # colour and darken what shows through it.
        for yy in range(y + t, y + h - t):
            cv.px[(yy * cv.w + x + t) * 4:(yy * cv.w + x + w - t) * 4] = bytes(wash) * (w - 2 * t)
        cv.frame(x, y, x + w, y + h, rim, t)
        return
    cv.rect(x, y, x + w, y + t, rim)
    cv.rect(x, y, x + t, y + h, rim)
    cv.rect(x + w - t, y, x + w, y + h, rim)


def slot_face(cv, x, y, w, h, state):
    """A light cell (the texts on it are dark) with a rim: blue-grey, lighter
    when hovered, a pale gold ground in a gold rim when selected, grey and
    hatched when locked."""
    ground, rim, t = {"slot_normal": ((232, 236, 244, 255), (110, 125, 160, 255), 2),
                      "slot_hover": ((240, 244, 252, 255), (90, 140, 230, 255), 2),
                      "slot_select": ((255, 236, 170, 255), GOLD_RIM, 3),
                      "slot_locked": ((150, 150, 158, 255), (95, 95, 105, 255), 2)}[state]
    cv.rect(x, y, x + w, y + h, ground)
    if state == "slot_locked":
        for k in range(-h, w, 6):
            for j in range(h):
                if 0 <= k + j < w:
                    cv.put(x + k + j, y + j, (120, 120, 128, 255))
    cv.frame(x, y, x + w, y + h, rim, t)


def word_plate(cv, x, y, w, h, text, face):
    """A state's words in white on its coloured face, as large as they fit
    inside its rim (letter blocks of 3 texels at most): on one line, or
    one word a line when that is larger."""
    cv.vgrad(x, y, x + w, y + h, tuple(min(255, v + 40) for v in face[:3]) + (255,), face)
    cv.frame(x, y, x + w, y + h, tuple(v // 3 for v in face[:3]) + (255,), 1)

    def fits(lines, p):
        return max(p * (6 * len(l) - 1) for l in lines) <= w - 4 and p * (8 * len(lines) - 1) <= h - 4
    px, lines = next((p, ls) for p in (3, 2, 1) for ls in ([text], text.split(" ")) if fits(ls, p))
    # letters() centres a line in its box: a box one letter space wider and
    # one line high puts it px // 2 to the right and down of the box's corner.
    top = y + (h - (8 * len(lines) - 1) * px) // 2 - px // 2
    for k, line in enumerate(lines):
        bw = px * (6 * len(line) - 1)
        letters(cv, line, x + (w - bw) // 2 - px // 2, top + 8 * px * k, bw + px, 8 * px, WHITE, KEY_GLYPHS)


def colour_of(name):
    h = hashlib.md5(name.encode()).digest()
    return (60 + h[0] % 150, 60 + h[1] % 150, 90 + h[2] % 140, 255)


MARK = "drawn by tools/art/make_pictures.py"

# 5 x 7 letters for the pictures' labels.
LETTERS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01110"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
}


def letters(cv, text, x0, y0, w, h, c, glyphs=None):
    """The text's letters side by side, filling the box."""
    glyphs = glyphs or LETTERS
    n = len(text)
    px = max(1, min(w // (6 * n), h // 8))
    if px * (6 * n - 1) > w or px * 7 > h:
        # Drawn past its box the label runs over its neighbours or the page's edge.
        raise ValueError("%r needs %dx%d texels, its box is %dx%d" % (text, 6 * n - 1, 7, w, h))
    x = x0 + (w - px * (6 * n - 1)) // 2
    y = y0 + (h - px * 7) // 2
    for ch in text:
        for r, row in enumerate(glyphs.get(ch, [])):
            for k, bit in enumerate(row):
                if bit == "1":
                    cv.rect(x + k * px, y + r * px, x + (k + 1) * px, y + (r + 1) * px, c)
        x += 6 * px


def polygon(cv, points, c):
    """A filled polygon (even-odd rule, texel centres)."""
    ys = [p[1] for p in points]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        yc = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            cv.rect(int(round(a)), y, int(round(b)), y + 1, c)


def star(cv, cx, cy, r, c):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    polygon(cv, pts, c)


def star_piece(cv, cx, cy, r):
    """The star points' sign: one point of a star broken off, a violet
    shard with a light face and a gold rim along its broken edge."""
    tip, left, right = (cx + r * 0.1, cy - r), (cx - r * 0.95, cy + r * 0.8), (cx + r * 0.95, cy + r * 0.6)
    notch = (cx + r * 0.05, cy + r * 0.35)  # the break, bitten into the base
    polygon(cv, [tip, right, notch, left], (150, 95, 210, 255))
    polygon(cv, [tip, (cx + r * 0.1, cy - r * 0.1), left], (175, 125, 228, 255))  # lit, still the violet
    for a, b in ((left, notch), (notch, right)):
        n = max(2, int(r))
        for k in range(n + 1):
            px, py = a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n
            cv.disc(px, py, max(1.0, r / 12), GOLD)


def empty_star_box(cv, cx, cy, r):
    """The empty stars' sign: an open carton seen from the front and a
    little above, its flaps open, the inside dark."""
    wall, top, inside, edge = (196, 150, 96, 255), (226, 186, 128, 255), (70, 48, 30, 255), (110, 78, 44, 255)
    x0, x1 = cx - r * 0.68, cx + r * 0.68  # the flaps reach 0.3 r further, inside the cell
    y_rim, y_back, y_floor = cy - r * 0.15, cy - r * 0.5, cy + r * 0.8
    # The opening, then the front wall over its lower edge.
    polygon(cv, [(x0, y_rim), (x0 + r * 0.3, y_back), (x1 - r * 0.3, y_back), (x1, y_rim)], inside)
    polygon(cv, [(x0, y_rim), (x1, y_rim), (x1, y_floor), (x0, y_floor)], wall)
    cv.rect(int(x0), int(y_rim), int(x1), int(y_rim + max(1, r / 8)), edge)
    # The two side flaps folded out.
    polygon(cv, [(x0, y_rim), (x0 + r * 0.3, y_back), (x0 - r * 0.15, y_back - r * 0.35), (x0 - r * 0.3, y_rim - r * 0.2)], top)
    polygon(cv, [(x1, y_rim), (x1 - r * 0.3, y_back), (x1 + r * 0.15, y_back - r * 0.35), (x1 + r * 0.3, y_rim - r * 0.2)], top)
    # A strip of tape down the front.
    cv.rect(int(cx - r * 0.12), int(y_rim), int(cx + r * 0.12), int(y_floor), top)


MEDAL_COLOURS = {"g": (236, 186, 40, 255), "s": (196, 202, 214, 255), "b": (190, 112, 48, 255)}


def medal(cv, kind, x, y, w, h):
    """A mission medal (gold, silver or bronze): a disc on a ribbon with a
    star struck in it, on a clear ground."""
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((0, 0, 0, 0)) * w
    c = MEDAL_COLOURS[kind]
    dark = tuple(v * 3 // 5 for v in c[:3]) + (255,)
    # The ribbon: two bands from the top edge down to the disc.
    polygon(cv, [(x + w * 0.2, y), (x + w * 0.42, y), (x + w * 0.62, y + h * 0.45), (x + w * 0.4, y + h * 0.45)],
            (40, 70, 170, 255))
    polygon(cv, [(x + w * 0.58, y), (x + w * 0.8, y), (x + w * 0.6, y + h * 0.45), (x + w * 0.38, y + h * 0.45)],
            (200, 40, 40, 255))
    cx, cy, r = x + w / 2, y + h * 0.62, min(w, h) * 0.36
    cv.disc(cx, cy, r, c)
    cv.ring(cx, cy, r, max(1, r / 6), dark)
    star(cv, cx, cy, r * 0.6, dark)


def ball_icon(cv, cx, cy, r):
    cv.disc(cx, cy, r, WHITE)
    cv.ring(cx, cy, r, max(1, r / 8), (30, 30, 30, 255))
    pent = [(cx + r * 0.4 * math.cos(-math.pi / 2 + k * 2 * math.pi / 5),
             cy + r * 0.4 * math.sin(-math.pi / 2 + k * 2 * math.pi / 5)) for k in range(5)]
    polygon(cv, pent, (30, 30, 30, 255))


def camera_icon(cv, x, y, w, h, c):
    """A camera body with its lens, in the box."""
    bx0, by0, bx1, by1 = x + w // 8, y + h * 3 // 10, x + w * 6 // 8, y + h * 8 // 10
    cv.rect(bx0, by0, bx1, by1, c)
    cv.rect(x + w * 2 // 8, y + h * 2 // 10, x + w * 4 // 8, by0, c)
    polygon(cv, [(bx1, by0 + (by1 - by0) / 3), (x + w * 7 / 8, by0), (x + w * 7 / 8, by1),
                 (bx1, by1 - (by1 - by0) / 3)], c)
    r = min(bx1 - bx0, by1 - by0) / 3
    cv.disc((bx0 + bx1) / 2, (by0 + by1) / 2, r, (40, 40, 60, 255))
    cv.disc((bx0 + bx1) / 2 - r / 3, (by0 + by1) / 2 - r / 3, r / 3, (200, 220, 255, 255))


def person(cv, cx, y, h, c):
    cv.disc(cx, y + h * 0.22, h * 0.16, c)
    polygon(cv, [(cx - h * 0.28, y + h * 0.9), (cx - h * 0.2, y + h * 0.45), (cx + h * 0.2, y + h * 0.45),
                 (cx + h * 0.28, y + h * 0.9)], c)


def check(cv, x, y, w, h, c):
    """A tick centred in the box: a short stroke down to the corner and a
    long one up from it, one joined mark inside the box's edges."""
    s = min(h * 0.8, w * 0.6)
    if s < 2:
        return
    t = max(1.5, s / 6)
    ox, oy = x + (w - s * 1.25) / 2, y + (h - s) / 2
    a = (ox + t / 2, oy + s * 0.55)
    b = (ox + s * 0.45, oy + s - t / 2)
    e = (ox + s * 1.25 - t / 2, oy + t / 2)

    def stroke(p, q):
        dx, dy = q[0] - p[0], q[1] - p[1]
        n = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / n * t / 2, dx / n * t / 2
        polygon(cv, [(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny), (q[0] - nx, q[1] - ny),
                     (p[0] - nx, p[1] - ny)], c)

    stroke(a, b)
    stroke(b, e)
    cv.disc(b[0], b[1], t / 2, c)


def cross(cv, x, y, w, h, c):
    t = max(2, min(w, h) // 7)
    n = min(w, h) * 3 // 5
    ox, oy = x + (w - n) // 2, y + (h - n) // 2
    for k in range(n):
        cv.rect(ox + k - t // 2, oy + k, ox + k + t - t // 2, oy + k + 1, c)
        cv.rect(ox + n - 1 - k - t // 2, oy + k, ox + n - 1 - k + t - t // 2, oy + k + 1, c)


# The menu bar's button faces, drawn at their widgets' size: the group
# buttons (menu_02), a group's row (menu_03) and the bar's right-hand and
# room-row buttons (menu_04). Their labels are the buttons' texts; the
# three small buttons say what they do by their icons.
MENU_FACES = {"menu_02": (40, 130, 90, 255), "menu_03": (45, 90, 170, 255), "menu_04": (150, 95, 40, 255),
              # The room's main buttons: ready and start green, leaving red,
              # the others blue; their labels are the buttons' texts.
              "room_03": {"go": (40, 150, 70, 255), "exit": (170, 50, 40, 255), "": (45, 90, 170, 255)}}
MENU_STATES = ("normal", "hover", "pushed", "off")


def envelope(cv, x, y, w, h, c):
    """A letter: its sheet and the flap's two edges."""
    x0, y0, x1, y1 = x + w // 5, y + h // 4, x + w - w // 5, y + h - h // 4
    cv.rect(x0, y0, x1, y1, c)
    for k in range(x1 - x0):
        t = abs(k - (x1 - x0) / 2) / ((x1 - x0) / 2)
        yy = y0 + int((1 - t) * (y1 - y0) * 0.55)
        cv.rect(x0 + k, yy, x0 + k + 1, yy + 1, (60, 60, 80, 255))


# Key-cap labels of the tutorial's pictures beyond LETTERS (5 x 7).
KEY_GLYPHS = dict(LETTERS, **{
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
})
INK = (40, 30, 20, 255)
RED_KIT = (200, 40, 40, 255)
BLUE_KIT = (40, 80, 200, 255)


def arrow(cv, x0, y0, x1, y1, c, t=1.5):
    """A straight arrow from (x0, y0) to (x1, y1) with its head at the end."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1.0
    ux, uy = dx / n, dy / n
    px, py = -uy * t, ux * t
    head = min(n * 0.4, 3.5 * t + 2)
    bx, by = x1 - ux * head, y1 - uy * head
    polygon(cv, [(x0 + px, y0 + py), (bx + px, by + py), (bx - px, by - py), (x0 - px, y0 - py)], c)
    polygon(cv, [(x1, y1), (bx + px * 2.2, by + py * 2.2), (bx - px * 2.2, by - py * 2.2)], c)


def key_cap(cv, x, y, s, label, c=INK):
    """A keyboard key seen from above with its label."""
    cv.rect(x, y, x + s, y + s, (210, 210, 215, 255))
    cv.rect(x + 1, y + 1, x + s - 1, y + s - 2, (245, 245, 248, 255))
    cv.frame(x, y, x + s, y + s, (90, 90, 100, 255))
    if label in ("<", ">", "^", "v"):
        m, q = s / 2, s * 0.3
        ends = {"<": (x + s - q, y + m, x + q, y + m), ">": (x + q, y + m, x + s - q, y + m),
                "^": (x + m, y + s - q, x + m, y + q), "v": (x + m, y + q, x + m, y + s - q)}[label]
        arrow(cv, *ends, c, t=1)
    else:
        letters(cv, label, x + 2, y + 2, s - 4, s - 4, c, KEY_GLYPHS)


def mouse(cv, x, y, w, h, button):
    """A mouse with one button lit (0 left, 1 right)."""
    cv.rect(x, y, x + w, y + h, (235, 235, 240, 255))
    cv.frame(x, y, x + w, y + h, (80, 80, 90, 255))
    cv.rect(x + w // 2, y, x + w // 2 + 1, y + h * 2 // 5, (80, 80, 90, 255))
    cv.rect(x, y + h * 2 // 5, x + w, y + h * 2 // 5 + 1, (80, 80, 90, 255))
    bx = x + 1 if button == 0 else x + w // 2 + 1
    cv.rect(bx, y + 1, bx + w // 2 - 1, y + h * 2 // 5, (250, 180, 40, 255))


def goal_frame(cv, x, y, w, h):
    """A goal seen from the front: posts, bar and net."""
    for k in range(1, 4):
        cv.rect(x + k * w // 4, y, x + k * w // 4 + 1, y + h, (200, 200, 200, 255))
    for k in range(1, 3):
        cv.rect(x, y + k * h // 3, x + w, y + k * h // 3 + 1, (200, 200, 200, 255))
    cv.rect(x, y, x + 2, y + h, WHITE)
    cv.rect(x + w - 2, y, x + w, y + h, WHITE)
    cv.rect(x, y, x + w, y + 2, WHITE)


def item_box(cv, cx, cy, s, grey=False):
    """An item box: a gold cube with a question mark's dot (all grey for a
    locked entry, which must not read as an open one)."""
    faces = [(200, 200, 204, 255), (170, 170, 174, 255), (150, 150, 154, 255), (90, 90, 96, 255)] if grey else \
        [(255, 220, 90, 255), (220, 170, 40, 255), (190, 140, 30, 255), (120, 60, 10, 255)]
    polygon(cv, [(cx - s, cy - s * 0.4), (cx, cy - s), (cx + s, cy - s * 0.4), (cx, cy + s * 0.2)], faces[0])
    polygon(cv, [(cx - s, cy - s * 0.4), (cx, cy + s * 0.2), (cx, cy + s), (cx - s, cy + s * 0.4)], faces[1])
    polygon(cv, [(cx + s, cy - s * 0.4), (cx, cy + s * 0.2), (cx, cy + s), (cx + s, cy + s * 0.4)], faces[2])
    cv.disc(cx, cy - s * 0.45, max(1, s * 0.15), faces[3])


def mission_icon(cv, kind, advance, locked, x, y, w, h):
    """A mission list row's icon: what its kind trains (moving, shooting,
    passing, a skill, items, defending, a match), on a green ground for the
    basic group and a blue one for the advance group; grey (the advance
    group's a bluer grey) while locked."""
    ground = ((112, 118, 134, 255) if advance else (120, 124, 120, 255)) if locked else \
        ((40, 80, 150, 255) if advance else (40, 130, 70, 255))
    ink = (200, 200, 204, 255) if locked else WHITE
    cv.panel(x, y, x + w, y + h, ground)
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 2
    if kind == 0:  # move: a runner's arrow
        arrow(cv, x + w * 0.2, cy, x + w * 0.8, cy, ink, t=max(1.5, h / 10))
    elif kind == 1:  # shoot: a ball before a goal
        goal_frame(cv, x + w // 2, y + h // 5, w * 2 // 5, h * 3 // 5)
        ball_icon(cv, x + w * 0.3, y + h * 0.65, r * 0.4)
    elif kind == 2:  # pass: two players and the ball between them
        person(cv, x + w * 0.22, y + h * 0.3, h * 0.6, ink)
        person(cv, x + w * 0.78, y + h * 0.3, h * 0.6, ink)
        ball_icon(cv, cx, y + h * 0.7, r * 0.3)
    elif kind == 3:  # a skill: a star
        star(cv, cx, cy, r * 0.9, (255, 215, 60, 255) if not locked else ink)
    elif kind == 4:  # items: an item box
        item_box(cv, cx, cy, r * 0.75, grey=locked)
    elif kind == 5:  # defence: a shield
        polygon(cv, [(x + w * 0.25, y + h * 0.2), (x + w * 0.75, y + h * 0.2), (x + w * 0.75, y + h * 0.5),
                     (cx, y + h * 0.85), (x + w * 0.25, y + h * 0.5)], ink)
    else:  # a match: two players face to face
        person(cv, x + w * 0.3, y + h * 0.2, h * 0.7, ink)
        person(cv, x + w * 0.7, y + h * 0.2, h * 0.7, (230, 90, 80, 255) if not locked else ink)
    if locked:
        cv.rect(x + 2, y + h - 4, x + w - 2, y + h - 2, (80, 80, 86, 255))


def mission_kind_label(cv, kind, group, state, x, y, w, h):
    """A mission list row's kind label: the kind's name on a plate, yellow
    while the mission is not done yet, blue once completed (with a tick),
    grey while locked; the advance group's plates are a shade darker."""
    ground = {"y": (230, 190, 50, 255), "b": (60, 110, 200, 255), "g": (130, 130, 136, 255)}[state]
    if group == 2:
        ground = tuple(v * 4 // 5 for v in ground[:3]) + (255,)
    ink = (40, 30, 10, 255) if state == "y" else WHITE
    cv.panel(x, y, x + w, y + h, ground)
    tick = 7 if state == "b" else 0
    letters(cv, kind.upper(), x + 2, y + 1, w - 4 - tick, h - 2, ink)
    if tick:
        check(cv, x + w - tick - 1, y + 3, tick, h - 6, ink)


def mission_lock_veil(cv, x, y, w, h):
    """A locked mission row: a dark veil its icon and label show through,
    and a padlock at the medal's place near its right end."""
    for yy in range(y, y + h):
        # Set, not blended: the sheet's cell is see-through where the veil is.
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((24, 28, 40, 150)) * w
    cx, top = x + w * 0.89, y + h * 0.18
    bw, bh = max(6, int(h * 0.5)), max(5, int(h * 0.42))
    r = bw * 0.32
    cv.ring(cx, top + r + 1, r, max(1, bw // 6), (225, 228, 235, 255))
    x0, y0 = int(cx - bw / 2), int(top + r + 1)
    cv.rect(x0, y0, x0 + bw, y0 + bh, (225, 228, 235, 255))
    cv.rect(int(cx) - 1, y0 + bh // 3, int(cx) + 1, y0 + bh * 2 // 3 + 1, (24, 28, 40, 255))


def gauge(cv, x, y, w, h, fill):
    """The fury gauge: a frame filled from the left."""
    cv.rect(x, y, x + w, y + h, (40, 20, 20, 255))
    cv.vgrad(x + 1, y + 1, x + 1 + int((w - 2) * fill), y + h - 1, (255, 210, 60, 255), (230, 60, 30, 255))
    cv.frame(x, y, x + w, y + h, WHITE)


def pitch(cv, x, y, w, h, view="side"):
    """The page's ground: a side view of the pitch (grass, a line) or the pitch from above."""
    cv.vgrad(x, y, x + w, y + h, (70, 175, 90, 255), (30, 120, 50, 255))
    if view == "side":
        cv.rect(x, y + h * 3 // 4, x + w, y + h * 3 // 4 + 1, WHITE)
    else:
        cv.frame(x + 3, y + 3, x + w - 3, y + h - 3, WHITE)
        cv.rect(x + 3, y + h // 2, x + w - 3, y + h // 2 + 1, WHITE)
        cv.ring(x + w / 2, y + h / 2, h / 7, 1, WHITE)


def tutorial_page(cv, page, x, y, w, h):
    """The picture of one page of the practice's tutorial book, each its
    own: the controls (mouse, keys), the ball (dribble, pass, shot), the
    fury and the ultimate, the items, the special actions, the map's
    people, the camera and the pitch with its keepers."""
    u = w / 64.0
    X = lambda v: x + v * u  # noqa: E731 (page coordinates of a 64-unit page)
    Y = lambda v: y + v * h / 64.0  # noqa: E731
    side = "top" if page.startswith(("ground01", "camera01_left", "action01")) else "side"
    pitch(cv, x, y, w, h, side)
    if page == "cover01_left":  # the book's cover: a ball flying into a goal
        goal_frame(cv, int(X(30)), int(Y(14)), int(28 * u), int(h * 22 / 64))
        arrow(cv, X(10), Y(52), X(40), Y(28), WHITE)
        ball_icon(cv, X(10), Y(52), 5 * u)
    elif page == "cover01_right":  # its contents: a tile of each section
        icons = ["mouse", "fury", "pass", "box", "special", "npc", "camera", "keeper"]
        for k, icon in enumerate(icons):
            cx, cy = X(14 + (k % 4) * 12), Y(18 + (k // 4) * 22)
            cv.rect(int(cx - 5 * u), int(cy - 6 * u), int(cx + 5 * u), int(cy + 6 * u), (250, 244, 225, 255))
            if icon == "mouse":
                mouse(cv, int(cx - 3 * u), int(cy - 4 * u), int(6 * u), int(8 * u), 0)
            elif icon == "fury":
                gauge(cv, int(cx - 4 * u), int(cy - 1 * u), int(8 * u), int(3 * u), 0.7)
            elif icon == "pass":
                arrow(cv, cx - 4 * u, cy, cx + 4 * u, cy, BLUE_KIT, t=1)
            elif icon == "box":
                item_box(cv, cx, cy, 3.5 * u)
            elif icon == "special":
                star(cv, cx, cy, 4 * u, GOLD)
            elif icon == "npc":
                person(cv, cx, cy - 5 * u, 10 * u, (120, 90, 160, 255))
            elif icon == "camera":
                camera_icon(cv, int(cx - 5 * u), int(cy - 5 * u), int(10 * u), int(10 * u), INK)
            else:
                person(cv, cx, cy - 5 * u, 10 * u, (240, 200, 40, 255))
    elif page == "control01_left":  # the left button runs the own player to the pointer
        mouse(cv, int(X(4)), int(Y(4)), int(14 * u), int(20 * u), 0)
        person(cv, X(22), Y(30), 22 * u, BLUE_KIT)
        arrow(cv, X(28), Y(46), X(54), Y(46), WHITE)
        cv.ring(X(56), Y(46), 3 * u, 1, (250, 180, 40, 255))
    elif page == "control01_right":  # the right button shoots at the pointer; held, a pass there
        mouse(cv, int(X(4)), int(Y(4)), int(14 * u), int(20 * u), 1)
        goal_frame(cv, int(X(40)), int(Y(10)), int(20 * u), int(h * 18 / 64))
        person(cv, X(22), Y(30), 22 * u, BLUE_KIT)
        ball_icon(cv, X(30), Y(50), 3 * u)
        arrow(cv, X(32), Y(48), X(50), Y(22), WHITE)
    elif page == "control02_left":  # the arrow keys run the player (keyboard control)
        s = int(12 * u)
        key_cap(cv, int(X(26)), int(Y(6)), s, "^")
        key_cap(cv, int(X(12)), int(Y(20)), s, "<")
        key_cap(cv, int(X(26)), int(Y(20)), s, "v")
        key_cap(cv, int(X(40)), int(Y(20)), s, ">")
        person(cv, X(32), Y(38), 20 * u, BLUE_KIT)
    elif page == "control02_right":  # Space kicks, or tackles without the ball
        cv.rect(int(X(8)), int(Y(6)), int(X(56)), int(Y(16)), (245, 245, 248, 255))
        cv.frame(int(X(8)), int(Y(6)), int(X(56)), int(Y(16)), (90, 90, 100, 255))
        letters(cv, "SPACE", int(X(10)), int(Y(7)), int(44 * u), int(8 * u), INK, KEY_GLYPHS)
        person(cv, X(20), Y(30), 22 * u, BLUE_KIT)
        ball_icon(cv, X(30), Y(50), 3 * u)
        arrow(cv, X(34), Y(50), X(56), Y(50), WHITE)
    elif page == "control03_left":  # Alt passes to a team mate, or calls for the ball
        cv.rect(int(X(4)), int(Y(4)), int(X(24)), int(Y(16)), (245, 245, 248, 255))
        cv.frame(int(X(4)), int(Y(4)), int(X(24)), int(Y(16)), (90, 90, 100, 255))
        letters(cv, "ALT", int(X(5)), int(Y(5)), int(18 * u), int(10 * u), INK, KEY_GLYPHS)
        person(cv, X(14), Y(30), 22 * u, BLUE_KIT)
        person(cv, X(50), Y(30), 22 * u, BLUE_KIT)
        arrow(cv, X(20), Y(50), X(44), Y(50), (250, 250, 120, 255))
        ball_icon(cv, X(20), Y(50), 3 * u)
    elif page == "control03_right":  # Enter opens the chat; 1 to 9 the quick texts
        # The key wide enough for its five letters; the chat balloon below it.
        cv.rect(int(X(4)), int(Y(4)), int(X(38)), int(Y(14)), (245, 245, 248, 255))
        cv.frame(int(X(4)), int(Y(4)), int(X(38)), int(Y(14)), (90, 90, 100, 255))
        letters(cv, "ENTER", int(X(5)), int(Y(5)), int(32 * u), int(8 * u), INK, KEY_GLYPHS)
        cv.rect(int(X(28)), int(Y(18)), int(X(60)), int(Y(36)), WHITE)
        polygon(cv, [(X(30), Y(36)), (X(36), Y(36)), (X(27), Y(42))], WHITE)
        for k in range(3):
            cv.rect(int(X(32)), int(Y(22 + 4 * k)), int(X(56 - 8 * k)), int(Y(23 + 4 * k)), INK)
        person(cv, X(20), Y(32), 22 * u, BLUE_KIT)
    elif page == "fury01_left":  # the fury gauge fills as the player plays
        for k, f in enumerate((0.25, 0.55, 0.85)):
            gauge(cv, int(X(6)), int(Y(8 + 10 * k)), int(40 * u), int(6 * u), f)
        arrow(cv, X(50), Y(34), X(50), Y(8), (255, 210, 60, 255))
        person(cv, X(30), Y(40), 18 * u, BLUE_KIT)
    elif page == "fury01_right":  # full, V fires the ultimate action
        gauge(cv, int(X(6)), int(Y(6)), int(52 * u), int(7 * u), 1.0)
        key_cap(cv, int(X(6)), int(Y(18)), int(13 * u), "V")
        star(cv, X(46), Y(26), 7 * u, GOLD)
        ball_icon(cv, X(20), Y(50), 3 * u)
        for k in range(3):
            cv.rect(int(X(24)), int(Y(48 + 2 * k)), int(X(58)), int(Y(49 + 2 * k)), (255, 200, 60, 255))
    elif page == "action01_left":  # a pass from above: from one team mate to the other
        for cx, cy in ((16, 44), (44, 20)):
            cv.disc(X(cx), Y(cy), 4 * u, BLUE_KIT)
        cv.disc(X(40), Y(46), 4 * u, RED_KIT)
        arrow(cv, X(19), Y(41), X(41), Y(23), (250, 250, 120, 255))
        ball_icon(cv, X(19), Y(41), 2.5 * u)
    elif page == "action01_right":  # a shot from above: past the keeper into the goal
        cv.rect(int(X(26)), int(Y(3)), int(X(38)), int(Y(6)), WHITE)
        cv.disc(X(30), Y(10), 3.5 * u, (240, 200, 40, 255))
        cv.disc(X(36), Y(50), 4 * u, BLUE_KIT)
        arrow(cv, X(36), Y(46), X(36), Y(5), WHITE)
        ball_icon(cv, X(36), Y(44), 2.5 * u)
    elif page == "action02_left":  # a tackle: a slide that wins the ball from the holder
        person(cv, X(44), Y(24), 24 * u, RED_KIT)
        polygon(cv, [(X(6), Y(52)), (X(30), Y(46)), (X(32), Y(50)), (X(8), Y(56))], BLUE_KIT)
        cv.disc(X(8), Y(50), 3.5 * u, BLUE_KIT)
        ball_icon(cv, X(38), Y(50), 3 * u)
        arrow(cv, X(40), Y(56), X(58), Y(60), WHITE, t=1)
    elif page == "action02_right":  # a push: the opponent falls and loses the ball
        person(cv, X(18), Y(24), 24 * u, BLUE_KIT)
        polygon(cv, [(X(36), Y(48)), (X(58), Y(44)), (X(60), Y(48)), (X(38), Y(52))], RED_KIT)
        cv.disc(X(58), Y(42), 3.5 * u, RED_KIT)
        arrow(cv, X(26), Y(34), X(40), Y(40), (250, 250, 120, 255))
        ball_icon(cv, X(48), Y(58), 3 * u)
    elif page == "item01_left":  # an item box on the ground, picked up by running over it
        item_box(cv, X(44), Y(44), 7 * u)
        person(cv, X(16), Y(26), 24 * u, BLUE_KIT)
        arrow(cv, X(24), Y(50), X(34), Y(50), WHITE)
    elif page == "item01_right":  # the item bar: the first carried item is used with Ctrl
        for k in range(3):
            cv.rect(int(X(6 + 18 * k)), int(Y(6)), int(X(20 + 18 * k)), int(Y(20)), (60, 60, 80, 255))
            cv.frame(int(X(6 + 18 * k)), int(Y(6)), int(X(20 + 18 * k)), int(Y(20)),
                     (250, 200, 40, 255) if k == 0 else WHITE)
        item_box(cv, X(13), Y(13), 4 * u)
        letters(cv, "CTRL", int(X(6)), int(Y(24)), int(24 * u), int(8 * u), WHITE, KEY_GLYPHS)
        person(cv, X(44), Y(30), 22 * u, BLUE_KIT)
        star(cv, X(44), Y(30), 4 * u, (120, 220, 255, 255))
    elif page == "sp01_left":  # the special actions on Z, X and C
        for k, label in enumerate("ZXC"):
            key_cap(cv, int(X(6 + 19 * k)), int(Y(8)), int(14 * u), label)
        for k in range(3):
            star(cv, X(13 + 19 * k), Y(34), 4 * u, GOLD)
        ball_icon(cv, X(32), Y(52), 3 * u)
    elif page == "sp01_right":  # a dash: the player rushes ahead, streaks behind him
        person(cv, X(40), Y(24), 26 * u, BLUE_KIT)
        for k in range(4):
            cv.rect(int(X(6)), int(Y(30 + 5 * k)), int(X(30 - 3 * k)), int(Y(31 + 5 * k)), WHITE)
        key_cap(cv, int(X(4)), int(Y(4)), int(12 * u), "X")
    elif page == "npc01_left":  # the map's people: a ball that reaches them makes them react
        person(cv, X(44), Y(20), 28 * u, (120, 90, 160, 255))
        ball_icon(cv, X(16), Y(50), 3 * u)
        arrow(cv, X(18), Y(48), X(38), Y(38), WHITE)
        star(cv, X(52), Y(18), 3 * u, (250, 250, 120, 255))
    elif page == "npc01_right":  # some of them throw item boxes onto the pitch
        person(cv, X(14), Y(18), 28 * u, (120, 90, 160, 255))
        item_box(cv, X(42), Y(22), 5 * u)
        arrow(cv, X(22), Y(24), X(36), Y(22), WHITE, t=1)
        arrow(cv, X(42), Y(30), X(46), Y(48), WHITE, t=1)
        person(cv, X(50), Y(34), 20 * u, BLUE_KIT)
    elif page == "camera01_left":  # the camera follows the ball or the own player
        camera_icon(cv, int(X(4)), int(Y(4)), int(20 * u), int(16 * u), INK)
        polygon(cv, [(X(20), Y(12)), (X(60), Y(2)), (X(60), Y(40))], (255, 255, 255, 90))
        ball_icon(cv, X(48), Y(22), 3 * u)
        cv.disc(X(40), Y(50), 4 * u, BLUE_KIT)
    elif page == "camera01_right":  # the pointer at the screen's edge scrolls the view
        cv.frame(int(X(6)), int(Y(6)), int(X(58)), int(Y(46)), WHITE, 2)
        arrow(cv, X(44), Y(26), X(57), Y(26), (250, 180, 40, 255))
        arrow(cv, X(20), Y(26), X(7), Y(26), (250, 180, 40, 255))
        polygon(cv, [(X(50), Y(14)), (X(50), Y(22)), (X(52), Y(20)), (X(54), Y(23)), (X(55), Y(22)),
                     (X(53), Y(19)), (X(56), Y(19))], WHITE)
        camera_icon(cv, int(X(24)), int(Y(48)), int(16 * u), int(14 * u), INK)
    elif page == "ground01_left":  # the pitch from above: two goals, two halves
        cv.rect(int(X(26)), int(Y(1)), int(X(38)), int(Y(4)), WHITE)
        cv.rect(int(X(26)), int(Y(60)), int(X(38)), int(Y(63)), WHITE)
        cv.disc(X(32), Y(44), 3 * u, BLUE_KIT)
        cv.disc(X(32), Y(20), 3 * u, RED_KIT)
        arrow(cv, X(10), Y(50), X(10), Y(14), (250, 250, 120, 255))
    elif page == "ground01_right":  # each side scores in the other's goal
        cv.rect(int(X(26)), int(Y(1)), int(X(38)), int(Y(4)), WHITE)
        cv.rect(int(X(26)), int(Y(60)), int(X(38)), int(Y(63)), WHITE)
        arrow(cv, X(22), Y(40), X(30), Y(6), BLUE_KIT)
        arrow(cv, X(42), Y(24), X(34), Y(58), RED_KIT)
        ball_icon(cv, X(32), Y(32), 2.5 * u)
    elif page == "ground02_left":  # the keeper dives and catches
        goal_frame(cv, int(X(4)), int(Y(10)), int(56 * u), int(h * 30 / 64))
        polygon(cv, [(X(14), Y(30)), (X(40), Y(22)), (X(42), Y(28)), (X(16), Y(36))], (240, 200, 40, 255))
        cv.disc(X(44), Y(22), 3 * u, (240, 200, 40, 255))
        ball_icon(cv, X(50), Y(20), 3 * u)
    elif page == "ground02_right":  # or punches the ball away
        goal_frame(cv, int(X(4)), int(Y(10)), int(56 * u), int(h * 30 / 64))
        person(cv, X(32), Y(16), 28 * u, (240, 200, 40, 255))
        ball_icon(cv, X(46), Y(12), 3 * u)
        arrow(cv, X(44), Y(14), X(58), Y(4), WHITE, t=1)
    elif page == "ground03_left":  # a goal: the score goes up, both sides line up again
        cv.rect(int(X(10)), int(Y(4)), int(X(54)), int(Y(22)), (30, 30, 40, 255))
        cv.digit("1", int(X(14)), int(Y(6)), int(12 * u), int(14 * u), BLUE_KIT)
        cv.digit("0", int(X(38)), int(Y(6)), int(12 * u), int(14 * u), RED_KIT)
        cv.rect(int(X(31)), int(Y(10)), int(X(33)), int(Y(12)), WHITE)
        cv.rect(int(X(31)), int(Y(15)), int(X(33)), int(Y(17)), WHITE)
        person(cv, X(20), Y(34), 18 * u, BLUE_KIT)
        person(cv, X(44), Y(34), 18 * u, RED_KIT)
    else:  # ground03_right: the clock; the side with more goals at the end wins
        cv.disc(X(32), Y(24), 18 * u, WHITE)
        cv.ring(X(32), Y(24), 18 * u, 2 * u, INK)
        arrow(cv, X(32), Y(24), X(32), Y(10), INK, t=1.2)
        arrow(cv, X(32), Y(24), X(42), Y(28), INK, t=1.2)
        star(cv, X(52), Y(52), 6 * u, GOLD)



def menu_face(cv, set_name, image, x, y, w, h):
    """A button face in its state (the image's last word): hover lighter
    with a gold rim, pushed darker and sunk, off grey; the small buttons'
    icons over it. False for another image of the set."""
    kind, _, state = image.rpartition("_")
    if state not in MENU_STATES or not kind:
        return False
    base = MENU_FACES[set_name]
    if isinstance(base, dict):
        base = base.get(kind, base[""])
    if state == "off":
        cv.vgrad(x, y, x + w, y + h, (120, 120, 125, 255), (90, 90, 95, 255))
        cv.frame(x, y, x + w, y + h, (60, 60, 65, 255))
        return True
    light = tuple(min(255, v + (110 if state == "hover" else 60)) for v in base[:3]) + (255,)
    dark = tuple(max(0, v - (70 if state == "pushed" else 30)) for v in base[:3]) + (255,)
    if state == "pushed":
        light, dark = dark, light
    cv.vgrad(x, y, x + w, y + h, light, dark)
    if state == "hover":
        cv.frame(x, y, x + w, y + h, GOLD, 2)
    else:
        cv.frame(x, y, x + w, y + h, (20, 20, 30, 255))
    if state == "pushed" and w > 6 and h > 6:
        cv.frame(x + 1, y + 1, x + w - 1, y + h - 1, (0, 0, 0, 160))
    ox = 1 if state == "pushed" else 0
    cx, cy, r = x + w / 2 + ox, y + h / 2 + ox, min(w, h) / 2 - 3
    if kind == "options":  # a gear
        for k in range(8):
            a = k * math.pi / 4
            cv.disc(cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a), r * 0.25, WHITE)
        cv.disc(cx, cy, r * 0.7, WHITE)
        cv.disc(cx, cy, r * 0.3, dark)
    elif kind == "gm":
        # Help from the game masters: "GM" in a speech bubble, so that it is
        # not taken for the mailbox's envelope.
        bx0, by0, bx1, by1 = x + ox + 3, y + ox + 2, x + ox + w - 3, y + ox + h - 6
        cv.rect(bx0 + 1, by0, bx1 - 1, by1, WHITE)
        cv.rect(bx0, by0 + 1, bx1, by1 - 1, WHITE)
        for k in range(4):
            cv.rect(bx0 + 4, by1 + k, bx0 + 8 - k, by1 + k + 1, WHITE)
        letters(cv, "GM", bx0, by0, bx1 - bx0, by1 - by0, INK)
    elif kind == "charge":  # a coin
        cv.disc(cx, cy, r, GOLD)
        cv.ring(cx, cy, r * 0.7, max(1, r / 6), (180, 130, 20, 255))
    return True


def role_label(cv, image, x, y, w, h):
    """A role's label: a ball on goal (attacker), a passed ball (helper) or
    a shield (defender) on its plate; the chosen role lighter with a gold
    rim, everything grey while the player is ready."""
    role, chosen, grey = image.split("_")[0], "_down" in image, image.endswith("_gray")
    plate = {"attacker": (200, 70, 50, 255), "helper": (60, 160, 80, 255), "defender": (50, 90, 190, 255)}[role]
    if grey:
        plate = (120, 120, 125, 255)
    if chosen:
        plate = tuple(min(255, v + 50) for v in plate[:3]) + (255,)
    cv.vgrad(x, y, x + w, y + h, tuple(min(255, v + 40) for v in plate[:3]) + (255,), plate)
    cv.frame(x, y, x + w, y + h, GOLD if chosen else (20, 20, 30, 255), 2 if chosen else 1)
    ink = (225, 225, 225, 255) if grey else WHITE
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 2
    if role == "attacker":  # the goal's frame and a ball flying into it
        cv.frame(int(cx), int(cy - r), int(cx + r * 1.6), int(cy + r), ink, 1)
        ball_icon(cv, cx - r * 0.6, cy + r * 0.2, r * 0.6)
    elif role == "helper":  # a ball and the arrow of its pass
        ball_icon(cv, cx - r, cy, r * 0.6)
        cv.rect(int(cx - r * 0.3), int(cy) - 1, int(cx + r), int(cy) + 1, ink)
        polygon(cv, [(cx + r, cy - r * 0.5), (cx + r * 1.6, cy), (cx + r, cy + r * 0.5)], ink)
    else:  # a shield
        polygon(cv, [(cx - r * 0.8, cy - r * 0.8), (cx + r * 0.8, cy - r * 0.8), (cx + r * 0.8, cy),
                     (cx, cy + r), (cx - r * 0.8, cy)], ink)


# The quest rows' marks: grade letters and the new mark's letter.
MARK_LETTERS = {
    "A": LETTERS["A"], "C": LETTERS["C"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    # The result's D: a bold upright and cut corners, so at a mark of 30
    # pixels it cannot pass for a 0.
    "D!": ["11100", "11010", "11001", "11001", "11001", "11010", "11100"],
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
}
GRADE_COLOURS = {"s": (230, 180, 30, 255), "a": (200, 50, 50, 255), "b": (220, 120, 40, 255),
                 "c": (50, 110, 200, 255), "d": (110, 110, 120, 255)}


def quest_mark(cv, name, x, y, w, h, result_grade=False):
    """A quest row's mark, see-through round it: its difficulty grade's
    letter on a coloured disc, the new mark's "N" on green, the hot mark's
    flame."""
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 1
    if name == "img_hot":
        polygon(cv, [(cx, cy - r), (cx + r * 0.8, cy + r * 0.3), (cx + r * 0.5, cy + r * 0.9),
                     (cx - r * 0.5, cy + r * 0.9), (cx - r * 0.8, cy + r * 0.3)], (230, 80, 30, 255))
        polygon(cv, [(cx, cy - r * 0.2), (cx + r * 0.4, cy + r * 0.5), (cx, cy + r * 0.85),
                     (cx - r * 0.4, cy + r * 0.5)], (250, 210, 60, 255))
        return
    c = (40, 160, 70, 255) if name == "img_new" else GRADE_COLOURS[name]
    cv.disc(cx, cy, r, c)
    cv.ring(cx, cy, r, max(1, r / 8), (30, 30, 40, 255))
    text = "N" if name == "img_new" else name.upper()
    glyphs = MARK_LETTERS
    if result_grade:
        glyphs = dict(MARK_LETTERS, D=MARK_LETTERS["D!"])
    letters(cv, text, int(cx - r * 0.8), int(cy - r * 0.8), int(r * 1.6) + 1, int(r * 1.6) + 1, WHITE, glyphs)


def group_icon(cv, group, x, y, w, h):
    """The quest screen's tabs of the four attribute groups on a light
    plate: a heart, a brain (two lobes), a running leg, a foot on a ball."""
    cv.vgrad(x, y, x + w, y + h, (250, 246, 236, 255), (226, 220, 204, 255))
    cv.frame(x, y, x + w, y + h, (50, 70, 110, 255), 2)
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 3
    if group == "heart":
        red = (210, 40, 60, 255)
        cv.disc(cx - r * 0.45, cy - r * 0.2, r * 0.5, red)
        cv.disc(cx + r * 0.45, cy - r * 0.2, r * 0.5, red)
        polygon(cv, [(cx - r * 0.93, cy - r * 0.05), (cx + r * 0.93, cy - r * 0.05), (cx, cy + r * 0.9)], red)
    elif group == "brain":
        pink = (225, 120, 160, 255)
        cv.disc(cx - r * 0.4, cy, r * 0.62, pink)
        cv.disc(cx + r * 0.4, cy, r * 0.62, pink)
        cv.rect(int(cx), int(cy - r * 0.6), int(cx) + 1, int(cy + r * 0.6), (120, 40, 80, 255))
    elif group == "leg":
        blue = (50, 90, 190, 255)
        polygon(cv, [(cx - r * 0.2, cy - r), (cx + r * 0.25, cy - r), (cx + r * 0.05, cy + r * 0.1),
                     (cx - r * 0.4, cy + r * 0.1)], blue)
        polygon(cv, [(cx - r * 0.4, cy + r * 0.1), (cx + r * 0.05, cy + r * 0.1), (cx - r * 0.1, cy + r * 0.95),
                     (cx - r * 0.55, cy + r * 0.95)], blue)
    else:
        ball_icon(cv, cx + r * 0.35, cy + r * 0.3, r * 0.55)
        polygon(cv, [(cx - r * 0.9, cy - r * 0.2), (cx - r * 0.1, cy - r * 0.2), (cx + r * 0.1, cy + r * 0.5),
                     (cx - r * 0.9, cy + r * 0.5)], (150, 90, 40, 255))


# The attribute groups of a quest's reward and their colours (heart red,
# brain yellow, leg green, foot blue), as the result screen names them.
QUEST_GROUPS = ("heart", "brain", "leg", "foot")
QUEST_GROUP_COLOURS = {"red": (215, 50, 60, 255), "yellow": (230, 190, 40, 255), "green": (60, 170, 80, 255),
                       "blue": (50, 110, 210, 255)}
QUEST_GROUP_MAX = {"max_a": "red", "max_b": "yellow", "max_c": "green", "max_d": "blue"}


def quest_reward_cell(cv, set_name, low, x, y, w, h):
    """The quest result's pictures of the rewarded group: the nine ground
    cells in its colour (a pale band with a rim above and below), its
    bar's dark track, the line that grows over it, its icon, its maximum
    mark and the level-up mark. False for any other name."""
    colours = list(QUEST_GROUP_COLOURS)
    if set_name == "questsucceed_07" and low.startswith("reward_") and "_bg" in low:
        colour = QUEST_GROUP_COLOURS.get(low[len("reward_"):low.index("_bg")])
        if not colour:
            return False
        pale = tuple(min(255, (v + 2 * 255) // 3) for v in colour[:3]) + (255,)
        cv.rect(x, y, x + w, y + h, pale)
        rim = max(1, h // 8)
        cv.rect(x, y, x + w, y + rim, colour)
        cv.rect(x, y + h - rim, x + w, y + h, colour)
        return True
    if set_name == "questsucceed_07" and low.endswith("_bar") and low[:-4] in QUEST_GROUPS:
        colour = QUEST_GROUP_COLOURS[colours[QUEST_GROUPS.index(low[:-4])]]
        cv.rect(x, y, x + w, y + h, tuple(v // 3 for v in colour[:3]) + (255,))
        cv.rect(x + 1, y + 1, x + w - 1, y + h - 1, (40, 42, 50, 255))
        return True
    if set_name == "questsucceed_07" and low in QUEST_GROUPS:
        group_icon(cv, low, x, y, w, h)
        return True
    if set_name == "questsucceed_05" and low in QUEST_GROUP_COLOURS:
        colour = QUEST_GROUP_COLOURS[low]
        cv.vgrad(x, y, x + w, y + h, tuple(min(255, v + 60) for v in colour[:3]) + (255,), colour)
        return True
    if set_name == "questsucceed_05" and low in QUEST_GROUP_MAX:
        word_plate(cv, x, y, w, h, "MAX", QUEST_GROUP_COLOURS[QUEST_GROUP_MAX[low]])
        return True
    if (set_name, low) == ("questsucceed_05", "levelup"):
        word_plate(cv, x, y, w, h, "LEVEL UP", (200, 120, 30, 255))
        return True
    return False


def star_ring(cv, k, x, y, w, h):
    """Frame k of the star ring: a dark track, its first k twentieths lit
    gold clockwise from the top, a star in the middle; see-through around."""
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
    cx, cy = x + w / 2, y + h / 2
    r = min(w, h) / 2 - 1
    t = max(2.0, r / 4)
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            dx, dy = xx + 0.5 - cx, yy + 0.5 - cy
            d = math.hypot(dx, dy)
            if r - t <= d <= r:
                turn = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
                cv.put(xx, yy, GOLD if turn * 20 < k else (30, 40, 80, 220))
    star(cv, cx, cy, r - t - 2, GOLD if k else (200, 200, 210, 255))


# The lists' row marks: a round badge each, on a clear ground. Sex by a
# figure on blue or pink; where an online player is by a letter (Lobby,
# Shop, Room, another Channel) or the ball (in a match); offline grey.
PRESENCE_BADGES = {"boy": (50, 100, 200, 255), "girl": (220, 80, 140, 255), "friend": None,
                   "lobby": (40, 150, 70, 255), "shop": (220, 130, 30, 255), "ground": (45, 90, 170, 255),
                   "game": (30, 120, 50, 255), "offline": (120, 120, 125, 255), "others": (120, 70, 170, 255)}
PRESENCE_LETTERS = {"lobby": "L", "shop": "S", "ground": "R", "others": "C"}


def tab_face(cv, x, y, w, h, selected):
    """A list tab's plain face under its label: gold when its list shows."""
    if selected:
        cv.vgrad(x, y, x + w, y + h, (255, 232, 150, 255), (230, 190, 80, 255))
        cv.frame(x, y, x + w, y + h, (150, 110, 30, 255), 2)
    else:
        cv.vgrad(x, y, x + w, y + h, (200, 212, 236, 255), (160, 178, 214, 255))
        cv.frame(x, y, x + w, y + h, (60, 80, 130, 255), 2)


# The wardrobe's and the item shop's part tabs: a plain picture of the part
# on the tab's face, light blue with dark ink (icon_n_), gold when its list
# shows (icon_b_).
PART_TAB_SETS = {"change_cloth_05": "icon_n_", "change_cloth_06": "icon_b_"}
# Drawn near their widgets' shape (56 x 36 on the wardrobe, 48 x 36 on the
# item shop).
CELL_SIZES.update({(s, prefix): (104.0, 72.0) for s, prefix in PART_TAB_SETS.items()})


# The empty worn and try slots: a dark well with the part's faint outline,
# so a slot says what it takes before anything is worn in it.
EMPTY_SLOTS = {("backpack_02", "change_" + p): p for p in ("hair", "face", "upper", "lower", "shoes", "pr")}
EMPTY_SLOTS.update({("accessory_02", "accessory_no" + k): p
                    for k, p in (("face", "glass"), ("body", "effect"), ("hands", "ring"), ("feet", "foot"))})
# Square, whichever slot names them first (the worn and try slots, the
# wardrobe's smaller coordinate slots).
CELL_SIZES.update({("backpack_02", "change_"): (64.0, 64.0), ("accessory_02", "accessory_no"): (64.0, 64.0)})


def part_tab_icon(cv, part, raised, x, y, w, h):
    tab_face(cv, x, y, w, h, raised)
    part_glyph(cv, part, (70, 40, 0, 255) if raised else (25, 35, 70, 255), x, y, w, h)


def empty_slot(cv, part, x, y, w, h):
    cv.vgrad(x, y, x + w, y + h, (70, 80, 105, 255), (45, 52, 72, 255))
    cv.frame(x, y, x + w, y + h, (25, 30, 45, 255), 2)
    part_glyph(cv, part, (125, 140, 175, 255), x, y, w, h)


def part_glyph(cv, part, ink, x, y, w, h):
    """A plain picture of a body part or accessory slot, centred in the box."""
    s = min(w, h) - 6  # the picture's square, centred on the box
    ox, oy = x + (w - s) / 2, y + (h - s) / 2

    def at(px, py):
        return (ox + px * s / 64.0, oy + py * s / 64.0)

    def shape(points):
        polygon(cv, [at(*q) for q in points], ink)

    k = s / 64.0
    if part in ("hair", "face", "upper", "lower", "shoes"):
        shape(PART_SHAPES[("hair", "face", "upper", "lower", "shoes").index(part)])
        if part == "face":  # eyes and mouth cut out of the face
            for ex in (25, 39):
                cv.disc(*at(ex, 28), 3 * k, (255, 255, 255, 255))
            cv.rect(int(at(26, 40)[0]), int(at(26, 40)[1]), int(at(38, 43)[0]), int(at(38, 43)[1]), (255, 255, 255, 255))
    elif part == "set":  # a top beside its shorts
        polygon(cv, [(ox + (px * 0.55) * k, oy + (py * 0.8 + 6) * k) for px, py in PART_SHAPES[2]], ink)
        polygon(cv, [(ox + (px * 0.5 + 30) * k, oy + (py * 0.8 + 10) * k) for px, py in PART_SHAPES[3]], ink)
    elif part == "glass":  # spectacles
        cv.ring(*at(20, 34), 11 * k, max(1.5, 4 * k), ink)
        cv.ring(*at(44, 34), 11 * k, max(1.5, 4 * k), ink)
        shape([(29, 31), (35, 31), (35, 35), (29, 35)])
    elif part == "effect":  # an aura: a star with rays
        star(cv, *at(32, 32), 16 * k, ink)
        for a in range(8):
            t = a * math.pi / 4
            cv.disc(*at(32 + 25 * math.cos(t), 32 + 25 * math.sin(t)), 3 * k, ink)
    elif part == "ring":  # a ring with its stone
        cv.ring(*at(32, 38), 16 * k, max(1.5, 5 * k), ink)
        polygon(cv, [at(32, 8), at(41, 17), at(32, 26), at(23, 17)], ink)
    elif part == "foot":  # a footprint: its sole and five toes
        for fy in range(26, 56):
            half = 9 - abs(fy - 38) * 0.18
            shape([(32 - half, fy), (32 + half, fy), (32 + half, fy + 1), (32 - half, fy + 1)])
        for tx, ty, tr in ((22, 18, 4.5), (30, 13, 4), (37, 12, 3.5), (43, 14, 3), (47, 19, 2.5)):
            cv.disc(*at(tx, ty), tr * k, ink)
    elif part == "arm":  # a wristband round the forearm
        shape([(24, 6), (40, 6), (42, 58), (22, 58)])
        cv.rect(int(at(16, 26)[0]), int(at(16, 26)[1]), int(at(48, 38)[0]), int(at(48, 38)[1]), ink)
    elif part == "back":  # a pair of wings
        shape([(30, 20), (6, 8), (12, 34), (30, 44)])
        shape([(34, 20), (58, 8), (52, 34), (34, 44)])
    else:  # "pr", the extra slot: a plus
        shape([(26, 10), (38, 10), (38, 26), (54, 26), (54, 38), (38, 38), (38, 54), (26, 54), (26, 38), (10, 38),
               (10, 26), (26, 26)])


def presence_badge(cv, name, x, y, w, h):
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((0, 0, 0, 0)) * w
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 1
    if name == "friend":
        star(cv, cx, cy, r, GOLD)
        return
    cv.disc(cx, cy, r, PRESENCE_BADGES[name])
    cv.ring(cx, cy, r, 1.5, (20, 25, 40, 255))
    if name in ("boy", "girl"):
        person(cv, cx, y + h * 0.18, h * 0.7, WHITE)
    elif name == "game":
        ball_icon(cv, cx, cy, r * 0.55)
    elif name in PRESENCE_LETTERS:
        letters(cv, PRESENCE_LETTERS[name], x + w // 4, y + h // 4, w // 2, h // 2, WHITE)


def emotion_face(cv, n, x, y, w, h):
    """Emotion face n: a round face whose eyes, brows, mouth and cheeks
    differ from one emotion to the next, on a clear ground."""
    for yy in range(y, y + h):
        cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 1
    skins = [(255, 214, 60, 255), (255, 170, 60, 255), (250, 120, 110, 255), (140, 200, 255, 255)]
    skin = skins[(n // 7) % len(skins)]
    ink = (60, 30, 10, 255)
    cv.disc(cx, cy, r, (120, 70, 10, 255))
    cv.disc(cx, cy, r - 1.2, skin)
    eye_y, ex = cy - r * 0.25, r * 0.38
    kind = n % 7
    for side in (-1, 1):
        px = cx + side * ex
        if kind == 1 and side == 1:
            cv.rect(int(px - 2), int(eye_y), int(px + 3), int(eye_y + 1), ink)  # a wink
        elif kind == 4:
            cv.rect(int(px - 2), int(eye_y - 1), int(px + 2), int(eye_y + 1), ink)  # shut, sleepy
        else:
            cv.disc(px, eye_y, 1.6 + (kind == 3) * 1.0, ink)
        if kind == 5:  # angry brows
            for k in range(4):
                cv.put(int(px - side * (2 - k)), int(eye_y - 4 + k * 0.5), ink)
    mouth_y = cy + r * 0.35
    if kind in (0, 1):  # smile
        for k in range(-5, 6):
            cv.rect(int(cx + k), int(mouth_y + 2 - (k * k) / 12.5), int(cx + k + 1), int(mouth_y + 3 - (k * k) / 12.5), ink)
    elif kind in (2, 5):  # frown
        for k in range(-5, 6):
            cv.rect(int(cx + k), int(mouth_y - 1 + (k * k) / 12.5), int(cx + k + 1), int(mouth_y + (k * k) / 12.5), ink)
    elif kind == 3:  # surprise
        cv.disc(cx, mouth_y + 1, 2.5, ink)
    elif kind == 4:  # flat
        cv.rect(int(cx - 4), int(mouth_y), int(cx + 4), int(mouth_y + 1), ink)
    else:  # laughing, open
        cv.rect(int(cx - 5), int(mouth_y - 1), int(cx + 5), int(mouth_y + 3), ink)
        cv.rect(int(cx - 4), int(mouth_y + 1), int(cx + 4), int(mouth_y + 3), (200, 40, 40, 255))
    if n % 3 == 2:  # blushing cheeks
        for side in (-1, 1):
            cv.disc(cx + side * r * 0.6, cy + r * 0.15, 2.0, (240, 90, 90, 200))
    if n >= 21:  # the later faces wear a mark above the head
        cv.disc(cx + r * 0.55, y + 4, 2.5, (255, 255, 255, 255))


# The goal broadcast's plates: gradient top and bottom, rim, caption ink,
# caption, and whether the caption may take the plate's whole width (the
# own goal's shows no counts at the right).
BROADCAST_PLATES = {
    "goal": ((30, 45, 110, 240), (10, 18, 50, 240), GOLD, GOLD, "GOAL!", False),
    "own_goal": ((110, 30, 30, 240), (50, 10, 10, 240), (240, 140, 60, 255), (255, 200, 120, 255), "OWN GOAL", True),
    "assist": ((30, 45, 90, 230), (12, 20, 45, 230), (190, 200, 220, 255), (215, 225, 240, 255), "ASSIST", False),
}


def picture(cv, set_name, image, x, y, w, h, base):
    """A recognisable picture for the image's name, over its panel; False
    when the name asks for none (the plain panel and its digits stay)."""
    low = image.lower()
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 2
    if set_name == "face_all" and re.match(r"^\d{3}_0$", low):
        emotion_face(cv, int(low[:3]), x, y, w, h)
        return True
    face = re.match(r"^button_(normal|on|down|off)$", low) if set_name == "character_01" else None
    if face:
        # The character panel's labelled buttons (their text drawn over
        # them): a light face with a dark rim; under the pointer lighter
        # with a blue rim, held down darker with its shadow along the top,
        # greyed while it cannot be pressed.
        state = face.group(1)
        fill = {"normal": (214, 220, 232, 255), "on": (238, 244, 255, 255), "down": (160, 172, 196, 255),
                "off": (196, 197, 202, 255)}[state]
        rim = {"on": (60, 110, 220, 255), "off": (140, 142, 150, 255)}.get(state, (60, 72, 100, 255))
        cv.rect(x, y, x + w, y + h, fill)
        if state == "down":
            cv.rect(x + 1, y + 1, x + w - 1, y + 2, (110, 120, 145, 255))
        else:
            cv.rect(x + 1, y + 1, x + w - 1, y + 2, (255, 255, 255, 255))
        cv.frame(x, y, x + w, y + h, rim, 2 if state == "on" else 1)
        return True
    row = re.match(r"^line_(select_)?bg([0-2])$", low) if set_name == "club_03" else None
    if row:
        # The club lists' rows: a light ground (the Parts' row colours are
        # dark inks: blue, grey, orange and the club list's black), the lit
        # row light blue; a rim along the top and the foot, round the row's
        # ends on its end slices.
        fill = (176, 204, 250, 255) if row.group(1) else (236, 240, 247, 255)
        rim = (120, 140, 180, 255)
        cv.rect(x, y, x + w, y + h, fill)
        cv.rect(x, y, x + w, y + 1, rim)
        cv.rect(x, y + h - 1, x + w, y + h, rim)
        if row.group(2) == "0":
            cv.rect(x, y, x + 1, y + h, rim)
        elif row.group(2) == "2":
            cv.rect(x + w - 1, y, x + w, y + h, rim)
        return True
    if set_name == "club_03" and low == "tab_mark":
        # The strip along the foot of the tab on show.
        cv.rect(x, y, x + w, y + h, (40, 80, 170, 255))
        return True
    step = re.match(r"^step(\d)_title_(a|b)$", low) if set_name in ("club_10", "club_11") else None
    if step:
        # The club creation's step marks: the step's number, and for the step
        # on show an arrow toward its page; the plate's colour says which.
        on = set_name == "club_10"
        ink = (255, 255, 255, 255) if on else (110, 60, 40, 255)
        if step.group(2) == "a":
            cv.digit(step.group(1), x + w // 4, y + h // 5, w // 2, h * 3 // 5, ink)
        elif on:
            arrow(cv, x + 4, cy, x + w - 4, cy, ink, 2)
        return True
    band = re.match(r"^sa_bar_(blue|red)_(top|bottom)$", low) if set_name == "game_01" else None
    if band:
        # The special-action bar's ground in the own team's colour, its two
        # halves one plate: see-through, so the pitch shows under it, with a
        # rim round the whole (the top half has the upper rim, the bottom
        # half the lower).
        fill = (40, 80, 200, 120) if band.group(1) == "blue" else (200, 40, 40, 120)
        rim = (90, 140, 255, 230) if band.group(1) == "blue" else (255, 110, 100, 230)
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
        cv.rect(x, y, x + w, y + h, fill)
        cv.rect(x, y, x + 1, y + h, rim)
        cv.rect(x + w - 1, y, x + w, y + h, rim)
        if band.group(2) == "top":
            cv.rect(x, y, x + w, y + 1, rim)
        else:
            cv.rect(x, y + h - 1, x + w, y + h, rim)
        return True
    menu = re.match(r"^sa_menu(_on|_down|_off)?$", low) if set_name == "game_01" else None
    if menu:
        # The special-action menu's button: the window's list of actions,
        # a grid of slots on a plate, brighter under the pointer, pressed
        # in while held, grey while the menu may not open.
        state = menu.group(1) or ""
        plate = {"": (30, 50, 110, 255), "_on": (50, 90, 180, 255), "_down": (20, 35, 80, 255),
                 "_off": (85, 85, 95, 255)}[state]
        cell = (150, 150, 158, 255) if state == "_off" else (235, 240, 255, 255)
        cv.rect(x, y, x + w, y + h, plate)
        cv.frame(x, y, x + w, y + h, (200, 210, 235, 255) if state != "_off" else (130, 130, 140, 255))
        d = 1 if state == "_down" else 0
        gw, gh = (w - 6) // 3, (h - 6) // 2
        for row in range(2):
            for col in range(3):
                x0, y0 = x + 3 + col * gw + d, y + 3 + row * gh + d
                cv.rect(x0 + 1, y0 + 1, x0 + gw - 1, y0 + gh - 1, cell)
        return True
    key = re.match(r"^key_(z|x|c|v|ctrl)(_down)?$", low) if set_name == "game_01" else None
    if key:
        # The match bars' key labels: the key's cap with its name, and the
        # cap pressed in (darker, the name a texel lower) while it is held.
        down = key.group(2) is not None
        cv.rect(x, y, x + w, y + h, (120, 120, 130, 255) if down else (210, 210, 215, 255))
        cv.rect(x + 1, y + 1, x + w - 1, y + h - 1 - (0 if down else 1), (175, 180, 195, 255) if down else (245, 245, 248, 255))
        cv.frame(x, y, x + w, y + h, (60, 60, 70, 255) if down else (90, 90, 100, 255))
        # The name inside the rim: on a cap 9 texels high a letter drawn
        # from the rim's row loses its top stroke to it (a C reads as an L).
        # A cap with no spare row inside moves its pressed name a texel to
        # the right instead.
        text = key.group(1).upper()
        room = h - 2 > 7 * max(1, min((w - 2) // (6 * len(text)), (h - 2) // 8))
        dx, dy = (0, 1) if room else (1, 0)
        letters(cv, text, x + 1 + (dx if down else 0), y + 1 + (dy if down else 0), w - 2, h - 2 - (1 if down and room else 0),
                INK, KEY_GLYPHS)
        return True
    m = re.match(r"^(numbig|numsmall|num)_(\d)$", low)
    if set_name in ("broadcast_04", "broadcast_09") and m:
        # The broadcast's figures stand on its plates: a digit with a dark
        # rim on a clear cell, the goal count's gold, the totals' white.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
        ink = GOLD if m.group(1) == "numbig" else WHITE

        def figure(gx, gy, gw, gh, col):
            cv.digit(m.group(2), gx, gy, gw, gh, col)
            if m.group(2) == "1":
                # Alone on a plate a bare upright reads as a bar, not a
                # figure: a 1 with its flag and its foot.
                t = max(2, gw // 6)
                n = max(2, gh // 4)
                for k in range(n):
                    fx = gx + gw - t - (k * (gw // 3)) // n
                    cv.rect(fx - t, gy + k, fx, gy + k + 1, col)
                cv.rect(gx + gw // 4, gy + gh - t, gx + gw, gy + gh, col)

        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            figure(x + w // 6 + dx, y + 2 + dy, w * 2 // 3, h - 4, (10, 15, 30, 255))
        figure(x + w // 6, y + 2, w * 2 // 3, h - 4, ink)
        return True
    if set_name == "broadcast_03" and low in BROADCAST_PLATES:
        # The goal broadcast's plates: opaque and framed, their caption
        # (what the plate announces) large along the top, the names the
        # layout writes under it and the counts at the right standing out.
        top, bottom, rim, ink, caption, wide = BROADCAST_PLATES[low]
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        cv.frame(x, y, x + w, y + h, rim, 2)
        span = w - 8 if wide else w * 5 // 8
        glyphs = dict(KEY_GLYPHS, **{"!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"]})
        letters(cv, caption, x + 4, y + 3, span, h * 11 // 20, (10, 15, 30, 255), glyphs)
        letters(cv, caption, x + 3, y + 2, span, h * 11 // 20, ink, glyphs)
        return True
    if set_name == "menu_02" and low == "cover":
        # The menu bar's cover while a screen covers the front end: a
        # veil that dims the buttons it keeps from being pressed, not a
        # plate that hides them.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((10, 15, 30, 110)) * w
        return True
    if set_name == "change_cloth_10" and low == "wrap":
        # An unopened item's cover: a ribbon crossing the cell over a faint
        # veil, so the item's own icon still shows under its wrapping.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((250, 235, 200, 40)) * w
        band = max(2, w // 9)
        cv.rect(x + (w - band) // 2, y, x + (w + band) // 2, y + h, (200, 45, 50, 235))
        cv.rect(x, y + (h - band) // 2, x + w, y + (h + band) // 2, (200, 45, 50, 235))
        knot = band * 2
        cv.rect(x + (w - knot) // 2, y + (h - knot) // 2, x + (w + knot) // 2, y + (h + knot) // 2, GOLD)
        cv.frame(x, y, x + w, y + h, (200, 45, 50, 235), 1)
        return True
    if set_name == "change_cloth_10" and low == "gray":
        # The wardrobe's coordinate slot of a part the chosen set does not
        # take: a pale wash of the panel's own light that greys the part's
        # picture out, so the dark wells of the parts the set takes stand
        # out, each still saying what it is for.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((222, 228, 240, 200)) * w
        return True
    if (set_name, low) == ("roomlist_06", "create_bg"):
        # The create panel's ground, in pieces round the map's 3D preview:
        # one flat light with no frame of its own, so the pieces meet
        # without seams (the frame is the panel's, "create_frame").
        cv.rect(x, y, x + w, y + h, (220, 230, 245, 255))
        return True
    if (set_name, low) == ("roomlist_06", "create_frame"):
        # Only the border: the pieces and the preview's window show inside.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        cv.frame(x, y, x + w, y + h, (40, 60, 110, 255), 2)
        return True
    if (set_name, low) in (("mission_01", "bg"), ("roomlist_05", "practice")):
        # The mission screen's panels (list, briefing, result, question), the
        # room list's offer of the beginners' mission and the create panel's
        # pieces cover what lies behind them: light, opaque, framed, for
        # dark text.
        cv.vgrad(x, y, x + w, y + h, (232, 240, 250, 255), (200, 214, 234, 255))
        cv.frame(x, y, x + w, y + h, (40, 60, 110, 255), 2)
        return True
    m = re.match(r"^icon_(a_)?(\d)(_g)?$", low)
    if set_name in ("mission_02", "mission_15") and m:
        mission_icon(cv, int(m.group(2)), m.group(1) is not None, m.group(3) is not None, x, y, w, h)
        return True
    if set_name == "mission_09" and low == "locked_veil":
        mission_lock_veil(cv, x, y, w, h)
        return True
    m = re.match(r"^(%s)([12])_([ybg])$" % "|".join(MISSION_KINDS), low)
    if set_name == "mission_09" and m:
        mission_kind_label(cv, m.group(1), int(m.group(2)), m.group(3), x, y, w, h)
        return True
    if set_name == "mission_01" and re.match(r"^pai_[gsb]_[bs]$", low):
        medal(cv, low[4], x, y, w, h)
        return True
    if set_name == "menu_05" and re.match(r"^mail_(nor|on|down)_(on|down|normal)$", low):
        # The menu bar's mail button: an envelope on a blue face, lighter
        # hovered and darker pressed; the new-mail blink's "down" frames
        # show the envelope gold.
        _, look, blink = low.split("_")
        base = (45, 90, 170, 255)
        shade = {"nor": 0, "on": 50, "down": -40}[look]
        top = tuple(max(0, min(255, v + 60 + shade)) for v in base[:3]) + (255,)
        bottom = tuple(max(0, min(255, v - 30 + shade)) for v in base[:3]) + (255,)
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        cv.frame(x, y, x + w, y + h, GOLD if look == "on" else (20, 20, 30, 255), 2 if look == "on" else 1)
        # Small enough that the face shows round it in every row.
        envelope(cv, x + w // 6, y + h // 6, w * 2 // 3, h * 2 // 3, GOLD if blink == "down" else WHITE)
        return True
    if (set_name, low) in EMPTY_SLOTS:
        empty_slot(cv, EMPTY_SLOTS[(set_name, low)], x, y, w, h)
        return True
    if set_name in PART_TAB_SETS and low.startswith(PART_TAB_SETS[set_name]):
        part_tab_icon(cv, low[len(PART_TAB_SETS[set_name]):], set_name == "change_cloth_06", x, y, w, h)
        return True
    if set_name in MENU_FACES and menu_face(cv, set_name, low, x, y, w, h):
        return True
    if set_name == "mission_12" and low == "down":
        # A mission goal reached: a green tick in a light box beside the
        # goal's line (a goal not reached shows no box at all).
        cv.vgrad(x, y, x + w, y + h, (246, 250, 255, 255), (214, 224, 238, 255))
        cv.frame(x, y, x + w, y + h, (40, 60, 110, 255), 2)
        check(cv, x + w // 8, y + h // 8, w * 3 // 4, h * 3 // 4, (30, 140, 50, 255))
        return True
    if set_name == "chatting_01" and low == "option_v":
        # A chat option's tick, over its check box: clear round the mark.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        check(cv, x, y, w, h, (30, 120, 50, 255))
        return True
    m = re.match(r"^chatting_([a-z]+)_big_(normal|on)$", low)
    if set_name == "roomlist_11" and m and m.group(1) in CHAT_CHANNELS:
        # A channel's button in the chat's selector: its word dark on a
        # light face, the hovered one gold-framed.
        lit = m.group(2) == "on"
        cv.vgrad(x, y, x + w, y + h, (255, 240, 190, 255) if lit else (236, 240, 248, 255),
                 (246, 214, 120, 255) if lit else (206, 214, 230, 255))
        cv.frame(x, y, x + w, y + h, (190, 140, 30, 255) if lit else (50, 70, 110, 255))
        word = CHAT_CHANNEL_WORDS.get(m.group(1), m.group(1).upper())
        letters(cv, word, x + 3, y + 2, w - 6, h - 4, INK, KEY_GLYPHS)
        return True
    m = re.match(r"^([a-z]+)_(normal|on|gray)$", low)
    if set_name == "chatting_02" and m and m.group(1) in CHAT_FUNCTIONS:
        # A player function's button in the chat's function list: its word
        # dark on a light face, the hovered one gold-framed, a disabled one
        # grey.
        face = {"normal": ((236, 240, 248, 255), (206, 214, 230, 255), (50, 70, 110, 255)),
                "on": ((255, 240, 190, 255), (246, 214, 120, 255), (190, 140, 30, 255)),
                "gray": ((200, 200, 204, 255), (170, 170, 176, 255), (120, 120, 126, 255))}[m.group(2)]
        cv.vgrad(x, y, x + w, y + h, face[0], face[1])
        cv.frame(x, y, x + w, y + h, face[2])
        word = CHAT_FUNCTION_WORDS.get(m.group(1), m.group(1).upper())
        ink = (120, 120, 126, 255) if m.group(2) == "gray" else INK
        letters(cv, word, x + 3, y + 2, w - 6, h - 4, ink, dict(KEY_GLYPHS, **FUNCTION_GLYPHS))
        return True
    if set_name == "chatting_02" and low in ("function_bg", "function2_bg"):
        # The function list's ground, opaque over the chat's lines: the
        # list's upper half, open below, and the lower half for lists of
        # more than three functions, open above, so the two join as one.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        top, bottom = (y, y + h // 2) if low == "function_bg" else (y, y + h)
        cv.vgrad(x, top, x + w, bottom, (236, 240, 248, 255), (222, 228, 240, 255))
        edge = (50, 70, 110, 255)
        cv.rect(x, top, x + 1, bottom, edge)
        cv.rect(x + w - 1, top, x + w, bottom, edge)
        cv.rect(x, top, x + w, top + 1, edge) if low == "function_bg" else cv.rect(x, bottom - 1, x + w, bottom, edge)
        return True
    if set_name in ("roomlist_03", "roomlist_04") and low.startswith(("label_s_text_", "label_b_text_")):
        # A mode tab's word, all at one size: dark on the plain tab's face,
        # white on a clear cell over the lit (chosen) tab's.
        if set_name == "roomlist_03":
            cv.vgrad(x, y, x + w, y + h, (190, 225, 215, 255), (140, 190, 175, 255))
            cv.frame(x, y, x + w, y + h, (40, 60, 70, 255))
        else:
            for yy in range(y, y + h):
                cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        word = {"all": "ALL", "coop": "COOP"}.get(low[13:], low[13:].upper())
        letters(cv, word, x + 3, y + 4, w - 6, 15, INK if set_name == "roomlist_03" else WHITE, KEY_GLYPHS)
        return True
    if set_name in ("room_item_01", "room_item_02") and low in ("red_bg01", "blue_bg01"):
        # The room's item pop-up's ground: opaque, so the room's scene
        # (a place's plate, a figure) does not show through its bag cells.
        cv.panel(x, y, x + w, y + h, tuple(v // 2 for v in base[:3]) + (255,))
        return True
    if set_name == "room_item_04" and low == "lab0":
        # The item pop-up's one tab, lit as the chosen tab, with its word.
        cv.vgrad(x, y, x + w, y + h, (150, 90, 190, 255), (95, 50, 130, 255))
        cv.frame(x, y, x + w, y + h, GOLD, 1)
        letters(cv, "ITEMS", x + 3, y + 3, w - 6, h - 6, WHITE, KEY_GLYPHS)
        return True
    tab = re.match(r"^(big_)?lab(\d+)$", low)
    if set_name in ("room_skill_03", "room_cloth_03") and tab and int(tab.group(2)) < (2 if set_name == "room_skill_03" else 12):
        # The room pop-ups' tabs (the skill pop-up's first the special
        # actions, its second the ultimate one; the clothes pop-up's the
        # look's parts; the number names the tab): a plain face and the
        # chosen tab's lit, gold-framed face over it, each with its word.
        chosen = tab.group(1) is not None
        k = int(tab.group(2))
        word = ("SPECIAL", "ULTIMATE")[k] if set_name == "room_skill_03" else ROOM_CLOTH_TABS[k]
        top, bottom = ((150, 90, 190, 255), (95, 50, 130, 255)) if chosen else ((120, 110, 200, 255), (80, 70, 150, 255))
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        cv.frame(x, y, x + w, y + h, GOLD if chosen else (30, 25, 60, 255), 2 if chosen else 1)
        # All a pop-up's words at one size, that of its longest.
        longest = max(len(t) for t in (("SPECIAL", "ULTIMATE") if set_name == "room_skill_03" else ROOM_CLOTH_TABS))
        px = max(1, min((w - 8) // (6 * longest), (h - 8) // 8))
        bw = px * 6 * len(word)
        letters(cv, word, x + (w - bw) // 2, y + 4, bw, h - 8, WHITE, KEY_GLYPHS)
        return True
    if set_name == "skill_01" and low == "bg":
        # The skill screen's panel: opaque, so the scene's figure behind it
        # does not show through its cells and texts.
        cv.vgrad(x, y, x + w, y + h, (150, 80, 190, 255), (60, 30, 90, 255))
        cv.frame(x, y, x + w, y + h, (30, 15, 50, 255), 1)
        return True
    if set_name == "skill_01" and low in ("behind01", "behind02"):
        # The mark of the shown tab over the two tab buttons, whose own
        # labels show through its clear middle: a gold rim round the left
        # one (02, special actions) or the right one (01, ultimate).
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        half = w * 15 // 31
        x0, x1 = (x, x + half) if low == "behind02" else (x + w - half, x + w)
        cv.frame(x0, y, x1, y + h, GOLD, 2)
        return True
    if set_name == "skill_01" and low in ("key_z", "key_x", "key_c"):
        # The key under each special-action slot, named on its plate.
        cv.vgrad(x, y, x + w, y + h, (190, 120, 230, 255), (110, 50, 150, 255))
        cv.frame(x, y, x + w, y + h, (50, 20, 70, 255), 1)
        letters(cv, low[-1].upper(), x + 1, y + 1, w - 2, h - 2, WHITE, KEY_GLYPHS)
        return True
    m = re.match(r"^kuang(\d)$", low)
    if set_name == "star_temp" and (m or low.isdigit()):
        # The room list's header: the kind of the channel on its plate,
        # then the channel's number a digit a cell, light on dark.
        cv.vgrad(x, y, x + w, y + h, (40, 70, 120, 255), (20, 40, 80, 255))
        cv.frame(x, y, x + w, y + h, (150, 190, 240, 255), 1)
        if low.isdigit():
            cv.digit(low, x + 2, y + 2, w - 4, h - 4, WHITE)
        elif int(m.group(1)) < len(CHANNEL_KINDS) and CHANNEL_KINDS[int(m.group(1))]:
            letters(cv, CHANNEL_KINDS[int(m.group(1))], x + 2, y + 2, w - 4, h - 4, WHITE, KEY_GLYPHS)
        return True
    if set_name == "roomlist_02" and low in ("label_s_bg1", "label_s_bg2", "label_b_bg"):
        # The tabs' faces (the number names the face, not a figure to show):
        # a free tab pale, the chosen tab deep and framed. A place without a
        # mode shows nothing: a face there would read as a tab that does
        # nothing.
        if low == "label_s_bg2":
            for yy in range(y, y + h):
                cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
            return True
        top, bottom = {"label_s_bg1": ((190, 225, 215, 255), (140, 190, 175, 255)),
                       "label_b_bg": ((150, 90, 190, 255), (95, 50, 130, 255))}[low]
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        cv.frame(x, y, x + w, y + h, GOLD if low == "label_b_bg" else (40, 60, 70, 255), 2 if low == "label_b_bg" else 1)
        return True
    m = re.match(r"^(map|mode)_(left|right)_(normal|on|down)$", low)
    if set_name == "roomlist_06" and m:
        # The create panel's steppers: a face in its state (hovered lighter
        # with a gold rim, pressed darker and sunk) with an arrow on the
        # side it steps to; the button's text names what it steps.
        state = m.group(3)
        base = (70, 95, 140, 255)
        light = tuple(min(255, v + (100 if state == "on" else 60)) for v in base[:3]) + (255,)
        dark = tuple(max(0, v - (60 if state == "down" else 20)) for v in base[:3]) + (255,)
        if state == "down":
            light, dark = dark, light
        cv.vgrad(x, y, x + w, y + h, light, dark)
        cv.frame(x, y, x + w, y + h, GOLD if state == "on" else (20, 20, 30, 255), 2 if state == "on" else 1)
        ox = 1 if state == "down" else 0
        ah = h * 0.45  # clear of the centred word
        ay = y + (h - ah) / 2 + ox
        if m.group(2) == "left":
            pts = [(x + 2 + ox, ay + ah / 2), (x + 2 + ox + ah * 0.8, ay), (x + 2 + ox + ah * 0.8, ay + ah)]
        else:
            pts = [(x + w - 2 + ox, ay + ah / 2), (x + w - 2 + ox - ah * 0.8, ay), (x + w - 2 + ox - ah * 0.8, ay + ah)]
        polygon(cv, pts, WHITE)
        return True
    if set_name == "menu_01" and low in ("coin", "star", "box"):
        # The signs of the menu bar's figures on a clear ground, one of its
        # own for each: a gold coin, a gold full star, and for the empty
        # stars the box they are kept in (an open carton), no star at all.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        r = min(w, h) / 2 - 1
        if low == "coin":
            cv.disc(cx, cy, r, GOLD)
            cv.ring(cx, cy, r * 0.75, max(1, r / 6), (180, 130, 20, 255))
        elif low == "star":
            star(cv, cx, cy, r, GOLD)
        else:
            empty_star_box(cv, cx, cy, r)
        return True
    if set_name == "menu_01" and low.isdigit():
        # A figure of the menu bar's balance: a light digit on a dark rim,
        # on a clear ground so the bar shows between the digits.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((0, 0, 0, 0)) * w
        # The glyph is inset 3/16 of the cell's width and 3/24 of its height,
        # its bars at least 2 pixels thick, on a rim of a sixteenth: a
        # picture reader (imagecheck --figure) finds the segments by it.
        ix, iy, rim = round(w * 3 / 16), round(h * 3 / 24), max(1, w // 16)
        for dx in range(-rim, rim + 1):
            for dy in range(-rim, rim + 1):
                cv.digit(low, x + ix + dx, y + iy + dy, w - 2 * ix, h - 2 * iy, (20, 25, 40, 255))
        cv.digit(low, x + ix, y + iy, w - 2 * ix, h - 2 * iy, (255, 236, 160, 255))
        return True
    if (set_name, low) == ("questsucceed_05", "halfway"):
        # The result's stamp of a quest given up before its end: a red
        # plate that says so, not a bare bar beside the failure's words.
        cv.rect(x, y, x + w, y + h, (120, 20, 30, 255))
        cv.rect(x + 1, y + 1, x + w - 1, y + h - 1, (200, 40, 50, 255))
        letters(cv, "GAVE UP", x + 2, y + 2, w - 4, h - 4, WHITE, KEY_GLYPHS)
        return True
    if set_name in ("questsucceed_05", "questsucceed_07") and quest_reward_cell(cv, set_name, low, x, y, w, h):
        return True
    if set_name == "questsucceed_05" and low in ("complete", "failed"):
        # The quest result's outcome in words over its plate: green for a
        # quest completed, red for one failed.
        ground = (40, 130, 70, 255) if low == "complete" else (170, 40, 50, 255)
        cv.rect(x, y, x + w, y + h, tuple(v // 2 for v in ground[:3]) + (255,))
        cv.rect(x + 1, y + 1, x + w - 1, y + h - 1, ground)
        letters(cv, "COMPLETE" if low == "complete" else "FAILED", x + 3, y + 3, w - 6, h - 6, WHITE, KEY_GLYPHS)
        return True
    grade = (set_name in ("status_08", "questsucceed_05") and low in GRADE_COLOURS) or (set_name == "result_05" and low in "sabc" and len(low) == 1) \
        or (set_name, low) == ("result_06", "d")
    if grade or (set_name == "quest_08" and low in ("img_new", "img_hot")):
        quest_mark(cv, low, x, y, w, h, (set_name, low) == ("result_06", "d"))
        return True
    if set_name == "quest_02" and low.startswith("group_"):
        group_icon(cv, low[len("group_"):], x, y, w, h)
        return True
    if set_name in ("room_01", "room_10") and low.startswith(("attacker_", "helper_", "defender_")):
        role_label(cv, low, x, y, w, h)
        return True
    if set_name == "result_10" and low.startswith("ring"):
        star_ring(cv, int(low[4:]), x, y, w, h)
        return True
    if (set_name, image) == ("change_cloth_08", "item_big_disable"):
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((70, 70, 80, 150)) * w
        band = h // 4
        word_plate(cv, x, y + (h - band) // 2, w, band, "WORN OUT", (160, 55, 45, 255))
        return True
    if (set_name, image) == ("actioncoach_02", "gray"):
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((60, 62, 72, 120)) * w
        band = h // 4
        word_plate(cv, x, y + h - band - h // 16, w, band, "LEARNT", (60, 120, 70, 255))
        return True
    if (set_name, image) in STATE_WORDS:
        word_plate(cv, x, y, w, h, *STATE_WORDS[(set_name, image)])
        return True
    if (set_name, low) in SEE_THROUGH_FRAMES:
        see_through_frame(cv, x, y, w, h, *SEE_THROUGH_FRAMES[(set_name, low)])
        return True
    if set_name in SLOT_SETS and low in SLOT_FACES:
        slot_face(cv, x, y, w, h, low)
        return True
    if set_name in ("mailbox_04", "mailbox_08") and re.match(r"^list_(un)?select0[12]$", low):
        # A mail row's two halves under its icon and sender: plain light, or
        # pale gold while chosen; no figure, the row's texts lie over them.
        if low.startswith("list_select"):
            cv.vgrad(x, y, x + w, y + h, (255, 236, 170, 255), (246, 214, 120, 255))
        else:
            cv.vgrad(x, y, x + w, y + h, (246, 248, 252, 255), (226, 232, 242, 255))
        cv.rect(x, y + h - 1, x + w, y + h, (150, 160, 185, 255))
        return True
    m = re.match(r"^(read|get)_(normal|on|down)$", low)
    if set_name in ("mailbox_04", "mailbox_10") and m:
        # A row's open button: a letter on a blue face (gold while the mail
        # is unread), lighter hovered, darker held.
        shade = {"normal": 0, "on": 50, "down": -40}[m.group(2)]
        base = (45, 90, 170, 255)
        top = tuple(max(0, min(255, v + 60 + shade)) for v in base[:3]) + (255,)
        bottom = tuple(max(0, min(255, v - 30 + shade)) for v in base[:3]) + (255,)
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        cv.frame(x, y, x + w, y + h, GOLD if m.group(2) == "on" else (20, 20, 30, 255), 2 if m.group(2) == "on" else 1)
        envelope(cv, x + w // 8, y + h // 8, w * 3 // 4, h * 3 // 4, GOLD if m.group(1) == "get" else WHITE)
        return True
    m = re.match(r"^list_icon_(message|gift|accept|invite)$", low)
    if set_name in ("mailbox_04", "mailbox_08") and m:
        # A row's kind: a letter, a gift, a join request to answer (a tick)
        # or a club's invitation (a letter under a gold star); the unread
        # ones (mailbox_04) brighter.
        ink = GOLD if set_name == "mailbox_04" else WHITE
        cv.rect(x, y, x + w, y + h, (60, 80, 130, 255))
        if m.group(1) == "gift":
            item_box(cv, x + w / 2, y + h / 2, min(w, h) * 0.35)
        elif m.group(1) == "accept":
            check(cv, x, y, w, h, (90, 220, 110, 255))
        else:
            envelope(cv, x, y, w, h, ink)
            if m.group(1) == "invite":
                star(cv, x + w * 0.75, y + h * 0.25, min(w, h) * 0.2, GOLD)
        return True
    if (set_name == "panel_01" and "select" in low) or (set_name == "lobby_02" and low == "select_bg"):
        # A selected row on a light panel (a chosen channel too): pale gold
        # under its dark text, unlike the plain rows beside it.
        cv.vgrad(x, y, x + w, y + h, (255, 236, 170, 255), (246, 214, 120, 255))
        cv.frame(x, y, x + w, y + h, (190, 140, 30, 255), 2)
        return True
    if set_name == "playerlist_04":
        # The player list: its list and info panels cover the room list
        # behind them (light, opaque, framed, for dark text); the tabs are
        # plain faces under their labels (the selected one gold), and a
        # selected or hovered row is pale gold.
        if low in ("bg", "info_bg"):
            cv.vgrad(x, y, x + w, y + h, (236, 240, 248, 255), (212, 220, 234, 255))
            cv.frame(x, y, x + w, y + h, (50, 70, 110, 255), 2)
        elif low.startswith("row_"):
            cv.vgrad(x, y, x + w, y + h, (255, 236, 170, 255), (246, 214, 120, 255))
        else:
            tab_face(cv, x, y, w, h, low == "playerlist_bg09")
        return True
    if set_name in ("playerlist_07", "friendlist_08") and low in PRESENCE_BADGES:
        presence_badge(cv, low, x, y, w, h)
        return True
    if set_name == "friendlist_04":
        # The friend list's two tabs are plain faces under their labels;
        # the one of the list shown (friends bg09, blocked bg12) is gold.
        tab_face(cv, x, y, w, h, low in ("friendlist_bg09", "friendlist_bg12"))
        return True
    if set_name == "replay_09" and low == "arrow":
        # The information panel's pointer: a wedge of the panel's colour
        # from its left edge to the row it tells of, not a loose plate.
        polygon(cv, [(x + w, y), (x + w, y + h), (x, y + h / 2)], (206, 140, 214, 255))
        return True
    row = re.match(r"^movie_(my|official)_(normal|on)_(l|r)$", low) if set_name.startswith("replay_") else None
    if row or (set_name == "replay_08" and low == "select"):
        # A replay row's two halves under its dark texts (black, and the
        # recorder's own name in blue): a pale plate, pale gold under the
        # pointer, a deeper gold framed when the row is chosen. The halves
        # meet without a seam: each draws only its outer edge.
        if row is None:
            # Over both halves alike: rims along its top and bottom only.
            cv.vgrad(x, y, x + w, y + h, (255, 232, 160, 255), (244, 206, 110, 255))
            cv.rect(x, y, x + w, y + 2, (190, 140, 30, 255))
            cv.rect(x, y + h - 2, x + w, y + h, (190, 140, 30, 255))
            return True
        top, bottom = ((255, 248, 222, 255), (250, 232, 176, 255)) if row.group(2) == "on" else \
            ((238, 242, 248, 255), (214, 222, 236, 255))
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        rim = (50, 70, 110, 255)
        cv.rect(x, y, x + w, y + 1, rim)
        cv.rect(x, y + h - 1, x + w, y + h, rim)
        if row.group(3) == "l":
            cv.rect(x, y, x + 1, y + h, rim)
        else:
            cv.rect(x + w - 1, y, x + w, y + h, rim)
        return True
    if set_name == "replay_07" and low in ("bg", "my_bg", "official_bg"):
        # The replay browser covers the room list under it: its ground and
        # each list's are opaque, dark for the light rows and buttons.
        cv.vgrad(x, y, x + w, y + h, tuple(v // 2 for v in base[:3]) + (255,), tuple(v // 3 for v in base[:3]) + (255,))
        cv.frame(x, y, x + w, y + h, tuple(max(0, v - 90) for v in base[:3]) + (255,), 2)
        return True
    if set_name == "room_skill_07" and low in ("slot_ultimate", "slot_special"):
        # The room skills pop-up's action slots: under each slot's icon a
        # faint sign of what it takes on a clear ground (a star for the
        # ultimate action, a kicked ball for a special one).
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        ink = (150, 160, 200, 255)
        if low == "slot_ultimate":
            star(cv, cx, cy, r * 0.9, ink)
        else:
            cv.ring(cx + r * 0.2, cy, r * 0.55, max(1.5, r / 6), ink)
            for k in range(3):
                cv.rect(int(x + w * 0.1), int(cy - r * 0.4 + k * r * 0.4), int(cx - r * 0.45), int(cy - r * 0.4 + k * r * 0.4) + 2, ink)
        return True
    if set_name == "room_cloth_11" and low.startswith("part_"):
        # The room clothes pop-up's worn slots: under each slot's icon a faint
        # picture of its part on a clear ground, so an empty slot says what
        # it takes (a worn piece's icon covers it).
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        part_glyph(cv, low[len("part_"):], (150, 160, 200, 255), x, y, w, h)
        return True
    if set_name == "lobby_07" and low == "veil":
        # The lobby's ground over the whole window: the character screen it
        # opens over (its buttons and panels) stays out of sight behind it.
        cv.vgrad(x, y, x + w, y + h, (40, 70, 120, 255), (15, 30, 60, 255))
        return True
    m = re.match(r"^icon_(\d)$", low)
    if set_name == "room_02" and m and int(m.group(1)) < len(ROLE_NAMES):
        # The role card's icon (its number names the role): the role's sign
        # in white on its plate's colour, as on the role's label.
        role = ROLE_NAMES[int(m.group(1))].lower()
        plate = ROLE_COLOURS[role]
        cv.vgrad(x, y, x + w, y + h, tuple(min(255, v + 50) for v in plate[:3]) + (255,), plate)
        cv.frame(x, y, x + w, y + h, (20, 20, 30, 255), 1)
        if role == "attacker":  # a ball flying into the goal's frame
            cv.frame(int(x + w * 0.45), int(y + h * 0.25), int(x + w * 0.9), int(y + h * 0.75), WHITE, 2)
            ball_icon(cv, x + w * 0.3, y + h * 0.58, w * 0.15)
        elif role == "helper":  # a ball and the arrow of its pass
            ball_icon(cv, x + w * 0.26, cy, w * 0.15)
            arrow(cv, x + w * 0.45, cy, x + w * 0.9, cy, WHITE)
        else:  # a shield
            polygon(cv, [(x + w * 0.22, y + h * 0.2), (x + w * 0.78, y + h * 0.2), (x + w * 0.78, y + h * 0.5),
                         (cx, y + h * 0.85), (x + w * 0.22, y + h * 0.5)], WHITE)
        return True
    m = re.match(r"^tital_(\d)$", low)
    if set_name == "room_01" and m and int(m.group(1)) < len(ROLE_NAMES):
        # The role card's title: the role's name in its plate's colour on a
        # clear ground over the card (its number names the role).
        word = ROLE_NAMES[int(m.group(1))]
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        # The three names at one size, that of the longest.
        px = max(1, min((w - 4) // (6 * max(len(n) for n in ROLE_NAMES)), (h - 4) // 8))
        bw = px * 6 * len(word)
        letters(cv, word, x + (w - bw) // 2, y + 2, bw, h - 4, ROLE_COLOURS[word.lower()], KEY_GLYPHS)
        return True
    m = re.match(r"^(attacker|helper|defender)_(aim|reward)_([01])$", low)
    if set_name in ("room_13", "room_14", "room_15") and m:
        # The role card's aim and reward, a line of words each (dark on a
        # clear ground over the card's light panel).
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4 * w)
        text = ROLE_LINES["%s_%s" % (m.group(1), m.group(2))][int(m.group(3))]
        letters(cv, text, x + 1, y + 1, w - 2, h - 2, INK, KEY_GLYPHS)
        return True
    m = re.match(r"^light_(\d\d)$", low)
    if set_name == "lobby_02" and m:
        # A channel's load light: ten lamps, as many lit as the channel's
        # fill in tenths, green while it is quiet, amber when busy, red
        # when it is (nearly) full; the unlit ones dark.
        level = min(10, int(m.group(1)))
        lit = (60, 200, 80, 255) if level <= 6 else (240, 170, 40, 255) if level <= 8 else (220, 50, 40, 255)
        cv.rect(x, y, x + w, y + h, (25, 30, 45, 255))
        step = (w - 2) / 10.0
        for k in range(10):
            x0, x1 = int(round(x + 1 + k * step)) + 1, int(round(x + 1 + (k + 1) * step)) - 1
            top = y + 2 + int((h - 4) * (9 - k) / 18)  # rising lamps, the last the tallest
            cv.rect(x0, top, max(x0 + 1, x1), y + h - 2, lit if k < level else (60, 65, 80, 255))
        return True
    if set_name in ("lobby_02", "lobby_04", "lobby_05") and re.match(r"^title_\d$", low):
        # The lobby's title plate under the kind's name ("ALL channels"): a
        # plain banner; the kind's number drawn on it would stand in the
        # name's letters.
        cv.vgrad(x, y, x + w, y + h, tuple(min(255, v + 60) for v in base[:3]) + (255,), base)
        cv.frame(x, y, x + w, y + h, tuple(max(0, v - 70) for v in base[:3]) + (255,), 1)
        return True
    if set_name == "lobby_05" and low.isdigit():
        # The lobby's chosen kind tab: a gold rim round the tab's own label,
        # which shows through the clear middle.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((0, 0, 0, 0)) * w
        cv.frame(x, y, x + w, y + h, (240, 190, 60, 255), 3)
        return True
    if set_name == "replay_07" and low in ("big0", "big1"):
        # The shown list's tab: a gold rim round the tab's own label, which
        # shows through the clear middle.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((0, 0, 0, 0)) * w
        cv.frame(x, y, x + w, y + h, (240, 190, 60, 255), 3)
        return True
    if set_name in ("club_03", "club_04") and low.startswith("logo_"):
        # The club screen's two grounds (its information panel and its
        # pages) cover the scene's figure behind them: light and opaque for
        # dark text, the no-club face's grey. No rim: a small cell stretched
        # over a panel would blur it into a wide dark band.
        top, bottom = ((226, 228, 232, 255), (204, 207, 214, 255)) if low.endswith("_gray") else \
            ((236, 240, 248, 255), (212, 220, 234, 255))
        cv.vgrad(x, y, x + w, y + h, top, bottom)
        return True
    if set_name == "message_01" and low == "box":
        # The dialog: every message box and question wears it. Light and
        # opaque for dark words and white text areas, a dark blue rim with a
        # light line inside it, so it stands out over the light panels too.
        cv.vgrad(x, y, x + w, y + h, (246, 248, 252, 255), (218, 225, 238, 255))
        cv.frame(x, y, x + w, y + h, (30, 50, 100, 255), 1)
        cv.frame(x + 1, y + 1, x + w - 1, y + h - 1, (255, 255, 255, 255), 1)
        return True
    if set_name == "panel_01" or (set_name == "mission_01" and low == "bg"):
        # The backgrounds of panels that cover what lies behind them (the
        # status and quest screens, the quest confirmation, the room's
        # information and role panels, the mission screen's briefing over
        # the pitch): light, opaque, framed, for dark text.
        cv.vgrad(x, y, x + w, y + h, (236, 240, 248, 255), (212, 220, 234, 255))
        cv.frame(x, y, x + w, y + h, (50, 70, 110, 255), 2)
        return True
    if set_name == "tutorial_01":  # a book page: paper with a rim
        cv.rect(x, y, x + w, y + h, (250, 244, 225, 255))
        cv.frame(x, y, x + w, y + h, (150, 120, 80, 255), 2)
        return True
    if set_name == "tutorial_02":  # a page's picture: what the page teaches
        tutorial_page(cv, low, x, y, w, h)
        return True
    if set_name == "tutorial_03":  # the book's backdrop, page corners and turn hints
        clear = (0, 0, 0, 0)
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(clear) * w
        if low == "mask":  # dims the match behind the book
            for yy in range(y, y + h):
                cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes((10, 15, 30, 150)) * w
            return True
        if low.startswith("corner_"):
            # A turned-up corner at the page's outer bottom edge; the two
            # blink phases differ in size and brightness.
            big = low.endswith("02")
            k = 1.0 if big else 0.65
            paper = (255, 250, 230, 255) if big else (235, 225, 200, 255)
            fold = (150, 120, 80, 255)
            if "_left_" in low:
                tri = [(x, y + h - h * k), (x + w * k, y + h), (x, y + h)]
            else:
                tri = [(x + w, y + h - h * k), (x + w - w * k, y + h), (x + w, y + h)]
            polygon(cv, tri, paper)
            polygon(cv, [tri[0], tri[1], (tri[0][0] + (tri[1][0] - tri[0][0]) * 0.5, tri[0][1] + (tri[1][1] - tri[0][1]) * 0.5 + 1)], fold)
            return True
        if low.startswith("tab_"):
            # A chapter's bookmark: a ribbon in the chapter's colour that the
            # chapter's word stands on (the layout's text), muted at rest,
            # lighter under the pointer, bright with a light edge for the
            # chapter shown.
            chapter, state = low[len("tab_"):].rsplit("_", 1)
            order = ["control", "fury", "action", "item", "sp", "npc", "camera", "ground"]
            hues = [(60, 120, 220), (220, 70, 50), (240, 150, 30), (60, 170, 80),
                    (150, 80, 200), (30, 160, 170), (90, 90, 110), (120, 160, 40)]
            n = order.index(chapter) if chapter in order else 0
            col = hues[n]
            if state == "normal":
                col = tuple(v * 3 // 5 for v in col)
            elif state == "hover":
                col = tuple(v * 4 // 5 for v in col)
            right = x + w
            col = col + (255,)
            cv.rect(x, y + 1, right - 3, y + h - 1, col)
            polygon(cv, [(right - 3, y + 1), (right, y + 1), (right - 3, y + h / 2)], col)
            polygon(cv, [(right - 3, y + h / 2), (right, y + h - 1), (right - 3, y + h - 1)], col)
            cv.frame(x, y + 1, right - 2, y + h - 1, (250, 240, 200, 255) if state == "pushed" else (60, 40, 20, 255))
            return True
        if low.startswith("arrow_"):
            # The turn buttons under the spread: a round gold plate with a
            # white arrow, lighter under the pointer, darker while held.
            way, state = low[len("arrow_"):].rsplit("_", 1)
            plate = {"normal": (200, 150, 30, 255), "hover": (250, 200, 60, 255)}.get(state, (150, 105, 20, 255))
            r = min(w, h) / 2 - 1
            cx, cy = x + w / 2, y + h / 2
            cv.disc(cx, cy, r, (90, 60, 20, 255))
            cv.disc(cx, cy, r - 1.5, plate)
            a = r * 0.55
            if way == "prev":
                polygon(cv, [(cx + a * 0.6, cy - a), (cx + a * 0.6, cy + a), (cx - a, cy)], WHITE)
            else:
                polygon(cv, [(cx - a * 0.6, cy - a), (cx - a * 0.6, cy + a), (cx + a, cy)], WHITE)
            return True
        if low.startswith("hint_"):  # an arrow pointing the way the page turns
            if low == "hint_back":
                polygon(cv, [(x + w - 1, y + 1), (x + w - 1, y + h - 1), (x + 1, y + h / 2)], GOLD)
            else:
                polygon(cv, [(x + 1, y + 1), (x + 1, y + h - 1), (x + w - 1, y + h / 2)], GOLD)
            return True
    if w < 10 or h < 10:
        if "slot" in low:
            cv.rect(x + 1, y + 1, x + w - 1, y + h - 1, (20, 20, 30, 255))
            return True
        return False
    if low.startswith("camera_"):
        part = low[len("camera_"):]
        if part.startswith("target_"):
            cv.ring(cx, cy, r, max(2, r / 5), WHITE)
            cv.rect(int(cx) - 1, y + 2, int(cx) + 1, y + h - 2, WHITE)
            cv.rect(x + 2, int(cy) - 1, x + w - 2, int(cy) + 1, WHITE)
            what = part[len("target_"):]
            if what == "ball":
                ball_icon(cv, cx, cy, r * 0.5)
            elif what == "player":
                person(cv, cx, cy - r * 0.6, r * 1.3, GOLD)
            else:
                letters(cv, "A", int(cx - r / 2), int(cy - r / 2), int(r), int(r), GOLD)
            return True
        camera_icon(cv, x, y, w, h, WHITE)
        if "goal" in part:
            goal = BLUE if "blue" in part else RED
            cv.frame(x + 2, y + 2, x + w - 2, y + h * 3 // 10, goal, 2)
        elif "sky" in part:
            cv.disc(x + w * 0.8, y + h * 0.2, min(w, h) / 7, GOLD)
        elif part.startswith("mode_"):
            letters(cv, part[-1].upper(), x + w // 2, y + h // 2, w // 2, h // 2, GOLD)
        return True
    if low in ("win", "draw", "lose"):
        # The side's outcome in words: a symbol alone (a cup, an equals
        # sign) left the person guessing.
        dark = (50, 30, 70, 255)  # on the light plates of the draw and the loss
        word, ink = {"win": ("WIN", WHITE), "draw": ("DRAW", dark), "lose": ("LOSE", dark)}[low]
        letters(cv, word, x + 3, y + h // 6, w - 6, h * 2 // 3, ink, KEY_GLYPHS)
        return True
    if low.startswith("status_icon"):
        k = int(low[-1]) if low[-1].isdigit() else 0
        shape = [lambda: polygon(cv, [(cx, y + h * 0.2), (x + w * 0.8, y + h * 0.75), (x + w * 0.2, y + h * 0.75)],
                                 (60, 200, 80, 255)),
                 lambda: polygon(cv, [(x + w * 0.2, y + h * 0.25), (x + w * 0.8, y + h * 0.25), (cx, y + h * 0.8)],
                                 RED),
                 lambda: star(cv, cx, cy, r, GOLD),
                 lambda: cv.disc(cx, cy, r * 0.7, BLUE)]
        shape[k % 4]()
        return True
    if set_name == "actioncoach_03" and low in ("icon_number", "icon_time"):
        # What a mailed item's figure counts: pieces (a stack of three
        # cards) or days (a clock face), on a clear ground.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
        if low == "icon_number":
            for k in range(3):
                x0, y0 = x + w * (0.12 + 0.12 * k), y + h * (0.42 - 0.14 * k)
                cv.rect(int(x0), int(y0), int(x0 + w * 0.5), int(y0 + h * 0.42), (40, 55, 90, 255))
                cv.rect(int(x0) + 2, int(y0) + 2, int(x0 + w * 0.5) - 2, int(y0 + h * 0.42) - 2, (110, 145, 210, 255))
        else:
            cv.disc(cx, cy, r, (40, 55, 90, 255))
            cv.disc(cx, cy, r * 0.8, (250, 220, 120, 255))
            cv.rect(int(cx) - 1, int(cy - r * 0.6), int(cx) + 1, int(cy) + 1, (40, 55, 90, 255))
            cv.rect(int(cx) - 1, int(cy) - 1, int(cx + r * 0.45), int(cy) + 1, (40, 55, 90, 255))
        return True
    if set_name == "actioncoach_03" and low == "icon_fury":
        # The fury an action costs: a flame on a clear ground, beside the
        # figure in the coach's detail panel.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
        for scale, colour in ((1.0, (220, 70, 30, 255)), (0.55, (250, 200, 40, 255))):
            top, bottom, half = y + h * (0.5 - 0.42 * scale), y + h * (0.5 + 0.4 * scale), w * 0.32 * scale
            polygon(cv, [(cx, top), (cx + half * 0.6, cy - h * 0.1 * scale), (cx + half, cy + h * 0.15 * scale),
                         (cx + half * 0.7, bottom - h * 0.05), (cx, bottom), (cx - half * 0.7, bottom - h * 0.05),
                         (cx - half, cy + h * 0.15 * scale), (cx - half * 0.4, cy - h * 0.2 * scale)], colour)
        return True
    if re.match(r"^icon_(part|star|coin)$", low):
        # The currency signs of every price (grid, detail, question): on a
        # clear ground, so each sheet that carries one shows the same mark.
        # Star points are counted in star pieces: one violet point broken
        # off a star, apart from the full star's whole gold one.
        for yy in range(y, y + h):
            cv.px[(yy * cv.w + x) * 4:(yy * cv.w + x + w) * 4] = bytes(4) * w
        if low == "icon_part":
            star_piece(cv, cx, cy, r)
        elif low == "icon_star":
            star(cv, cx, cy, r, GOLD)
        else:
            cv.disc(cx, cy, r, GOLD)
            cv.ring(cx, cy, r * 0.75, max(1, r / 8), (180, 130, 20, 255))
        return True
    if set_name == "mission_09" and low == "part":
        # A mission's star-point reward: the price lists' star-point mark
        # (a star's piece) on the reward's plate.
        star_piece(cv, cx, cy, r)
        return True
    if "coin" in low:
        cv.disc(cx, cy, r, GOLD)
        cv.ring(cx, cy, r * 0.75, max(1, r / 8), (180, 130, 20, 255))
        return True
    if "points" in low or "star" in low:
        star(cv, cx, cy, r, GOLD)
        return True
    if "value" in low:
        polygon(cv, [(cx, y + 2), (x + w - 2, cy), (cx, y + h - 2), (x + 2, cy)], (120, 220, 255, 255))
        return True
    if "ball" in low:
        ball_icon(cv, cx, cy, r)
        return True
    if low.startswith(("ok", "yes")):
        check(cv, x, y, w, h, WHITE)
        return True
    if low.startswith(("no_", "close", "cancel", "exit")) or low == "no":
        cross(cv, x, y, w, h, WHITE)
        return True
    if set_name.startswith("option_") and low in ("main", "page0", "page1", "page2", "page6"):
        if low == "main":  # a gear
            for k in range(8):
                a = k * math.pi / 4
                cv.disc(cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a), r * 0.2, WHITE)
            cv.disc(cx, cy, r * 0.7, WHITE)
            cv.disc(cx, cy, r * 0.3, base)
        elif low == "page0":  # controls: a key cap row
            for k in range(3):
                cv.panel(int(x + w * (0.1 + 0.28 * k)), int(cy - h * 0.12), int(x + w * (0.34 + 0.28 * k)),
                         int(cy + h * 0.12), (230, 230, 235, 255))
        elif low == "page1":  # graphics: a screen with a hill
            cv.rect(int(x + w * 0.15), int(y + h * 0.2), int(x + w * 0.85), int(y + h * 0.7), (30, 40, 70, 255))
            polygon(cv, [(x + w * 0.2, y + h * 0.68), (x + w * 0.45, y + h * 0.35), (x + w * 0.7, y + h * 0.68)],
                    (70, 190, 90, 255))
            cv.rect(int(x + w * 0.4), int(y + h * 0.7), int(x + w * 0.6), int(y + h * 0.82), WHITE)
        elif low == "page2":  # sound: a speaker
            cv.rect(int(x + w * 0.2), int(cy - h * 0.12), int(x + w * 0.35), int(cy + h * 0.12), WHITE)
            polygon(cv, [(x + w * 0.35, cy - h * 0.12), (x + w * 0.55, cy - h * 0.3), (x + w * 0.55, cy + h * 0.3),
                         (x + w * 0.35, cy + h * 0.12)], WHITE)
            cv.ring(x + w * 0.55, cy, r * 0.7, max(2, r / 8), WHITE)
        else:  # quick chat: a speech balloon
            cv.disc(cx, cy - h * 0.05, r * 0.75, WHITE)
            polygon(cv, [(cx - r * 0.4, cy + r * 0.4), (cx - r * 0.7, cy + r * 0.95), (cx, cy + r * 0.55)], WHITE)
        return True
    if low.startswith("bg"):
        # Broadcast and screen backgrounds: a banner with a gloss and stripes.
        cv.vgrad(x + 1, y + 1, x + w - 1, y + h // 2, tuple(min(255, v + 70) for v in base[:3]) + (255,), base)
        for k in range(0, w, 6):
            cv.rect(x + k, y + h - 4, x + k + 3, y + h - 2, GOLD)
        return True
    return False


def image_sets():
    gui = os.path.join(LOCAL, "gui")
    made = []
    # Sets shipped in another folder with their own scheme (the loading
    # screen's, by make_loading_pictures.py) are not drawn a second time.
    elsewhere = set()
    for path in glob.glob(os.path.join(LOCAL, "**", "imageset_*.xml"), recursive=True):
        if os.path.dirname(os.path.abspath(path)) != os.path.abspath(gui):
            with open(path, encoding="utf-8") as f:
                elsewhere.update(re.findall(r'<ImageSet Name="([^"]+)"', f.read()))
    for name, images in sorted(layout_images().items()):
        if name in elsewhere:
            continue
        own = os.path.join(gui, "imageset_%s.xml" % name)
        if os.path.exists(own):
            with open(own) as f:
                text = f.read()
            if MARK not in text:
                continue  # drawn by hand: kept
            # Cells drawn before stay (names the code completes at run time
            # were listed by hand or by an earlier run).
            for image, w, h in re.findall(r'<Image Name="([^"]+)" XPos="\d+" YPos="\d+" Width="(\d+)" Height="(\d+)"', text):
                images.setdefault(image, (2.0 * int(w), 2.0 * int(h)))
        cells, x, y, row, width = [], 0, 0, 0, 256
        for image, (w, h) in sorted(images.items()):
            cw = max(8, min(64, int(w) // 2 or 16))
            ch = max(8, min(64, int(h) // 2 or 16))
            if any(name == s and image.startswith(prefix) for s, prefix in WIDE_CELLS):
                cw = max(8, min(128, int(w) // 2 or 16))
                ch = max(8, min(128, int(h) // 2 or 16))
            if name in MENU_FACES and image.rpartition("_")[2] in MENU_STATES:
                # Small buttons with icons: drawn at their own size.
                cw, ch = max(8, min(64, int(round(w)))), max(8, min(64, int(round(h))))
            if x + cw > width:
                x, y, row = 0, y + row, 0
            cells.append((image, x, y, cw, ch))
            x, row = x + cw, max(row, ch)
        height = 1
        while height < y + row:
            height *= 2
        cv = Canvas(width, height)
        base = colour_of(name)
        for image, cx, cy, cw, ch in cells:
            low = image.lower()
            c = base
            if any(k in low for k in ("false", "off", "disable", "gray", "grey")):
                c = (110, 110, 115, 255)
            elif any(k in low for k in ("light", "_on", "select", "over", "hover", "push", "down")):
                c = tuple(min(255, v + 50) for v in base[:3]) + (255,)
            elif any(k in low for k in ("bg", "ground", "back", "board", "frame")):
                c = tuple(v // 2 for v in base[:3]) + (220,)
            cv.panel(cx, cy, cx + cw, cy + ch, c)
            if picture(cv, name, image, cx, cy, cw, ch, base):
                continue
            digits = re.search(r"(\d+)$", image)
            # A list row's ground ("line_bg0" to "line_bg2", lit or not) is
            # one piece in three slices: the number names the slice, not a
            # figure to show.
            # Neither is a ground's ("bg01", "accessory_bg02"): a figure that
            # size spreads over the panel it lies under.
            if digits and (re.match(r"line_(select_)?bg\d$", low) or re.search(r"bg\d+$", low)):
                digits = None
            if digits and len(digits.group(1)) <= 3 and cw >= 12 and ch >= 12:
                text = digits.group(1)
                gw = max(4, (cw - 4) // len(text))
                for k, d in enumerate(text):
                    cv.digit(d, cx + 2 + k * gw + gw // 6, cy + 3, max(3, gw * 2 // 3), ch - 6, WHITE)
            if any(k in low for k in ("btn", "button", "bt_")) and cw > 12 and ch > 12:
                cv.frame(cx + 3, cy + 3, cx + cw - 3, cy + ch - 3, (255, 255, 255, 90))
        cv.save(os.path.join(gui, "%s.png" % name))
        with open(os.path.join(gui, "imageset_%s.xml" % name), "w") as f:
            f.write('<?xml version="1.0" ?>\n<!-- %s -->\n' % MARK)
            f.write('<ImageSet Name="%s" Imagefile="%s.png" NativeHorzRes="800" NativeVertRes="600" AutoScaled="true" >\n'
                    % (name, name))
            for image, cx, cy, cw, ch in cells:
                f.write('\t<Image Name="%s" XPos="%d" YPos="%d" Width="%d" Height="%d"/>\n' % (image, cx, cy, cw, ch))
            f.write("</ImageSet>\n")
        made.append(name)
    scheme = os.path.join(gui, "GUI_scheme4.xml")
    with open(scheme) as f:
        text = f.read()
    listed = set(re.findall(r'ImageSet Name="([^"]+)"', text))
    add = "".join('\t<ImageSet Name="%s" Filename="imageset_%s.xml"/>\n' % (n, n) for n in made if n not in listed)
    if add:
        text = text.replace("</GUIScheme>", add + "</GUIScheme>")
        with open(scheme, "w") as f:
            f.write(text)


def cursor_pictures():
    """The pointer's four states (normal, moving, pressed, dragging), the
    picture carried while dragging and the frame picture of the notice bar,
    the screenshot line and the chat bubbles."""
    out = os.path.join(ROOT, "interface", "common")
    arrow = [(2, 1), (2, 25), (8, 19), (12, 29), (16, 27), (12, 18), (21, 18)]
    cv = Canvas(128, 32)
    fills = [WHITE, (255, 250, 200, 255), (200, 210, 230, 255), (255, 230, 120, 255)]
    for k, fill in enumerate(fills):
        ox, oy = 32 * k + (1 if k == 2 else 0), 1 if k == 2 else 0
        polygon(cv, [(x + ox - 1, y + oy - 1) for x, y in arrow] + [], (20, 20, 30, 255))
        polygon(cv, [(x + ox + 0.5, y + oy + 1.5) for x, y in arrow[:6]] + [(ox + 18.5, oy + 18)], fill)
        if k == 1:
            for j in range(3):
                cv.rect(32 * k + 22, 4 + 4 * j, 32 * k + 30 - 2 * j, 6 + 4 * j, (20, 20, 30, 200))
        if k == 3:
            cv.frame(32 * k + 16, 16, 32 * k + 31, 31, (20, 20, 30, 255), 2)
    cv.save(os.path.join(out, "mouse.png"))
    cv = Canvas(32, 32)
    cv.panel(2, 2, 30, 30, (90, 140, 220, 170), (255, 255, 255, 220))
    cv.save(os.path.join(out, "mouse_drag.png"))

    cv = Canvas(256, 256)
    # The bubble: corners, edges and middle of a white box with a dark rim
    # (columns 0-64, rows 91-121) and the tail below it (rows 113-130).
    paper, rim = (255, 255, 250, 240), (40, 40, 60, 255)
    cv.rect(0, 91, 64, 121, paper)
    cv.frame(0, 91, 64, 121, rim, 2)
    for k in range(17):
        cv.rect(8 + k // 2, 113 + k, 26 - k // 2, 114 + k, paper)
        cv.rect(8 + k // 2, 113 + k, 10 + k // 2, 114 + k, rim)
        cv.rect(24 - k // 2, 113 + k, 26 - k // 2, 114 + k, rim)
    # The notice bar: left end, middle and right end strips.
    cv.vgrad(0, 201, 153, 229, (90, 110, 250, 235), (20, 0, 160, 235))
    cv.vgrad(156, 201, 170, 229, (90, 110, 250, 235), (20, 0, 160, 235))
    cv.vgrad(0, 229, 154, 256, (90, 110, 250, 235), (20, 0, 160, 235))
    cv.rect(0, 201, 153, 203, (200, 210, 255, 255))
    cv.rect(0, 229, 154, 231, (200, 210, 255, 255))
    cv.save(os.path.join(out, "256psd01_1.png"))


PART_SHAPES = {
    0: [(14, 36), (18, 16), (32, 10), (46, 16), (50, 36), (42, 26), (22, 26)],  # hair
    1: [(20, 14), (44, 14), (48, 34), (32, 52), (16, 34)],  # face
    2: [(12, 20), (24, 12), (40, 12), (52, 20), (48, 30), (42, 26), (42, 52), (22, 52), (22, 26), (16, 30)],
    3: [(18, 12), (46, 12), (48, 52), (36, 52), (32, 26), (28, 52), (16, 52)],  # shorts
    4: [(14, 36), (30, 36), (34, 26), (42, 26), (46, 40), (50, 48), (14, 48)],  # boots
}


# The icons of hair with tufts.
SPIKY_HAIR = {"icon_hair_01"}


# A club's emblem is its front symbol laid over its back shape: the two
# pictures are see-through around what they draw, so the symbol stands
# on the shape wherever the two are drawn one over the other.
CLUB_SYMBOLS = {"02201": "star", "02202": "ball", "02203": "crown", "02204": "bolt", "02205": "wings",
                "02206": "arrow"}
CLUB_SHAPES = {"02301": ("shield", (40, 90, 200, 255)), "02302": ("circle", (200, 50, 40, 255)),
               "02303": ("diamond", (40, 150, 70, 255)), "02304": ("square", (120, 60, 170, 255)),
               "02305": ("pennant", (230, 130, 30, 255)), "02306": ("hexagon", (30, 140, 160, 255))}


def notice_board_picture():
    """The character screen's notice board picture (Resource/tempboard,
    named by TempBoard.xml): a poster of the season's cup, a pitch under an
    evening sky with a goal, a ball on its way in and two stars, in a gold
    frame, 192 x 112."""
    cv = Canvas(192, 112)
    cv.vgrad(0, 0, 192, 70, (40, 70, 160, 255), (240, 150, 90, 255))
    cv.vgrad(0, 70, 192, 112, (60, 150, 60, 255), (40, 110, 40, 255))
    for x in range(0, 192, 24):
        cv.rect(x, 70, x + 12, 112, (70, 165, 70, 255))
    # The goal on the right: posts, bar and net.
    cv.rect(138, 44, 142, 92, WHITE)
    cv.rect(178, 44, 182, 92, WHITE)
    cv.rect(138, 42, 182, 46, WHITE)
    for x in range(144, 178, 6):
        cv.rect(x, 46, x + 1, 92, (230, 230, 230, 160))
    for y in range(52, 92, 6):
        cv.rect(142, y, 178, y + 1, (230, 230, 230, 160))
    ball_icon(cv, 118, 64, 9)
    # The cup on the left: bowl, stem and plinth.
    cv.disc(40, 40, 18, GOLD)
    cv.rect(22, 22, 59, 40, (0, 0, 0, 0))
    cv.rect(24, 26, 57, 42, GOLD)
    cv.rect(36, 56, 45, 76, GOLD)
    cv.rect(26, 76, 55, 86, (150, 95, 40, 255))
    star(cv, 84, 22, 9, GOLD)
    star(cv, 104, 34, 6, WHITE)
    cv.frame(0, 0, 192, 112, GOLD, 3)
    out = os.path.join(ROOT, "tempboard")
    os.makedirs(out, exist_ok=True)
    cv.save(os.path.join(out, "board_cup.png"))


def club_symbol(kind):
    cv = Canvas(64, 64)
    ink, edge = GOLD, (60, 40, 10, 255)
    if kind == "star":
        star(cv, 32, 34, 20, edge)
        star(cv, 32, 34, 16, ink)
    elif kind == "ball":
        ball_icon(cv, 32, 32, 15)
    elif kind == "crown":
        pts = [(16, 44), (16, 22), (24, 32), (32, 18), (40, 32), (48, 22), (48, 44)]
        polygon(cv, pts, ink)
        cv.rect(16, 44, 48, 48, edge)
    elif kind == "bolt":
        polygon(cv, [(36, 12), (20, 36), (30, 36), (26, 54), (44, 28), (34, 28), (40, 12)], ink)
    elif kind == "wings":
        polygon(cv, [(31, 24), (12, 18), (16, 30), (12, 34), (20, 40), (31, 38)], WHITE)
        polygon(cv, [(33, 24), (52, 18), (48, 30), (52, 34), (44, 40), (33, 38)], WHITE)
        cv.disc(32, 30, 5, ink)
    else:  # an arrow pointing up
        polygon(cv, [(32, 12), (48, 30), (38, 30), (38, 52), (26, 52), (26, 30), (16, 30)], WHITE)
    return cv


def club_shape(kind, colour):
    cv = Canvas(64, 64)
    rim = tuple(max(0, v - 70) for v in colour[:3]) + (255,)
    if kind == "shield":
        outer = [(8, 6), (56, 6), (56, 32), (32, 60), (8, 32)]
        inner = [(12, 10), (52, 10), (52, 31), (32, 55), (12, 31)]
    elif kind == "circle":
        cv.disc(32, 32, 27, rim)
        cv.disc(32, 32, 23, colour)
        return cv
    elif kind == "diamond":
        outer = [(32, 2), (62, 32), (32, 62), (2, 32)]
        inner = [(32, 8), (56, 32), (32, 56), (8, 32)]
    elif kind == "square":
        cv.rect(6, 6, 58, 58, rim)
        cv.rect(10, 10, 54, 54, colour)
        return cv
    elif kind == "pennant":
        outer = [(6, 6), (58, 6), (58, 40), (32, 60), (6, 40)]
        inner = [(10, 10), (54, 10), (54, 38), (32, 55), (10, 38)]
    else:
        outer = [(32 + 29 * math.cos(math.pi / 3 * k), 32 + 29 * math.sin(math.pi / 3 * k)) for k in range(6)]
        inner = [(32 + 24 * math.cos(math.pi / 3 * k), 32 + 24 * math.sin(math.pi / 3 * k)) for k in range(6)]
    polygon(cv, outer, rim)
    polygon(cv, inner, colour)
    return cv


def outlined(cv, points, ink):
    """A garment's shape in its colour inside a dark rim, so that a white or
    pale piece still stands out on the plate."""
    rim = tuple(max(0, v - 120) for v in ink[:3]) + (255,)
    for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2), (-1, -1), (1, -1), (-1, 1), (1, 1)):
        polygon(cv, [(x + dx, y + dy) for x, y in points], rim)
    polygon(cv, points, ink)


# Wearables' icons stand on one light plate: the piece's own colour (the
# colour of its texture) is what tells them apart.
WEAR_PLATE = (150, 160, 185, 255)


# Cards the game names by a colour (the referee's yellow card, the green
# card) are drawn in that colour, so the bag tells them apart at a glance.
CARD_COLOURS = {"Yellow": (250, 205, 40, 255), "Green": (60, 175, 80, 255), "Red": (215, 50, 40, 255)}


# Official tickets (the official replays') are gold with a seal, so the bag
# tells them from the plain ticket of the same kind.
OFFICIAL_SEAL = (150, 30, 30, 255)


def item_icon(kind, name, ink=None, card=None, official=False):
    if name in CLUB_SYMBOLS:
        return club_symbol(CLUB_SYMBOLS[name])
    if name in CLUB_SHAPES:
        return club_shape(*CLUB_SHAPES[name])
    cv = Canvas(64, 64)
    worn = ink is not None
    base = WEAR_PLATE if worn else colour_of(name)
    cv.panel(2, 2, 62, 62, base)
    ink = ink + (255,) if worn and len(ink) == 3 else (ink or (255, 255, 255, 255))
    if kind == 0:  # hair, with its tufts when it has them
        outlined(cv, PART_SHAPES[0], ink)
        if name in SPIKY_HAIR:
            for x in (18, 26, 34, 42):
                outlined(cv, [(x - 5, 18), (x, 4), (x + 5, 16)], ink)
            polygon(cv, PART_SHAPES[0], ink)
    elif kind in PART_SHAPES:
        outlined(cv, PART_SHAPES[kind], ink)
    elif kind == 6:  # glasses
        cv.ring(22, 32, 9, 3, ink)
        cv.ring(42, 32, 9, 3, ink)
        cv.rect(30, 30, 34, 33, ink)
    elif kind == 9:  # an arm band: a band round an upper arm
        outlined(cv, [(24, 4), (40, 4), (42, 60), (22, 60)], (230, 190, 160, 255))
        outlined(cv, [(18, 24), (46, 24), (46, 38), (18, 38)], ink)
    elif kind == 10:  # ankle bands: a band over each of two boots
        for x in (8, 34):
            outlined(cv, [(x + 4, 14), (x + 14, 14), (x + 14, 44), (x + 22, 46), (x + 22, 54), (x, 54), (x + 4, 44)],
                     (40, 40, 40, 255))
            outlined(cv, [(x + 1, 27), (x + 17, 27), (x + 17, 40), (x + 1, 40)], ink)
    elif kind == 8:  # a glove: palm, thumb and four fingers
        outlined(cv, [(20, 30), (44, 30), (44, 56), (20, 56)], ink)
        for fx in (20, 26, 32, 38):
            outlined(cv, [(fx, 12), (fx + 5, 12), (fx + 5, 32), (fx, 32)], ink)
        outlined(cv, [(44, 34), (54, 26), (57, 30), (46, 44)], ink)
    elif kind == 11:  # a back pack: its bag and flap
        outlined(cv, [(16, 16), (48, 16), (50, 56), (14, 56)], ink)
        cv.rect(18, 20, 46, 30, tuple(max(0, v - 50) for v in ink[:3]) + (255,))
    elif kind == 5:  # the pr item: a round badge with a star
        cv.disc(32, 32, 22, tuple(max(0, v - 110) for v in ink[:3]) + (255,))
        cv.disc(32, 32, 19, ink)
        star(cv, 32, 33, 11, WHITE if sum(ink[:3]) < 450 else (120, 80, 10, 255))
    elif 5 <= kind <= 11:  # other accessories: a band with a buckle
        cv.ring(32, 32, 18, 5, ink)
        cv.rect(28, 12, 36, 20, (250, 200, 40, 255))
    elif kind == 12:
        star(cv, 32, 33, 22, GOLD)
    elif kind in (13, 14):
        ball_icon(cv, 30, 34, 16)
        star(cv, 48, 16, 10, GOLD if kind == 13 else ink)
    elif kind == 15:  # a bottle
        cv.rect(26, 10, 38, 18, ink)
        cv.rect(20, 18, 44, 54, ink)
        cv.rect(24, 30, 40, 42, base)
    elif kind in (16, 17):  # a ticket or a card
        cv.rect(14, 14 if kind == 17 else 20, 50, 50 if kind == 17 else 44, card or ink)
        cv.rect(20, 22 if kind == 17 else 28, 44, 26 if kind == 17 else 32, base)
        if official:
            star(cv, 32, 32, 11, OFFICIAL_SEAL)
    elif not worn:  # a parcel
        cv.rect(14, 20, 50, 52, ink)
        cv.rect(30, 20, 34, 52, base)
        cv.rect(14, 30, 50, 34, base)
    else:  # a set's box, in the colour of its top
        rim = tuple(max(0, v - 120) for v in ink[:3]) + (255,)
        cv.rect(12, 18, 52, 54, rim)
        cv.rect(14, 20, 50, 52, ink)
        ribbon = WHITE if sum(ink[:3]) < 600 else (200, 40, 40, 255)
        cv.rect(30, 20, 34, 52, ribbon)
        cv.rect(14, 30, 50, 34, ribbon)
    return cv


def item_ink(rec, records, members):
    """The colour an item's icon draws it in: a wearable piece the colour of
    its texture, a face its skin tone, a set the colour of its top (else of
    its first member); None for what is not worn."""
    from make_item_parts import TONES, texture_colour
    model = rec.get("Model", "")
    mask = int(rec.get("Equip", "0") or 0)
    if rec.get("SubType") == "100":
        parts = [records[m] for m in members.get(rec.get("Index"), []) if m in records]
        parts.sort(key=lambda r: not int(r.get("Equip", "0") or 0) & 4)
        return item_ink(parts[0], records, members) if parts else None
    if rec.get("Type") == "1" and model:
        d = model[-1]
        return TONES[int(d) if d.isdigit() and int(d) <= 3 else 0]
    if not model or not mask:
        return None
    try:
        return texture_colour(model, mask)
    except KeyError:
        return None


def item_icons():
    """One `<Icon>i.png` per icon name of the item table (the first item
    naming an icon picks its picture)."""
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    tree = ET.parse(os.path.join(LOCAL, "Export", "ItemInfo.xml"))
    records = {item.get("Index"): item.attrib for item in tree.getroot().iter("Item")}
    members = {}
    for node in ET.parse(os.path.join(ROOT, "xml", "Export", "ItemSet.xml")).getroot().iter("Node"):
        members.setdefault(node.get("ITEMID"), []).append(node.get("SubItemID"))
    done = set()
    for item in tree.getroot().iter("Item"):
        icon = item.get("Icon", "")
        if not icon or icon in done:
            continue
        done.add(icon)
        kind = int(item.get("Type", "0") or 0)
        if item.get("SubType") == "100":
            kind = 18  # a set: its box
        card = CARD_COLOURS.get(item.get("Name", "").split(" ")[0]) if kind == 17 else None
        official = kind == 16 and item.get("Name", "").startswith("Official ")
        if official:
            card = GOLD
        item_icon(kind, icon, item_ink(item.attrib, records, members), card,
                  official).save(os.path.join(ROOT, "gui", icon + "i.png"))


if __name__ == "__main__":
    hud_sheets()
    coach_speech()
    logo_pictures()
    cursor_pictures()
    notice_board_picture()
    item_icons()
    image_sets()
