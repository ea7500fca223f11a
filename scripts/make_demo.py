#!/usr/bin/env python3
"""Synthesizes the demo recording resources/demo/demo.wav: four Mandarin-like syllables "ma" carrying the
four tones (high level, rising, dipping, falling), 16-bit mono at 11,025 Hz.

Each syllable is a glottal pulse train (a Rosenberg-like pulse per period) passed through three formant
resonators of the vowel /a/, preceded by a short nasal murmur (one low resonance) for the /m/, with a
smooth amplitude envelope. The tone contours follow the five-degree values 55, 35, 214 and 51 on a male
voice of about 100-200 Hz. Deterministic: the same file comes out on every run."""
import math
import os
import struct
import sys

RATE = 11025


def resonator(freq, bandwidth):
    """Coefficients of a two-pole resonator (Klatt's form) at unity gain for DC."""
    c = -math.exp(-2 * math.pi * bandwidth / RATE)
    b = 2 * math.exp(-math.pi * bandwidth / RATE) * math.cos(2 * math.pi * freq / RATE)
    a = 1 - b - c
    return a, b, c


def filt(signal, freq, bandwidth):
    a, b, c = resonator(freq, bandwidth)
    y1 = y2 = 0.0
    out = []
    for x in signal:
        y = a * x + b * y1 + c * y2
        out.append(y)
        y2, y1 = y1, y
    return out


def degree_to_hz(d):
    # Five-degree scale over about one octave: degree 1 = 100 Hz, degree 5 = 200 Hz.
    return 100.0 * 2 ** ((d - 1) / 4)


def contour(tone, t):
    """Pitch in Hz at relative time t (0..1) of the syllable."""
    if tone == 1:
        d = 5 - 0.2 * t
    elif tone == 2:
        d = 3 + 2 * t * t
    elif tone == 3:
        d = 2 - math.sin(math.pi / 2 * min(t / 0.5, 1.0)) if t < 0.5 else 1 + 3 * ((t - 0.5) / 0.5) ** 1.5
    else:
        d = 5 - 3.5 * t
    return degree_to_hz(d)


def glottal_source(tone, n):
    out = []
    phase = 0.0
    for i in range(n):
        f0 = contour(tone, i / n)
        phase += f0 / RATE
        p = phase - math.floor(phase)
        # Rosenberg pulse: open phase 0..0.4 rising, 0.4..0.6 falling, closed after; differentiated.
        if p < 0.4:
            g = 0.5 * (1 - math.cos(math.pi * p / 0.4))
        elif p < 0.6:
            g = math.cos(math.pi * (p - 0.4) / 0.4)
        else:
            g = 0.0
        out.append(g)
    # The flow pulse itself carries a strong fundamental; a little of its derivative adds the brighter
    # harmonics of the closing phase.
    mean = sum(out) / n
    diff = [0.0] + [out[i] - out[i - 1] for i in range(1, n)]
    return [(out[i] - mean) + 4.0 * diff[i] for i in range(n)]


def syllable(tone):
    nasal_n = int(0.07 * RATE)
    vowel_n = int((0.42 if tone != 3 else 0.5) * RATE)
    n = nasal_n + vowel_n
    src = glottal_source(tone, n)
    vowel = filt(filt(filt(src, 800, 90), 1200, 110), 2600, 160)
    nasal = filt(src, 280, 80)
    out = []
    for i in range(n):
        if i < nasal_n:
            w = i / nasal_n
            s = 0.35 * nasal[i] * (1 - w) + vowel[i] * w * w
        else:
            s = vowel[i]
        t = i / n
        env = min(1.0, i / (0.02 * RATE)) * min(1.0, (n - i) / (0.08 * RATE))
        if tone == 3:
            env *= 0.85 + 0.15 * math.cos(2 * math.pi * t)  # the low dip is a little quieter
        out.append(s * env)
    return out


def main(path):
    silence = [0.0] * int(0.25 * RATE)
    gap = [0.0] * int(0.18 * RATE)
    signal = list(silence)
    for tone in (1, 2, 3, 4):
        signal += syllable(tone) + gap
    signal += silence
    peak = max(abs(x) for x in signal) or 1.0
    samples = [int(round(12000 * x / peak)) for x in signal]
    data = struct.pack("<%dh" % len(samples), *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 1, RATE,
                         RATE * 2, 2, 16, b"data", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


if __name__ == "__main__":
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "resources", "demo", "demo.wav"))
