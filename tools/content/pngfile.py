"""A minimal RGBA8 PNG writer (standard library only) and a pixel canvas to draw on."""

import os
import struct
import zlib


class Canvas:
    """RGBA pixels, row 0 at the top (as PNG stores them)."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = [clamp8(c) for c in rgba]

    def fill_rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.set(x, y, rgba)

    def row_bytes(self, y):
        row = bytearray([0])  # filter: none
        for x in range(self.width):
            row.extend(self.pixels[y * self.width + x])
        return bytes(row)


def clamp8(v):
    return max(0, min(255, int(round(v))))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(canvas):
    raw = b"".join(canvas.row_bytes(y) for y in range(canvas.height))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(root, relative, canvas):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(encode(canvas))
    return path
