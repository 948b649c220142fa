#!/usr/bin/env python3
"""Draws the Windows window's icons and writes them as .ico files:
the program's icon (a database drum with an arrow going in), and the
glyphs of "&Importar" (a green tick) and "&Cerrar" (a red cross).

    tools/make_window_icons.py [FOLDER]   (default src/app/win32/icons)

Each shape is a set of filled figures, sampled 4 x 4 times per pixel for
smooth edges; every icon holds 16, 24, 32 and 48 pixel images (32-bit,
with the mask of their transparent pixels)."""
import os
import struct
import sys

SIZES = (16, 24, 32, 48)
SAMPLES = 4


def inside_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py <= half_width * half_width


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


# A figure takes a point in the unit square and answers its colour or None;
# the last figure that answers wins.
def tick(x, y):
    if inside_segment(x, y, 0.16, 0.55, 0.40, 0.80, 0.10) or inside_segment(x, y, 0.40, 0.80, 0.86, 0.22, 0.10):
        return (34, 139, 34)
    return None


def cross(x, y):
    if inside_segment(x, y, 0.22, 0.22, 0.78, 0.78, 0.10) or inside_segment(x, y, 0.78, 0.22, 0.22, 0.78, 0.10):
        return (200, 30, 30)
    return None


def program(x, y):
    colour = None
    # The drum: a body between two ellipses, with a band between records.
    if 0.14 <= x <= 0.70 and 0.30 <= y <= 0.86 or inside_ellipse(x, y, 0.42, 0.86, 0.28, 0.09):
        colour = (30, 90, 170)
        if inside_ellipse(x, y, 0.42, 0.58, 0.28, 0.09) and not inside_ellipse(x, y, 0.42, 0.555, 0.28, 0.09):
            colour = (140, 190, 240)
    if inside_ellipse(x, y, 0.42, 0.30, 0.28, 0.09):
        colour = (110, 170, 230)
    # The arrow coming in from the upper right.
    if inside_segment(x, y, 0.92, 0.08, 0.70, 0.30, 0.06) or inside_triangle(
            x, y, (0.56, 0.44), (0.60, 0.22), (0.78, 0.40)):
        colour = (240, 140, 20)
    return colour


def image(figure, size):
    """BGRA rows from the bottom up, as an icon stores them."""
    rows = []
    for row in range(size):
        pixels = bytearray()
        for column in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (column + (sx + 0.5) / SAMPLES) / size
                    y = (row + (sy + 0.5) / SAMPLES) / size
                    colour = figure(x, y)
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                pixels += bytes((b // a, g // a, r // a, round(255 * a / SAMPLES ** 2)))
            else:
                pixels += bytes(4)
        rows.append(bytes(pixels))
    return b"".join(reversed(rows))


def mask(pixels, size):
    """The AND mask of a BGRA image (rows from the bottom up): a set bit
    where the pixel is fully transparent. A drawing that ignores the alpha
    (a disabled button's grey glyph) takes the shape from it."""
    row_bytes = ((size + 31) // 32) * 4
    rows = []
    for row in range(size):
        bits = bytearray(row_bytes)
        for column in range(size):
            if pixels[(row * size + column) * 4 + 3] == 0:
                bits[column // 8] |= 0x80 >> (column % 8)
        rows.append(bytes(bits))
    return b"".join(rows)


def icon_file(figure):
    entries, images = [], []
    offset = 6 + 16 * len(SIZES)
    for size in SIZES:
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = image(figure, size)
        data = header + pixels + mask(pixels, size)
        entries.append(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset))
        images.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(SIZES)) + b"".join(entries) + b"".join(images)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src", "app",
                                                                "win32", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, figure in (("travesa.ico", program), ("accept.ico", tick), ("close.ico", cross)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(icon_file(figure))
        print(os.path.join(folder, name))


if __name__ == "__main__":
    main()
