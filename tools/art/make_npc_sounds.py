#!/usr/bin/env python3
"""Writes the map NPCs' short sound effects into Resource/sound/ (16-bit
mono PCM, 22050 Hz): a falling thud for hits, rolling noise for the
skateboard, a rising chirp for jumps, a creak for the temple gate and a low
hum for the old monk. Run from the repository root."""
import math
import random
import struct
import wave

RATE = 22050


def tone(seconds, f0, f1, noise=0.0, decay=4.0, seed=1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * t
        phase += 2.0 * math.pi * f / RATE
        v = (1.0 - noise) * math.sin(phase) + noise * (rng.random() * 2.0 - 1.0)
        out.append(v * math.exp(-decay * t) * 0.6)
    return out


def write(name, samples, rate=RATE):
    with wave.open("Resource/sound/%s.wav" % name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


SOUNDS = {
    "SPT_AuntHit": tone(0.25, 320, 120, 0.3, seed=2),
    "SPT_CoupleHit": tone(0.3, 380, 160, 0.3, seed=3),
    "SPT_Skateboard": tone(0.6, 90, 90, 0.8, decay=0.0, seed=4),
    "SPT_SkateboardHit": tone(0.2, 260, 90, 0.5, seed=5),
    "SPT_SkateboardAttack": tone(0.3, 500, 150, 0.4, seed=6),
    "SPT_SkateboardJump": tone(0.25, 200, 600, 0.2, seed=7),
    "SPT_OldMonk": tone(0.8, 110, 110, 0.05, decay=0.0, seed=8),
    "SPT_TrainMonk_Jump": tone(0.2, 250, 700, 0.1, seed=9),
    "SPT_TrainMonk_Kick": tone(0.15, 400, 100, 0.4, seed=10),
    "ACA_OpenGate": tone(0.7, 140, 220, 0.5, decay=2.0, seed=11),
    "ACA_CloseGate": tone(0.6, 220, 120, 0.5, decay=2.0, seed=12),
}

if __name__ == "__main__":
    for name, samples in SOUNDS.items():
        write(name, samples)
