#!/usr/bin/env python3
"""Draws the loading screen's pictures into Resource/1033/loading. Run from
the repository root:
    python3 tools/art/make_loading_pictures.py

Each picture folder the loading state may choose holds `loading_bg.png`
(512 x 512, the top 384 rows shown over the whole screen) and
`loading_front.png` (512 x 512, the rectangle 56..456 x 93..425 shown):
"0/" to "13/" (a pitch at a time of day), "0_0/" to "2_2/" (each control
type's controls: its own moves, then the keys all types share) and
"cooperate_0/". The folder "common/" holds the
gauge's image set `loading_03` (512 x 512: the empty gauge "loading0", the
full one "loading1", the captions "loading_caption" and
"waiting_caption", the player list's plate "list_back") and the scheme
"GUI_scheme_loading_normal.xml" that loads it. The layout beside them is
written by hand.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import KEY_GLYPHS, LOCAL, Canvas  # noqa: E402

OUT = os.path.join(LOCAL, "loading")
SIZE = 512

GLYPHS = dict(KEY_GLYPHS)
GLYPHS.update({
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
})

# What each control type's three loading pictures teach: the control
# type's own movement and shooting first, then the keys every type shares.
SHARED_KEYS = [
    ["SPACE - KICK OR TACKLE", "ALT - PASS, OR CALL", "      FOR THE BALL", "Z, X, C - SPECIAL ACTIONS",
     "V - ULTIMATE", "CTRL - USE AN ITEM"],
    ["ENTER - CHAT", "1 - 9 - QUICK CHAT", "F1 - CAMERA", "F2 - CAMERA FOCUS", "HOME - TOP VIEW",
     "ESC - OPTIONS"],
]
CONTROL_LESSONS = {
    0: ("MOUSE", ["LEFT BUTTON - RUN TO", "      THE POINTER", "RIGHT BUTTON - SHOOT", "      AT THE POINTER",
                  "HOLD RIGHT, LET GO -", "      PASS THERE"]),
    1: ("KEYBOARD", ["ARROW KEYS - RUN", "SPACE - KICK OR TACKLE", "ESC, CONTROL - MOUSE", "      OR KEYBOARD"]),
    2: ("JOYSTICK", ["STICK - RUN", "AIM BUTTON - SHOOT,", "      HELD - PASS", "STICK WHILE AIMING -",
                     "      THE DIRECTION", "F9 - KEYBOARD OR PAD"]),
}

# The pitch's sky by time of day: fourteen backgrounds.
SKIES = [
    ((90, 160, 240), (200, 230, 255)), ((40, 110, 200), (150, 200, 250)), ((250, 150, 80), (255, 220, 150)),
    ((30, 30, 80), (90, 60, 140)), ((120, 190, 250), (230, 245, 255)), ((200, 90, 60), (250, 190, 110)),
    ((60, 140, 200), (170, 220, 240)), ((20, 40, 90), (60, 100, 160)), ((140, 200, 240), (250, 250, 230)),
    ((230, 120, 140), (255, 210, 200)), ((70, 120, 180), (200, 210, 230)), ((100, 170, 120), (210, 240, 200)),
    ((160, 100, 200), (240, 200, 250)), ((50, 80, 60), (120, 160, 110)),
]


def fill_rows(cv, x0, y0, x1, y1, colour_of_row):
    """Opaque rows, one colour each (fast: whole row slices)."""
    for y in range(max(0, y0), min(cv.h, y1)):
        c = colour_of_row(y)
        row = bytes((c[0], c[1], c[2], 255)) * (x1 - x0)
        i = (y * cv.w + x0) * 4
        cv.px[i:i + len(row)] = row


def mix(a, b, t):
    return tuple(int(a[k] + (b[k] - a[k]) * t) for k in range(3))


def text(cv, s, x0, y0, px, c):
    x = x0
    for ch in s:
        for r, row in enumerate(GLYPHS.get(ch, [])):
            for k, bit in enumerate(row):
                if bit == "1":
                    cv.rect(x + k * px, y0 + r * px, x + (k + 1) * px, y0 + (r + 1) * px, c)
        x += 6 * px


def background(sky):
    """A stadium at dusk or day: sky, stands, the pitch with its stripes."""
    cv = Canvas(SIZE, SIZE)
    top, low = sky
    fill_rows(cv, 0, 0, SIZE, 170, lambda y: mix(top, low, y / 170))
    stand = mix(low, (60, 60, 70), 0.7)
    fill_rows(cv, 0, 170, SIZE, 230, lambda y: mix(stand, (30, 30, 40), (y - 170) / 60))
    for x in range(0, SIZE, 16):  # the crowd's heads
        cv.rect(x + 4, 178 + (x // 16) % 3 * 14, x + 10, 184 + (x // 16) % 3 * 14, mix(low, (250, 250, 250), 0.5))
    fill_rows(cv, 0, 230, SIZE, 384,
              lambda y: (40, 140, 50) if ((y - 230) // 22) % 2 == 0 else (52, 160, 62))
    cv.rect(0, 300, SIZE, 303, (240, 240, 240, 255))
    for a in range(0, 360, 2):  # the centre circle seen flat
        x = int(256 + 90 * math.cos(math.radians(a)))
        y = int(300 + 28 * math.sin(math.radians(a)))
        cv.rect(x, y, x + 3, y + 2, (240, 240, 240, 255))
    fill_rows(cv, 0, 384, SIZE, SIZE, lambda y: (30, 90, 35))
    return cv


def front(tag, base):
    """The framed front picture: a player's silhouette before a ball."""
    cv = Canvas(SIZE, SIZE)
    x0, y0, x1, y1 = 56, 93, 456, 425
    cv.panel(x0, y0, x1, y1, base + (255,), (250, 250, 250, 255))
    cv.frame(x0 + 6, y0 + 6, x1 - 6, y1 - 6, (250, 220, 80, 255), 3)
    cx = (x0 + x1) // 2
    cv.disc(cx - 40, y0 + 90, 26, (30, 30, 40, 255))  # head
    cv.rect(cx - 70, y0 + 118, cx - 10, y0 + 220, (30, 30, 40, 255))  # body
    cv.rect(cx - 70, y0 + 220, cx - 50, y0 + 300, (30, 30, 40, 255))  # legs
    cv.rect(cx - 30, y0 + 220, cx - 10, y0 + 290, (30, 30, 40, 255))
    cv.disc(cx + 80, y0 + 270, 30, (250, 250, 250, 255))  # ball
    cv.ring(cx + 80, y0 + 270, 30, 3, (20, 20, 20, 255))
    text(cv, tag, x0 + 20, y1 - 40, 3, (255, 255, 255, 255))
    return cv


def control_front(control, lesson, base):
    """A control type's front picture: its name and the lines of one
    lesson, in place of the silhouette."""
    cv = Canvas(SIZE, SIZE)
    x0, y0, x1, y1 = 56, 93, 456, 425
    cv.panel(x0, y0, x1, y1, base + (255,), (250, 250, 250, 255))
    cv.frame(x0 + 6, y0 + 6, x1 - 6, y1 - 6, (250, 220, 80, 255), 3)
    name, own = CONTROL_LESSONS[control]
    lines = own if lesson == 0 else SHARED_KEYS[lesson - 1]
    if control == 2:  # the pad's own buttons kick; Space is the keyboard's
        lines = [line for line in lines if not line.startswith("SPACE")]
    text(cv, name + " CONTROL", x0 + 20, y0 + 22, 3, (250, 220, 80, 255))
    for k, line in enumerate(lines):
        text(cv, line, x0 + 20, y0 + 80 + 38 * k, 2, (255, 255, 255, 255))
    return cv


def gauge_set():
    cv = Canvas(SIZE, SIZE)
    cv.panel(0, 0, 480, 18, (40, 40, 60, 255), (200, 200, 220, 255))
    cv.panel(0, 24, 480, 42, (250, 180, 30, 255), (255, 240, 160, 255))
    text(cv, "LOADING...", 10, 52, 3, (255, 255, 255, 255))
    text(cv, "WAITING...", 10, 92, 3, (255, 230, 120, 255))
    cv.panel(0, 128, 240, 428, (20, 40, 90, 200), (120, 160, 240, 255))
    cv.save(os.path.join(OUT, "common", "loading_03.png"))
    cells = [("loading0", 0, 0, 480, 18), ("loading1", 0, 24, 480, 18), ("loading_caption", 0, 48, 200, 32),
             ("waiting_caption", 0, 88, 200, 32), ("list_back", 0, 128, 240, 300)]
    with open(os.path.join(OUT, "common", "imageset_loading_03.xml"), "w") as f:
        f.write('<?xml version="1.0" ?>\n<ImageSet Name="loading_03" Imagefile="loading_03.png" '
                'NativeHorzRes="800" NativeVertRes="600" AutoScaled="true" >\n')
        for name, x, y, w, h in cells:
            f.write(f'\t<Image Name="{name}" XPos="{x}" YPos="{y}" Width="{w}" Height="{h}"/>\n')
        f.write("</ImageSet>\n")
    with open(os.path.join(OUT, "common", "GUI_scheme_loading_normal.xml"), "w") as f:
        f.write('<?xml version="1.0" ?>\n<GUIScheme Name="Scheme_gui_loading_normal">\n'
                '\t<ImageSet Name="loading_03" Filename="imageset_loading_03.xml"/>\n</GUIScheme>\n')


def main():
    gauge_set()
    folders = [(str(i), SKIES[i], "LOADING") for i in range(14)]
    folders.append(("cooperate_0", SKIES[4], "COOP"))
    for name, sky, tag in folders:
        background(sky).save(os.path.join(OUT, name, "loading_bg.png"))
        front(tag, mix(sky[0], (20, 20, 30), 0.5)).save(os.path.join(OUT, name, "loading_front.png"))
    # The control type's pictures (its own folder half the time): how to
    # play with it, for a player who has not read a manual.
    for control in range(3):
        for k in range(3):
            name, sky = f"{control}_{k}", SKIES[(control * 3 + k) % 14]
            background(sky).save(os.path.join(OUT, name, "loading_bg.png"))
            control_front(control, k, mix(sky[0], (10, 10, 20), 0.7)).save(os.path.join(OUT, name, "loading_front.png"))


if __name__ == "__main__":
    main()
