#!/usr/bin/env python3
"""Writes the menu screens' 3D scenes, their small models and textures.

Each scene is a pair under Resource/gui/3d (the character screen's under the
localized root): `scn_<name>.tsm`, a model of bones only, one bone per named
place a screen looks up, and `scn_<name>.xml`, the scene description that
keeps every bone's transform (type 1) and puts the drawable pieces (floor,
backdrop, pedestals, arrows, signs) on their bones as menu models (type 2)
of the `mdl_*.tsm` models. The scenes hang under the GUI cameras, which
carry them without moving them: their coordinates are the menu world's,
laid out around the cameras' rest place REST (scene.tsm's bind of the
camera nodes) as seen from there: x across, y up, z away from the viewer;
figures face the viewer (yaw 180). A camera move changes the view.

The menu cameras' moves ("menu_cameras.anim", loaded with Resource/gui/scene.tsm):
one track per move on the camera node it plays on, from the place it leaves
to the place it reaches; the screens play them forward or back.

Also written: the lottery ball (its phases are timed by the screen), the
shared preview models "set_box" and "PrevFace" whose template materials the
previews texture, and the four skin tones (each item folder's part, preview
and numbered texture come from make_item_parts.py). Run from the repository
root:
    python3 tools/art/make_menu_scenes.py
"""
import math
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import Mesh, ROOT, bmp, fmt, solid  # noqa: E402

GUI3D = os.path.join(ROOT, "gui", "3d")
LOCAL3D = os.path.join(ROOT, "1033", "gui", "3d")
FLOOR_Y = -1.6
SLOT_ARROW_Y = 0.45  # the character screen's turning arrows above the floor
SLOT_ARROW_X = 0.8  # and beside their slot's middle
REST = (0, 1.5, -8)  # where the camera nodes rest (scene.tsm)
HEADER = "<?xml version=\"1.0\" ?>\n"


def rigid_root(_p):
    return []


def write_model(path, comment, bones=(), meshes=(), box=None, extra=()):
    """bones: (name, parent, (x, y, z), yaw or (pitch, yaw, roll)); meshes:
    (bone, name, [materials], Mesh)."""
    out = ["ybmodel 1"] + ["# " + c for c in comment]
    for name, parent, (x, y, z), yaw in bones:
        rec = "bone %s %s %s %s %s" % (name, parent or "-", fmt(x), fmt(y), fmt(z))
        if isinstance(yaw, tuple):
            rec += " %s %s %s" % tuple(fmt(a) for a in yaw)
        elif yaw:
            rec += " 0 %s 0" % fmt(yaw)
        out.append(rec)
    for bone, name, materials, mesh in meshes:
        out.append("mesh %s %s %s" % (bone, name, " ".join(materials)))
        if mesh is not None:
            out.extend(mesh.lines())
    if box:
        out.append("box " + " ".join(fmt(v) for v in box[0] + box[1]))
    out.extend(extra)
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# ---- Pieces (menu models) ----

def piece_models():
    up = (0, 1, 0)
    floor = Mesh()
    floor.quad(0, [(-6, 0, 1), (6, 0, 1), (6, 0, 10), (-6, 0, 10)], up, [(0, 6), (6, 6), (6, 0), (0, 0)],
               [[]] * 4)
    write_model(os.path.join(GUI3D, "mdl_floor.tsm"), ["The stage floor of the menu scenes."],
                meshes=[("-", "floor", ["menu_floor"], floor)])
    back = Mesh()
    back.quad(0, [(-9, 0, 0), (9, 0, 0), (9, 7, 0), (-9, 7, 0)], (0, 0, -1), [(0, 1), (1, 1), (1, 0), (0, 0)],
              [[]] * 4)
    write_model(os.path.join(GUI3D, "mdl_backdrop.tsm"), ["The wall behind a menu scene."],
                meshes=[("-", "backdrop", ["menu_backdrop"], back)])
    # The room's stage: its camera stands farther off and low, so its floor
    # reaches from under the camera to the wall and the wall the window's
    # sides and top.
    floor = Mesh()
    floor.quad(0, [(-12, 0, -8), (12, 0, -8), (12, 0, 14), (-12, 0, 14)], up, [(0, 11), (12, 11), (12, 0), (0, 0)],
               [[]] * 4)
    write_model(os.path.join(GUI3D, "mdl_room_floor.tsm"), ["The room's stage floor."],
                meshes=[("-", "floor", ["menu_floor"], floor)])
    back = Mesh()
    back.quad(0, [(-12, 0, 0), (12, 0, 0), (12, 10, 0), (-12, 10, 0)], (0, 0, -1), [(0, 1), (1, 1), (1, 0), (0, 0)],
              [[]] * 4)
    write_model(os.path.join(GUI3D, "mdl_room_backdrop.tsm"), ["The wall behind the room."],
                meshes=[("-", "backdrop", ["menu_backdrop"], back)])
    ped = Mesh()
    ped.box(0, (-0.55, -0.12, -0.55), (0.55, 0.0, 0.55), rigid_root)
    write_model(os.path.join(GUI3D, "mdl_pedestal.tsm"), ["The low stand a figure stands on."],
                meshes=[("-", "pedestal", ["menu_pedestal"], ped)])
    # Picked pieces: the model box is what a click is tested against. The
    # turning arrows point the way they turn: a shaft and a stepped head,
    # left or right, each normal, lit (under the pointer) and grey.
    def arrow(side):
        d = -1.0 if side == "l" else 1.0
        m = Mesh()
        def span(a, b, half):
            x0, x1 = sorted((d * a, d * b))
            m.box(0, (x0, -half, -0.05), (x1, half, 0.05), rigid_root)
        span(-0.2, -0.04, 0.05)
        steps = 8
        for k in range(steps):
            span(-0.04 + 0.24 * k / steps, -0.04 + 0.24 * (k + 1) / steps, 0.2 * (steps - k) / steps)
        return m
    for side in ("l", "r"):
        for kind, mat in (("", "menu_arrow"), ("_on", "menu_arrow_on"), ("_gray", "menu_arrow_gray")):
            name = "mdl_arrow_%s%s" % (side, kind)
            write_model(os.path.join(GUI3D, name + ".tsm"),
                        ["A turning arrow beside a figure, pointing %s (picked by its box)." %
                         ("left" if side == "l" else "right")],
                        meshes=[("-", "arrow", [mat], arrow(side))], box=((-0.2, -0.2, -0.1), (0.2, 0.2, 0.1)))
    pad = Mesh()
    pad.box(0, (-0.5, 0.0, -0.5), (0.5, 0.04, 0.5), rigid_root)
    pad.box(0, (-0.08, 0.04, -0.08), (0.08, 1.2, 0.08), rigid_root)
    write_model(os.path.join(GUI3D, "mdl_empty.tsm"), ["A free place: a pad and a post (picked by its box)."],
                meshes=[("-", "pad", ["menu_empty"], pad)], box=((-0.5, 0, -0.5), (0.5, 2, 0.5)))
    sign = Mesh()
    sign.box(0, (-0.04, 0.0, -0.04), (0.04, 2.5, 0.04), rigid_root)
    sign.box(1, (-0.5, 2.5, -0.05), (0.5, 3.0, 0.05), rigid_root)
    for i, colour in ((0, "menu_sign_blue"), (1, "menu_sign_red")):
        write_model(os.path.join(GUI3D, "mdl_sign%d.tsm" % i), ["A team's sign in the room (picked by its box)."],
                    meshes=[("-", "sign", ["menu_pedestal", colour], sign)],
                    box=((-0.5, 2.5, -0.1), (0.5, 3.0, 0.1)))
    ring = Mesh()
    ring.box(0, (-0.45, 0.0, -0.45), (0.45, 0.03, 0.45), rigid_root)
    write_model(os.path.join(GUI3D, "mdl_ring.tsm"), ["The mark under the own figure in the room."],
                meshes=[("-", "ring", ["menu_ring"], ring)])
    seat_marks()
    tex = [("menu_floor", lambda x, y: (70, 90, 120, 255) if (x // 4 + y // 4) % 2 else (80, 100, 135, 255)),
           ("menu_backdrop", lambda x, y: (30 + y * 3, 50 + y * 3, 90 + y * 4, 255)),
           ("menu_pedestal", solid((200, 200, 210))),
           ("menu_arrow", solid((240, 200, 40))),
           ("menu_arrow_on", solid((255, 240, 120))),
           ("menu_arrow_gray", solid((120, 120, 120))),
           ("menu_empty", solid((150, 170, 200))),
           ("menu_sign_blue", solid((40, 80, 200))),
           ("menu_sign_red", solid((200, 40, 40))),
           ("menu_ring", solid((250, 220, 60)))]
    for name, pixel in tex:
        bmp(os.path.join(GUI3D, name + ".bmp"), 16, 16, pixel)


# ---- The room's seat marks ----

# 5 x 7 letters of the marks' words.
SEAT_LETTERS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
}


def word_plate(text, w, h, ground, ink, rim):
    """A plate of w x h texels with the word across it, as rows of pixels."""
    px = [[ground] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                px[y][x] = rim
    n = len(text)
    size = max(1, min((w - 8) // (6 * n - 1), (h - 8) // 7))
    x0 = (w - size * (6 * n - 1)) // 2
    y0 = (h - size * 7) // 2
    for i, ch in enumerate(text):
        for r, row in enumerate(SEAT_LETTERS[ch]):
            for k, bit in enumerate(row):
                if bit != "1":
                    continue
                for yy in range(y0 + r * size, y0 + (r + 1) * size):
                    for xx in range(x0 + (6 * i + k) * size, x0 + (6 * i + k + 1) * size):
                        px[yy][xx] = ink
    return lambda x, y: px[y][x]


def arrow_plate(w, h, ground, ink, rim):
    """A plate with an arrow pointing down at the figure under it."""
    def pixel(x, y):
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return rim
        u, v = (x + 0.5) / w, (y + 0.5) / h
        if 0.38 <= u <= 0.62 and 0.12 <= v <= 0.5:
            return ink
        if 0.5 <= v <= 0.9 and abs(u - 0.5) <= 0.34 * (0.9 - v) / 0.4:
            return ink
        return ground
    return pixel


def recruit_plate(w, h, ground, ink, rim):
    """A free place: a figure's outline and a plus, the word under it."""
    word = word_plate("OPEN", w, h // 4, ground, ink, ground)
    def pixel(x, y):
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return rim
        if y >= h - h // 4 - 2:
            return word(x, min(h // 4 - 1, y - (h - h // 4 - 2)))
        u, v = (x + 0.5) / w, (y + 0.5) / (h * 0.75)
        d = ((u - 0.5) ** 2 + ((v - 0.25) * 0.75) ** 2) ** 0.5
        if 0.1 <= d <= 0.15:
            return ink
        if 0.45 <= v <= 0.95 and abs(abs(u - 0.5) - (0.16 + (v - 0.45) * 0.4)) < 0.04:
            return ink
        if (abs(u - 0.5) < 0.04 and 0.5 <= v <= 0.85) or (abs(v - 0.675) < 0.04 * 0.75 * w / h and
                                                         abs(u - 0.5) < 0.14):
            return GOLD_MARK
        return ground
    return pixel


GOLD_MARK = (250, 200, 40, 255)


def sign(mesh, x0, y0, x1, y1, z=-0.35):
    """An upright plate facing the viewer, its picture the right way up."""
    mesh.quad(0, [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], (0, 0, -1),
              [(0, 1), (1, 1), (1, 0), (0, 0)], [[]] * 4)


def seat_marks():
    """The pictures of a room place's states, each on a plate over or in
    front of the place: ready (green, over the name plate), the captain's
    mark (gold), the own player's arrow (over the others), the free place
    (an outline waiting for a player) and the busy mark."""
    marks = [
        ("mdl_ready", "menu_mark_ready", "A member who is ready.", (-0.55, 3.0, 0.55, 3.35),
         word_plate("READY", 64, 20, (40, 150, 70, 255), (255, 255, 255, 255), (20, 80, 35, 255))),
        ("mdl_captain", "menu_mark_captain", "The room's captain.", (-0.7, 3.0, 0.7, 3.35),
         word_plate("CAPTAIN", 80, 20, GOLD_MARK, (60, 40, 10, 255), (150, 100, 20, 255))),
        ("mdl_own", "menu_mark_own", "The own player's place.", (-0.22, 3.4, 0.22, 3.85),
         arrow_plate(32, 32, (20, 30, 70, 255), GOLD_MARK, (250, 240, 180, 255))),
        ("mdl_busy", "menu_mark_busy", "A place being taken.", (-0.5, 0.8, 0.5, 1.15),
         word_plate("BUSY", 64, 20, (120, 120, 130, 255), (255, 255, 255, 255), (60, 60, 70, 255))),
    ]
    for name, mat, what, (x0, y0, x1, y1), pixel in marks:
        m = Mesh()
        sign(m, x0, y0, x1, y1)
        write_model(os.path.join(GUI3D, name + ".tsm"), [what + " A plate facing the viewer."],
                    meshes=[("-", "mark", [mat], m)])
    # The free place: its pad, and an outline waiting for a player.
    pad = Mesh()
    pad.box(0, (-0.5, 0.0, -0.5), (0.5, 0.04, 0.5), rigid_root)
    sign(pad, -0.45, 0.1, 0.45, 1.9, -0.1)
    write_model(os.path.join(GUI3D, "mdl_recruit.tsm"), ["A free place in the room: its pad and its picture."],
                meshes=[("-", "recruit", ["menu_mark_recruit"], pad)], box=((-0.5, 0, -0.5), (0.5, 2, 0.5)))
    pictures = [("menu_mark_ready", 64, 20, marks[0][4]), ("menu_mark_captain", 80, 20, marks[1][4]),
                ("menu_mark_own", 32, 32, marks[2][4]), ("menu_mark_busy", 64, 20, marks[3][4]),
                ("menu_mark_recruit", 48, 96, recruit_plate(48, 96, (30, 50, 90, 255), (200, 220, 255, 255),
                                                            (150, 170, 200, 255)))]
    for mat, w, h, pixel in pictures:
        bmp(os.path.join(GUI3D, mat + ".bmp"), w, h, pixel)


def lottery_ball():
    m = Mesh()
    m.sphere(0, (0, 0, 0), 0.5, [("ball_spin", 1.0)], rings=10, segs=16)
    write_model(os.path.join(GUI3D, "lottery_ball.model"), ["The lottery's rolling ball."],
                bones=[("ball_spin", None, (0, 0, 0), 0)], meshes=[("ball_spin", "ball", ["lottery_ball"], m)],
                extra=["anims lottery_ball.anim"])
    # The draw's four moves (frames as the screen times them): the ball
    # drops in turning, spins in place, rolls to a stop, and the last
    # flourish. Quarter turns, since poses blend the shorter way round.
    def spin(name, frames, turns, y0=0.0):
        out = ["anim %s %d 0" % (name, frames), "track ball_spin"]
        steps = max(1, int(turns * 4))
        for k in range(steps + 1):
            t = frames * k / steps
            y = y0 * (1 - k / steps)
            out.append("pose %s 0 %s 0 %s 0 0" % (fmt(t), fmt(y), fmt(90 * k % 360)))
        return out + ["end"]
    anim = ["ybanim 1"]
    anim += spin("lottery_ball_sta", 20, 1, 1.0)
    anim += spin("lottery_ball_mid", 40, 2)
    anim += spin("lottery_ball_end", 25, 0.75)
    anim += spin("lottery_ball_fin", 30, 1)
    with open(os.path.join(GUI3D, "lottery_ball.anim"), "w") as f:
        f.write("\n".join(anim) + "\n")
    bmp(os.path.join(GUI3D, "lottery_ball.bmp"), 16, 16,
        lambda x, y: (240, 60, 60, 255) if (x // 4 + y // 4) % 2 else (250, 250, 250, 255))


# ---- Scenes ----

class Scene:
    def __init__(self, name, camera, comment):
        self.name, self.camera, self.comment = name, camera, comment
        self.bones = []   # (name, parent, pos, yaw)
        self.pieces = []  # (node name, model)
        self.models = {}  # bone name: the menu model the bone's node is (type 2)
        self.layers = {}  # node name: its render layer (what hangs under it takes it too)

    def bone(self, name, parent=None, pos=(0, 0, 0), yaw=0):
        if parent is None:
            pos = tuple(p + r for p, r in zip(pos, REST))
        self.bones.append((name, parent, pos, yaw))
        return name

    def piece(self, name, parent, model, pos=(0, 0, 0), yaw=0):
        # A piece is an entity of the scene model (names of entities may
        # repeat, bone names may not); an offset gets a bone of its own.
        if pos != (0, 0, 0) or yaw:
            parent = self.bone(name + "_at", parent, pos, yaw)
        self.pieces.append((name, parent, model))

    def stage(self, root, depth=6.0, width=12):
        self.piece(root + "_floor", root, "mdl_floor.tsm", (0, FLOOR_Y, 0))
        self.piece(root + "_backdrop", root, "mdl_backdrop.tsm", (0, FLOOR_Y, depth + 2))

    def write(self, folder, extra=()):
        model = "Resource/gui/3d/%s.tsm" % self.name
        write_model(os.path.join(GUI3D, self.name + ".tsm"), self.comment, bones=self.bones,
                    meshes=[(parent, name, ["none"], None) for name, parent, _m in self.pieces], extra=extra)
        lines = [HEADER.rstrip("\n"), "<!-- %s -->" % " ".join(self.comment), "<Scene>",
                 "\t<Camera type=\"%d\" name=\"%s\">" % (self.camera, model)]
        def layer(name):
            return " layer=\"%d\"" % self.layers[name] if name in self.layers else ""
        for name, _parent, _pos, _yaw in self.bones:
            if name in self.models:
                lines.append("\t\t<Node type=\"2\" name=\"%s\" model=\"Resource/gui/3d/%s\" render=\"true\" "
                             "update=\"true\"%s/>" % (name, self.models[name], layer(name)))
            else:
                lines.append("\t\t<Node type=\"1\" name=\"%s\"%s/>" % (name, layer(name)))
        seen = set()
        for name, _parent, piece in self.pieces:
            if name in seen:
                continue
            seen.add(name)
            lines.append("\t\t<Node type=\"2\" name=\"%s\" model=\"Resource/gui/3d/%s\" render=\"true\" "
                         "update=\"true\"/>" % (name, piece))
        lines += ["\t</Camera>", "</Scene>"]
        with open(os.path.join(folder, self.name + ".xml"), "w") as f:
            f.write("\n".join(lines) + "\n")


def figure_place(s, name, parent, x, z, pedestal=True):
    s.bone(name, parent, (x, FLOOR_Y, z), 180)
    if pedestal:
        s.piece(name.replace("_node", "") + "_pedestal", parent, "mdl_pedestal.tsm", (x, FLOOR_Y, z))


def character():
    # Slots across on the floor below the eye, spaced as the screen's own tree.
    s = Scene("scn_character", 0, ["The character screen: three slots, each with its figure place, the free",
                                   "place, two turning arrows; the row of default figures and the creation",
                                   "arrows behind."])
    root = s.bone("character_root", None, (0, FLOOR_Y, 8))
    s.piece("character_floor", root, "mdl_floor.tsm", (0, 0, -4))
    s.piece("character_backdrop", root, "mdl_backdrop.tsm", (0, 0, 14))
    for i in range(3):
        x = 3.0 * (i - 1)
        s.bone("player%d_select_node" % i, root, (x, 0, 0), 180)
        s.piece("player%d_pedestal" % i, root, "mdl_pedestal.tsm", (x, 0, 0))
        empty = s.bone("empty%d_select_node" % i, root, (x, 0, 0))
        s.piece("empty", empty, "mdl_empty.tsm")
        arrows = s.bone("arrow%d_select_node" % i, root, (x, 0, 0))
        # The chosen slot's mark: a gold ring on its stand, shown with the
        # slot's arrows.
        s.piece("select_mark", arrows, "mdl_ring.tsm")
        # Low beside the stand: at the figures' waist they stood, seen from
        # the camera, over the legs of the back row's figures. Near the
        # figure: 1.2 off, the outer slots' outer arrows lay past the
        # window's edges (a stub at x 0 and only one arrow seen).
        for side, dx in (("l", -SLOT_ARROW_X), ("r", SLOT_ARROW_X)):
            holder = s.bone("arrow%d_select_%s_node" % (i, side), arrows, (dx, SLOT_ARROW_Y, 0))
            s.piece("arrow_select_%s" % side, holder, "mdl_arrow_%s.tsm" % side)
            s.piece("arrow_select_%s_on" % side, holder, "mdl_arrow_%s_on.tsm" % side)
    row = s.bone("default_row", root)
    for i in range(12):
        holder = s.bone("default_holder%d" % i, row, (2.0 * (i - 6), 0, 10))
        s.bone("default_player%d_node" % i, holder, (0, 0, 0), 180)
    make = s.bone("make_character_node", root)
    # Halfway to the next figures (2 apart): nearer them a figure's arm
    # stood under the arrow.
    for side, dx in (("l", -1.0), ("r", 1.0)):
        holder = s.bone("arrow_make_%s_node" % side, make, (dx, 1.0, 10))
        for kind in ("", "_on", "_gray"):
            s.piece("arrow_make_%s%s" % (side, kind), holder, "mdl_arrow_%s%s.tsm" % (side, kind))
    s.write(LOCAL3D)


# The room's places stand in one row across (seen from the room's camera
# place every figure and the plates over it keep a column of their own):
# each team's three from the middle out, the left team (even positions) on
# the left, a gap between the teams.
ROOM_PLACE_X = (0.95, 2.25, 3.55)
# The goalkeepers stand on the map preview's pitch behind the members, each
# in his own side's goal mouth, turned towards the pitch's middle: among the
# places, or facing the room as the members do, they read as members.
ROOM_KEEPER = (2.6, 0.5, 8)
ROOM_KEEPER_TURN = 60


def room_place_x(n):
    x = ROOM_PLACE_X[n // 2]
    return -x if n % 2 == 0 else x


def room():
    s = Scene("scn_room", 0, ["The room: six member places (even ones the left team), their plates and",
                              "marks, the two goalkeepers, the team signs and the three map places."])
    top = s.bone("room_root", None, (0, FLOOR_Y, 8))
    root = s.bone("room_node", top)
    s.piece("room_floor", root, "mdl_room_floor.tsm", (0, 0, -4))
    s.piece("room_backdrop", root, "mdl_room_backdrop.tsm", (0, 0, 10))
    for n in range(6):
        x = room_place_x(n)
        z = 0.0
        for fmt_name in ("player%d_room_node", "ready%d_room_node", "busy%d_room_node", "recruit%d_room_node",
                         "player%d_huwan_node", "player%d_arrow_node", "player%d_ring_node"):
            name = fmt_name % n
            s.bone(name, root, (x, 0, z), 180 if fmt_name.startswith("player%d_room") else 0)
            if fmt_name.startswith("recruit"):
                s.piece("recruit", name, "mdl_recruit.tsm")
            if fmt_name.endswith("ring_node"):
                s.piece("ring%d" % n, name, "mdl_ring.tsm")
            for mark, model in (("ready", "mdl_ready"), ("busy", "mdl_busy"), ("huwan", "mdl_captain"),
                                ("arrow", "mdl_own")):
                if "%s%%d" % mark in fmt_name or "_%s_" % mark in fmt_name:
                    s.piece("%s_mark%d" % (mark, n), name, model + ".tsm")
        # The name plate clear over the tallest hair (its name hangs under
        # the icons' row), the marks above its icons.
        s.bone("player%d_name_node" % n, root, (x, 2.45, z))
    for i in range(2):
        side = -1 if i == 0 else 1
        s.bone("goalkeeper%d_node" % i, root, (ROOM_KEEPER[0] * side, ROOM_KEEPER[1], ROOM_KEEPER[2]),
               180 + ROOM_KEEPER_TURN * side)
        # The team's sign over its middle place, its board above the plates
        # (its post behind the figure).
        s.piece("room_paizi%d" % i, root, "mdl_sign%d.tsm" % i, (ROOM_PLACE_X[1] * side, 0.9, 0.5))
    # The map's three preview places behind the members, tipped towards the
    # room's low camera so that the pitch and the land on their tops show
    # (level, only their front edges did).
    for side, x in (("l", -4.0), ("m", 0.0), ("r", 4.0)):
        holder = s.bone(side + "_node", root, (x, 0.5, 8), (-40, 0, 0))
        s.bone("land_%s_node" % side, holder)
        if side != "m":
            s.bone("map_%s_node" % side, holder)
    s.write(GUI3D)


# The menu cameras' view (GUISystem): 40 degrees high, 4:3, looking along +z
# from their place; the menus' figures stand about this tall.
FOV_TAN = 0.36397023  # tan(20 degrees)
FIGURE_HEIGHT = 1.8


def band_place(camera, cx, top, bottom):
    """Where a figure's feet go (relative to a scene root at REST) so that,
    seen from the camera place, it stands centred on GUI column cx of the
    800 x 600 layout, its head at row top and its feet at row bottom."""
    dz = 300.0 * FIGURE_HEIGHT / ((bottom - top) * FOV_TAN)
    dy = (300.0 - bottom) * dz * FOV_TAN / 300.0
    dx = (cx - 400.0) * dz * FOV_TAN * (4.0 / 3.0) / 400.0
    world = (camera[0] + dx, camera[1] + dy, camera[2] + dz)
    return tuple(round(w - r, 2) for w, r in zip(world, REST))


def panel_figure(name, comment, root_name, place, camera, band):
    """A list's info figure drawn over its panel (render layer 825) in the
    free band the panel's texts leave it; no pedestal, it stands in the
    panel, not on the stage."""
    s = Scene(name, 2, comment)
    root = s.bone(root_name)
    s.stage(root)
    s.bone(place, root, band_place(camera_places()[camera], *band), 180)
    s.write(GUI3D)


def single(name, camera, comment, place, x=-1.0, extra=None, z=5):
    s = Scene(name, camera, comment)
    root = s.bone(name.replace("scn_", "") + "_root")
    s.stage(root)
    figure_place(s, place, root, x, z)
    if extra:
        extra(s, root)
    s.write(GUI3D)


def scenes():
    # The turning item stands beside the figure at its chest, a metre
    # behind it, seen from the show camera's place round GUI pixel
    # (530, 330): between the screens' panels (the item shop's try slots)
    # and the room the figure stands in, inside the preview window the
    # screens' layouts draw there (474-586 x 268-392), where every preview
    # (0.7 high, 0.6 across as it turns) turns clear of both.
    def shop_extra(s, root):
        s.bone("show_node", root, (1.25, -0.3, 6.0))
        s.bone("show_shop_node", root, (1.25, -0.3, 6.0))  # the item shop's and the lottery's turntable
        # The lottery's ball rolls above that window, left of the figure:
        # the won item turns in the window once the ball has stopped.
        s.bone("lottery_node", root, (0.84, 0.3, 4.2))
    # The shop screens' panels cover the left: the figure stands right of
    # them, far enough back that its feet stay above the screens' Back
    # button in the bottom right corner.
    single("scn_shop", 2, ["The shop scene of the shop, backpack, wardrobe, store, coach, lottery,",
                           "skill, emblem and level-up screens: the figure, the item turntable and",
                           "the lottery ball's place."], "player_shop_node", x=2.35, z=6.2, extra=shop_extra)
    # The friend list's info panel (528-784 x 60-420) keeps its right column
    # from the birthday row down to the level row for the figure.
    panel_figure("scn_friendlist", ["The friend list: the chosen player's figure."], "friendlist_root",
                 "friendlist_player_node", "friendlist", (722, 148, 330))
    # The player list's info panel (440-704 x 90-510) leaves the band between
    # its comment (to row 208) and its statistics (from row 321).
    panel_figure("scn_userlist", ["The player list: the chosen player's figure."], "userlist_root",
                 "uerlist_player_node", "userlist", (572, 214, 316))
    # The status screen's panel covers the whole window; its figure is drawn
    # over the panel (its render layer) in the free place left of the grade
    # bar, under the ability groups' last row, low enough that the tallest
    # hair stays clear of that row's numbers. It hangs under the camera the
    # screen moves to the friend list's place, not under camera 0, which
    # stands elsewhere in the room: from there it stood over the rows.
    panel_figure("scn_status", ["The status screen: the own figure."], "status_root",
                 "status_player_node", "friendlist", (488, 340, 488))
    # The club's two panels cover the window down to the menu bar: the
    # figure stands back behind them whole, its feet not under their foot.
    single("scn_club", 0, ["The club screen: the member or uniform figure."], "player_shop_node", x=1.4, z=6.5)

    star_gauge()
    s = Scene("scn_login", 0, ["The login screen's stage."])
    s.stage(s.bone("login_root"))
    s.write(GUI3D)
    # The own figure stands right of the room list's panel, in its idle cycle.
    # The stage belongs to the list's view, which the create panel turns off:
    # the ground preview stands before the sky.
    s = Scene("scn_roomlist", 0, ["The room list's stage: the own figure's place beside the list."])
    root = s.bone("roomlist_root")
    listed = s.bone("roomlist_list_node", root)
    s.stage(listed)
    figure_place(s, "player_roomlist_node", listed, 1.9, 5)
    # The create panel's ground preview: the node its two slides move and
    # the places of its two models, listed so their transforms are kept
    # (a node the scene does not list stands at its parent's place). From
    # the camera's create place the preview shows in the panel's window at
    # the lower right (its pitch around GUI pixel 600, 405).
    create = s.bone("roomlist_create_node", root)
    s.bone("map_create_node", create, (4.05, -2.55, 20.4))
    s.bone("land_create_node", create, (4.05, -3.15, 20.4))
    s.write(GUI3D)


# ---- The menu bar's star gauge ----

STAR_LENGTH = 600    # frames of "08_roomlist_xingxing_in": the time of a full gauge
STAR_DEPTH = 30.0    # far enough that the star camera's small move shifts it under a pixel or two
STAR_LAYER = 825     # over the menu bar's widgets (820), under the tips (830)
STAR_BODY = 20.0     # GUI pixels from the centre to a point: the picture's own star under it
STAR_RIM = 1.16      # the rim's outer points, a share of the body's
STAR_INNER = 0.45    # the inner corners, a share of the points (as the bar's picture)


def layout_rect(layout, name):
    """The GUI pixel rectangle (x, y, w, h) of a control of a layout on the
    800 x 600 reference; the layout's root spans it all."""
    import xml.etree.ElementTree as ET
    controls = {c.get("name"): c for c in ET.parse(layout).getroot().iter("control")}

    def rect(n):
        c = controls.get(n)
        if c is None:
            return (0.0, 0.0, 800.0, 600.0)
        px, py, pw, ph = rect(c.get("parent"))
        return (px + float(c.get("posX")) * pw, py + float(c.get("posY")) * ph,
                float(c.get("sizeX")) * pw, float(c.get("sizeY")) * ph)
    return rect(name)


def star_points(r, angle0=90.0):
    """The ten corners of a star of points r, counter-clockwise from the top
    point (x right, y up)."""
    out = []
    for k in range(10):
        a = math.radians(angle0 + 36.0 * k)
        rr = r if k % 2 == 0 else r * STAR_INNER
        out.append((rr * math.cos(a), rr * math.sin(a)))
    return out


def band_pieces(poly):
    """The polygon cut along the heights of its corners into pieces, each
    between two neighbouring heights and two of its edges: (y0, y1, the
    left edge's x at y0 and y1, the right edge's x at y0 and y1). Filled to
    a height, a piece below it is whole, one across it is cut there."""
    levels = sorted(set(round(y, 9) for _x, y in poly))
    edges = list(zip(poly, poly[1:] + poly[:1]))
    out = []
    for y0, y1 in zip(levels, levels[1:]):
        mid = (y0 + y1) / 2
        cuts = []
        for (ax, ay), (bx, by) in edges:
            if (ay - mid) * (by - mid) < 0:
                def x_at(y, ax=ax, ay=ay, bx=bx, by=by):
                    return ax + (bx - ax) * (y - ay) / (by - ay)
                cuts.append((x_at(mid), x_at(y0), x_at(y1)))
        cuts.sort()
        for left, right in zip(cuts[::2], cuts[1::2]):
            out.append((y0, y1, left[1], left[2], right[1], right[2]))
    return out


def star_gauge():
    """The menu bar's star gauge (the bar's scene "scn_star", camera 1): the
    star lies over the bar's big-star button, seen from the camera's places;
    "star_out_node" is its frame (an empty star and a rim round it, drawn
    after the fill and behind it, so the empty part shows where the fill is
    not), "star_in_node" its fill, cut by height into pieces whose top
    corners ride bones. "08_roomlist_xingxing_in" moves those bones: at
    time t the star is filled from its lowest point to the share
    t / STAR_LENGTH of its height, exactly inside its outline."""
    x, y, w, h = layout_rect(os.path.join(ROOT, "1033", "gui", "gui_layout_menu.xml"), "gui_menu_empty_bigstar")
    places = camera_places()
    eye = tuple((a + b) / 2 for a, b in zip(places["list"], places["star"]))
    unit = STAR_DEPTH * FOV_TAN / 300.0  # metres a GUI pixel at that depth
    centre = (eye[0] + (x + w / 2 - 400.0) * unit, eye[1] + (300.0 - (y + h / 2)) * unit, eye[2] + STAR_DEPTH)
    s = Scene("scn_star", 1, ["The menu bar's star gauge over its big-star button: the frame",
                              "(star_out_node) and the fill (star_in_node) the star points' time fills."])
    root = s.bone("star_root", None, tuple(c - r for c, r in zip(centre, REST)))
    s.layers[root] = STAR_LAYER
    s.models[s.bone("star_out_node", root)] = "mdl_star_frame.tsm"
    s.models[s.bone("star_in_node", root)] = "mdl_star_fill.tsm"
    s.write(GUI3D)

    facing = (0, 0, -1)
    body = star_points(STAR_BODY * unit)
    rim = star_points(STAR_BODY * STAR_RIM * unit)
    # The rim's inner edge overlaps the body's a little: no seam between them.
    rim_in = star_points(STAR_BODY * 0.95 * unit)
    frame = Mesh()
    # The empty star a little behind the fill, the rim a little before it.
    base = len(frame.verts)
    frame.verts.append(((0, 0, 0.05), facing, (0.5, 0.5), []))
    for px, py in body:
        frame.verts.append(((px, py, 0.05), facing, (0.5, 0.5), []))
    for k in range(10):
        frame.tris.append((0, base, base + 1 + k, base + 1 + (k + 1) % 10))
    for k in range(10):
        a, b = rim_in[k], rim_in[(k + 1) % 10]
        c, d = rim[(k + 1) % 10], rim[k]
        frame.quad(1, [(a[0], a[1], -0.05), (b[0], b[1], -0.05), (c[0], c[1], -0.05), (d[0], d[1], -0.05)],
                   facing, [(0, 0), (1, 0), (1, 1), (0, 1)], [[]] * 4)
    write_model(os.path.join(GUI3D, "mdl_star_frame.tsm"),
                ["The star gauge's frame: the empty star and its rim."],
                meshes=[("-", "star_frame", ["star_empty", "star_rim"], frame)])

    low, high = min(py for _x, py in body), max(py for _x, py in body)

    def time_at(level):
        return STAR_LENGTH * (level - low) / (high - low)
    fill, bones, tracks = Mesh(), [], []
    for n, (y0, y1, l0, l1, r0, r1) in enumerate(band_pieces(body)):
        tl, tr = "fill%d_l" % n, "fill%d_r" % n
        bones += [(tl, None, (l1, y1, 0), 0), (tr, None, (r1, y1, 0), 0)]
        fill.quad(0, [(l0, y0, 0), (r0, y0, 0), (r1, y1, 0), (l1, y1, 0)], facing,
                  [(0, 1), (1, 1), (1, 0), (0, 0)], [[], [], [(tr, 1.0)], [(tl, 1.0)]])
        # Below the piece its top corners lie on its bottom ones; across it
        # they climb its edges; above it they stay at its top.
        for bone, (bx0, bx1) in ((tl, (l0, l1)), (tr, (r0, r1))):
            keys = [(0, bx0, y0), (time_at(y0), bx0, y0), (time_at(y1), bx1, y1), (STAR_LENGTH, bx1, y1)]
            tracks.append((bone, keys))
    write_model(os.path.join(GUI3D, "mdl_star_fill.tsm"),
                ["The star gauge's fill: the star in pieces by height, each piece's top",
                 "corners on bones of their own (\"08_roomlist_xingxing_in\" moves them)."],
                bones=bones, meshes=[("-", "star_fill", ["star_fill"], fill)])
    out = ["ybanim 1", "# The menu bar's star gauge: at time t the star is filled to t / %d of its height."
           % STAR_LENGTH, "anim 08_roomlist_xingxing_in %d 0" % STAR_LENGTH]
    for bone, keys in tracks:
        out.append("track " + bone)
        for t, kx, ky in keys:
            out.append("pose %s %s %s 0" % (fmt(t), fmt(kx), fmt(ky)))
    out.append("end")
    with open(os.path.join(GUI3D, "08_roomlist_xingxing_in.anim"), "w") as f:
        f.write("\n".join(out) + "\n")
    for name, rgb in (("star_empty", (48, 54, 78)), ("star_rim", (120, 78, 12)), ("star_fill", (255, 204, 40))):
        bmp(os.path.join(GUI3D, name + ".bmp"), 4, 4, solid(rgb))


def menu_figure():
    """The skeleton of the menu figures: the field player's bones and body."""
    src = os.path.join(ROOT, "character", "player")
    with open(os.path.join(src, "player.model")) as f:
        lines = [l.rstrip("\n") for l in f]
    out = ["ybmodel 1", "# The menu figures' skeleton \"PlayerOrigin\": the field player's bones and",
           "# body (written from Resource/character/player/player.model)."]
    for line in lines[1:]:
        tok = line.split()
        if not tok or tok[0] == "#":
            continue
        if tok[0] == "anims":
            line = "anims " + os.path.relpath(os.path.join(src, tok[1]), GUI3D)
        out.append(line)
    with open(os.path.join(GUI3D, "PlayerOrigin.model"), "w") as f:
        f.write("\n".join(out) + "\n")
    for name in sorted(os.listdir(src)):
        if name.endswith(".bmp"):
            shutil.copyfile(os.path.join(src, name), os.path.join(GUI3D, name))


# ---- Camera moves ----

CAMERA_FRAMES = 15  # half speed: one second per move


def camera_places():
    """Where each named view puts its camera node (its rest place REST is scene.tsm's bind).
    From "room" the room's row of places fills the window between the menu
    bar's room buttons (their team signs' boards below them, about row 83)
    and the chat panel's top at row 336 (their feet and the free places'
    pads above it, about row 327): the chat at the left covers none of the
    left team's places."""
    places = {"list": (0, 1.5, -8), "login": (0, 1.7, -8.6), "mid": (0, 1.6, -8.4),
              "create": (-0.8, 1.5, -7.6), "room": (0, 0.3, -12.9), "shop": (0.6, 1.4, -7.2),
              "star": (0, 1.5, -7.8), "show": (0.4, 1.4, -7.4), "friendlist": (0.5, 1.5, -7.6),
              "userlist": (0.5, 1.5, -7.6), "select": (0, 1.5, -8.2)}
    # Close in front of a slot's figure, of a default figure in the row
    # behind, and nearer still while its name is typed (the character
    # scene's places, seen from REST).
    for i in range(3):
        places["player%d" % i] = (3.0 * (i - 1), 1.0, -4.5)
    for i in range(12):
        places["default%d" % i] = (2.0 * (i - 6), 1.0, 5.5)
        places["name%d" % i] = (2.0 * (i - 6) + 0.5, 0.9, 6.5)
    return places


def camera_moves():
    """(name, camera, from, to) of every move the screens play."""
    moves = [("camera_show", 2, "list", "show"), ("camera_friendlist", 2, "list", "friendlist"),
             ("camera_userlist", 2, "list", "userlist"), ("camera_star", 1, "list", "star"),
             ("camera_list_shop", 0, "list", "shop"), ("camera_list_create", 0, "list", "create"),
             ("camera_create_room", 0, "create", "room"), ("camera_login", 0, "login", "list"),
             ("camera_room", 0, "list", "room"), ("camera_list_room", 0, "room", "list"),
             ("camera_list_mid", 0, "list", "mid"),
             ("camera0_test", 0, "list", "list")]
    for p in range(3):
        player = "player%d" % p
        moves += [("camera_player%d_list" % p, 0, player, "list"), ("camera_character_%02d" % p, 0, "list", player),
                  ("camera_select_mid_player%d" % p, 0, "select", "mid"), ("camera_mid_player%d" % p, 0, "mid", player),
                  ("camera_player%d_mid" % p, 0, player, "mid"), ("camera_login_player%d" % p, 0, "login", player)]
        for d in range(12):
            moves += [("camera_name%d_player%d" % (d, p), 0, "name%d" % d, player),
                      ("camera_default%d_player%d" % (d, p), 0, "default%d" % d, player)]
    for d in range(12):
        moves.append(("camera_default%d_name%d" % (d, d), 0, "default%d" % d, "name%d" % d))
        if d < 11:
            moves.append(("camera_default%d_default%d" % (d, d + 1), 0, "default%d" % d, "default%d" % (d + 1)))
    return moves


def arrow_moves():
    """The creation arrows follow the chosen default figure, each move a file
    of its own name in Resource/gui/3d (the screen plays them on the scene's
    "make_character_node"): "arrow<i>_make" holds the node before figure i,
    "arrow<i>_arrow<i+1>_make" carries it from figure i to the next, as long
    as the camera's move (the figures stand 2 apart, figure 6 at the node's
    rest place)."""
    def write(name, x0, x1):
        text = ["ybanim 1", "anim %s %d 0" % (name, CAMERA_FRAMES), "track make_character_node",
                "pose 0 %s 0 0" % fmt(x0), "pose %d %s 0 0" % (CAMERA_FRAMES, fmt(x1)), "end"]
        with open(os.path.join(ROOT, "gui", "3d", name + ".anim"), "w") as f:
            f.write("\n".join(text) + "\n")
    for i in range(12):
        write("arrow%d_make" % i, 2.0 * (i - 6), 2.0 * (i - 6))
        if i < 11:
            write("arrow%d_arrow%d_make" % (i, i + 1), 2.0 * (i - 6), 2.0 * (i - 5))


def ground_change():
    """The room's ground change ("room_groundinfo" on its "room_node", a file
    of that name in Resource/gui/3d): the room sinks out of the camera's
    view while its map is swapped and rises again (the screen plays it
    forwards, then backwards from its end)."""
    text = ["ybanim 1", "anim room_groundinfo %d 0" % CAMERA_FRAMES, "track room_node",
            "pose 0 0 0 0", "pose %d 0 -3 0" % CAMERA_FRAMES, "end"]
    with open(os.path.join(ROOT, "gui", "3d", "room_groundinfo.anim"), "w") as f:
        f.write("\n".join(text) + "\n")


def cameras():
    places = camera_places()
    out = ["ybanim 1"]
    for name, camera, start, end in camera_moves():
        if name == "camera0_test":
            continue  # scene.tsm keeps its own
        out += ["anim %s %d 0" % (name, CAMERA_FRAMES), "track camera%d_node" % camera]
        for t, place in ((0, start), (CAMERA_FRAMES, end)):
            out.append("pose %d %s" % (t, " ".join(fmt(v) for v in places[place])))
        out.append("end")
    gui = os.path.join(ROOT, "gui")
    with open(os.path.join(gui, "menu_cameras.anim"), "w") as f:
        f.write("\n".join(out) + "\n")
    scene = os.path.join(gui, "scene.tsm")
    with open(scene) as f:
        lines = f.read().splitlines()
    if "anims menu_cameras.anim" not in lines:
        at = max(i for i, l in enumerate(lines) if l.startswith("bone ")) + 1
        lines.insert(at, "anims menu_cameras.anim")
        with open(scene, "w") as f:
            f.write("\n".join(lines) + "\n")


# ---- The create panel's ground previews ----

# Per map id: the pitch's two grass stripes and the land around it.
GROUNDS = {1: ((60, 150, 60), (50, 135, 50), (150, 60, 50)),     # brick streets
           2: ((210, 190, 130), (195, 175, 115), (235, 215, 160)),  # beach sand
           3: ((70, 140, 70), (60, 125, 60), (130, 125, 115)),    # temple stone
           4: ((55, 145, 75), (45, 130, 65), (70, 70, 80)),       # city asphalt
           5: ((80, 165, 80), (70, 150, 70), (90, 120, 70)),      # practice lawn
           6: ((60, 140, 70), (50, 125, 60), (60, 90, 150)),      # river bank
           7: ((205, 180, 120), (190, 165, 105), (120, 120, 130)),  # beach street
           8: ((65, 150, 80), (55, 135, 70), (140, 95, 60)),      # wooden decks
           9: ((70, 155, 65), (60, 140, 55), (200, 180, 140)),    # arena sandstone
           10: ((75, 160, 70), (65, 145, 60), (130, 95, 60))}     # training dirt
DEFAULT_GROUND = ((70, 150, 70), (60, 135, 60), (110, 110, 110))


def ground_pictures(folder, pitch_tex, land_tex, grass, grass2, land):
    """A preview's pitch picture (64 x 40: stripes, the touch lines, the
    half-way line and circle, and the two goal areas) and its land's
    (16 x 16 checks)."""
    def pitch_pixel(x, y):
        line = (x in (1, 62) or y in (1, 38) or x == 32 or
                (abs(((x - 32) ** 2 + (y - 20) ** 2) ** 0.5 - 6) < 0.6) or
                (x in (8, 55) and 12 <= y <= 28) or (y in (12, 28) and (x <= 8 or x >= 55)))
        return (245, 245, 245, 255) if line else (grass if (x // 8) % 2 else grass2) + (255,)
    bmp(os.path.join(folder, pitch_tex + ".bmp"), 64, 40, pitch_pixel)
    bmp(os.path.join(folder, land_tex + ".bmp"), 16, 16,
        lambda x, y: tuple(max(0, c - 12) for c in land) + (255,) if (x // 4 + y // 4) % 2 else land + (255,))


def preview_folders():
    """(map id, folder) of every map of the map table with a create preview."""
    import xml.etree.ElementTree as ET
    out = []
    for m in ET.parse(os.path.join(ROOT, "1033", "maps.xml")).getroot().iter("Map"):
        folder = m.get("PreViewCreate", "")
        if not folder or not folder.startswith("./Resource/"):
            continue
        out.append((int(m.get("Id")), os.path.join(ROOT, folder[len("./Resource/"):].strip("/"))))
    return out


def create_previews():
    """Each map's two preview models: "map.tsm", the pitch with its lines,
    raised towards the viewer, and "land_map.tsm", the ground it lies on;
    both are placed by the room list scene's map_create_node and
    land_create_node (0.6 apart), so the pitch lies on the land's top."""
    def tilt(p):
        x, y, z = p
        return (x, y + 0.4 * z, z)

    for map_id, folder in preview_folders():
        os.makedirs(folder, exist_ok=True)
        grass, grass2, land = GROUNDS.get(map_id, DEFAULT_GROUND)
        pitch_tex, land_tex = "create_pitch_%02d" % map_id, "create_land_%02d" % map_id
        pitch = Mesh()
        pitch.quad(0, [tilt(c) for c in [(-1.3, 0.02, -0.85), (1.3, 0.02, -0.85), (1.3, 0.02, 0.85),
                                          (-1.3, 0.02, 0.85)]],
                   (0, 1, 0), [(0, 1), (1, 1), (1, 0), (0, 0)], [[]] * 4)
        write_model(os.path.join(folder, "map.tsm"), ["The create panel's preview of map %d: its pitch." % map_id],
                    meshes=[("-", "pitch", [pitch_tex], pitch)])
        ground = Mesh()
        lo, hi = (-1.7, -0.5, -1.15), (1.7, 0.6, 1.15)
        ground.box(0, lo, hi, rigid_root)
        ground.verts = [(tilt(p), n, uv, w) for p, n, uv, w in ground.verts]
        write_model(os.path.join(folder, "land_map.tsm"), ["The create panel's preview of map %d: the land." % map_id],
                    meshes=[("-", "land", [land_tex], ground)])
        ground_pictures(folder, pitch_tex, land_tex, grass, grass2, land)


# ---- The room's and the result's map previews ----

# Per map id: what stands on the two side lands (boxes (lo, hi, colour)):
# the map's own landmarks, so the preview behind the podium tells the
# ground that was played.
BRICK, STONE, ROOF, PALM, LEAF, WATER, GLASS, WOOD, SAND, WHITE = (
    (170, 70, 50), (150, 145, 135), (120, 40, 35), (125, 85, 45), (40, 150, 60), (60, 110, 200),
    (140, 170, 200), (150, 100, 55), (225, 205, 150), (240, 240, 240))


def tower(x, z, w, h, colour, roof=None):
    out = [((x - w, 0, z - w), (x + w, h, z + w), colour)]
    if roof:
        out.append(((x - w * 1.4, h, z - w * 1.4), (x + w * 1.4, h + 0.15, z + w * 1.4), roof))
    return out


def palm(x, z):
    return [((x - 0.08, 0, z - 0.08), (x + 0.08, 1.6, z + 0.08), PALM),
            ((x - 0.5, 1.5, z - 0.5), (x + 0.5, 1.75, z + 0.5), LEAF)]


def pagoda(x, z):
    out = []
    for k, w in enumerate((0.7, 0.55, 0.4)):
        y = k * 0.7
        out += [((x - w, y, z - w), (x + w, y + 0.5, z + w), STONE),
                ((x - w - 0.25, y + 0.5, z - w - 0.25), (x + w + 0.25, y + 0.7, z + w + 0.25), ROOF)]
    return out


def water(x0, x1):
    return [((x0, 0, -1.6), (x1, 0.05, 1.6), WATER)]


LANDMARKS = {
    1: (tower(-1.2, 0, 0.5, 1.8, BRICK, ROOF) + tower(0.4, 0.6, 0.4, 1.2, BRICK, ROOF),
        tower(1.0, 0, 0.5, 2.0, BRICK, ROOF) + tower(-0.5, -0.5, 0.35, 1.0, BRICK, ROOF)),
    2: (water(-2.0, -0.6) + palm(0.2, 0.3) + palm(-0.2, -0.8), water(0.6, 2.0) + palm(-0.3, 0.2) + palm(0.3, -0.9)),
    3: (pagoda(-0.9, 0), pagoda(0.9, 0) + tower(-0.6, 0.8, 0.15, 0.9, STONE)),
    4: (tower(-1.0, 0, 0.4, 3.2, GLASS) + tower(0.3, 0.5, 0.35, 2.4, GLASS),
        tower(1.0, 0, 0.45, 3.6, GLASS) + tower(-0.3, -0.6, 0.3, 2.0, GLASS)),
    5: ([((x, 0, -1.4), (x + 0.08, 0.6, 1.4), WHITE) for x in (-1.6, -0.8)],
        [((x, 0, -1.4), (x + 0.08, 0.6, 1.4), WHITE) for x in (0.8, 1.6)]),
    6: (water(-2.0, -0.4) + [((-1.6, 0.05, -0.3), (-0.6, 0.35, 0.3), WOOD)],
        tower(0.8, 0, 0.5, 1.4, BRICK, ROOF) + [((-0.6, 0.02, -1.6), (0.2, 0.06, 1.6), STONE)]),
    7: (tower(-1.0, 0, 0.5, 1.0, SAND, ROOF) + palm(0.3, 0.5), tower(1.0, 0.2, 0.55, 1.1, SAND, ROOF) + palm(-0.4, -0.6)),
    8: (tower(-1.0, 0, 0.55, 1.2, WOOD, ROOF) + tower(0.2, 0.6, 0.35, 0.8, WOOD, ROOF),
        tower(1.0, 0, 0.55, 1.3, WOOD, ROOF)),
    9: ([((-2.0, 0, -1.5), (-1.4, 1.6, 1.5), SAND), ((-1.4, 0, 1.0), (0.0, 1.2, 1.5), SAND)],
        [((1.4, 0, -1.5), (2.0, 1.6, 1.5), SAND), ((0.0, 0, 1.0), (1.4, 1.2, 1.5), SAND)]),
    10: ([((x, 0, z), (x + 0.2, 0.35, z + 0.2), (240, 120, 30)) for x, z in ((-1.5, -0.5), (-0.9, 0.3), (-0.3, -0.4))],
         tower(0.9, 0, 0.45, 0.9, WOOD, ROOF) + [((x, 0, -1.4), (x + 0.08, 0.6, 1.4), WHITE) for x in (-0.4,)]),
}


def room_preview_folders():
    """(map id, folder) of every map of the map table with a room preview."""
    import xml.etree.ElementTree as ET
    out = []
    for m in ET.parse(os.path.join(ROOT, "1033", "maps.xml")).getroot().iter("Map"):
        folder = m.get("PreViewRoom", "")
        if folder.startswith("./Resource/"):
            out.append((int(m.get("Id")), os.path.join(ROOT, folder[len("./Resource/"):].strip("/"))))
    return out


def room_previews():
    """Each map's five preview models, placed by the nodes l_node, m_node and
    r_node of the room's and the result's scenes: "land_map_m.tsm", the
    pitch on its land in the middle; "land_map_l.tsm" and "land_map_r.tsm",
    the land at either side; "room_map_l.tsm" and "room_map_r.tsm", the
    map's landmarks standing on the side lands. Each model's pictures lie
    in its folder, named by the map id so two previews never share one."""
    for map_id, folder in room_preview_folders():
        os.makedirs(folder, exist_ok=True)
        grass, grass2, land = GROUNDS.get(map_id, DEFAULT_GROUND)
        tag = "%02d" % map_id
        land_tex, pitch_tex = "room_land_" + tag, "room_pitch_" + tag
        middle = Mesh()
        middle.box(0, (-3.4, -0.6, -2.0), (3.4, 0.0, 2.0), rigid_root)
        middle.quad(1, [(-2.9, 0.02, -1.7), (2.9, 0.02, -1.7), (2.9, 0.02, 1.7), (-2.9, 0.02, 1.7)],
                    (0, 1, 0), [(0, 1), (1, 1), (1, 0), (0, 0)], [[]] * 4)
        write_model(os.path.join(folder, "land_map_m.tsm"),
                    ["The map preview of map %d behind the room and the result: the pitch on its land." % map_id],
                    meshes=[("-", "land_m", [land_tex, pitch_tex], middle)])
        for side, sign in (("l", -1), ("r", 1)):
            ground = Mesh()
            ground.box(0, (-2.2, -0.6, -1.8), (2.2, 0.0, 1.8), rigid_root)
            write_model(os.path.join(folder, "land_map_%s.tsm" % side),
                        ["The map preview of map %d: the land at the %s." % (map_id, "left" if sign < 0 else "right")],
                        meshes=[("-", "land_" + side, [land_tex], ground)])
            marks = Mesh()
            colours = []
            for lo, hi, colour in LANDMARKS.get(map_id, ((), ()))[0 if sign < 0 else 1]:
                if colour not in colours:
                    colours.append(colour)
                marks.box(colours.index(colour), lo, hi, rigid_root)
            names = ["room_mark_%s_%s%d" % (tag, side, i) for i in range(len(colours))]
            write_model(os.path.join(folder, "room_map_%s.tsm" % side),
                        ["The map preview of map %d: its landmarks on the %s land." %
                         (map_id, "left" if sign < 0 else "right")],
                        meshes=[("-", "marks_" + side, names, marks if colours else None)])
            for name, colour in zip(names, colours):
                bmp(os.path.join(folder, name + ".bmp"), 4, 4, solid(colour))
        ground_pictures(folder, pitch_tex, land_tex, grass, grass2, land)


# ---- Item previews ----

def dds(path, w, h, rgb):
    """An uncompressed 32-bit DDS of one colour."""
    flags = 0x1 | 0x2 | 0x4 | 0x1000
    pf = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<I", 124) + struct.pack("<IIIIII", flags, h, w, w * 4, 0, 0) + b"\0" * 44 + pf + \
        struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    pixel = bytes((rgb[2], rgb[1], rgb[0], 255))
    with open(path, "wb") as f:
        f.write(b"DDS " + header + pixel * (w * h))


def items():
    # Each item folder's part, preview and numbered texture come from
    # make_item_parts.py; the shared previews and skin tones are here.
    common = os.path.join(ROOT, "model", "Common")
    os.makedirs(common, exist_ok=True)
    box = Mesh()
    box.box(0, (-0.35, -0.35, -0.35), (0.35, 0.35, 0.35), rigid_root)
    write_model(os.path.join(common, "set_box.model"), ["The preview of a set: a box with the set's icon."],
                meshes=[("-", "set_box", ["skinSet"], box)])
    face = Mesh()
    face.box(0, (-0.25, -0.3, -0.25), (0.25, 0.3, 0.25), rigid_root)
    face.box(1, (-0.2, -0.1, -0.27), (0.2, 0.2, -0.25), rigid_root)
    write_model(os.path.join(common, "PrevFace.model"), ["The preview of a face: a head with the expression."],
                meshes=[("-", "PrevFace", ["skinFace", "skinExpr"], face)])
    for tone, rgb in (("W", (240, 205, 175)), ("Y", (225, 190, 140)), ("B", (160, 110, 75)), ("D", (95, 65, 45))):
        dds(os.path.join(common, "body%s.dds" % tone), 4, 4, rgb)


if __name__ == "__main__":
    os.makedirs(LOCAL3D, exist_ok=True)
    piece_models()
    lottery_ball()
    menu_figure()
    character()
    room()
    scenes()
    cameras()
    arrow_moves()
    ground_change()
    create_previews()
    room_previews()
    items()
