#!/usr/bin/env python3
"""Writes the vertex data of the embedded models and their small textures.

The bones and mesh lines of each model stay as they are; every `vert` and
`tri` record is generated here from simple boxes, quads and a sphere placed
in the model's bind space, and written after its mesh line. Textures are
small BMP files beside the models. Run from the repository root:
    python3 tools/art/make_models.py
"""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resource")


def fmt(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Mesh:
    def __init__(self):
        self.verts = []  # (pos, normal, uv, weights[(bone, w)])
        self.tris = []   # (sub, a, b, c)

    def quad(self, sub, corners, normal, uvs, weights):
        base = len(self.verts)
        for p, uv, w in zip(corners, uvs, weights):
            self.verts.append((p, normal, uv, w))
        self.tris.append((sub, base, base + 1, base + 2))
        self.tris.append((sub, base, base + 2, base + 3))

    def box(self, sub, lo, hi, weight_of, uv_scale=1.0):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = [
            ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
            ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
            ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
            ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
            ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
            ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
        ]
        uvs = [(0, uv_scale), (uv_scale, uv_scale), (uv_scale, 0), (0, 0)]
        for n, c in faces:
            self.quad(sub, c, n, uvs, [weight_of(p) for p in c])

    def sphere(self, sub, centre, r, weights, rings=8, segs=12):
        base = len(self.verts)
        for i in range(rings + 1):
            th = math.pi * i / rings
            for j in range(segs + 1):
                ph = 2 * math.pi * j / segs
                n = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
                p = tuple(centre[k] + r * n[k] for k in range(3))
                self.verts.append((p, n, (j / segs, i / rings), weights))
        for i in range(rings):
            for j in range(segs):
                a = base + i * (segs + 1) + j
                b = a + segs + 1
                self.tris.append((sub, a, b, a + 1))
                self.tris.append((sub, a + 1, b, b + 1))

    def lines(self):
        out = []
        for p, n, uv, w in self.verts:
            rec = ["vert"] + [fmt(v) for v in p] + [fmt(v) for v in n] + [fmt(v) for v in uv]
            for bone, wt in w:
                rec += [bone, fmt(wt)]
            out.append(" ".join(rec))
        for t in self.tris:
            out.append("tri %d %d %d %d" % t)
        return out


def rigid(bone):
    return lambda p: [(bone, 1.0)]


def by_height(low_bone, high_bone, y_low, y_high):
    """Blends two bones along y: a limb bends where its ends meet."""
    def w(p):
        t = (p[1] - y_low) / (y_high - y_low) if y_high != y_low else 1.0
        t = max(0.0, min(1.0, t))
        if t <= 0.0:
            return [(low_bone, 1.0)]
        if t >= 1.0:
            return [(high_bone, 1.0)]
        return [(low_bone, 1.0 - t), (high_bone, t)]
    return w


def write_models(path, meshes):
    """Replaces the vertex data after each mesh line, in file order."""
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    out = []
    index = 0
    for line in lines:
        tok = line.split()
        if tok and tok[0] in ("vert", "tri"):
            continue
        out.append(line)
        if tok and tok[0] == "mesh":
            out.extend(meshes[index].lines())
            index += 1
    assert index == len(meshes), path
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def bmp(path, w, h, pixel):
    """32-bit BMP, bottom row first; pixel(x, y) gives (r, g, b, a), y from the top."""
    rows = []
    for y in range(h - 1, -1, -1):
        row = b""
        for x in range(w):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
        rows.append(row)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def solid(rgb):
    return lambda x, y: rgb + (255,)


def figure(spine, head, rh, lh, rf, lf, hip, feet_bones):
    """Body and face meshes of a figure; returns (body, face)."""
    body = Mesh()
    body.box(0, (-0.22, 0.95, -0.12), (0.22, 1.5, 0.12), by_height(hip, spine, 0.95, 1.1))
    for side, hand in ((1, rh), (-1, lh)):
        x0, x1 = sorted((side * 0.22, side * 0.34))
        body.box(0, (x0, 0.95, -0.06), (x1, 1.45, 0.06), by_height(hand, spine, 1.05, 1.4))
    body.box(1, (-0.2, 0.75, -0.11), (0.2, 0.95, 0.11), rigid(hip))
    for side, foot in ((1, rf), (-1, lf)):
        x0, x1 = sorted((side * 0.04, side * 0.19))
        leg = by_height(foot, hip, 0.1, 0.8) if feet_bones else rigid(hip)
        body.box(1, (x0, 0.1, -0.07), (x1, 0.8, 0.07), leg)
        body.box(2, (x0, 0.0, -0.08), (x1, 0.1, 0.2), rigid(foot) if feet_bones else rigid(hip))
    face = Mesh()
    face.box(0, (-0.12, 1.52, -0.12), (0.12, 1.8, 0.12), rigid(head))
    face.box(1, (-0.13, 1.8, -0.13), (0.13, 1.86, 0.13), rigid(head))
    return body, face


def players():
    folder = os.path.join(ROOT, "character", "player")
    body, face = figure("Bip01_Spine", "Bip01_Head", "Bip01_R_Hand", "Bip01_L_Hand", "Bip01_R_Foot",
                        "Bip01_L_Foot", "Bip01", True)
    write_models(os.path.join(folder, "player.model"), [body, face])
    bmp(os.path.join(folder, "skinUpper.bmp"), 8, 8, lambda x, y: (200, 30, 30, 255) if y != 3 else (240, 240, 240, 255))
    bmp(os.path.join(folder, "skinTrousers.bmp"), 8, 8, solid((245, 245, 245)))
    bmp(os.path.join(folder, "skinShoes.bmp"), 8, 8, solid((20, 20, 20)))
    bmp(os.path.join(folder, "skinHead.bmp"), 8, 8, solid((230, 185, 150)))
    bmp(os.path.join(folder, "skinHair.bmp"), 8, 8, solid((80, 50, 20)))
    bmp(os.path.join(folder, "skinAccFace.bmp"), 8, 8, solid((230, 185, 150)))

    gk = os.path.join(ROOT, "goalkeeper", "default")
    body, face = figure("Bip01_Spine", "Bip01_Head", "Bip01_R_Hand", "Bip01_L_Hand", None, None, "Bip01", False)
    write_models(os.path.join(gk, "gk_default.model"), [body, face])
    bmp(os.path.join(gk, "skinUpper.bmp"), 8, 8, solid((240, 200, 20)))
    bmp(os.path.join(gk, "skinTrousers.bmp"), 8, 8, solid((30, 30, 30)))
    bmp(os.path.join(gk, "skinShoes.bmp"), 8, 8, solid((20, 20, 20)))
    bmp(os.path.join(gk, "skinHead.bmp"), 8, 8, solid((230, 185, 150)))
    bmp(os.path.join(gk, "skinHair.bmp"), 8, 8, solid((30, 20, 10)))


def ball():
    folder = os.path.join(ROOT, "character", "ball")
    m = Mesh()
    m.sphere(0, (0, 0.2, 0), 0.2, [("ball", 1.0)])
    write_models(os.path.join(folder, "ball.model"), [m])
    bmp(os.path.join(folder, "mat_ball.bmp"), 8, 8,
        lambda x, y: (20, 20, 20, 255) if (x // 2 + y // 2) % 3 == 0 else (250, 250, 250, 255))


def stadium():
    folder = os.path.join(ROOT, "map", "default", "model")
    up = (0, 1, 0)
    w = rigid("ground")
    pitch = Mesh()
    pitch.quad(0, [(-13, 0, 22), (13, 0, 22), (13, 0, -22), (-13, 0, -22)], up,
               [(0, 11), (6.5, 11), (6.5, 0), (0, 0)], [w(None)] * 4)

    def line(x0, z0, x1, z1):
        pitch.quad(1, [(x0, 0.01, z1), (x1, 0.01, z1), (x1, 0.01, z0), (x0, 0.01, z0)], up,
                   [(0, 1), (1, 1), (1, 0), (0, 0)], [w(None)] * 4)
    line(-12.5, -0.05, 12.5, 0.05)           # halfway line
    line(-12.5, -20.05, 12.5, -19.95)        # goal lines
    line(-12.5, 19.95, 12.5, 20.05)
    line(-12.55, -20.0, -12.45, 20.0)        # touchlines
    line(12.45, -20.0, 12.55, 20.0)
    line(-0.3, -0.3, 0.3, 0.3)               # centre spot
    # The stands, each a model of its own about its template place (the
    # scene's objects, which the cameras fade when they hide the view):
    # the sides along the touchlines, the ends behind the goals.
    ws = rigid("stand")
    for name, lo, hi in (("default_stand_side", (-1.4, 0, -25), (1.4, 3, 25)),
                         ("default_stand_end", (-13.2, 0, -1.4), (13.2, 3, 1.4))):
        stand = Mesh()
        stand.box(0, lo, hi, ws, uv_scale=4)
        stand.box(1, (lo[0], 3, lo[2]), (hi[0], 3.4, hi[2]), ws, uv_scale=4)
        write_models(os.path.join(folder, name + ".model"), [stand])
    goals = []
    for bone, flip in (("goal0", False), ("goal1", True)):
        g = Mesh()
        wg = rigid(bone)

        def place(p, flip=flip, z0=(-20 if not flip else 20)):
            x, y, z = p
            return (-x, y, z0 - z) if flip else (x, y, z0 + z)

        def gbox(sub, lo, hi):
            pts = [place(lo), place(hi)]
            lo2 = tuple(min(a, b) for a, b in zip(*pts))
            hi2 = tuple(max(a, b) for a, b in zip(*pts))
            g.box(sub, lo2, hi2, wg)
        gbox(0, (-2.06, 0, -0.06), (-1.94, 2.46, 0.06))
        gbox(0, (1.94, 0, -0.06), (2.06, 2.46, 0.06))
        gbox(0, (-2.06, 2.34, -0.06), (2.06, 2.46, 0.06))
        net = [((-2, 0, -1.5), (2, 0, -1.5), (2, 2.4, -1.5), (-2, 2.4, -1.5)),
               ((-2, 2.4, 0), (2, 2.4, 0), (2, 2.4, -1.5), (-2, 2.4, -1.5)),
               ((-2, 0, 0), (-2, 0, -1.5), (-2, 2.4, -1.5), (-2, 2.4, 0)),
               ((2, 0, -1.5), (2, 0, 0), (2, 2.4, 0), (2, 2.4, -1.5))]
        for quad in net:
            g.quad(1, [place(p) for p in quad], (0, 0, 1), [(0, 4), (4, 4), (4, 0), (0, 0)], [wg(None)] * 4)
        goals.append(g)
    write_models(os.path.join(folder, "default_stadium.model"), [pitch] + goals)
    bmp(os.path.join(folder, "mat_grass.bmp"), 16, 16, lambda x, y: (40, 140, 50, 255) if y < 8 else (50, 160, 60, 255))
    bmp(os.path.join(folder, "mat_lines.bmp"), 4, 4, solid((250, 250, 250)))
    bmp(os.path.join(folder, "mat_stands.bmp"), 8, 8, solid((110, 110, 120)))
    bmp(os.path.join(folder, "mat_seats.bmp"), 8, 8, lambda x, y: (30, 60, 160, 255) if x % 2 else (40, 80, 190, 255))
    bmp(os.path.join(folder, "mat_goal.bmp"), 4, 4, solid((250, 250, 250)))
    bmp(os.path.join(folder, "mat_net.bmp"), 8, 8, lambda x, y: (230, 230, 230, 255) if x == 0 or y == 0 else (0, 0, 0, 0))


def map_props():
    """The default map's placed objects. The corner flag ("default_flag",
    the map's flags that the missions' gates are): a white pole on the bone
    "pole" and a bright cloth on the bone "cloth" at its top, which the
    flag's wave turns."""
    folder = os.path.join(ROOT, "map", "default", "model")
    cloth = Mesh()
    cloth.box(0, (0.03, 0.95, -0.02), (0.6, 1.45, 0.02), rigid("cloth"))
    pole = Mesh()
    pole.box(0, (-0.035, 0, -0.035), (0.035, 1.5, 0.035), rigid("pole"))
    write_models(os.path.join(folder, "default_flag.model"), [cloth, pole])
    bmp(os.path.join(folder, "mat_flag.bmp"), 4, 4, solid((250, 120, 20)))
    # The advertising board beside the pitch ("default_board"): a panel 6
    # wide and 1 high, white with a blue band.
    board = Mesh()
    board.box(0, (-3, 0, -0.1), (3, 1, 0.1), rigid("board"))
    write_models(os.path.join(folder, "default_board.model"), [board])
    bmp(os.path.join(folder, "mat_board.bmp"), 16, 8,
        lambda x, y: (40, 90, 200, 255) if 3 <= y <= 4 else (240, 240, 240, 255))
    # The item crate a mission puts on the pitch ("default_crate", the
    # props of a mission's grid cell): a cube 0.6 a side, wood with a dark
    # frame round each face.
    crate = Mesh()
    crate.box(0, (-0.3, 0, -0.3), (0.3, 0.6, 0.3), rigid("crate"))
    write_models(os.path.join(folder, "default_crate.model"), [crate])
    bmp(os.path.join(folder, "mat_crate.bmp"), 8, 8,
        lambda x, y: (90, 55, 25, 255) if x in (0, 7) or y in (0, 7) else (200, 140, 70, 255))


def river_street():
    """The river map's street beyond the east end ("river_street"), placed
    with the stadium at the template's main_pos (turned a quarter, so the
    model's x is the world's -z and its z the world's x): the pavement
    the players walk onto behind the end wall (world x 22 to 30, z -13 to
    13) and the road the cars cross (world x 30 to 37, z 70 to -170), as
    the map's collision lays them."""
    folder = os.path.join(ROOT, "map", "river", "model")
    path = os.path.join(folder, "river_street.model")
    with open(path, "w") as f:
        f.write("ybmodel 1\n"
                "# The river map's street: the pavement behind the east end wall and\n"
                "# the road the cars cross (vertex data written by tools/art/make_models.py).\n"
                "bone street - 0 0 0\n"
                "mesh street street mat_road mat_pavement\n")
    up = (0, 1, 0)
    w = rigid("street")
    street = Mesh()
    for sub, (x0, x1), (z0, z1), tile in ((0, (-70, 170), (30, 37), 7), (1, (-13, 13), (22, 30), 2)):
        u, v = (x1 - x0) / tile, (z1 - z0) / tile
        street.quad(sub, [(x0, 0, z1), (x1, 0, z1), (x1, 0, z0), (x0, 0, z0)], up,
                    [(0, v), (u, v), (u, 0), (0, 0)], [w(None)] * 4)
    write_models(path, [street])
    # Asphalt with a dashed white centre line along the road (the texture's
    # u runs along it, v across), and paving slabs.
    bmp(os.path.join(folder, "mat_road.bmp"), 16, 16,
        lambda x, y: (235, 235, 235, 255) if y in (7, 8) and x < 8 else (70, 70, 76, 255))
    bmp(os.path.join(folder, "mat_pavement.bmp"), 8, 8,
        lambda x, y: (120, 118, 112, 255) if x == 0 or y == 0 else (170, 166, 158, 255))


def charge_arrow():
    """The charge marker's 3D arrow ("jiantou3D"): a shaft on a chain of three
    bones along +z that the marker bends as the kick charges, and a head on
    the last. Its bone names hold blanks, so they are written quoted."""
    folder = os.path.join(ROOT, "character", "indicator")
    os.makedirs(folder, exist_ok=True)
    bones = ['"Bone (1)"', '"Bone (2)"', '"Bone (3)"']
    m = Mesh()

    def seg(z):
        return bones[min(2, int(z / 0.4 + 1e-6))]
    y0, y1, half = 0.02, 0.08, 0.08
    for k in range(3):
        z0, z1 = 0.4 * k, 0.4 * (k + 1)
        m.box(0, (-half, y0, z0), (half, y1, z1), lambda p, b=bones[k]: [(b, 1.0)])
    # The head: a flat triangle (two faces) on the last bone.
    up, down = (0, 1, 0), (0, -1, 0)
    for y, n in ((y1, up), (y0, down)):
        base = len(m.verts)
        for p, uv in (((-0.25, y, 1.2), (0, 1)), ((0.25, y, 1.2), (1, 1)), ((0, y, 1.65), (0.5, 0))):
            m.verts.append((p, n, uv, [(bones[2], 1.0)]))
        m.tris.append((0, base, base + 1, base + 2))
    lines = ["ybmodel 1",
             "# The charge marker's arrow: three bones along +z, 0.4 apart; the head",
             "# rides on the last. Generated by tools/art/make_models.py.",
             "bone %s - 0 0 0" % bones[0],
             "bone %s %s 0 0 0.4" % (bones[1], bones[0]),
             "bone %s %s 0 0 0.4" % (bones[2], bones[1]),
             "mesh %s arrow mat_arrow" % bones[0]]
    lines += m.lines()
    # The marker plays an animation of the model's name; the bend is its
    # own, so the animation drives no bone.
    lines += ["anim jiantou3D 1 0", "end"]
    with open(os.path.join(folder, "jiantou3D.model"), "w") as f:
        f.write("\n".join(lines) + "\n")
    bmp(os.path.join(folder, "mat_arrow.bmp"), 4, 4, solid((255, 190, 40)))


def side_arrows():
    """The own player's side arrows ("room_arrow_blue", "room_arrow_red"): a
    head pointing down at him over a short shaft, in his team's colour. Both
    carry the animation "room_arrow_blue", a slow bob of their one bone."""
    folder = os.path.join(ROOT, "character", "indicator")
    os.makedirs(folder, exist_ok=True)
    for team, rgb in (("blue", (40, 90, 235)), ("red", (225, 40, 35))):
        m = Mesh()
        w = rigid("arrow")
        # Big enough to pick out over a crowd from the furthest zoom.
        m.box(0, (-0.1, 0.56, -0.1), (0.1, 1.08, 0.1), w)
        # The head: four faces from its square top down to the tip, and
        # the square closing it.
        h, top, tip = 0.3, 0.56, (0.0, 0.0, 0.0)
        corners = [(-h, top, -h), (h, top, -h), (h, top, h), (-h, top, h)]
        for k in range(4):
            a, b = corners[k], corners[(k + 1) % 4]
            ex, ez = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
            # Outwards and a little up, as the face leans.
            ln = math.sqrt(ex * ex + ez * ez)
            n = (0.9 * ex / ln, 0.44, 0.9 * ez / ln)
            base = len(m.verts)
            for p, uv in ((a, (0, 0)), (b, (1, 0)), (tip, (0.5, 1))):
                m.verts.append((p, n, uv, w(p)))
            m.tris.append((0, base, base + 2, base + 1))
        m.quad(0, corners, (0, 1, 0), [(0, 0), (1, 0), (1, 1), (0, 1)], [w(p) for p in corners])
        name = "room_arrow_%s" % team
        lines = ["ybmodel 1",
                 "# The own player's side arrow over his head, pointing down at him.",
                 "# Generated by tools/art/make_models.py.",
                 "bone arrow - 0 0 0",
                 "mesh arrow %s mat_%s" % (name, name)]
        lines += m.lines()
        lines += ["anim room_arrow_blue 1.2 1", "track arrow", "pose 0 0 0 0", "pose 0.6 0 0.15 0", "pose 1.2 0 0 0",
                  "end"]
        with open(os.path.join(folder, name + ".model"), "w") as f:
            f.write("\n".join(lines) + "\n")
        bmp(os.path.join(folder, "mat_%s.bmp" % name), 4, 4, solid(rgb))


if __name__ == "__main__":
    players()
    ball()
    stadium()
    map_props()
    river_street()
    charge_arrow()
    side_arrows()
