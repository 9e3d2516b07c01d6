"""Block icons for the queue strip: a simple picture of each block kind in each background's
colours. The icon capture tool may overwrite them with rendered pictures of the same names."""

import math

from pngfile import Canvas, write_png

SIZE = 128


def inside(polygon, x, y):
    hit = False
    n = len(polygon)
    for i in range(n):
        x0, y0 = polygon[i]
        x1, y1 = polygon[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def fill(canvas, polygon, rgb, light):
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    for y in range(max(0, int(min(ys))), min(SIZE, int(max(ys)) + 1)):
        for x in range(max(0, int(min(xs))), min(SIZE, int(max(xs)) + 1)):
            if inside(polygon, x + 0.5, y + 0.5):
                canvas.set(x, y, [c * 255 * light for c in rgb] + [255])


def fit(shapes):
    """Scales polygons in model units (x right, y up) into the icon, y flipped, centred."""
    xs = [p[0] for poly, _ in shapes for p in poly]
    ys = [p[1] for poly, _ in shapes for p in poly]
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    scale = (SIZE - 20) / span
    cx = (max(xs) + min(xs)) / 2
    cy = (max(ys) + min(ys)) / 2
    return [([(SIZE / 2 + (x - cx) * scale, SIZE / 2 - (y - cy) * scale) for x, y in poly], light)
            for poly, light in shapes]


def oblique_box(w, h, d):
    # Front face, top face and right face of a box seen from the front, a little above and right.
    ox, oy = d * 0.45, d * 0.35
    front = [(0, 0), (w, 0), (w, h), (0, h)]
    top = [(0, h), (w, h), (w + ox, h + oy), (ox, h + oy)]
    side = [(w, 0), (w + ox, oy), (w + ox, h + oy), (w, h)]
    return [(front, 0.85), (top, 1.0), (side, 0.65)]


def wedge_profile(d, h, front):
    return [([(0, 0), (d, 0), (d, front), (0, h)], 0.85)]


def cone(r, h):
    return [([(-r, 0), (r, 0), (0, h)], 0.85), ([(0, 0), (r, 0), (0, h)], 0.7)]


def disc(r, h):
    top = [(r * math.cos(a * math.pi / 16), h + 0.35 * r * math.sin(a * math.pi / 16))
           for a in range(32)]
    rim = [(-r, 0), (r, 0), (r, h), (-r, h)]
    return [(rim, 0.7), (top, 1.0)]


def arc_band(inner, outer, h, half_angle):
    # A curved wall seen from the front: its outer face as a band.
    steps = 12
    top, bottom = [], []
    for i in range(steps + 1):
        a = math.radians(-half_angle + 2 * half_angle * i / steps)
        x = outer * math.sin(a)
        sag = 0.25 * outer * (1 - math.cos(a))
        bottom.append((x, sag))
        top.append((x, h + sag))
    return [(bottom + top[::-1], 0.85)]


def draw(shapes, rgb):
    canvas = Canvas(SIZE, SIZE)
    for polygon, light in fit(shapes):
        fill(canvas, polygon, rgb, light)
    return canvas


def write(root, name, shapes, rgb):
    # Icons rendered by `cranehouse --capture-icons` replace these drawings; keep them.
    import os
    if os.path.exists(os.path.join(root, name + ".png")):
        return os.path.join(root, name + ".png")
    return write_png(root, name + ".png", draw(shapes, rgb))
