#!/usr/bin/env python3
"""Writes the moves the menu figures play by the names of the screens'
animation lists: the idle moves ("rest_w", "rest_w02", "rest_w03",
"waiting"), the room's ready poses, the character screen's jump and
special poses and the result screen's heading and award poses; one library
file each under Resource/gui/3d (the menu bar's star gauge comes with its
model from make_menu_scenes.py), found by name through the GUI's resource
group. ("breathing" comes with the figure's own model.)

They move the bones of the "PlayerOrigin" skeleton: the spine breathes and
sways, the head looks about, the arms swing, so the clothes weighted over
those bones bend with them. Each pose keeps the bone's bind translation
(the hips' may lift) and turns it (pitch yaw roll, degrees). Run from the
repository root:
    python3 tools/art/make_menu_anims.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, fmt  # noqa: E402

GUI3D = os.path.join(ROOT, "gui", "3d")


def bind_translations():
    local = {}
    with open(os.path.join(GUI3D, "PlayerOrigin.model")) as f:
        for line in f:
            tok = line.split()
            if tok and tok[0] == "bone":
                local[tok[1]] = tuple(float(v) for v in tok[3:6])
    return local


BIND = bind_translations()

# name: (length in frames, {bone: (pitch, yaw, roll) amplitudes in degrees,
# and the phase in turns}); every curve is one sine period over the length.
ANIMS = {
    "rest_w": (60, {"Bip01_Spine": ((3, 0, 1.5), 0.0), "Bip01_Head": ((2, 6, 0), 0.25),
                    "Bip01_R_Hand": ((10, 0, 3), 0.0), "Bip01_L_Hand": ((-10, 0, -3), 0.0)}),
    "rest_w02": (60, {"Bip01_Spine": ((2, 4, 2), 0.5), "Bip01_Head": ((0, 15, 0), 0.0),
                      "Bip01_R_Hand": ((6, 0, 4), 0.25), "Bip01_L_Hand": ((-6, 0, -4), 0.25)}),
    "rest_w03": (60, {"Bip01_Spine": ((4, 0, 0), 0.0), "Bip01_Head": ((6, 0, 3), 0.5),
                      "Bip01_R_Hand": ((14, 0, 2), 0.5), "Bip01_L_Hand": ((14, 0, -2), 0.5)}),
    "waiting": (90, {"Bip01_Spine": ((2, 8, 0), 0.0), "Bip01_Head": ((4, 25, 0), 0.1),
                     "Bip01_R_Hand": ((20, 0, 5), 0.0), "Bip01_L_Hand": ((-20, 0, -5), 0.0)}),
}
KEYS = 6  # poses per period, the last equal to the first


def write(name, length, tracks):
    out = ["ybanim 1", "# A menu figure's idle move: %d frames of its skeleton's bones." % length,
           "anim %s %d 1" % (name, length)]
    for bone, (amp, phase) in tracks.items():
        out.append("track " + bone)
        for k in range(KEYS + 1):
            t = length * k / KEYS
            s = math.sin(2 * math.pi * (k / KEYS + phase))
            rot = [a * s for a in amp]
            out.append("pose %s %s" % (fmt(t), " ".join(fmt(v) for v in list(BIND[bone]) + rot)))
    out.append("end")
    with open(os.path.join(GUI3D, name + ".anim"), "w") as f:
        f.write("\n".join(out) + "\n")


# Keyed moves: name: (length in frames, loops, [(frame, {bone: (pitch, yaw,
# roll)}), ...]); a bone missing from a key stands straight there, "lift"
# raises the hips. The first and last keys of a looping move are equal.
S, H, R, L, RF, LF = "Bip01_Spine", "Bip01_Head", "Bip01_R_Hand", "Bip01_L_Hand", "Bip01_R_Foot", "Bip01_L_Foot"


def arms(r, l):
    return {R: r, L: l}


def pose(**bones):
    names = {"spine": S, "head": H, "rhand": R, "lhand": L, "rfoot": RF, "lfoot": LF, "lift": "lift"}
    return {names[k]: v for k, v in bones.items()}


def cycle(length, *keys):
    """A looping move through `keys`, evenly spaced, back to the first."""
    step = length / len(keys)
    return (length, True, [(step * i, k) for i, k in enumerate(keys)] + [(length, keys[0])])


def once(length, *keys):
    step = length / (len(keys) - 1)
    return (length, False, [(step * i, k) for i, k in enumerate(keys)])


def specials(sign):
    """The character screen's six special poses of a woman (sign 1) or man
    (sign -1): each swings its own arm and head shape."""
    out = {}
    for i in range(6):
        a = 30 + 20 * i
        out[i + 1] = cycle(60, pose(rhand=(-a, 0, 10 * sign), lhand=(a / 3, 0, -20), head=(0, 10 * sign, 0)),
                           pose(rhand=(-a / 2, 0, 30), lhand=(-a, 0, -10 * sign), spine=(4, -8 * sign, 2 * i),
                                head=(-6, -10 * sign, 0)))
    return out


def heading_up(side):
    y = 20 * side
    return once(20, pose(), pose(head=(-20, y, 0), spine=(-6, y / 2, 0), rhand=(0, 0, 30), lhand=(0, 0, -30)))


def heading_loop(side):
    y = 20 * side
    up = pose(head=(-20, y, 0), spine=(-6, y / 2, 0), rhand=(0, 0, 30), lhand=(0, 0, -30))
    hit = pose(head=(10, y, 0), spine=(6, y / 2, 0), rhand=(0, 0, 35), lhand=(0, 0, -35), lift=0.08)
    return cycle(30, up, hit)


def head_down(side):
    return once(20, pose(), pose(head=(25, 15 * side, 0), spine=(10, 10 * side, 0)))


KEYED = {
    "ready_w": cycle(60, pose(rhand=(0, 0, 25), lhand=(0, 0, -25), head=(5, 0, 0)),
                     pose(rhand=(0, 0, 30), lhand=(0, 0, -30), head=(5, 10, 0), spine=(2, 5, 0))),
    "ready_b": cycle(30, pose(rhand=(-30, 0, 5), lhand=(-30, 0, -5), spine=(8, 0, 0)),
                     pose(rhand=(-35, 0, 5), lhand=(-35, 0, -5), spine=(10, 0, 0), lift=0.04)),
    # The chosen character's hop of joy on its stand: it bobs down and up
    # once with its arms swung out at its sides, then stands for the rest of
    # the loop; its feet stay on the stand (the lift is less than the stand's
    # rim) and its hands below its shoulders.
    "jump_01": (90, True, [(0, pose()),
                           (10, pose(spine=(10, 0, 0), rhand=(15, 0, 5), lhand=(15, 0, -5), lift=-0.03)),
                           (18, pose(rhand=(-45, 0, 35), lhand=(-45, 0, -35), head=(-8, 0, 0), lift=0.04)),
                           (26, pose(spine=(5, 0, 0), rhand=(5, 0, 10), lhand=(5, 0, -10), lift=-0.02)),
                           (36, pose()), (90, pose())]),
    "uphead_L": heading_up(1), "uphead_R": heading_up(-1),
    "upheading_L": heading_loop(1), "upheading_R": heading_loop(-1),
    "downhead_L": head_down(1), "downhead_R": head_down(-1),
    "win3": cycle(40, pose(rhand=(-150, 0, 20), lhand=(-150, 0, -20), head=(-15, 0, 0)),
                  pose(rhand=(-170, 0, 10), lhand=(-170, 0, -10), head=(-20, 0, 0), lift=0.15)),
    "loss2": cycle(60, pose(head=(30, 0, 0), spine=(15, 0, 0), rhand=(5, 0, -5), lhand=(5, 0, 5)),
                   pose(head=(35, -10, 0), spine=(18, 0, 2), rhand=(8, 0, -5), lhand=(8, 0, 5))),
    "best_offense": cycle(30, pose(rhand=(-90, 0, 0), lhand=(10, 0, 0), spine=(0, -15, 0)),
                          pose(rhand=(10, 0, 0), lhand=(-90, 0, 0), spine=(0, 15, 0))),
    "best_defend": cycle(60, pose(rhand=(-70, 40, 0), lhand=(-70, -40, 0), head=(10, 0, 0)),
                         pose(rhand=(-75, 45, 0), lhand=(-75, -45, 0), head=(5, 10, 0), spine=(4, 0, 0))),
    "best_zhuvora": cycle(40, pose(spine=(0, 30, 0), rhand=(0, 0, 80), lhand=(0, 0, -80)),
                          pose(spine=(0, -30, 0), rhand=(0, 0, 70), lhand=(0, 0, -70), lift=0.05)),
    "best_mvp": cycle(60, pose(rhand=(-170, 0, 20), lhand=(-170, 0, -20), head=(-20, 0, 0), lift=0.05),
                      pose(rhand=(-120, 0, 60), lhand=(-120, 0, -60), head=(-15, 15, 0), spine=(-5, 0, 0))),
}
for sp, sign in (("w", 1), ("m", -1)):
    for i, move in specials(sign).items():
        KEYED["%s%03d_sp" % (sp, i)] = move


def write_keyed(name, length, loops, keys):
    bones = []
    for _, k in keys:
        bones += [b for b in k if b not in bones and b != "lift"]
    lifts = any("lift" in k for _, k in keys)
    out = ["ybanim 1", "# A menu figure's pose: %d frames of its skeleton's bones." % length,
           "anim %s %s %d" % (name, fmt(length), 1 if loops else 0)]
    tracks = ([("Bip01", None)] if lifts else []) + [(b, b) for b in bones]
    for bone, key in tracks:
        out.append("track " + bone)
        for t, k in keys:
            tx, ty, tz = BIND[bone]
            rot = (0, 0, 0)
            if key is None:
                ty += k.get("lift", 0)
            else:
                rot = k.get(key, (0, 0, 0))
            out.append("pose %s %s" % (fmt(t), " ".join(fmt(v) for v in (tx, ty, tz) + tuple(rot))))
    out.append("end")
    with open(os.path.join(GUI3D, name + ".anim"), "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    for name, (length, tracks) in ANIMS.items():
        write(name, length, tracks)
    for name, (length, loops, keys) in KEYED.items():
        write_keyed(name, length, loops, keys)


if __name__ == "__main__":
    main()
