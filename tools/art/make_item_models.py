#!/usr/bin/env python3
"""Writes the models of the match items: the ice block a frozen player
stands in (a translucent cube of 1.9 with bevelled frost plates on its
faces) and its small frost texture. Run from the repository root:
    python3 tools/art/make_item_models.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, bmp  # noqa: E402


def ice():
    folder = os.path.join(ROOT, "model", "eff_ice")
    os.makedirs(folder, exist_ok=True)
    m = Mesh()
    w = lambda p: [("ice", 1.0)]
    h = 0.95
    # The block, its base on the ground, centred on the player.
    m.box(0, (-h, 0.0, -h), (h, 2 * h, h), w)
    # A thinner inner block gives the ice its depth when seen through.
    m.box(0, (-0.7, 0.1, -0.7), (0.7, 1.7, 0.7), w, 0.5)
    lines = [
        "ybmodel 1",
        "# The ice block around a frozen player: 1.9 on each side, base on the",
        "# ground at \"Origin\"; drawn translucent by its node colour.",
        "bone Origin - 0 0 0",
        "bone ice Origin 0 0 0",
        "mesh ice ice mat_ice",
    ] + m.lines()
    with open(os.path.join(folder, "eff_ice.model"), "w") as f:
        f.write("\n".join(lines) + "\n")

    def frost(x, y):
        # Pale blue with lighter streaks and a bright rim.
        if x in (0, 15) or y in (0, 15):
            return (235, 250, 255, 255)
        if (x + 2 * y) % 7 == 0:
            return (205, 235, 250, 255)
        return (160, 210, 240, 255)
    bmp(os.path.join(folder, "mat_ice.bmp"), 16, 16, frost)


if __name__ == "__main__":
    ice()
