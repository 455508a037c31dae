#!/usr/bin/env python3
"""Writes quillmere.ico: the program file's icon group, six PNG-encoded 32-bit images
(16, 24, 32, 48, 64 and 256 pixels square). Run it again only to change the drawing."""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 256)
BACKGROUND = (24, 28, 46)
RING = (200, 155, 60)
QUILL = (236, 226, 200)


def coverage(inside, x, y, samples=4):
    """The share of pixel (x, y) that `inside` covers, sampled on a grid."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def pixels(size):
    c = size / 2
    r_outer = size * 0.48
    r_ring = size * 0.40

    def disc(x, y):
        return math.hypot(x - c, y - c) <= r_outer

    def ring(x, y):
        d = math.hypot(x - c, y - c)
        return r_ring <= d <= r_outer

    def quill(x, y):
        # A slanted feather: an ellipse along the diagonal, its shaft reaching the lower left.
        u = ((x - c) + (y - c)) / math.sqrt(2)
        v = ((x - c) - (y - c)) / math.sqrt(2)
        feather = (v / (size * 0.30)) ** 2 + (u / (size * 0.10)) ** 2 <= 1 and v > -size * 0.12
        shaft = abs(u) <= max(size * 0.018, 0.6) and -size * 0.30 <= v <= 0
        return feather or shaft

    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            a = coverage(disc, x, y)
            colour = BACKGROUND
            r = coverage(ring, x, y)
            q = coverage(quill, x, y)
            mix = [colour[k] * (1 - r) + RING[k] * r for k in range(3)]
            mix = [mix[k] * (1 - q) + QUILL[k] * q for k in range(3)]
            row += bytes(round(v) for v in mix) + bytes([round(255 * a)])
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\0" + row for row in pixels(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main(out):
    images = [png(s) for s in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(SIZES, images):
        dim = size % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(out, "wb") as f:
        f.write(directory + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "quillmere.ico")
