#!/usr/bin/env python3
"""Draws the program's icon: a waveform under a rising-falling tone contour on a rounded tile.

Writes resources/desktop/icons/hicolor/scalable/apps/voxtrel.svg and, with rsvg-convert (Debian package
librsvg2-bin), a PNG of it at every hicolor size in resources/desktop/icons/hicolor/NxN/apps/voxtrel.png.
Run it again after changing the drawing; the files it writes are committed.
"""
import math
import os
import subprocess
import sys

SIZES_PX = [16, 22, 24, 32, 48, 64, 128, 256]
VIEW = 256  # the SVG's own coordinate square
TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "desktop", "icons", "hicolor")


def waveform_path():
    # A speech-like burst: a 9-cycle carrier under a raised-cosine envelope, across the lower half.
    points = []
    left, right, mid_y, height = 28, 228, 170, 46
    steps = 200
    for i in range(steps + 1):
        t = i / steps
        envelope = 0.5 - 0.5 * math.cos(2 * math.pi * t)
        y = mid_y - height * envelope * math.sin(2 * math.pi * 9 * t) * (0.6 + 0.4 * math.sin(7 * t))
        points.append((left + (right - left) * t, y))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points)


def contour_path():
    # The third tone's fall and rise, the program's Mandarin mark.
    points = []
    left, right = 40, 216
    for i in range(41):
        t = i / 40
        y = 118 - 60 * ((t - 0.4) / 0.6) ** 2
        points.append((left + (right - left) * t, y))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points)


def svg():
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" viewBox="0 0 {VIEW} {VIEW}">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2c5f8a"/>
      <stop offset="1" stop-color="#173650"/>
    </linearGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="40" ry="40" fill="url(#tile)"/>
  <line x1="28" y1="170" x2="228" y2="170" stroke="#7fa7c6" stroke-width="3"/>
  <path d="{waveform_path()}" fill="none" stroke="#b8e0ff" stroke-width="7" stroke-linejoin="round"/>
  <path d="{contour_path()}" fill="none" stroke="#ffb347" stroke-width="16" stroke-linecap="round"
        stroke-linejoin="round"/>
</svg>
"""


def main():
    scalable = os.path.join(TOP, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    svg_path = os.path.join(scalable, "voxtrel.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg())
    for size in SIZES_PX:
        folder = os.path.join(TOP, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        try:
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                            os.path.join(folder, "voxtrel.png"), svg_path], check=True)
        except FileNotFoundError:
            sys.exit("make_icon.py: rsvg-convert not found (Debian package librsvg2-bin)")


if __name__ == "__main__":
    main()
