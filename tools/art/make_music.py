#!/usr/bin/env python3
"""Writes the maps' background music into Resource/sound/ (16-bit mono PCM,
11025 Hz, one loop of a few bars each): every map folder's own tune, named
in Resource/xml/bgm.xml and by the BGM entry of the map's descriptions. Each
tune has its own scale, tempo, metre and voices so the maps sound apart:
the stadium a brass march, the beach a bright pentatonic pluck, the temple
a slow minor flute over a gong, the river a waltz, the street a bass riff
with a noise drum, the training ground a plain drill beat. The loops end
where they start (silence at both ends) so a looping stream does not click.
Run from the repository root."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_npc_sounds import write  # noqa: E402

RATE = 11025
A4 = 440.0


def note_freq(semitones_from_a4):
    return A4 * 2.0 ** (semitones_from_a4 / 12.0)


def voice(kind, freq, seconds, rng):
    """One note's samples: kind picks the timbre and the envelope."""
    n = max(1, int(seconds * RATE))
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        p = 2.0 * math.pi * freq * t
        if kind == "brass":
            v = math.sin(p) + 0.5 * math.sin(2 * p) + 0.3 * math.sin(3 * p)
            env = min(1.0, t / 0.03) * math.exp(-1.5 * t)
        elif kind == "pluck":
            v = math.sin(p) + 0.3 * math.sin(3 * p)
            env = math.exp(-6.0 * t)
        elif kind == "flute":
            v = math.sin(p + 0.2 * math.sin(2.0 * math.pi * 5.0 * t)) + 0.1 * math.sin(2 * p)
            env = min(1.0, t / 0.12) * min(1.0, (seconds - t) / 0.12)
        elif kind == "gong":
            v = math.sin(p) + 0.6 * math.sin(2.76 * p) + 0.4 * math.sin(5.4 * p)
            env = math.exp(-1.2 * t)
        elif kind == "bass":
            v = math.sin(p) + 0.4 * math.sin(2 * p)
            env = min(1.0, t / 0.01) * math.exp(-3.0 * t)
        elif kind == "drum":
            v = rng.random() * 2.0 - 1.0
            env = math.exp(-25.0 * t)
        elif kind == "kick":
            v = math.sin(2.0 * math.pi * (60.0 + 90.0 * math.exp(-30.0 * t)) * t)
            env = math.exp(-12.0 * t)
        else:  # "organ": the waltz's chords
            v = math.sin(p) + 0.5 * math.sin(2 * p) + 0.25 * math.sin(4 * p)
            env = min(1.0, t / 0.02) * min(1.0, (seconds - t) / 0.05)
        out[i] = v * env
    return out


def mix(track, at_seconds, samples, gain):
    start = int(at_seconds * RATE)
    for i, s in enumerate(samples):
        j = start + i
        if j >= len(track):
            break
        track[j] += s * gain


def tune(bpm, beats, parts, seed):
    """parts: (kind, gain, [(beat, length in beats, semitones from A4)])."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    track = [0.0] * int(beats * beat * RATE)
    for kind, gain, notes in parts:
        for at, length, semis in notes:
            mix(track, at * beat, voice(kind, note_freq(semis), length * beat, rng), gain)
    peak = max(1e-9, max(abs(s) for s in track))
    # A short fade at both ends: the loop restarts on silence.
    fade = int(0.02 * RATE)
    for i in range(fade):
        track[i] *= i / fade
        track[-1 - i] *= i / fade
    return [s / peak * 0.7 for s in track]


def seq(pattern, length=1.0, start=0.0):
    return [(start + i * length, length, s) for i, s in enumerate(pattern) if s is not None]


def drums(beats, every, offset=0.0):
    return [(offset + b * every, 0.25, 0) for b in range(int(beats / every))]


TUNES = {
    # The stadium: a four-bar brass march in C major, 112 beats a minute.
    "BGM_Stadium": tune(112, 16, [
        ("brass", 0.6, seq([3, 7, 10, 15, 14, 10, 7, 10, 12, 8, 5, 8, 10, 7, 3, None])),
        ("bass", 0.5, seq([-21, -14, -21, -14, -16, -9, -16, -9, -19, -12, -19, -12, -14, -7, -21, None])),
        ("kick", 0.6, drums(16, 1.0)),
    ], seed=21),
    # The beach: A major pentatonic plucks in eighths at 128, a light shaker.
    "BGM_Beach": tune(128, 16, [
        ("pluck", 0.6, seq([0, 4, 7, 9, 12, 9, 7, 4, 2, 4, 7, 4, 0, None, 9, 12,
                            14, 12, 9, 7, 9, 7, 4, 2, 0, 2, 4, 7, 4, 2, 0, None], 0.5)),
        ("bass", 0.45, seq([-24, None, -17, None, -22, None, -15, None, -19, None, -12, None, -24, None, -17, None])),
        ("drum", 0.2, drums(16, 0.5, offset=0.25)),
    ], seed=22),
    # The temple: a slow D minor pentatonic flute at 66 over a gong each bar.
    "BGM_Temple": tune(66, 12, [
        ("flute", 0.55, seq([-7, -4, -2, 0, 3, 0, -2, -4, -7, -9, -7, None], 1.0)),
        ("gong", 0.5, [(0, 4, -31), (4, 4, -36), (8, 4, -31)]),
    ], seed=23),
    # The river: a waltz in F, three beats a bar at 150, bass then two chords.
    "BGM_River": tune(150, 24, [
        ("organ", 0.5, seq([8, 12, 15, 12, 8, 5, 10, 13, 17, 13, 10, 7, 8, 12, 15, 20, 15, 12,
                            7, 10, 13, 10, 7, 3], 1.0)),
        ("bass", 0.5, [(b * 3, 1, s) for b, s in enumerate([-16, -11, -16, -14, -16, -11, -14, -21])]),
        ("pluck", 0.3, [(b * 3 + k, 1, s) for b, s in enumerate([-4, 1, -4, -2, -4, 1, -2, -9]) for k in (1, 2)]),
    ], seed=24),
    # The street: an E minor bass riff at 100 with kick and snare noise.
    "BGM_Street": tune(100, 16, [
        ("bass", 0.7, seq([-29, None, -29, -26, None, -24, -22, None, -29, None, -29, -17, -19, -22, -24, -26,
                           -29, None, -29, -26, None, -24, -22, None, -31, None, -31, -19, -22, -24, -26, None], 0.5)),
        ("kick", 0.6, drums(16, 2.0)),
        ("drum", 0.45, drums(16, 2.0, offset=1.0)),
        ("pluck", 0.3, seq([7, None, 10, None, 7, None, 5, None, 7, None, 10, None, 12, None, 10, None], 1.0)),
    ], seed=25),
    # The training ground: a G drill, two notes a bar at 120 over a steady kick.
    "BGM_Training": tune(120, 16, [
        ("brass", 0.5, seq([-2, 2, 5, 2, -2, 2, 5, 10, 9, 5, 2, 5, 9, 5, -2, None], 1.0)),
        ("kick", 0.6, drums(16, 1.0)),
        ("drum", 0.25, drums(16, 1.0, offset=0.5)),
    ], seed=26),
}

if __name__ == "__main__":
    for name, samples in TUNES.items():
        write(name, samples, RATE)
