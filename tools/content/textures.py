"""Procedural textures of the scenery and the blocks. Light, near-neutral tones: the materials'
colours tint them, and the backgrounds swap them."""

import math
import random

from pngfile import Canvas, write_png


def shade(base, amount):
    return [base[0] * amount, base[1] * amount, base[2] * amount, 255]


def noisy(size, base, spread, seed):
    rng = random.Random(seed)
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            c.set(x, y, shade(base, 1 - spread + rng.random() * spread))
    return c


def bricks(size=128, seed=1):
    rng = random.Random(seed)
    c = Canvas(size, size)
    rows, cols = 8, 4
    bh, bw = size // rows, size // cols
    for row in range(rows):
        offset = (bw // 2) * (row % 2)
        for col in range(-1, cols + 1):
            tone = 0.82 + rng.random() * 0.18
            x0 = col * bw + offset
            c.fill_rect(x0, row * bh, x0 + bw, row * bh + bh, shade((236, 214, 200), tone))
            c.fill_rect(x0, row * bh, x0 + 2, row * bh + bh, (250, 250, 246, 255))
        c.fill_rect(0, row * bh, size, row * bh + 2, (250, 250, 246, 255))
    return c


def planks(size=128, seed=2):
    rng = random.Random(seed)
    c = Canvas(size, size)
    boards = 6
    bw = size // boards
    for b in range(boards):
        tone = 0.8 + rng.random() * 0.2
        for y in range(size):
            grain = 0.94 + 0.06 * math.sin(y * 0.35 + b * 1.7)
            for x in range(b * bw, (b + 1) * bw):
                c.set(x, y, shade((240, 226, 205), tone * grain))
        c.fill_rect(b * bw, 0, b * bw + 2, size, (150, 130, 110, 255))
    return c


def tiles(size=128, seed=3):
    rng = random.Random(seed)
    c = Canvas(size, size)
    rows, cols = 8, 8
    th, tw = size // rows, size // cols
    for row in range(rows):
        offset = (tw // 2) * (row % 2)
        for col in range(-1, cols + 1):
            tone = 0.85 + rng.random() * 0.15
            for y in range(th):
                for x in range(tw):
                    # Each tile rounds off at its lower edge.
                    dx = (x - tw / 2) / (tw / 2)
                    edge = th - 2 - int(3 * dx * dx)
                    v = tone * (1.0 - 0.25 * y / th) if y < edge else 0.55
                    c.set(col * tw + offset + x, row * th + y, shade((245, 240, 236), v))
    return c


def stones(size=128, seed=4):
    rng = random.Random(seed)
    c = Canvas(size, size, (200, 200, 196, 255))
    rows = 6
    sh = size // rows
    for row in range(rows):
        x = -rng.randrange(8, 20)
        while x < size:
            w = rng.randrange(14, 30)
            tone = 0.8 + rng.random() * 0.2
            c.fill_rect(x + 1, row * sh + 1, x + w - 1, row * sh + sh - 1, shade((240, 238, 232), tone))
            x += w
    return c


def plaster(size=128, seed=5):
    return noisy(size, (246, 244, 238), 0.08, seed)


def concrete(size=128, seed=6):
    c = noisy(size, (214, 212, 206), 0.12, seed)
    for y in range(0, size, 32):
        c.fill_rect(0, y, size, y + 1, (170, 168, 162, 255))
    return c


def grass(size=128, seed=7):
    rng = random.Random(seed)
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            v = 0.8 + rng.random() * 0.2
            c.set(x, y, [120 * v, 186 * v, 88 * v, 255])
    return c


def sand(size=128, seed=8):
    rng = random.Random(seed)
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            v = 0.88 + rng.random() * 0.12 + 0.03 * math.sin((x + y) * 0.2)
            c.set(x, y, [236 * v, 214 * v, 160 * v, 255])
    return c


def asphalt(size=128, seed=9):
    return noisy(size, (120, 122, 128), 0.18, seed)


def soft_circle(size=64, hardness=0.35):
    c = Canvas(size, size)
    r = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if d >= 1:
                a = 0
            elif d <= hardness:
                a = 1
            else:
                a = 1 - (d - hardness) / (1 - hardness)
            # A ring with a dot: the mark reads as a target.
            ring = 1.0 if 0.55 < d < 0.75 or d < 0.2 else 0.35
            c.set(x, y, [255, 255, 255, 255 * a * ring])
    return c


def zone_frame(size=64, border=6):
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            inner = border <= x < size - border and border <= y < size - border
            c.set(x, y, [255, 255, 255, 70 if inner else 255])
    return c


def gradient(height, top, bottom, width=8):
    c = Canvas(width, height)
    for y in range(height):
        t = y / (height - 1)
        rgb = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        for x in range(width):
            c.set(x, y, rgb + [255])
    return c


def rounded_panel(size=64, radius=16):
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            cx = min(max(x + 0.5, radius), size - radius)
            cy = min(max(y + 0.5, radius), size - radius)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = max(0.0, min(1.0, radius - d + 0.5))
            c.set(x, y, [255, 255, 255, 255 * a])
    return c


def write_all(root):
    """The shared textures, by asset name. Those under sprites/ (and the icons) are loaded as
    sprites, the rest as material textures."""
    made = {
        "textures/Brick": bricks(),
        "textures/Planks": planks(),
        "textures/RoofTiles": tiles(),
        "textures/Stone": stones(),
        "textures/Plaster": plaster(),
        "textures/Concrete": concrete(),
        "textures/Grass": grass(),
        "textures/Sand": sand(),
        "textures/Asphalt": asphalt(),
        "textures/HitPoint": soft_circle(),
        "textures/sprites/Zone": zone_frame(),
        "textures/sprites/Panel": rounded_panel(),
        "textures/SkyForest": gradient(128, (96, 160, 226), (214, 236, 250)),
        "textures/SkyBeach": gradient(128, (60, 150, 220), (255, 226, 180)),
        "textures/SkyCity": gradient(128, (120, 120, 170), (250, 196, 150)),
    }
    for name, canvas in made.items():
        write_png(root, name + ".png", canvas)
    return sorted(made)
