#!/usr/bin/python3
"""The Pillow peer of veltrin-data, written as its users would write it:
open the pictures, resample each glyph to 16 x 32 with a box filter, a pixel
is 0 when exactly white, interleave the pair into 32 LONG lines.

    pillow_data.py pair LEFT RIGHT
    pillow_data.py sheet SHEET        (cells of 16 x 32)
"""
import sys

from PIL import Image


def glyph_bits(picture):
    glyph = picture.convert("RGB").resize((16, 32), Image.BOX)
    px = glyph.load()
    return [[0 if px[x, y] == (255, 255, 255) else 1 for x in range(16)] for y in range(32)]


def block_text(left, right):
    lines = []
    for y in range(32):
        value = 0
        for x in range(16):
            # Pixel x of the left glyph is bit 2x, of the right glyph 2x + 1.
            value |= left[y][x] << (2 * x)
            value |= right[y][x] << (2 * x + 1)
        bits = format(value, "032b")
        lines.append("        LONG %" + "_".join(bits[i:i + 8] for i in range(0, 32, 8)))
    return "\r\n".join(lines) + "\r\n"


def main():
    if sys.argv[1] == "pair":
        left = glyph_bits(Image.open(sys.argv[2]))
        right = glyph_bits(Image.open(sys.argv[3]))
        sys.stdout.write(block_text(left, right))
    else:
        sheet = Image.open(sys.argv[2]).convert("RGB")
        glyphs = []
        for top in range(0, sheet.height, 32):
            for x in range(0, sheet.width, 16):
                glyphs.append(glyph_bits(sheet.crop((x, top, x + 16, top + 32))))
        if len(glyphs) % 2:
            glyphs.append([[0] * 16 for _ in range(32)])
        out = []
        for k in range(0, len(glyphs), 2):
            out.append(block_text(glyphs[k], glyphs[k + 1]))
        sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
