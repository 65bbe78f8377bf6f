#!/usr/bin/env python3
"""Writes the mission NPC figures: the coach and two pupils, their shared
animation library and their small textures, under Resource/character/npc
(the match's "NPC" resource group). The figures are boxes on the bones the
mission NPC's actions use: "Origin" carries the root motion, "ball" is where
a held ball sits. Run from the repository root:
    python3 tools/art/make_mission_npcs.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, bmp, by_height, fmt, rigid, solid  # noqa: E402

FOLDER = os.path.join(ROOT, "character", "npc")
ANIMS = "mission_npc.anim"

# name, what it is, upper, lower, shoes, skin, hair colours (one size for
# all: the animations' poses are bone translations of that size)
FIGURES = [
    ("Ntr01", "the coach", (30, 60, 150), (30, 30, 40), (240, 240, 240), (225, 180, 145), (60, 60, 60)),
    ("Nmb01", "a boy", (240, 170, 30), (40, 70, 160), (200, 30, 30), (235, 195, 160), (50, 30, 15)),
    ("Nmg01", "a girl", (220, 80, 150), (250, 250, 250), (120, 60, 160), (235, 195, 160), (120, 60, 20)),
]

# The dressing bones ("top", "head", "item", "shangbiL", "shouzhiR7",
# "shoesL", "shoesR") carry the item models a SETUP hangs on the figure.
BONES = [
    ("Origin", "-", (0, 0, 0)),
    ("Bip01", "Origin", (0, 0.95, 0)),
    ("top", "Bip01", (0, 0, 0)),
    ("Bip01_Spine", "Bip01", (0, 0.2, 0)),
    ("item", "Bip01_Spine", (0, 0.2, -0.15)),
    ("Bip01_Head", "Bip01_Spine", (0, 0.5, 0)),
    ("head", "Bip01_Head", (0, 0, 0)),
    ("shangbiL", "Bip01_Spine", (-0.2, 0.35, 0)),
    ("Bip01_R_Hand", "Bip01_Spine", (0.3, 0.2, 0)),
    ("shouzhiR7", "Bip01_R_Hand", (0.05, -0.02, 0.03)),
    ("Bip01_L_Hand", "Bip01_Spine", (-0.3, 0.2, 0)),
    ("Bip01_R_Foot", "Bip01", (0.12, -0.85, 0.05)),
    ("shoesR", "Bip01_R_Foot", (0, 0, 0)),
    ("Bip01_L_Foot", "Bip01", (-0.12, -0.85, 0.05)),
    ("shoesL", "Bip01_L_Foot", (0, 0, 0)),
    ("ball", "Origin", (0, 1.1, 0.35)),
]

# The mission NPC's animations (30 frames a second): the coach's stance,
# the records' default, walking and running with root motion, and the ball
# handling of its take, hold, throw and kick actions.
ANIM_TEXT = """ybanim 1
# Mission NPC animations (30 frames a second; "Origin" track).
anim tr_jiaolianA_1 90 1
track Bip01_R_Hand
pose 0 0.3 0.2 0 0 0 0
pose 45 0.3 0.25 0.05 -20 0 0
pose 90 0.3 0.2 0 0 0 0
end
anim breathing 60 1
track Bip01_Spine
pose 0 0 0.2 0
pose 30 0 0.21 0
pose 60 0 0.2 0
end
anim fastwalking_P 24 1
key 0 0 0 0
key 24 0 0 1.2
track Bip01_R_Foot
pose 0 0.12 -0.85 0.15
pose 12 0.12 -0.85 -0.1
pose 24 0.12 -0.85 0.15
track Bip01_L_Foot
pose 0 -0.12 -0.85 -0.1
pose 12 -0.12 -0.85 0.15
pose 24 -0.12 -0.85 -0.1
end
anim running 20 1
key 0 0 0 0
key 20 0 0 2
end
anim catchball_stop_P 20 0
track Bip01_Spine
pose 0 0 0.2 0
pose 10 0 0.15 0.05 15 0 0
pose 20 0 0.2 0
end
anim throwball2_P 24 0
track Bip01_R_Hand
pose 0 0.3 0.2 0
pose 8 0.3 0.5 -0.1 -60 0 0
pose 24 0.3 0.3 0.2 30 0 0
end
anim ACA_StrongKick 28 0
track Bip01_R_Foot
pose 0 0.12 -0.85 0.05
pose 10 0.12 -0.75 -0.3 -30 0 0
pose 16 0.12 -0.7 0.4 40 0 0
pose 28 0.12 -0.85 0.05
end
anim kick 20 0
track Bip01_R_Foot
pose 0 0.12 -0.85 0.05
pose 8 0.12 -0.8 -0.2
pose 12 0.12 -0.8 0.3
pose 20 0.12 -0.85 0.05
end
"""


def figure_meshes():
    body = Mesh()
    body.box(0, (-0.22, 0.95, -0.12), (0.22, 1.5, 0.12), by_height("Bip01", "Bip01_Spine", 0.95, 1.1))
    for side, hand in ((1, "Bip01_R_Hand"), (-1, "Bip01_L_Hand")):
        x0, x1 = sorted((side * 0.22, side * 0.34))
        body.box(0, (x0, 0.95, -0.06), (x1, 1.45, 0.06), by_height(hand, "Bip01_Spine", 1.05, 1.4))
    body.box(1, (-0.2, 0.75, -0.11), (0.2, 0.95, 0.11), rigid("Bip01"))
    for side, foot in ((1, "Bip01_R_Foot"), (-1, "Bip01_L_Foot")):
        x0, x1 = sorted((side * 0.04, side * 0.19))
        body.box(1, (x0, 0.1, -0.07), (x1, 0.8, 0.07), by_height(foot, "Bip01", 0.1, 0.8))
        body.box(2, (x0, 0.0, -0.08), (x1, 0.1, 0.2), rigid(foot))
    face = Mesh()
    face.box(0, (-0.12, 1.52, -0.12), (0.12, 1.8, 0.12), rigid("Bip01_Head"))
    face.box(1, (-0.13, 1.8, -0.13), (0.13, 1.86, 0.13), rigid("Bip01_Head"))
    return body, face


def write_figure(name, what, upper, lower, shoes, skin, hair):
    body, face = figure_meshes()
    lines = ["ybmodel 1", "# A mission NPC figure: %s." % what]
    for bone, parent, (x, y, z) in BONES:
        lines.append("bone %s %s %s %s %s" % (bone, parent, fmt(x), fmt(y), fmt(z)))
    mats = {k: "%s_%s" % (name, k) for k in ("upper", "lower", "shoes", "head", "hair")}
    lines.append("mesh Bip01 body %s %s %s" % (mats["upper"], mats["lower"], mats["shoes"]))
    lines.extend(body.lines())
    lines.append("mesh Bip01_Head face %s %s" % (mats["head"], mats["hair"]))
    lines.extend(face.lines())
    lines.append("box -0.4 0 -0.3 0.4 1.9 0.3")
    lines.append("anims " + ANIMS)
    with open(os.path.join(FOLDER, name + ".model"), "w") as f:
        f.write("\n".join(lines) + "\n")
    for key, rgb in (("upper", upper), ("lower", lower), ("shoes", shoes), ("head", skin), ("hair", hair)):
        bmp(os.path.join(FOLDER, mats[key] + ".bmp"), 8, 8, solid(rgb))


if __name__ == "__main__":
    os.makedirs(FOLDER, exist_ok=True)
    for fig in FIGURES:
        write_figure(*fig)
    with open(os.path.join(FOLDER, ANIMS), "w") as f:
        f.write(ANIM_TEXT)
