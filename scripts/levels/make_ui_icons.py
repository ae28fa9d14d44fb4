#!/usr/bin/env python3
"""Writes the HUD's and menus' icons, content/sprites/icon_*.png: white shapes on a clear ground, which an
Image tints with its colour. Each is drawn from a few shapes (discs, rings, bars, polygons) measured on a
unit square, four by four samples a pixel, so edges stay smooth at any size the canvas scales them to.
Edit them here and run scripts/levels/generate.py."""
import math
import struct
import zlib

import generated

SIZE = 96
SAMPLES = 4


def png(width, height, rgba):
    """A PNG of 8-bit RGBA rows, with no time stamp, so the same picture gives the same bytes."""
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Shapes: functions of (x, y) in [0, 1]², y down, true where the shape covers the point.
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def bar(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def star_points(cx, cy, outer, inner, spikes=5):
    pts = []
    for k in range(2 * spikes):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / spikes
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


ICONS = {
    "pause": [bar(0.27, 0.2, 0.42, 0.8), bar(0.58, 0.2, 0.73, 0.8)],
    # A page with its lines: the mission briefing.
    "briefing": [minus(bar(0.22, 0.12, 0.78, 0.88), bar(0.29, 0.19, 0.71, 0.81)),
                 bar(0.34, 0.3, 0.66, 0.36), bar(0.34, 0.45, 0.66, 0.51), bar(0.34, 0.6, 0.56, 0.66)],
    # A muzzle flash, a burst of spikes round a hot core: fire.
    "fire": [minus(polygon(star_points(0.5, 0.5, 0.46, 0.24, 9)), disc(0.5, 0.5, 0.17)), disc(0.5, 0.5, 0.1)],
    # Cross hairs in a ring: aim.
    "aim": [ring(0.5, 0.5, 0.3, 0.08), bar(0.47, 0.08, 0.53, 0.34), bar(0.47, 0.66, 0.53, 0.92),
            bar(0.08, 0.47, 0.34, 0.53), bar(0.66, 0.47, 0.92, 0.53), disc(0.5, 0.5, 0.05)],
    # A door with an arrow going in / coming out.
    "get_in": [minus(bar(0.5, 0.12, 0.88, 0.88), bar(0.57, 0.19, 0.81, 0.81)),
               bar(0.1, 0.45, 0.46, 0.55), polygon([(0.4, 0.32), (0.62, 0.5), (0.4, 0.68)])],
    "get_out": [minus(bar(0.12, 0.12, 0.5, 0.88), bar(0.19, 0.19, 0.43, 0.81)),
                bar(0.34, 0.45, 0.72, 0.55), polygon([(0.66, 0.32), (0.9, 0.5), (0.66, 0.68)])],
    "star": [polygon(star_points(0.5, 0.53, 0.45, 0.19))],
    "star_empty": [minus(polygon(star_points(0.5, 0.53, 0.45, 0.19)), polygon(star_points(0.5, 0.53, 0.3, 0.12)))],
}


def draw(shapes, size=SIZE):
    rgba = []
    for py in range(size):
        for px in range(size):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    covered += any(s(x, y) for s in shapes)
            rgba += [255, 255, 255, round(255 * covered / (SAMPLES * SAMPLES))]
    return png(size, size, rgba)


def generate(out):
    for name, shapes in ICONS.items():
        generated.write_bytes(out, f"content/sprites/icon_{name}.png", draw(shapes))


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
