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
        # The last board takes what the division leaves, else the texture's edge is a hole.
        right = size if b == boards - 1 else (b + 1) * bw
        for y in range(size):
            grain = 0.94 + 0.06 * math.sin(y * 0.35 + b * 1.7)
            for x in range(b * bw, right):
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


def footprint_picture(polygon, bounds, style, size=64):
    """A block's outline seen from above, drawn over the square picture of its footprint's
    bounding box (stretched back to the box where it is shown): the top row is the box's back
    (+z). "zone" is the landing zone: a solid rim round a faint inside; "mark" the hit-point
    mark: a softer rim and a dot at the block's pivot."""
    x0, x1, z0, z1 = bounds
    pts = [((x - x0) / (x1 - x0) * size, (z1 - z) / (z1 - z0) * size) for x, z in polygon]
    pivot = ((0 - x0) / (x1 - x0) * size, (z1 - 0) / (z1 - z0) * size)
    rim = size * (0.09 if style == "zone" else 0.12)
    c = Canvas(size, size)
    n = len(pts)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            if not _inside(pts, px, py):
                continue
            edge = min(_segment_distance(px, py, pts[i], pts[(i + 1) % n]) for i in range(n))
            if style == "zone":
                a = 255 if edge < rim else 70
            else:
                dot = math.hypot(px - pivot[0], py - pivot[1]) < size * 0.08
                a = 230 if edge < rim or dot else 55
            c.set(x, y, [255, 255, 255, a])
    return c


def _inside(polygon, x, y):
    hit = False
    n = len(polygon)
    for i in range(n):
        (xa, ya), (xb, yb) = polygon[i], polygon[(i + 1) % n]
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            hit = not hit
    return hit


def _segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def write_footprint(root, name, polygon, bounds, style):
    return [write_png(root, name + ".png", footprint_picture(polygon, bounds, style))]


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


def bamboo(size=128, seed=10):
    # Upright canes with knots.
    rng = random.Random(seed)
    c = Canvas(size, size)
    canes = 8
    cw = size // canes
    for k in range(canes):
        tone = 0.82 + rng.random() * 0.18
        knot = rng.randrange(0, 32)
        for y in range(size):
            for x in range(k * cw, (k + 1) * cw):
                u = (x - k * cw) / cw
                v = tone * (0.75 + 0.25 * math.sin(u * math.pi))
                if (y + knot) % 32 < 2:
                    v *= 0.7
                c.set(x, y, shade((244, 232, 190), v))
    return c


def banded(rgb, seed, frequency, noise, seam=0):
    """Horizontal bands with grain: straw laid in courses (with a dark line every `seam` rows),
    or layered rock."""
    rng = random.Random(seed)
    c = Canvas(128, 128)
    for y in range(128):
        band = 1 - noise / 1.5 + noise / 1.5 * math.sin(y * frequency)
        for x in range(128):
            v = band * (1 - noise + rng.random() * noise) * (0.7 if seam and y % seam < 2 else 1.0)
            c.set(x, y, shade(rgb, v))
    return c


def metal(size=128, seed=12):
    # Panels with seams and rivets.
    c = noisy(size, (232, 234, 238), 0.05, seed)
    for p in range(0, size, 32):
        c.fill_rect(0, p, size, p + 2, (150, 154, 162, 255))
        c.fill_rect(p, 0, p + 2, size, (150, 154, 162, 255))
        for q in range(0, size, 32):
            c.fill_rect(p + 5, q + 5, p + 8, q + 8, (180, 184, 190, 255))
    return c


def adobe(size=128, seed=13):
    rng = random.Random(seed)
    c = noisy(size, (246, 232, 214), 0.1, seed)
    for _ in range(40):
        x, y = rng.randrange(size), rng.randrange(size)
        c.fill_rect(x, y, x + rng.randrange(2, 6), y + 1, (214, 196, 176, 255))
    return c


def regolith(size=128, seed=14):
    rng = random.Random(seed)
    c = noisy(size, (176, 176, 180), 0.16, seed)
    for _ in range(14):
        cx, cy, r = rng.randrange(size), rng.randrange(size), rng.randrange(4, 12)
        for y in range(cy - r, cy + r):
            for x in range(cx - r, cx + r):
                d = math.hypot(x - cx, y - cy) / r
                if d < 1:
                    tone = 0.78 if d < 0.8 else 1.08
                    c.set(x % size, y % size, shade((176, 176, 180), tone))
    return c


def starry(width=64, height=128, seed=16):
    c = gradient(height, (6, 8, 24), (40, 34, 80), width)
    rng = random.Random(seed)
    for _ in range(90):
        x, y = rng.randrange(width), rng.randrange(height * 3 // 4)
        v = 150 + rng.randrange(105)
        c.set(x, y, [v, v, v + 10 if v < 245 else 255, 255])
    return c


def require_opaque(name, canvas):
    """A surface texture is drawn on opaque faces: a see-through texel shows as a seam."""
    for y in range(canvas.height):
        for x in range(canvas.width):
            if canvas.get(x, y)[3] < 255:
                raise ValueError("%s: texel (%d, %d) is not opaque (alpha %d)"
                                 % (name, x, y, canvas.get(x, y)[3]))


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
        "textures/sprites/Panel": rounded_panel(),
        "textures/SkyForest": gradient(128, (96, 160, 226), (214, 236, 250)),
        "textures/SkyBeach": gradient(128, (60, 150, 220), (255, 226, 180)),
        "textures/SkyCity": gradient(128, (120, 120, 170), (250, 196, 150)),
        "textures/SkyJungle": gradient(128, (70, 150, 140), (226, 240, 190)),
        "textures/SkyHills": gradient(128, (110, 170, 235), (236, 244, 252)),
        "textures/SkySpace": starry(),
        "textures/SkyCanyon": gradient(128, (120, 150, 210), (255, 200, 140)),
        "textures/Bamboo": bamboo(),
        "textures/Thatch": banded((240, 222, 170), 11, 0.4, 0.2, seam=16),
        "textures/Metal": metal(),
        "textures/Adobe": adobe(),
        "textures/Regolith": regolith(),
        "textures/RedRock": banded((214, 126, 80), 15, 0.3, 0.15),
    }
    for name, canvas in made.items():
        if not name.startswith("textures/sprites/"):
            require_opaque(name, canvas)
        write_png(root, name + ".png", canvas)
    return sorted(made)
