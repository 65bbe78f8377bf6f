#!/usr/bin/env python3
"""Writes the idle animations the menu figures play ("rest_w", "rest_w02",
"rest_w03" and "waiting" of the screens' animation lists), one library file
each under Resource/gui/3d, found by name through the GUI's resource group.

They move the bones of the "PlayerOrigin" skeleton: the spine breathes and
sways, the head looks about, the arms swing, so the clothes weighted over
those bones bend with them. Each pose keeps the bone's bind translation and
turns it (pitch yaw roll, degrees). Run from the repository root:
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


def main():
    for name, (length, tracks) in ANIMS.items():
        write(name, length, tracks)


if __name__ == "__main__":
    main()
