"""The backgrounds' scene objects: a ground, a sky and distant scenery per theme."""

import random

from scenefile import asset, comp, make, obj


def mesh(name, pos, mesh_spec, material, rot=None, scale=None, shadows=True, components=()):
    return obj(name, pos=pos, rot=rot, scale=scale, components=[
        comp("MeshFilter", mesh=mesh_spec),
        comp("MeshRenderer", materials=[asset(material)], castShadows=shadows),
    ] + list(components))


def far(y_multiplier=0.05, rotation=0.0):
    # Distant pieces drift a little as the camera climbs, so depth reads without parallax maps.
    return [comp("EnvironmentElement", _yMovementMultiplayer=y_multiplier,
                 _rotationMultiplayer=rotation)]


def ground(material):
    return mesh("GroundVisual", (0, 0, 0), make("plane", size=[160, 160], cellsX=16, cellsZ=16),
                material, shadows=False)


def sky(material):
    return mesh("Sky", (0, 28, 110), make("quad", size=[320, 140]), material, shadows=False,
                components=[comp("Sky", _yMovementMultiplayer=0.1,
                                 _yMovementByRotationMultiplayer=0.1)])


def scattered(seed, count, x_range, z_range, keep_clear=7.0):
    rng = random.Random(seed)
    spots = []
    while len(spots) < count:
        x = rng.uniform(*x_range)
        z = rng.uniform(*z_range)
        if abs(x) < keep_clear and z < 10:
            continue
        spots.append((round(x, 2), round(z, 2), rng.uniform(0.8, 1.4)))
    return spots


def pine(name, x, z, s):
    return obj(name, pos=(x, 0, z), scale=s, children=[
        mesh("Trunk", (0, 0.6, 0), make("cylinder", radius=0.18, height=1.2, segments=8),
             "materials/Trunk"),
        mesh("Crown", (0, 2.2, 0), make("cone", radius=1.1, height=2.6, segments=12),
             "materials/DarkLeaves"),
    ])


def palm(name, x, z, s):
    return obj(name, pos=(x, 0, z), scale=s, children=[
        mesh("Trunk", (0, 1.4, 0), make("cylinder", radius=0.14, height=2.8, segments=8),
             "materials/Trunk", rot=(0, 0, 6)),
        mesh("Leaves", (0.2, 2.9, 0), make("sphere", radius=1.0, segments=12, rings=8),
             "materials/Palm", scale=(1.6, 0.35, 1.6)),
    ])


def tower_block(name, x, z, s, material):
    h = round(6 + 6 * (s - 0.8), 2)
    windows = [mesh("Window%d" % i, (0, 1 + i * 1.6, -1.51), make("box", size=[2.2, 0.5, 0.04]),
                    "materials/WindowGlow", shadows=False) for i in range(int(h / 1.6))]
    return obj(name, pos=(x, 0, z), children=[
        mesh("Body", (0, h / 2, 0), make("box", size=[3, h, 3]), material)] + windows)


def forest():
    trees = [pine("Pine%d" % i, x, z, s)
             for i, (x, z, s) in enumerate(scattered(11, 18, (-22, 22), (4, 30)))]
    hills = [mesh("Hill%d" % i, (x, -4, z), make("sphere", radius=14, segments=24, rings=12),
                  "materials/Hill", scale=(1.6, 0.55, 1), shadows=False, components=far())
             for i, (x, z) in enumerate([(-30, 70), (10, 85), (42, 72)])]
    return obj("Forest", children=[ground("materials/Grass"), sky("materials/SkyForest")] +
               trees + hills)


def beach():
    palms = [palm("Palm%d" % i, x, z, s)
             for i, (x, z, s) in enumerate(scattered(12, 10, (-18, 18), (2, 14)))]
    dunes = [mesh("Dune%d" % i, (x, -3, z), make("sphere", radius=10, segments=20, rings=10),
                  "materials/Dune", scale=(2, 0.4, 1), shadows=False, components=far())
             for i, (x, z) in enumerate([(-34, 24), (34, 26)])]
    sea = mesh("Sea", (0, 0.03, 70), make("plane", size=[320, 100], cellsX=8, cellsZ=4),
               "materials/Water", shadows=False)
    return obj("Beach", children=[ground("materials/Sand"), sky("materials/SkyBeach"), sea] +
               palms + dunes)


def city():
    spots = scattered(13, 14, (-40, 40), (16, 60), keep_clear=9)
    blocks = [tower_block("Tower%d" % i, x, z, s,
                          "materials/TowerBlockA" if i % 2 else "materials/TowerBlockB")
              for i, (x, z, s) in enumerate(spots)]
    for b in blocks:
        b.setdefault("components", []).extend(far(0.03))
    return obj("City", children=[ground("materials/Asphalt"), sky("materials/SkyCity")] + blocks)


THEMES = {"Forest": forest, "Beach": beach, "City": city}
