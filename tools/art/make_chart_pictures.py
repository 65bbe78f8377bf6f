#!/usr/bin/env python3
"""Draws the textures of the radar charts of the status and quest screens,
Resource/gui/status_self.png (the character's chart) and status_star.png
(the famous player's, drawn half see-through over it). A chart maps its
texture's centre to its own centre and the texture's edge to a value of 1,
so each picture is round: a gradient from the centre out, rings at every
fifth of the way and the four axes, so the corners read against them. Run
from the repository root:
    python3 tools/art/make_chart_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import ROOT, Canvas  # noqa: E402

SIZE = 128


def chart(path, centre, edge, line):
    c = Canvas(SIZE, SIZE)
    mid = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - mid, y - mid
            t = min(1.0, math.hypot(dx, dy) / (SIZE / 2.0))
            colour = tuple(int(round(centre[k] + (edge[k] - centre[k]) * t)) for k in range(3))
            # The rings at 0.2, 0.4, ... 1.0 and the axes through the centre.
            ring = abs(t * 5 - round(t * 5)) * (SIZE / 10.0) < 0.6 and t > 0.1
            axis = abs(dx) < 0.6 or abs(dy) < 0.6
            if ring or axis:
                colour = line
            c.put(x, y, colour + (255,))
    c.save(path)


def main():
    gui = os.path.join(ROOT, "gui")
    chart(os.path.join(gui, "status_self.png"), (255, 232, 130), (232, 118, 28), (150, 70, 10))
    chart(os.path.join(gui, "status_star.png"), (150, 205, 255), (40, 90, 215), (20, 40, 120))


if __name__ == "__main__":
    main()
