#!/usr/bin/env python3
"""Writes the part models a menu figure wears, their numbered textures and
their turntable previews, for every wearable item of the item table.

Every item with an `Equip` mask (faces and sets aside: a face is a texture
and a set spreads its members) gets a folder under Resource/model named by
its `Model`, holding:
  <Model>.model   the part, hung on a bone of the "PlayerOrigin" skeleton
                  (Resource/gui/3d): shirts, trousers and suits on "top",
                  hair and glasses on "head", each shoe and ankle band half
                  on its foot's "shoesL"/"shoesR", the glove on the right
                  hand's "shouzhiR7", the arm band on "shangbiL", the back
                  item on "item";
  <Model>p.model  its preview: the same shapes, centred and scaled for the
                  turntable, with the preview's template materials;
  %05d.bmp        the numbered texture the skin rules name (the number at
                  the start of `Model` plus `TextureOffset`).
A face item's folder holds its expression strip "<Model>.dds" (ten frames
side by side, the frame the figure's face shader picks).
A part's vertices lie in the space of the bone it hangs on and are weighted
over the skeleton's bones as the figure's body under it is (the trunk over
hips and spine, sleeves over spine and hands, legs over hips and feet), so
the part bends with the figure's animation; the bones are written as
`skinbone` records at their bind places in the part's space. Run from the
repository root:
    python3 tools/art/make_item_parts.py
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, bmp, fmt, solid  # noqa: E402

MODELS = os.path.join(ROOT, "model")
SKELETON = os.path.join(ROOT, "gui", "3d", "PlayerOrigin.model")
ITEMS = os.path.join(ROOT, "1033", "Export", "ItemInfo.xml")


def skeleton():
    """Bind places of the skeleton's bones in the figure's space."""
    places = {}
    with open(SKELETON) as f:
        for line in f:
            tok = line.split()
            if not tok or tok[0] != "bone":
                continue
            assert len(tok) == 6 or all(float(v) == 0 for v in tok[6:9]), "rotated bone " + tok[1]
            base = (0.0, 0.0, 0.0) if tok[2] == "-" else places[tok[2]]
            places[tok[1]] = tuple(base[i] + float(tok[3 + i]) for i in range(3))
    return places


BONES = skeleton()


def blend(low, high, y, y_low, y_high):
    t = max(0.0, min(1.0, (y - y_low) / (y_high - y_low)))
    if t <= 0.0:
        return [(low, 1.0)]
    if t >= 1.0:
        return [(high, 1.0)]
    return [(low, 1.0 - t), (high, t)]


def body_weights(p, centre):
    """The bones the figure's body follows at a point of its bind space, for a
    shape centred at `centre` (which limb the shape covers)."""
    x, y, _z = centre
    side = "R" if x > 0 else "L"
    if y >= 1.5:
        return [("Bip01_Head", 1.0)]
    if abs(x) > 0.25 and y > 0.9:
        return blend("Bip01_%s_Hand" % side, "Bip01_Spine", p[1], 1.05, 1.4)
    if y >= 0.9 and p[1] >= 0.8:
        return blend("Bip01", "Bip01_Spine", p[1], 0.95, 1.1)
    if p[1] >= 0.8:
        return [("Bip01", 1.0)]
    return blend("Bip01_%s_Foot" % side, "Bip01", p[1], 0.1, 0.8)


class Part:
    """One hung mesh: its bone, materials and shapes in the bone's space."""

    def __init__(self, bone, materials, follow=None):
        self.bone = bone
        self.materials = materials
        self.mesh = Mesh()
        self.at = BONES[bone]
        self.follow = follow

    def weights(self, centre):
        # A half of a pair follows its foot alone: the pair's bones are named
        # once for the model, so each half may only use a bone that sits at
        # its own hanging place.
        c = tuple(centre[i] + self.at[i] for i in range(3))
        if self.follow:
            return lambda p: [(self.follow, 1.0)]
        return lambda p: body_weights(tuple(p[i] + self.at[i] for i in range(3)), c)

    def box(self, sub, lo, hi):
        self.mesh.box(sub, lo, hi, self.weights(tuple((lo[i] + hi[i]) / 2 for i in range(3))))
        return self


# ---- The parts, by the kind of item ----

def torso(part, sleeve_low, cloth=1, skin=0):
    part.box(cloth, (-0.235, 0.04, -0.135), (0.235, 0.62, 0.135))
    for side in (1, -1):
        x0, x1 = sorted((side * 0.215, side * 0.355))
        part.box(cloth, (x0, sleeve_low, -0.075), (x1, 0.57, 0.075))
        if sleeve_low > 0.06:
            part.box(skin, (x0, 0.05, -0.07), (x1, sleeve_low, 0.07))


def legs(part, cloth_low, cloth=1, skin=0):
    part.box(cloth, (-0.215, -0.17, -0.125), (0.215, 0.07, 0.125))
    for side in (1, -1):
        x0, x1 = sorted((side * 0.03, side * 0.2))
        part.box(cloth, (x0, cloth_low, -0.085), (x1, -0.17, 0.085))
        if cloth_low > -0.79:
            part.box(skin, (x0, -0.8, -0.08), (x1, cloth_low, 0.08))


def top(sleeve_low):
    def make(model):
        p = Part("top", ["skinUpper", "skinCloth"])
        torso(p, sleeve_low)
        return [p]
    return make


def bottom(cloth_low):
    def make(model):
        p = Part("top", ["skinLower", "skinTrousers"])
        legs(p, cloth_low)
        return [p]
    return make


def suit(model):
    # One piece over slots 2 and 3: the upper roles, then the lower ones.
    p = Part("top", ["skinUpper", "skinCloth", "skinLower", "skinTrousers"])
    torso(p, 0.1, 1, 0)
    legs(p, -0.72, 3, 2)
    return [p]


def hair(tail, spikes=False):
    def make(model):
        p = Part("head", ["skinHead", "skinHair", "newFace"])
        p.box(0, (-0.125, -0.085, -0.125), (0.125, 0.205, 0.125))
        p.box(1, (-0.14, 0.18, -0.14), (0.14, 0.28, 0.14))
        p.box(1, (-0.14, -0.02, -0.15), (0.14, 0.2, -0.11))
        if tail:
            p.box(1, (-0.05, -0.3, -0.2), (0.05, 0.12, -0.14))
            # Locks down past the cheeks to the neck on either side: the long
            # hair shows from the front, where the tail alone looked like the
            # men's short hair.
            for side in (1, -1):
                x0, x1 = sorted((side * 0.125, side * 0.17))
                p.box(1, (x0, -0.17, -0.13), (x1, 0.2, 0.07))
        if spikes:
            # Tufts standing up over the crown, taller towards the back, and
            # out over the temples: big enough to tell the look from the
            # plain short hair on the room's small figures too.
            for x, z, top in ((-0.09, 0.07, 0.42), (0.0, 0.08, 0.45), (0.09, 0.07, 0.42),
                              (-0.07, -0.06, 0.5), (0.07, -0.06, 0.5), (0.0, -0.1, 0.47)):
                p.box(1, (x - 0.05, 0.27, z - 0.05), (x + 0.05, top, z + 0.05))
            for side in (1, -1):
                x0, x1 = sorted((side * 0.13, side * 0.2))
                p.box(1, (x0, 0.16, -0.06), (x1, 0.32, 0.06))
        p.mesh.quad(2, [(-0.1, -0.06, 0.128), (0.1, -0.06, 0.128), (0.1, 0.16, 0.128), (-0.1, 0.16, 0.128)],
                    (0, 0, 1), [(0, 1), (1, 1), (1, 0), (0, 0)],
                    [p.weights((0, 0, 0))(c) for c in [(-0.1, -0.06, 0.128)] * 4])
        return [p]
    return make


def glasses(model):
    p = Part("head", ["skinAccFace", "skinAccFace_B"])
    p.box(0, (-0.14, 0.085, 0.126), (0.14, 0.105, 0.14))
    for side in (1, -1):
        x0, x1 = sorted((side * 0.015, side * 0.11))
        p.box(1, (x0, 0.03, 0.13), (x1, 0.085, 0.142))
    return [p]


def shoes(shaft):
    def make(model):
        halves = []
        for side in ("L", "R"):
            p = Part("shoes" + side, ["skinShoes" + side, "skinFoot" + side], "Bip01_%s_Foot" % side)
            p.box(0, (-0.085, -0.055, -0.145), (0.085, 0.065, 0.165))
            if shaft:
                p.box(0, (-0.075, 0.065, -0.085), (0.075, 0.15, 0.075))
            else:
                p.box(1, (-0.07, 0.065, -0.08), (0.07, 0.12, 0.07))
            halves.append(p)
        return halves
    return make


def anklets(model):
    halves = []
    for side in ("L", "R"):
        # Round the ankle and clear of a boot's shaft (0.075 to a side), so a
        # band shows over high boots as well as over low shoes.
        p = Part("shoes" + side, ["skinAccFoot" + side], "Bip01_%s_Foot" % side)
        p.box(0, (-0.1, 0.08, -0.105), (0.1, 0.135, 0.095))
        halves.append(p)
    return halves


def gloves(model):
    # Around the end of the right arm, below and inside the finger bone.
    p = Part("shouzhiR7", ["skinAccHand"])
    p.box(0, (-0.145, -0.36, -0.1), (0.005, -0.22, 0.04))
    return [p]


def armband(model):
    # Round the left upper arm, below the shoulder bone.
    p = Part("shangbiL", ["skinAccArm"])
    p.box(0, (-0.155, -0.2, -0.075), (0.005, -0.12, 0.075))
    return [p]


def badge(model):
    # A patch on the shirt's chest, over the torso's front; like the back
    # item it is not skinned by the figure: its material is its texture.
    p = Part("top", [numbered(model)])
    p.box(0, (-0.1, 0.3, 0.135), (0.1, 0.48, 0.16))
    return [p]


def badge_preview(model):
    # The turntable turns every preview about the vertical axis, so a flat
    # patch showed its edge twice a turn: on its own the badge stands as a
    # block as deep as it is wide, its face on each of the four sides.
    p = Part("top", [numbered(model)])
    p.box(0, (-0.1, 0.3, 0.0), (0.1, 0.48, 0.2))
    return [p]


def backpack(model):
    # Not skinned by the figure: the material is the numbered texture itself.
    p = Part("item", [numbered(model)])
    p.box(0, (-0.16, -0.22, -0.14), (0.16, 0.14, 0.02))
    p.box(0, (-0.12, -0.18, -0.18), (0.12, 0.0, -0.14))
    return [p]


ITEM_NUMBER = {}


def numbered(model):
    return "%05d" % ITEM_NUMBER[model]


# Shapes by model; a model not listed is made by the kind of its Equip mask.
SHAPES = {"1_hair_01": hair(False, True), "1_hair_02": hair(True), "2_top_02": top(0.1), "2_bottom_02": bottom(-0.52),
          "2_shoes_02": shoes(True), "1_suit_01": suit}
# Preview shapes where the item on its own is not the part it wears.
PREVIEW_BY_MASK = {32: badge_preview}
BY_MASK = {1: hair(False), 4: top(0.33), 8: bottom(-0.45), 12: suit, 16: shoes(False), 32: badge, 64: glasses,
           256: gloves, 512: armband, 1024: anklets, 2048: backpack}
COLOURS = {1: (90, 55, 25), 4: (200, 40, 40), 8: (240, 240, 240), 12: (40, 140, 70), 16: (30, 30, 30), 32: (250, 200, 40),
           64: (30, 60, 90), 256: (230, 230, 230), 512: (240, 200, 20), 1024: (250, 120, 20), 2048: (60, 90, 160)}

# Models whose texture has a colour of its own: the spiky hair is blond and
# the long hair auburn, where the other hair is brown; the first shorts are the red jersey's; the
# practice partner's jersey is a lime bib, told apart from the red and blue
# jerseys it is offered beside.
MODEL_COLOURS = {"1_hair_01": (225, 175, 60), "1_hair_02": (150, 60, 30), "1_bottom_01": (200, 40, 40), "1_top_03": (150, 205, 35)}


def texture_colour(model, mask):
    """The colour of a part's numbered texture (its icon wears it too): the
    model's own, else the kind's by its Equip mask, blue for the second
    models ("2_...")."""
    if model in MODEL_COLOURS:
        return MODEL_COLOURS[model]
    if model.startswith("2_"):
        return (40, 80, 200)
    return COLOURS[mask]


# The preview's templates for the part's roles (skin roles become its body).
PREVIEW_MATERIAL = {"skinUpper": "skinBody", "skinLower": "skinBody", "skinHead": "skinBody",
                    "skinFootL": "skinBody", "skinFootR": "skinBody", "newFace": "skinFace",
                    "skinShoesL": "skinShoes", "skinShoesR": "skinShoes",
                    "skinAccFootL": "skinAccFoot", "skinAccFootR": "skinAccFoot"}


def node_name(model, parts, i):
    return model + ("L", "R")[i] if len(parts) == 2 else model


def write_part(model, parts, comment):
    out = ["ybmodel 1", "# " + comment]
    if len(parts) == 2:
        out += ["bone %s - 0 0 0" % node_name(model, parts, i) for i in range(2)]
    # A skeleton bone's bind place in the space of the bone the part hangs on.
    places = {}
    for p in parts:
        for b in sorted({b for v in p.mesh.verts for b, _w in v[3]}):
            at = tuple(round(BONES[b][k] - p.at[k], 4) for k in range(3))
            assert places.setdefault(b, at) == at, (model, b)
    for b, at in sorted(places.items()):
        out.append("skinbone %s %s" % (b, " ".join(fmt(v) for v in at)))
    for i, p in enumerate(parts):
        bone = node_name(model, parts, i) if len(parts) == 2 else "-"
        out.append("mesh %s %s %s" % (bone, node_name(model, parts, i), " ".join(p.materials)))
        out.extend(p.mesh.lines())
    with open(os.path.join(MODELS, model, model + ".model"), "w") as f:
        f.write("\n".join(out) + "\n")


def preview_material(m):
    m = PREVIEW_MATERIAL.get(m, m)
    return "skinItem" if re.match(r"^\d+$", m) else m


def write_preview(model, parts):
    """The item on its own, centred and scaled into the turntable: a garment
    without the arms, legs or ankles it shows on a figure; hair on the head
    it frames."""
    name = model + "p"
    hair = any("skinHair" in p.materials for p in parts)
    keep = lambda m: hair or m not in ("skinBody", "skinFace")
    materials = []
    for p in parts:
        for m in map(preview_material, p.materials):
            if keep(m) and m not in materials:
                materials.append(m)
    # The item's own roles first, the skin after them.
    materials.sort(key=lambda m: m in ("skinBody", "skinFace"))
    verts, tris = [], []
    for i, p in enumerate(parts):
        shift = 0.0 if len(parts) == 1 else (-0.12 if i == 0 else 0.12)
        used = {}
        for sub, a, b, c in p.mesh.tris:
            m = preview_material(p.materials[sub])
            if not keep(m):
                continue
            corners = []
            for v in (a, b, c):
                if v not in used:
                    pos, n, uv, _w = p.mesh.verts[v]
                    used[v] = len(verts)
                    verts.append(((pos[0] + shift, pos[1], pos[2]), n, uv))
                corners.append(used[v])
            tris.append((materials.index(m), *corners))
    lo = [min(v[0][k] for v in verts) for k in range(3)]
    hi = [max(v[0][k] for v in verts) for k in range(3)]
    centre = [(lo[k] + hi[k]) / 2 for k in range(3)]
    # At most 0.7 in any direction, and 0.6 across whichever way it turns:
    # every item fits the screens' preview window through a whole turn.
    sweep = 2 * max(((v[0][0] - centre[0]) ** 2 + (v[0][2] - centre[2]) ** 2) ** 0.5 for v in verts)
    scale = min(0.7 / max(hi[k] - lo[k] for k in range(3)), 0.6 / sweep)
    out = ["ybmodel 1", "# The turntable preview of %s: its part's shapes, centred." % model,
           "mesh - %s %s" % (name, " ".join(materials))]
    for pos, n, uv in verts:
        q = [(pos[k] - centre[k]) * scale for k in range(3)]
        out.append("vert " + " ".join(fmt(v) for v in list(q) + list(n) + list(uv)))
    for t in tris:
        out.append("tri %d %d %d %d" % t)
    half = [(hi[k] - lo[k]) * scale / 2 for k in range(3)]
    out.append("box %s" % " ".join(fmt(v) for v in [-h for h in half] + half))
    with open(os.path.join(MODELS, model, name + ".model"), "w") as f:
        f.write("\n".join(out) + "\n")


# ---- Faces: the expression strip the skin rules name ("<Model>.dds") ----

FACE_FRAMES = 10
TONES = [(240, 205, 175), (225, 190, 140), (160, 110, 75), (95, 65, 45)]


def dds(path, w, h, pixel):
    """An uncompressed 32-bit DDS; pixel(x, y) gives (r, g, b, a), y from the top."""
    flags = 0x1 | 0x2 | 0x4 | 0x1000
    pf = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<I", 124) + struct.pack("<IIIIII", flags, h, w, w * 4, 0, 0) + b"\0" * 44 + pf + \
        struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    data = bytearray()
    for y in range(h):
        for x in range(w):
            r, g, b, a = pixel(x, y)
            data += bytes((b, g, r, a))
    with open(path, "wb") as f:
        f.write(b"DDS " + header + bytes(data))


def face_strip(model):
    """Ten expressions side by side, 16 x 16 each: eyes and a mouth on the
    skin tone the face's last digit names (0 when it is no digit or above 3)."""
    digit = model[-1]
    tone = TONES[int(digit) if digit.isdigit() and int(digit) <= 3 else 0]
    dark = (40, 25, 20, 255)

    def pixel(x, y):
        frame, u = divmod(x, 16)
        blink = frame in (3, 8)
        if y in (5, 6) and u in (4, 5, 10, 11) and not (blink and y == 5):
            return dark
        # The mouth: wider and lower the further the strip goes, open at 7.
        half = 2 + frame % 4
        row = 11 + (1 if frame >= 5 else 0)
        if abs(u - 7.5) <= half and (y == row or (frame == 7 and y == row + 1)):
            return (150, 40, 40, 255)
        return tone + (255,)
    os.makedirs(os.path.join(MODELS, model), exist_ok=True)
    dds(os.path.join(MODELS, model, model + ".dds"), 16 * FACE_FRAMES, 16, pixel)


def face_items():
    with open(ITEMS) as f:
        text = f.read()
    for m in re.finditer(r"<Item ([^>]*)/>", text):
        rec = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        if rec.get("Model") and rec["Type"] == "1":
            yield rec


def wearable_items():
    with open(ITEMS) as f:
        text = f.read()
    for m in re.finditer(r"<Item ([^>]*)/>", text):
        rec = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        if rec.get("Model") and int(rec.get("Equip", "0") or 0) and rec["Type"] != "1" and rec["SubType"] != "100":
            yield rec


def main():
    done = set()
    for rec in wearable_items():
        model = rec["Model"]
        if model in done:
            continue
        done.add(model)
        mask = int(rec["Equip"])
        number = int(re.match(r"-?\d*", model).group(0) or 0) + int(rec.get("TextureOffset", "0") or 0)
        ITEM_NUMBER[model] = number
        make = SHAPES.get(model) or BY_MASK[mask]
        parts = make(model)
        os.makedirs(os.path.join(MODELS, model), exist_ok=True)
        write_part(model, parts, "%s (%s): hung on \"%s\", weighted over the skeleton's bones." %
                   (model, rec["Name"], parts[0].bone))
        write_preview(model, PREVIEW_BY_MASK[mask](model) if mask in PREVIEW_BY_MASK else parts)
        colour = texture_colour(model, mask)
        bmp(os.path.join(MODELS, model, "%05d.bmp" % number), 8, 8, solid(colour))
    for rec in face_items():
        face_strip(rec["Model"])


if __name__ == "__main__":
    main()
