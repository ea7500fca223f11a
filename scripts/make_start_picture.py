#!/usr/bin/env python3
"""Draws the start picture voxtrel1.bmp: an 8-bit palette bitmap of a waveform under a rising-falling pitch
contour, the program's emblem. Run from anywhere; writes resources/voxtrel1.bmp beside this script's
repository (or to the path given as the first argument)."""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 100, 72


def palette():
    colours = [(255, 255, 255), (0, 128, 0), (200, 0, 0), (0, 0, 180), (230, 230, 230), (120, 120, 120)]
    colours += [(0, 0, 0)] * (256 - len(colours))
    return colours


def draw():
    WHITE, GREEN, RED, BLUE, LIGHT, DARK = range(6)
    img = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    # Bevelled frame.
    for x in range(WIDTH):
        img[0][x] = LIGHT
        img[HEIGHT - 1][x] = DARK
    for y in range(HEIGHT):
        img[y][0] = LIGHT
        img[y][WIDTH - 1] = DARK
    # Waveform: a decaying voiced burst, drawn as vertical strokes between successive samples.
    mid = 50
    prev = mid
    for x in range(4, WIDTH - 4):
        t = (x - 4) / (WIDTH - 8)
        env = math.sin(math.pi * t) ** 0.7
        v = mid - int(16 * env * (0.6 * math.sin(2 * math.pi * 9 * t) + 0.4 * math.sin(2 * math.pi * 23 * t)))
        for y in range(min(prev, v), max(prev, v) + 1):
            img[y][x] = GREEN
        prev = v
    # Pitch contour: the four tones in a row (level, rising, dipping, falling).
    for x in range(4, WIDTH - 4):
        q = (x - 4) / (WIDTH - 8) * 4
        tone, f = int(min(q, 3.999)), q - int(min(q, 3.999))
        level = [0.9, 0.4 + 0.5 * f, 0.35 - 0.25 * math.sin(math.pi * f) + 0.3 * f * f, 0.95 - 0.8 * f][tone]
        y = 28 - int(20 * level)
        for dy in (0, 1):
            img[y + dy][x] = RED
    # Baseline.
    for x in range(4, WIDTH - 4):
        img[HEIGHT - 8][x] = BLUE
    return img


def write(path):
    img = draw()
    stride = (WIDTH + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(img):  # bottom-up rows
        pixels += bytes(row) + b"\0" * (stride - WIDTH)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette())
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + pixels)


if __name__ == "__main__":
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "resources", "voxtrel1.bmp"))
