#!/usr/bin/env python3
"""Writes the figures of the map NPCs, the spectators and the cars, and the
props the NPCs carry, under Resource/model/npc.

The match never looks these up (its NPC nodes stay without a model, so
what the simulation computes cannot depend on them); the window's NPC
presentation loads them by path and lays each figure over its NPC. Every
figure has the bones the presentation hangs things on:

* "Origin" (the ground point) and, on people, "head", "shengti" (waist),
  the right hand "shouzhiR", the feet and "ball" (where a held ball sits,
  on the right hand; the dog's in its mouth);
* the Mexico chief's "biaopai" (his goal board), the skater's
  "slip_board" (under his feet) and "slip_boards" (in his hand), the boat's
  "wake" (its stern).

Bones are placed in bind space (metres, y up, facing +z); meshes are boxes
rigid to their bones, textured by small solid BMPs beside the models. Each
car's travel (root motion, match state) is a library of its own in
Resource/character/npc, where the match's NPC group finds it. Run from the
repository root:
    python3 tools/art/make_npc_models.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, bmp, fmt, rigid, solid  # noqa: E402

FOLDER = os.path.join(ROOT, "model", "npc")

# A person's skeleton: (bone, parent, offset from the parent).
PERSON = [
    ("Origin", "-", (0, 0, 0)),
    ("Bip01", "Origin", (0, 0.95, 0)),
    ("shengti", "Bip01", (0, 0.1, 0)),
    ("Bip01_Spine", "shengti", (0, 0.1, 0)),
    ("Bip01_Head", "Bip01_Spine", (0, 0.5, 0)),
    ("head", "Bip01_Head", (0, 0.25, 0)),
    ("Bip01_R_Hand", "Bip01_Spine", (0.3, 0.2, 0)),
    ("shouzhiR", "Bip01_R_Hand", (0.05, -0.05, 0.03)),
    ("Bip01_L_Hand", "Bip01_Spine", (-0.3, 0.2, 0)),
    ("Bip01_R_Foot", "Bip01", (0.12, -0.85, 0.05)),
    ("Bip01_L_Foot", "Bip01", (-0.12, -0.85, 0.05)),
    # In front of the chest, carried by the right hand so that a held
    # ball goes with the holder's throw.
    ("ball", "Bip01_R_Hand", (-0.3, -0.25, 0.35)),
]

# The extra bones of some figures, as (bone, parent, offset).
EXTRA = {
    "npc_mexico_chief": [("biaopai", "Bip01_R_Hand", (0.05, 0.55, 0.1))],
    "Nhj06_slipboy": [("slip_board", "Origin", (0, 0.05, 0)),
                      ("slip_boards", "Bip01_L_Hand", (-0.05, -0.1, 0.05))],
}


def world_of(bones):
    at = {}
    for name, parent, (x, y, z) in bones:
        px, py, pz = at.get(parent, (0, 0, 0))
        at[name] = (px + x, py + y, pz + z)
    return at


def person(m, at, s, dx=0.0):
    """A person's boxes on the skeleton (sub-meshes: 0 upper, 1 lower,
    2 shoes, 3 skin, 4 hair)."""
    def box(sub, lo, hi, bone):
        m.box(sub, (lo[0] * s + dx, lo[1] * s, lo[2] * s), (hi[0] * s + dx, hi[1] * s, hi[2] * s), rigid(bone))
    box(0, (-0.22, 1.0, -0.12), (0.22, 1.5, 0.12), "Bip01_Spine")
    box(0, (0.22, 1.0, -0.06), (0.34, 1.45, 0.06), "Bip01_R_Hand")
    box(0, (-0.34, 1.0, -0.06), (-0.22, 1.45, 0.06), "Bip01_L_Hand")
    box(3, (0.23, 0.9, -0.05), (0.33, 1.0, 0.05), "shouzhiR")
    box(1, (-0.2, 0.8, -0.11), (0.2, 1.0, 0.11), "Bip01")
    for x0, x1, foot in ((0.04, 0.19, "Bip01_R_Foot"), (-0.19, -0.04, "Bip01_L_Foot")):
        box(1, (x0, 0.1, -0.07), (x1, 0.8, 0.07), foot)
        box(2, (x0, 0.0, -0.08), (x1, 0.1, 0.2), foot)
    box(3, (-0.12, 1.52, -0.12), (0.12, 1.8, 0.12), "Bip01_Head")
    box(4, (-0.13, 1.8, -0.13), (0.13, 1.88, 0.13), "Bip01_Head")


# Props rigid to a bone, in the prop sub-mesh 5: (lo, hi, bone).
PROPS = {
    # The monks' staffs in the right hand.
    "staff": [((0.3, 0.1, 0.02), (0.36, 2.0, 0.08), "Bip01_R_Hand")],
    "guitar": [((-0.2, 0.95, 0.13), (0.25, 1.3, 0.22), "Bip01_Spine"),
               ((0.25, 1.1, 0.15), (0.6, 1.16, 0.2), "Bip01_Spine")],
    "tank": [((-0.15, 1.0, -0.32), (0.15, 1.45, -0.12), "Bip01_Spine"),
             ((-0.14, 1.62, 0.1), (0.14, 1.72, 0.15), "Bip01_Head")],
    "hat": [((-0.3, 1.86, -0.3), (0.3, 1.9, 0.3), "Bip01_Head"),
            ((-0.13, 1.9, -0.13), (0.13, 2.05, 0.13), "Bip01_Head")],
    "bike": [((-0.04, 0.0, -0.7), (0.04, 0.6, -0.1), "Origin"),
             ((-0.04, 0.0, 0.1), (0.04, 0.6, 0.7), "Origin"),
             ((-0.03, 0.55, -0.45), (0.03, 0.65, 0.5), "Origin")],
    "sand": [((-0.6, 0.0, -0.9), (0.6, 0.25, 0.9), "Origin")],
}

# name, what it is, scale, upper, lower, shoes, skin, hair, props, a second
# person beside the first (the couple), extra prop colour
PEOPLE = [
    ("npc_coach", "the training ground's coach", 1.0, (30, 60, 150), (30, 30, 40), (240, 240, 240), (225, 180, 145), (60, 60, 60), [], False),
    ("npc_passer_a", "a passer-by", 1.0, (200, 90, 40), (60, 60, 70), (40, 40, 40), (230, 190, 155), (40, 25, 10), [], False),
    ("npc_passer_b", "a passer-by", 1.0, (60, 140, 90), (90, 80, 60), (120, 70, 30), (200, 160, 120), (20, 20, 20), [], False),
    ("Nhj08_aunt", "the river aunt", 1.0, (180, 60, 120), (90, 40, 90), (60, 30, 30), (235, 195, 160), (90, 90, 90), [], False),
    ("Nhj05_cyclist", "the cyclist", 1.0, (230, 200, 40), (30, 30, 90), (30, 30, 30), (225, 180, 145), (30, 20, 10), ["bike"], False),
    ("Nhj05_cyclist_b", "the cyclist in red", 1.0, (200, 40, 40), (30, 30, 30), (220, 220, 220), (225, 180, 145), (60, 40, 20), ["bike"], False),
    ("npc_cyclist", "a cyclist", 1.0, (40, 160, 200), (30, 30, 30), (30, 30, 30), (225, 180, 145), (30, 20, 10), ["bike"], False),
    ("Nhj03_couple", "the kissing couple", 1.0, (60, 90, 200), (40, 40, 60), (30, 30, 30), (235, 195, 160), (50, 30, 15), [], True),
    ("npc_couple", "a couple", 1.0, (200, 80, 150), (40, 40, 60), (30, 30, 30), (235, 195, 160), (50, 30, 15), [], True),
    ("Nhj06_slipboy", "the skater", 1.0, (250, 120, 20), (40, 70, 160), (220, 220, 220), (225, 180, 145), (20, 20, 20), [], False),
    ("npc_bigmama", "BigMama", 1.5, (240, 80, 160), (200, 60, 120), (90, 30, 60), (235, 195, 160), (40, 20, 10), [], False),
    ("npc_chief_monk", "the old chief monk", 1.0, (230, 160, 40), (200, 120, 30), (60, 40, 20), (225, 180, 145), (230, 230, 230), ["staff"], False),
    ("npc_defence_monk", "the defending monk", 1.0, (210, 110, 30), (150, 80, 20), (60, 40, 20), (225, 180, 145), (225, 180, 145), ["staff"], False),
    ("npc_monk_shooter", "the monk shooter", 1.0, (200, 100, 30), (150, 80, 20), (60, 40, 20), (225, 180, 145), (225, 180, 145), ["staff"], False),
    ("npc_training_monk", "the training monk", 1.0, (220, 130, 40), (150, 80, 20), (60, 40, 20), (225, 180, 145), (225, 180, 145), ["staff"], False),
    ("npc_sleep_monk", "the sleeping monk", 1.0, (190, 90, 30), (150, 80, 20), (60, 40, 20), (225, 180, 145), (225, 180, 145), ["staff"], False),
    ("npc_gang", "the Shaolin gang's point", 0.6, (120, 60, 20), (120, 60, 20), (40, 30, 20), (225, 180, 145), (40, 30, 20), [], False),
    ("npc_mexico_chief", "the Mexico chief", 1.1, (200, 40, 40), (240, 200, 60), (90, 50, 20), (200, 150, 110), (30, 20, 10), ["hat"], False),
    ("npc_sand_man", "the sand man", 1.0, (220, 190, 130), (200, 170, 110), (160, 130, 80), (200, 150, 110), (30, 20, 10), ["sand"], False),
    ("npc_dance_man", "a dancer", 1.0, (40, 180, 120), (250, 250, 250), (30, 30, 30), (200, 150, 110), (20, 20, 20), [], False),
    ("npc_dance_girl", "a dancer", 0.95, (240, 60, 90), (250, 220, 80), (200, 40, 40), (210, 160, 120), (20, 20, 20), [], False),
    ("npc_guitar_man", "the guitar player", 1.0, (240, 240, 240), (30, 30, 30), (30, 30, 30), (200, 150, 110), (20, 20, 20), ["guitar", "hat"], False),
    ("npc_play_boy", "the play boy", 1.0, (250, 250, 120), (60, 160, 220), (240, 240, 240), (210, 160, 120), (60, 30, 10), [], False),
    ("npc_scuba_boy", "the diver", 1.0, (20, 20, 30), (20, 20, 30), (250, 200, 0), (210, 160, 120), (20, 20, 30), ["tank"], False),
    ("spt_boy", "a boy in the crowd", 0.8, (240, 170, 30), (40, 70, 160), (200, 30, 30), (235, 195, 160), (50, 30, 15), [], False),
    ("spt_man", "a man in the crowd", 1.0, (80, 80, 140), (50, 50, 50), (30, 30, 30), (225, 180, 145), (30, 20, 10), [], False),
    ("spt_grandfa", "a grandfather in the crowd", 0.95, (150, 130, 100), (90, 80, 70), (50, 40, 30), (225, 180, 145), (220, 220, 220), [], False),
    ("spt_girl", "a girl in the crowd", 0.8, (220, 80, 150), (250, 250, 250), (120, 60, 160), (235, 195, 160), (120, 60, 20), [], False),
    ("spt_woman", "a woman in the crowd", 0.95, (160, 40, 60), (60, 40, 80), (40, 20, 30), (235, 195, 160), (80, 40, 20), [], False),
    ("spt_grandma", "a grandmother in the crowd", 0.9, (120, 90, 140), (80, 70, 90), (50, 40, 40), (225, 180, 145), (230, 230, 230), [], False),
]
PROP_COLOUR = (110, 75, 40)

# The dog: a body, a head with the ball bone at its mouth (it moves with
# the head).
DOG = [
    ("Origin", "-", (0, 0, 0)),
    ("Bip01", "Origin", (0, 0.4, 0)),
    ("head", "Bip01", (0, 0.2, 0.35)),
    ("ball", "head", (0, -0.15, 0.25)),
]

# Vehicles: name, colour, length, width, height; bones Origin and, for the
# boat, its wake at the stern.
CARS = [
    ("bg01_iveco", (240, 240, 240), 3.7, 2.6, 2.1),
    ("bg01_che", (200, 40, 40), 3.7, 2.1, 1.8),
    ("bg01_bus", (240, 200, 40), 5.2, 2.4, 2.4),
    ("bg01_santana", (40, 90, 200), 4.0, 2.1, 1.8),
]
BOATS = [("Nhj07_ship", (230, 230, 240)), ("npc_tour_ship", (200, 60, 60))]
# A car's travel in units a second (a quarter of a unit a step at 60 steps
# a second), and where the match finds it.
CAR_PACE = 15
TRAVEL_FOLDER = os.path.join(ROOT, "character", "npc")

# The figures' motions (30 frames a second, bone poses only, no root
# motion: a figure follows its NPC's place). Each NPC animation name plays
# one of them; "npc_idle" and "npc_walk" stand in for names without one.
MOTIONS = {
    "idle": ["noaction_P", "s_02_chief_standard", "Nhj06_wait", "sl_zhanzhuang", "tr_jiaolianA_1", "tr_ballmanA",
             "sl_holdball", "sl_jiangchan", "Nhj05_bicycle", "Nhj06_skateboard", "spt_yawn", "npc_idle"],
    "walk": ["fastwalking_P", "walking_P", "Nhj08_backwalking", "sl_qianjin", "npc_walk"],
    "run": ["hitkeeper_run", "Nhj06_run", "s_02_sandman_run"],
    "cheer": ["s_02_chief_goal", "spt_cheer_a", "spt_cheer_b", "s_02_dancegirl_dance", "s_02_danceman_dance",
              "s_02_chief_eyecatch", "tr_jiaolianA_2", "s_02_guitarman_guitar"],
    "angry": ["s_02_chief_angry", "s_02_chief_nogoal", "s_02_sandman_angry", "spt_boo"],
    "kick": ["sl_xuanfentui", "kongfu_01", "Nhj06_hitplayer", "s_02_sandman_step_f"],
    "throw": ["sl_throwball", "s_02_scubaboy_throwball", "throwball2_P", "catchball_P", "catchball_stop_P"],
    "fall": ["Nhj08_falldown", "Nhj05_falldown", "sl_hitbyball", "Nhj06_hotbyball"],
    "lie": ["s_02_sandman_lay", "s_02_sandman_laydown", "sl_sleep"],
    "jump": ["Nhj06_jump", "sl_jump0", "sl_jump45", "s_02_sandman_jumpup", "jumpheight_down"],
    "sit": ["Nhj03_sitdown"],
    "kiss": ["Nhj03_kiss"],
    "cry": ["Nhj03_cry"],
    "entrance": ["hitkeeperfirst"],
    "strike": ["hitkeeper"],
}


def motion_body(kind, s):
    """Tracks of one motion at scale s: (length, [track lines])."""
    def pose(t, x, y, z, rot=None):
        line = "pose %d %s %s %s" % (t, fmt(x * s), fmt(y * s), fmt(z * s))
        return line + (" %s %s %s" % rot if rot else "")
    spine = lambda t, rot=None: pose(t, 0, 0.1, 0, rot)
    rh = lambda t, x, y, z, rot=None: pose(t, 0.3 + x, 0.2 + y, z, rot)
    lh = lambda t, x, y, z, rot=None: pose(t, -0.3 + x, 0.2 + y, z, rot)
    feet = []
    def stride(period, reach):
        out = []
        for bone, x, sign in (("Bip01_R_Foot", 0.12, 1), ("Bip01_L_Foot", -0.12, -1)):
            a, b = 0.05 + sign * reach, 0.05 - sign * reach
            out += ["track " + bone, pose(0, x, -0.85, a), pose(period // 2, x, -0.85, b), pose(period, x, -0.85, a)]
        return out
    if kind == "idle":
        return 60, ["track Bip01_Spine", spine(0), spine(30, (4, 0, 0)), spine(60)]
    if kind == "walk":
        return 24, stride(24, 0.12)
    if kind == "run":
        return 16, stride(16, 0.25) + ["track Bip01_Spine", spine(0, (12, 0, 0)), spine(16, (12, 0, 0))]
    if kind == "cheer":
        return 30, ["track Bip01_R_Hand", rh(0, 0, 0, 0), rh(15, 0, 0.45, 0, (0, 0, -150)), rh(30, 0, 0, 0),
                    "track Bip01_L_Hand", lh(0, 0, 0, 0), lh(15, 0, 0.45, 0, (0, 0, 150)), lh(30, 0, 0, 0)]
    if kind == "angry":
        return 20, ["track Bip01_R_Hand", rh(0, 0, 0.3, 0.1, (-90, 0, 0)), rh(10, 0, 0.4, 0.2, (-120, 0, 0)),
                    rh(20, 0, 0.3, 0.1, (-90, 0, 0)),
                    "track Bip01_Spine", spine(0, (0, 10, 0)), spine(10, (0, -10, 0)), spine(20, (0, 10, 0))]
    if kind == "kick":
        return 24, ["track Bip01_R_Foot", pose(0, 0.12, -0.85, 0.05), pose(8, 0.12, -0.75, -0.3, (-30, 0, 0)),
                    pose(14, 0.12, -0.6, 0.5, (60, 0, 0)), pose(24, 0.12, -0.85, 0.05)]
    if kind == "throw":
        return 24, ["track Bip01_R_Hand", rh(0, 0, 0, 0), rh(8, 0, 0.3, -0.1, (-60, 0, 0)), rh(24, 0, 0.1, 0.2, (30, 0, 0))]
    if kind == "fall":
        return 30, ["track Bip01", pose(0, 0, 0.95, 0), pose(15, 0, 0.5, -0.3, (-60, 0, 0)), pose(30, 0, 0.2, -0.5, (-85, 0, 0))]
    if kind == "lie":
        return 60, ["track Bip01", pose(0, 0, 0.2, 0, (-88, 0, 0)), pose(30, 0, 0.22, 0, (-86, 0, 0)),
                    pose(60, 0, 0.2, 0, (-88, 0, 0))]
    if kind == "jump":
        return 24, ["track Bip01", pose(0, 0, 0.95, 0), pose(12, 0, 1.45, 0), pose(24, 0, 0.95, 0)]
    # On a bench: the hips at seat height, the legs forward.
    if kind == "sit":
        legs = []
        for bone, x in (("Bip01_R_Foot", 0.12), ("Bip01_L_Foot", -0.12)):
            legs += ["track " + bone, pose(0, x, -0.05, 0.8, (-90, 0, 0)), pose(60, x, -0.05, 0.8, (-90, 0, 0))]
        return 60, ["track Bip01", pose(0, 0, 0.45, 0), pose(60, 0, 0.45, 0)] + legs + \
            ["track Bip01_Spine", spine(0), spine(30, (3, 0, 0)), spine(60)]
    if kind == "kiss":
        return 40, ["track Bip01_Spine", spine(0), spine(15, (12, 0, 0)), spine(30, (12, 0, 0)), spine(40),
                    "track Bip01_Head", pose(0, 0, 0.5, 0), pose(15, 0, 0.5, 0.05, (0, 0, -20)),
                    pose(30, 0, 0.5, 0.05, (0, 0, -20)), pose(40, 0, 0.5, 0)]
    # Both hands to the face, shoulders shaking.
    if kind == "cry":
        return 30, ["track Bip01_R_Hand", rh(0, -0.15, 0.3, 0.2, (-110, 0, 0)), rh(30, -0.15, 0.3, 0.2, (-110, 0, 0)),
                    "track Bip01_L_Hand", lh(0, 0.15, 0.3, 0.2, (-110, 0, 0)), lh(30, 0.15, 0.3, 0.2, (-110, 0, 0)),
                    "track Bip01_Spine", spine(0, (15, 0, 0)), spine(8, (18, 0, 0)), spine(16, (15, 0, 0)),
                    spine(24, (18, 0, 0)), spine(30, (15, 0, 0))]
    # BigMama's arrival: fists up, stamping.
    if kind == "entrance":
        return 30, ["track Bip01_R_Hand", rh(0, 0, 0.3, 0, (0, 0, -120)), rh(15, 0, 0.45, 0, (0, 0, -160)),
                    rh(30, 0, 0.3, 0, (0, 0, -120)),
                    "track Bip01_L_Hand", lh(0, 0, 0.3, 0, (0, 0, 120)), lh(15, 0, 0.45, 0, (0, 0, 160)),
                    lh(30, 0, 0.3, 0, (0, 0, 120))] + stride(30, 0.05)
    # Her strike: a lunge with both hands pushed forward, then back up.
    if kind == "strike":
        return 40, ["track Bip01_Spine", spine(0), spine(12, (-10, 0, 0)), spine(20, (35, 0, 0)), spine(40),
                    "track Bip01_R_Hand", rh(0, 0, 0, 0), rh(12, 0, 0.2, -0.2, (60, 0, 0)),
                    rh(20, 0, 0.1, 0.45, (-90, 0, 0)), rh(40, 0, 0, 0),
                    "track Bip01_L_Hand", lh(0, 0, 0, 0), lh(12, 0, 0.2, -0.2, (60, 0, 0)),
                    lh(20, 0, 0.1, 0.45, (-90, 0, 0)), lh(40, 0, 0, 0)]
    raise ValueError(kind)


def library_name(s):
    return "npc_people_%03d.anim" % round(s * 100)


def write_library(s):
    lines = ["ybanim 1", "# The NPC figures' motions at scale %s." % fmt(s)]
    for kind, names in MOTIONS.items():
        length, tracks = motion_body(kind, s)
        for name in names:
            lines.append("anim %s %d 1" % (name, length))
            lines.extend(tracks)
            lines.append("end")
    write(os.path.join(FOLDER, library_name(s)), lines)


# The dog's own motions.
DOG_ANIMS = """anim dog_sitting 60 1
track Bip01
pose 0 0 0.4 0 -15 0 0
pose 30 0 0.41 0 -15 0 0
pose 60 0 0.4 0 -15 0 0
end
anim dog_running 12 1
track Bip01
pose 0 0 0.4 0
pose 6 0 0.5 0
pose 12 0 0.4 0
end
anim dog_hitting 20 1
track head
pose 0 0 0.2 0.35
pose 10 0 0.15 0.55 20 0 0
pose 20 0 0.2 0.35
end
anim dog_playball 24 1
track Bip01
pose 0 0 0.4 0
pose 12 0 0.7 0.1 -20 0 0
pose 24 0 0.4 0
end
"""


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def bone_lines(bones, s):
    return ["bone %s %s %s %s %s" % (b, p, fmt(x * s), fmt(y * s), fmt(z * s)) for b, p, (x, y, z) in bones]


def write_person(name, what, s, upper, lower, shoes, skin, hair, props, pair):
    bones = PERSON + EXTRA.get(name, [])
    at = world_of(bones)
    m = Mesh()
    person(m, at, s)
    if pair:
        person(m, at, s, dx=-0.5 * s)
    for prop in props:
        for lo, hi, bone in PROPS[prop]:
            m.box(5, tuple(v * s for v in lo), tuple(v * s for v in hi), rigid(bone))
    if name == "npc_mexico_chief":
        # The board's pole up to the sign bone.
        x, y, z = at["biaopai"]
        m.box(5, ((x - 0.03) * s, (y - 0.6) * s, (z - 0.03) * s), ((x + 0.03) * s, y * s, (z + 0.03) * s),
              rigid("Bip01_R_Hand"))
    mats = ["%s_%s" % (name, k) for k in ("upper", "lower", "shoes", "skin", "hair", "prop")]
    lines = ["ybmodel 1", "# %s." % what.capitalize()] + bone_lines(bones, s)
    lines.append("mesh - body " + " ".join(mats))
    lines.extend(m.lines())
    lines.append("box %s 0 %s %s %s %s" % (fmt(-0.4 * s), fmt(-0.3 * s), fmt(0.4 * s), fmt(1.9 * s), fmt(0.3 * s)))
    lines.append("anims " + library_name(s))
    write(os.path.join(FOLDER, name + ".model"), lines)
    for mat, rgb in zip(mats, (upper, lower, shoes, skin, hair, PROP_COLOUR)):
        bmp(os.path.join(FOLDER, mat + ".bmp"), 4, 4, solid(rgb))


def write_dog():
    m = Mesh()
    m.box(0, (-0.15, 0.25, -0.35), (0.15, 0.5, 0.3), rigid("Bip01"))
    m.box(0, (-0.1, 0.45, 0.3), (0.1, 0.65, 0.55), rigid("head"))
    for x, z in ((-0.12, -0.3), (0.12, -0.3), (-0.12, 0.25), (0.12, 0.25)):
        m.box(1, (x - 0.04, 0.0, z - 0.04), (x + 0.04, 0.25, z + 0.04), rigid("Bip01"))
    m.box(1, (-0.03, 0.45, -0.55), (0.03, 0.5, -0.35), rigid("Bip01"))
    mats = ["spt_dog_coat", "spt_dog_legs"]
    lines = ["ybmodel 1", "# The crowd's dog."] + bone_lines(DOG, 1.0)
    lines.append("mesh - body " + " ".join(mats))
    lines.extend(m.lines())
    lines.append("box -0.2 0 -0.6 0.2 0.7 0.6")
    lines.extend(DOG_ANIMS.strip().split("\n"))
    write(os.path.join(FOLDER, "spt_dog.model"), lines)
    bmp(os.path.join(FOLDER, mats[0] + ".bmp"), 4, 4, solid((170, 120, 60)))
    bmp(os.path.join(FOLDER, mats[1] + ".bmp"), 4, 4, solid((120, 80, 40)))


def write_car(name, rgb, length, width, height):
    m = Mesh()
    w, l = width / 2, length / 2
    m.box(0, (-w, 0.3, -l), (w, height * 0.6, l), rigid("Origin"))
    m.box(0, (-w * 0.9, height * 0.6, -l * 0.6), (w * 0.9, height, l * 0.5), rigid("Origin"))
    for x in (-w, w - 0.2):
        for z in (-l * 0.7, l * 0.6):
            m.box(1, (x, 0.0, z - 0.3), (x + 0.2, 0.6, z + 0.3), rigid("Origin"))
    mats = [name + "_body", "npc_tyre"]
    lines = ["ybmodel 1", "# A car of the car maps (%s m long)." % fmt(length), "bone Origin - 0 0 0",
             "mesh - body " + " ".join(mats)]
    lines.extend(m.lines())
    lines.append("box %s 0 %s %s %s %s" % (fmt(-w), fmt(-l), fmt(w), fmt(height), fmt(l)))
    write(os.path.join(FOLDER, name + ".model"), lines)
    bmp(os.path.join(FOLDER, mats[0] + ".bmp"), 4, 4, solid(rgb))


def write_car_travel(name):
    """The car's travel in the folder the match's NPC resource group reads
    (Resource/character/npc), as a library named after the car's model: a
    loop of one second whose origin track drives CAR_PACE forward, so root
    motion carries the car's node, which has no model of its own."""
    lines = ["ybanim 1", "# The travel of the car %s: %s units a second forward." % (name, fmt(CAR_PACE)),
             "anim %s 30 1" % name, "key 0 0 0 0", "key 30 0 0 %s" % fmt(CAR_PACE), "end"]
    write(os.path.join(TRAVEL_FOLDER, name + ".anim"), lines)


def write_boat(name, rgb):
    m = Mesh()
    m.box(0, (-1.2, -0.3, -3.0), (1.2, 0.6, 3.0), rigid("Origin"))
    m.box(1, (-0.9, 0.6, -1.5), (0.9, 1.6, 1.2), rigid("Origin"))
    mats = [name + "_hull", name + "_cabin"]
    lines = ["ybmodel 1", "# A tour boat; its wake rises at the stern.", "bone Origin - 0 0 0",
             "bone wake Origin 0 0 -3", "mesh - body " + " ".join(mats)]
    lines.extend(m.lines())
    lines.append("box -1.2 -0.3 -3 1.2 1.6 3")
    write(os.path.join(FOLDER, name + ".model"), lines)
    bmp(os.path.join(FOLDER, mats[0] + ".bmp"), 4, 4, solid(rgb))
    bmp(os.path.join(FOLDER, mats[1] + ".bmp"), 4, 4, solid((90, 60, 40)))


def write_props():
    # The skateboard: a deck on its own bone, two axles.
    m = Mesh()
    m.box(0, (-0.12, 0.03, -0.4), (0.12, 0.06, 0.4), rigid("board"))
    m.box(1, (-0.14, 0.0, -0.3), (0.14, 0.03, -0.25), rigid("board"))
    m.box(1, (-0.14, 0.0, 0.25), (0.14, 0.03, 0.3), rigid("board"))
    lines = ["ybmodel 1", "# The skater's board.", "bone board - 0 0 0",
             "mesh board deck Nhj06_slipboard_deck npc_tyre"]
    lines.extend(m.lines())
    lines.append("box -0.14 0 -0.4 0.14 0.06 0.4")
    write(os.path.join(FOLDER, "Nhj06_slipboard.model"), lines)
    bmp(os.path.join(FOLDER, "Nhj06_slipboard_deck.bmp"), 4, 4, solid((60, 160, 60)))
    # The sand man's pile: a low mound of three boxes.
    m = Mesh()
    m.box(0, (-0.7, 0.0, -1.0), (0.7, 0.2, 1.0), rigid("pile"))
    m.box(0, (-0.5, 0.2, -0.7), (0.5, 0.35, 0.7), rigid("pile"))
    m.box(0, (-0.25, 0.35, -0.3), (0.25, 0.45, 0.3), rigid("pile"))
    lines = ["ybmodel 1", "# The sand man's pile.", "bone pile - 0 0 0", "mesh pile sand bg02_moxige_shadui_sand"]
    lines.extend(m.lines())
    lines.append("box -0.7 0 -1 0.7 0.45 1")
    write(os.path.join(FOLDER, "bg02_moxige_shadui.model"), lines)
    bmp(os.path.join(FOLDER, "bg02_moxige_shadui_sand.bmp"), 4, 4, solid((225, 200, 140)))
    bmp(os.path.join(FOLDER, "npc_tyre.bmp"), 4, 4, solid((30, 30, 30)))


if __name__ == "__main__":
    os.makedirs(FOLDER, exist_ok=True)
    for p in PEOPLE:
        write_person(*p)
    for scale in sorted({p[2] for p in PEOPLE}):
        write_library(scale)
    write_dog()
    for c in CARS:
        write_car(*c)
        write_car_travel(c[0])
    for b in BOATS:
        write_boat(*b)
    write_props()
