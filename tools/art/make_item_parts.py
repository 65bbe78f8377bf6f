#!/usr/bin/env python3
"""Writes the vertex data of the item part models a menu figure wears.

Each part hangs on a bone of the "PlayerOrigin" skeleton (Resource/gui/3d):
the shirt and trousers on "top" (the hips, 0.9 above the feet), hair and
glasses on "head" (1.6), each shoe on its foot bone, the glove on the right
hand's finger bone. The shapes are boxes in the part's own space, a little
larger than the body they cover, so a dressed figure shows the item's
textures over its bare body (make_menu_scenes.py writes the numbered
textures and previews of every item folder). The bones and mesh lines of each model stay as
they are; sub-mesh order follows the materials on the mesh line. Run from
the repository root:
    python3 tools/art/make_item_parts.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, write_models  # noqa: E402

MODELS = os.path.join(ROOT, "model")


def rigid(_p):
    # Unweighted: a part follows the bone it hangs on.
    return []


def top():
    # Sub 0 the arms' skin below the sleeves, sub 1 the shirt.
    m = Mesh()
    m.box(1, (-0.235, 0.04, -0.135), (0.235, 0.62, 0.135), rigid)
    for side in (1, -1):
        x0, x1 = sorted((side * 0.215, side * 0.355))
        m.box(1, (x0, 0.33, -0.075), (x1, 0.57, 0.075), rigid)
        m.box(0, (x0, 0.05, -0.07), (x1, 0.33, 0.07), rigid)
    return [m]


def bottom():
    # Sub 0 the legs' skin below the shorts, sub 1 the shorts.
    m = Mesh()
    m.box(1, (-0.215, -0.17, -0.125), (0.215, 0.07, 0.125), rigid)
    for side in (1, -1):
        x0, x1 = sorted((side * 0.03, side * 0.2))
        m.box(1, (x0, -0.45, -0.085), (x1, -0.17, 0.085), rigid)
        m.box(0, (x0, -0.8, -0.08), (x1, -0.45, 0.08), rigid)
    return [m]


def hair():
    # Sub 0 the head's skin, sub 1 the hair, sub 2 the face on the front.
    m = Mesh()
    m.box(0, (-0.125, -0.085, -0.125), (0.125, 0.205, 0.125), rigid)
    m.box(1, (-0.14, 0.18, -0.14), (0.14, 0.28, 0.14), rigid)
    m.box(1, (-0.14, -0.02, -0.15), (0.14, 0.2, -0.11), rigid)
    m.quad(2, [(-0.1, -0.06, 0.128), (0.1, -0.06, 0.128), (0.1, 0.16, 0.128), (-0.1, 0.16, 0.128)], (0, 0, 1),
           [(0, 1), (1, 1), (1, 0), (0, 0)], [[]] * 4)
    return [m]


def glasses():
    # Sub 0 the frame across the eyes, sub 1 the two lenses.
    m = Mesh()
    m.box(0, (-0.14, 0.085, 0.126), (0.14, 0.105, 0.14), rigid)
    for side in (1, -1):
        x0, x1 = sorted((side * 0.015, side * 0.11))
        m.box(1, (x0, 0.03, 0.13), (x1, 0.085, 0.142), rigid)
    return [m]


def shoes():
    # Each half: sub 0 the shoe, sub 1 the ankle's skin above it.
    halves = []
    for _side in ("L", "R"):
        m = Mesh()
        m.box(0, (-0.085, -0.055, -0.145), (0.085, 0.065, 0.165), rigid)
        m.box(1, (-0.07, 0.065, -0.08), (0.07, 0.12, 0.07), rigid)
        halves.append(m)
    return halves


def gloves():
    m = Mesh()
    # Around the end of the right arm, below and inside the finger bone.
    m.box(0, (-0.145, -0.36, -0.1), (0.005, -0.22, 0.04), rigid)
    return [m]


PARTS = {"1_top_01": top, "1_bottom_01": bottom, "1_hair_01": hair, "1_glasses_01": glasses,
         "1_shoes_01": shoes, "1_gloves_01": gloves}


def main():
    for name, make in PARTS.items():
        write_models(os.path.join(MODELS, name, name + ".model"), make())


if __name__ == "__main__":
    main()
