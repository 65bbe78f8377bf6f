#!/usr/bin/env python3
"""Writes the map props the NPCs drive: the temple gate with its swing and
the Mexico chief's goal board with its two pictures.

The gate "bg03_shaolinsi_door" is two leaves hinged at the outer posts;
its animation of the same name swings them open by 100 degrees over 1.5 s
(the chief monk plays it forward to open and backward to shut). The board
"Nme_goal" is one panel rendered with the shader "goal/goal", whose first
texture the chief swaps between "goal0.jpg" (no goal) and "goal1.jpg". Run
from the repository root:
    python3 tools/art/make_map_props.py
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import ROOT, Mesh, fmt, rigid  # noqa: E402

GATE = "bg03_shaolinsi_door"
LEAF_W, LEAF_H, LEAF_T = 2.0, 3.2, 0.2
SWING_FRAMES = 45
SWING_DEG = 100


def gate_model():
    out = ["ybmodel 1",
           "# The temple gate: two leaves on hinge bones at the outer posts.",
           "bone hinge_l - %s 0 0" % fmt(-LEAF_W),
           "bone hinge_r - %s 0 0" % fmt(LEAF_W),
           "bone frame - 0 0 0"]
    # Bind space: the left leaf spans x -2..0, the right 0..2; the lintel
    # and posts stay on the frame.
    for bone, lo, hi in (("hinge_l", (-LEAF_W, 0, -LEAF_T / 2), (0, LEAF_H, LEAF_T / 2)),
                         ("hinge_r", (0, 0, -LEAF_T / 2), (LEAF_W, LEAF_H, LEAF_T / 2))):
        m = Mesh()
        m.box(0, lo, hi, rigid(bone))
        out.append("mesh %s %s_leaf mat_gate" % (bone, bone))
        out.extend(m.lines())
    m = Mesh()
    m.box(0, (-LEAF_W - 0.4, 0, -0.3), (-LEAF_W, LEAF_H + 0.6, 0.3), rigid("frame"))
    m.box(0, (LEAF_W, 0, -0.3), (LEAF_W + 0.4, LEAF_H + 0.6, 0.3), rigid("frame"))
    m.box(0, (-LEAF_W - 0.6, LEAF_H + 0.6, -0.4), (LEAF_W + 0.6, LEAF_H + 1.0, 0.4), rigid("frame"))
    out.append("mesh frame gate_frame mat_gate_frame")
    out.extend(m.lines())
    out.append("box %s 0 -0.4 %s %s 0.4" % (fmt(-LEAF_W - 0.6), fmt(LEAF_W + 0.6), fmt(LEAF_H + 1.0)))
    # The leaves open away from the pitch (toward +z, the temple side).
    out.append("anim %s %d 0" % (GATE, SWING_FRAMES))
    for bone, x, sign in (("hinge_l", -LEAF_W, 1), ("hinge_r", LEAF_W, -1)):
        out.append("track %s" % bone)
        out.append("pose 0 %s 0 0 0 0 0" % fmt(x))
        out.append("pose %d %s 0 0 0 %d 0" % (SWING_FRAMES, fmt(x), sign * SWING_DEG))
    out.append("end")
    return out


def board_model():
    out = ["ybmodel 1",
           "# The Mexico chief's goal board, hung at his sign bone.",
           "bone board - 0 0 0"]
    m = Mesh()
    m.quad(0, [(-0.5, 0, 0.02), (0.5, 0, 0.02), (0.5, 0.7, 0.02), (-0.5, 0.7, 0.02)], (0, 0, 1),
           [(0, 1), (1, 1), (1, 0), (0, 0)], [[("board", 1.0)]] * 4)
    out.append("mesh board goal_picture goal/goal")
    out.extend(m.lines())
    out.append("box -0.5 0 0 0.5 0.7 0.04")
    return out


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# A tiny encoder over the system's libjpeg: raw RGB on stdin, JPEG out.
ENCODER = r"""
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>
int main(int argc, char** argv) {
  int w = atoi(argv[1]), h = atoi(argv[2]);
  unsigned char* rgb = malloc((size_t)w * h * 3);
  if (fread(rgb, 3, (size_t)w * h, stdin) != (size_t)w * h) return 1;
  FILE* out = fopen(argv[3], "wb");
  if (!out) return 1;
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = w; c.image_height = h; c.input_components = 3; c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < (unsigned)h) {
    JSAMPROW row = rgb + (size_t)c.next_scanline * w * 3;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  fclose(out);
  return 0;
}
"""


def encoder(tmp):
    exe = os.path.join(tmp, "jpeg_enc")
    subprocess.run(["cc", "-x", "c", "-", "-o", exe, "-ljpeg"], input=ENCODER.encode(), check=True)
    return exe


def picture(exe, path, colour, mark, w=64, h=48):
    # A plain board colour with a white tick or cross.
    def on(x, y):
        u, v = x / (w - 1), y / (h - 1)
        if mark == "cross":
            return abs(u - v) < 0.07 or abs(u - (1 - v)) < 0.07
        return (u < 0.4 and abs(v - (0.55 + (u - 0.15))) < 0.08 and u > 0.15) or \
               (u >= 0.4 and u < 0.85 and abs(v - (0.8 - (u - 0.4) * 1.4)) < 0.08)
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes((255, 255, 255)) if on(x, y) else bytes(colour)
    subprocess.run([exe, str(w), str(h), path], input=bytes(data), check=True)


def main():
    write(os.path.join(ROOT, "map", "temple", "model", GATE + ".model"), gate_model())
    write(os.path.join(ROOT, "map", "beach", "model", "Nme_goal.model"), board_model())
    with tempfile.TemporaryDirectory() as tmp:
        exe = encoder(tmp)
        picture(exe, os.path.join(ROOT, "map", "beach", "model", "goal0.jpg"), (138, 31, 31), "cross")
        picture(exe, os.path.join(ROOT, "map", "beach", "model", "goal1.jpg"), (31, 106, 42), "tick")


if __name__ == "__main__":
    main()
