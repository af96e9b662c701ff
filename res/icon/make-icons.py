#!/usr/bin/env python3
"""Draws the Veltrin application icon: two glyph cells side by side, the
framed L and the framed R the program starts with, on a rounded blue square.
Writes veltrin-16.png, veltrin-24.png, veltrin-32.png, veltrin-48.png,
veltrin-256.png, veltrin.svg and veltrin.ico (the five PNGs in one Windows
icon, for the .exe) beside this script. Only the standard library is used; run it again after a change.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BACK = (0x2d, 0x4f, 0x7c, 255)
BACK_EDGE = (0x1d, 0x35, 0x56, 255)
WHITE = (255, 255, 255, 255)
INK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)

# The two built-in glyphs, 16 x 32, '#' a set pixel.
FRAMED_L = [
    "################", "#..............#", "#..............#", "#..............#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...#########..#", "#...#########..#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "################",
]
FRAMED_R = [
    "################", "#..............#", "#..............#", "#..............#", "#...#####......#",
    "#...######.....#", "#...##...##....#", "#...##....##...#", "#...##....##...#", "#...##.....##..#",
    "#...##.....##..#", "#...##.....##..#", "#...##....##...#", "#...##...###...#", "#...##..##.....#",
    "#...#####......#", "#...######.....#", "#...##...##....#", "#...##...##....#", "#...##....#....#",
    "#...##....##...#", "#...##....##...#", "#...##.....##..#", "#...##.....##..#", "#...##.....##..#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "################",
]

# Hand-drawn letters for the 16-pixel icon, 4 x 10 inside a 6 x 12 cell.
SMALL_L = [
    "....", "#...", "#...", "#...", "#...", "#...", "#...", "#...", "####", "....",
]
SMALL_R = [
    "....", "###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#", "#..#", "....",
]


def halve(rows):
    """Halves a glyph: a 2 x 2 block with any ink gives a set pixel."""
    out = []
    for y in range(0, len(rows), 2):
        out.append("".join(
            "#" if "#" in (rows[y][x] + rows[y][x + 1] + rows[y + 1][x] + rows[y + 1][x + 1]) else "."
            for x in range(0, len(rows[0]), 2)))
    return out


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def rounded_square(img, radius):
    size = len(img)
    for y in range(size):
        for x in range(size):
            # Distance from the nearest corner centre, for the rounding.
            cx = min(max(x + 0.5, radius), size - radius)
            cy = min(max(y + 0.5, radius), size - radius)
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= radius - 0.5:
                img[y][x] = BACK
            elif d <= radius + 0.2:
                img[y][x] = BACK_EDGE


def blit(img, rows, left, top, ink=INK, paper=WHITE, margin=0):
    h, w = len(rows), len(rows[0])
    for y in range(-margin, h + margin):
        for x in range(-margin, w + margin):
            inside = 0 <= y < h and 0 <= x < w
            img[top + y][left + x] = ink if inside and rows[y][x] == "#" else paper


def png(img, path):
    size = len(img)
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *px) for px in row) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def icon48():
    img = canvas(48)
    rounded_square(img, 8)
    blit(img, FRAMED_L, 6, 8)
    blit(img, FRAMED_R, 26, 8)
    return img


def icon32():
    img = canvas(32)
    rounded_square(img, 5)
    blit(img, halve(FRAMED_L), 6, 8, margin=1)
    blit(img, halve(FRAMED_R), 18, 8, margin=1)
    return img


def scaled(rows, factor):
    """A glyph with each pixel drawn as a factor x factor block."""
    return ["".join(c * factor for c in row) for row in rows for _ in range(factor)]


def icon256():
    img = canvas(256)
    rounded_square(img, 40)
    blit(img, scaled(FRAMED_L, 5), 38, 48)
    blit(img, scaled(FRAMED_R, 5), 138, 48)
    return img


def icon24():
    img = canvas(24)
    rounded_square(img, 4)
    blit(img, halve(FRAMED_L), 3, 4, margin=1)
    blit(img, halve(FRAMED_R), 13, 4, margin=1)
    return img


def icon16():
    img = canvas(16)
    rounded_square(img, 3)
    blit(img, SMALL_L, 2, 3, margin=1)
    blit(img, SMALL_R, 10, 3, margin=1)
    return img


def svg(path):
    """The 48-pixel design as vector shapes: one rectangle per run of ink."""
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48" shape-rendering="crispEdges">',
        '  <title>Veltrin</title>',
        '  <rect x="0.5" y="0.5" width="47" height="47" rx="7.5" fill="#2d4f7c" stroke="#1d3556"/>',
    ]
    for rows, left in ((FRAMED_L, 6), (FRAMED_R, 26)):
        parts.append(f'  <rect x="{left}" y="8" width="16" height="32" fill="#ffffff"/>')
        for y, row in enumerate(rows):
            x = 0
            while x < len(row):
                if row[x] == "#":
                    start = x
                    while x < len(row) and row[x] == "#":
                        x += 1
                    parts.append(f'  <rect x="{left + start}" y="{8 + y}" width="{x - start}" height="1" fill="#000000"/>')
                else:
                    x += 1
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def ico(sizes, path):
    """A Windows icon holding the PNG files of the given sizes."""
    datas = []
    for size in sizes:
        with open(os.path.join(HERE, f"veltrin-{size}.png"), "rb") as f:
            datas.append(f.read())
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, datas):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(datas))


if __name__ == "__main__":
    png(icon16(), os.path.join(HERE, "veltrin-16.png"))
    png(icon24(), os.path.join(HERE, "veltrin-24.png"))
    png(icon32(), os.path.join(HERE, "veltrin-32.png"))
    png(icon48(), os.path.join(HERE, "veltrin-48.png"))
    png(icon256(), os.path.join(HERE, "veltrin-256.png"))
    svg(os.path.join(HERE, "veltrin.svg"))
    ico([16, 24, 32, 48, 256], os.path.join(HERE, "veltrin.ico"))
