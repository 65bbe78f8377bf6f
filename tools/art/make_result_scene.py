#!/usr/bin/env python3
"""Writes the background scene of the menus and of the result loading
screen, "scene.tsm", into Resource/gui (the menus' group) and
Resource/loading (the result's group). Run from the repository root:
    python3 tools/art/make_result_scene.py

Both copies are one model: a name is loaded once while its group lives,
and the menus are built again while the result's group still holds its
copy, so either copy must serve both. It holds the nodes "camera0_node" to
"camera2_node" at the menu cameras' rest place (their moves are
Resource/gui/menu_cameras.anim, made by make_menu_scenes.py) and "earth",
a globe whose top shows low in the picture both from there and from the
result's cameras at the origin (looking along +z); its inline animation
"earth" turns it once round its upright axis in 2000 frames, looping.
Beside each copy: the globe's texture `scene_earth.png` and `cloud0.png`,
`cloud1.png`, the pictures of the cloud shaders "gui/cloud0" and
"gui/cloud1" (the renderer draws them behind the 3D scene, scrolling in
u, so they tile across u).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import Mesh, ROOT, fmt  # noqa: E402
from make_pictures import Canvas  # noqa: E402

FOLDERS = {"gui": "menu_cameras.anim", "loading": "../gui/menu_cameras.anim"}
REST = (0, 1.5, -8)  # the menu cameras' rest place (make_menu_scenes.py)
EARTH_AT = (0, -28.5, 32)
EARTH_RADIUS = 25
TURN_FRAMES = 2000


def noise(x, y, seed):
    """A smooth value noise in 0..1 that tiles every 1.0 in x."""
    def h(i, j):
        n = (i * 374761393 + j * 668265263 + seed * 982451653) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0

    total, amp, norm = 0.0, 1.0, 0.0
    for octave in range(4):
        f = 4 << octave
        fx, fy = x * f, y * f
        i, j = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - i, fy - j
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a, b = h(i % f, j), h((i + 1) % f, j)
        c, d = h(i % f, j + 1), h((i + 1) % f, j + 1)
        total += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty)
        norm += amp
        amp *= 0.5
    return total / norm


def earth_texture(out):
    w, h = 256, 128
    cv = Canvas(w, h, (0, 0, 0, 255))
    for y in range(h):
        lat = abs(y / (h - 1) - 0.5) * 2
        for x in range(w):
            v = noise(x / w, y / h, 7)
            if lat > 0.86:
                c = (235, 240, 245)  # the poles' ice
            elif v > 0.55:
                k = min(1.0, (v - 0.55) * 4)
                c = (int(60 + 110 * k), int(150 - 30 * k), int(50 + 10 * k))  # land: green to brown
            else:
                k = v / 0.55
                c = (int(20 + 30 * k), int(60 + 70 * k), int(150 + 70 * k))  # sea: deep to shallow
            cv.put(x, y, c + (255,))
    cv.save(os.path.join(out, "scene_earth.png"))


def cloud_texture(out, name, seed, density):
    """White clouds on clear sky; the edges wrap so the strip tiles in u."""
    w, h = 256, 128
    cv = Canvas(w, h, (255, 255, 255, 0))
    for y in range(h):
        # Thinner towards the strip's top and bottom edges.
        edge = math.sin(math.pi * (y + 0.5) / h)
        for x in range(w):
            v = noise(x / w, y / h * 0.5, seed) * edge
            a = max(0.0, min(1.0, (v - density) * 5))
            if a > 0:
                shade = int(255 - 25 * (1 - v))
                cv.px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes((shade, shade, min(255, shade + 5), int(a * 230)))
    cv.save(os.path.join(out, name + ".png"))


def scene(out, anims):
    globe = Mesh()
    # Vertices are in the bind space: the globe stands where its bone rests.
    globe.sphere(0, EARTH_AT, EARTH_RADIUS, [], rings=16, segs=32)
    text = ["ybmodel 1",
            "# The background scene of the menus and the result loading screen: the",
            "# menu cameras' nodes and the turning earth (tools/art/make_result_scene.py)."]
    for i in range(3):
        text.append("bone camera%d_node - %s" % (i, " ".join(fmt(v) for v in REST)))
    text.append("bone earth - %s" % " ".join(fmt(v) for v in EARTH_AT))
    text.append("anims " + anims)
    text.append("mesh earth earth scene_earth")
    text.extend(globe.lines())
    text.append("anim earth %d 1" % TURN_FRAMES)
    text.append("track earth")
    for k in range(5):
        text.append("pose %d %s 0 %s 0" % (TURN_FRAMES * k // 4, " ".join(fmt(v) for v in EARTH_AT), fmt(90 * k)))
    text.append("end")
    text += ["anim camera0_test 30 0", "end"]
    with open(os.path.join(out, "scene.tsm"), "w") as f:
        f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    for folder, anims in FOLDERS.items():
        out = os.path.join(ROOT, folder)
        os.makedirs(out, exist_ok=True)
        scene(out, anims)
        earth_texture(out)
        cloud_texture(out, "cloud0", 11, 0.36)
        cloud_texture(out, "cloud1", 23, 0.38)
