#!/usr/bin/env python3
"""Draws the program's eight icons as PNG files into resources/images/.

The icons are simple flat shapes drawn for this project; run the script again after changing it.
"""
import math
import os
import struct
import zlib

SUPERSAMPLE = 4


class Canvas:
    def __init__(self, size):
        self.size = size
        self.big = size * SUPERSAMPLE
        self.pixels = [[(0, 0, 0, 0)] * self.big for _ in range(self.big)]

    def fill(self, inside, colour):
        n = self.big
        for y in range(n):
            fy = (y + 0.5) / n
            row = self.pixels[y]
            for x in range(n):
                if inside((x + 0.5) / n, fy):
                    row[x] = colour

    def png(self, path):
        n, s = self.size, SUPERSAMPLE
        raw = bytearray()
        for y in range(n):
            raw.append(0)
            for x in range(n):
                acc = [0, 0, 0, 0]
                for dy in range(s):
                    for dx in range(s):
                        r, g, b, a = self.pixels[y * s + dy][x * s + dx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3]
                if alpha:
                    raw += bytes((acc[0] // alpha, acc[1] // alpha, acc[2] // alpha, alpha // (s * s)))
                else:
                    raw += bytes(4)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 + 1e-12
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, gap_from=None, gap_to=None):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r0 <= d <= r1):
            return False
        if gap_from is None:
            return True
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return not (gap_from <= angle <= gap_to)
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


BLUE, GREEN, GREY, DARK = (52, 120, 219, 255), (46, 160, 90, 255), (130, 136, 145, 255), (60, 64, 72, 255)
YELLOW, PURPLE, RED, WHITE = (236, 178, 46, 255), (137, 87, 200, 255), (205, 62, 62, 255), (255, 255, 255, 255)


def icon_backup(c):
    c.fill(rect(0.15, 0.55, 0.85, 0.9, 0.06), BLUE)
    c.fill(rect(0.42, 0.08, 0.58, 0.45), DARK)
    c.fill(polygon([(0.25, 0.4), (0.75, 0.4), (0.5, 0.68)]), DARK)


def icon_restore(c):
    c.fill(ring(0.5, 0.52, 0.24, 0.36, 60, 120), GREEN)
    c.fill(polygon([(0.52, 0.05), (0.52, 0.33), (0.3, 0.19)]), GREEN)


def icon_trash(c):
    c.fill(rect(0.2, 0.16, 0.8, 0.26, 0.03), GREY)
    c.fill(rect(0.4, 0.08, 0.6, 0.18, 0.03), GREY)
    c.fill(polygon([(0.25, 0.3), (0.75, 0.3), (0.7, 0.92), (0.3, 0.92)]), GREY)
    for x in (0.38, 0.5, 0.62):
        c.fill(rect(x - 0.025, 0.38, x + 0.025, 0.84), WHITE)


def icon_plugins(c):
    c.fill(rect(0.18, 0.35, 0.82, 0.88, 0.08), PURPLE)
    c.fill(rect(0.3, 0.1, 0.4, 0.38), DARK)
    c.fill(rect(0.6, 0.1, 0.7, 0.38), DARK)


def icon_folders(c):
    c.fill(rect(0.08, 0.2, 0.45, 0.35, 0.04), YELLOW)
    c.fill(rect(0.08, 0.28, 0.92, 0.85, 0.06), YELLOW)
    c.fill(rect(0.08, 0.4, 0.92, 0.43), (210, 150, 30, 255))


def icon_running(c):
    c.fill(circle(0.5, 0.5, 0.4), GREEN)
    c.fill(polygon([(0.4, 0.3), (0.4, 0.7), (0.72, 0.5)]), WHITE)


def icon_not_running(c):
    c.fill(circle(0.5, 0.5, 0.4), RED)
    c.fill(rect(0.34, 0.34, 0.66, 0.66, 0.03), WHITE)


def main_icon(c):
    c.fill(rect(0.06, 0.06, 0.94, 0.94, 0.2), DARK)
    c.fill(ring(0.5, 0.5, 0.2, 0.32, 320, 400), BLUE)
    c.fill(ring(0.5, 0.5, 0.2, 0.32, 0, 40), BLUE)
    c.fill(circle(0.5, 0.5, 0.08), WHITE)


ICONS = {
    "IconBackup": (icon_backup, 64), "IconRestore": (icon_restore, 64), "IconTrash": (icon_trash, 64),
    "IconPlugins": (icon_plugins, 64), "IconFolders": (icon_folders, 64),
    "IconProToolsRunning": (icon_running, 64), "IconProToolsNotRunning": (icon_not_running, 64),
    "MainIcon": (main_icon, 128),
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
    os.makedirs(out, exist_ok=True)
    for name, (draw, size) in ICONS.items():
        canvas = Canvas(size)
        draw(canvas)
        canvas.png(os.path.join(out, name + ".png"))
