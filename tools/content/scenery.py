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


def jungle_tree(name, x, z, s):
    crowns = [mesh("Crown%d" % i, (dx, 3.0 + dy, dz), make("sphere", radius=1.0, segments=12, rings=8),
                   "materials/JungleLeaves", scale=(1.3, 0.7, 1.3))
              for i, (dx, dy, dz) in enumerate([(0, 0.4, 0), (0.8, -0.2, 0.3), (-0.7, -0.1, -0.3)])]
    return obj(name, pos=(x, 0, z), scale=s, children=[
        mesh("Trunk", (0, 1.5, 0), make("cylinder", radius=0.2, height=3.0, segments=8),
             "materials/Trunk")] + crowns)


def fern(name, x, z, s):
    return mesh(name, (x, 0.2 * s, z), make("cone", radius=0.7 * s, height=0.8 * s, segments=7),
                "materials/Fern", rot=(180, 0, 0))


def jungle():
    spots = scattered(21, 16, (-22, 22), (3, 26))
    trees = [jungle_tree("JungleTree%d" % i, x, z, s) for i, (x, z, s) in enumerate(spots[:11])]
    ferns = [fern("Fern%d" % i, x, z, s) for i, (x, z, s) in enumerate(spots[11:])]
    mountains = [mesh("Mountain%d" % i, (x, -2, z), make("cone", radius=r, height=h, segments=16),
                      "materials/Mountain", shadows=False, components=far())
                 for i, (x, z, r, h) in enumerate([(-36, 80, 22, 30), (4, 95, 26, 38),
                                                   (40, 78, 20, 26)])]
    return obj("Jungle", children=[ground("materials/JungleGround"), sky("materials/SkyJungle")] +
               trees + ferns + mountains)


def windmill(name, x, z):
    blades = [mesh("Blade%d" % i, (0, 0, -0.05), make("box", size=[0.35, 3.2, 0.05]),
                   "materials/Windmill", rot=(0, 0, 45 + 90 * i)) for i in range(2)]
    return obj(name, pos=(x, 0, z), components=far(0.04), children=[
        mesh("Tower", (0, 2.5, 0), make("cone", radius=1.0, height=5.0, segments=10),
             "materials/Windmill"),
        obj("Hub", pos=(0, 4.3, -0.75), children=blades),
    ])


def sheep(name, x, z, s):
    return obj(name, pos=(x, 0, z), scale=s, children=[
        mesh("Wool", (0, 0.4, 0), make("sphere", radius=0.35, segments=10, rings=6),
             "materials/Sheep", scale=(1.3, 0.9, 1)),
        mesh("Head", (0.45, 0.45, 0), make("sphere", radius=0.14, segments=8, rings=6),
             "materials/CraneDark"),
    ])


def hills():
    rolls = [mesh("Hill%d" % i, (x, -6, z), make("sphere", radius=r, segments=24, rings=12),
                  "materials/Hill", scale=(1.8, 0.5, 1), shadows=False, components=far(0.06))
             for i, (x, z, r) in enumerate([(-40, 60, 18), (-6, 72, 20), (30, 58, 16), (56, 80, 22)])]
    spots = scattered(22, 14, (-24, 24), (4, 24))
    flock = [sheep("Sheep%d" % i, x, z, s) for i, (x, z, s) in enumerate(spots[:6])]
    trees = [mesh("RoundTree%d" % i, (x, 1.4 * s, z), make("sphere", radius=1.0 * s, segments=12,
                                                          rings=8), "materials/Leaves")
             for i, (x, z, s) in enumerate(spots[6:])]
    return obj("Hills", children=[ground("materials/Meadow"), sky("materials/SkyHills"),
                                  windmill("Windmill", -18, 34)] + rolls + flock + trees)


def space():
    spots = scattered(23, 14, (-24, 24), (3, 28))
    rocks = [mesh("Rock%d" % i, (x, 0.1, z), make("sphere", radius=0.6 * s, segments=8, rings=5),
                  "materials/MoonRock", scale=(1.4, 0.6, 1)) for i, (x, z, s) in enumerate(spots[:8])]
    craters = [mesh("Crater%d" % i, (x, 0.02, z),
                    make("ring", innerRadius=1.6 * s, outerRadius=2.2 * s, height=0.25, segments=20),
                    "materials/MoonRock") for i, (x, z, s) in enumerate(spots[8:])]
    planet = obj("Planet", pos=(26, 34, 120), components=far(0.08), children=[
        mesh("Globe", (0, 0, 0), make("sphere", radius=12, segments=24, rings=16),
             "materials/Planet", shadows=False),
        mesh("Ring", (0, 0, 0), make("ring", innerRadius=15, outerRadius=21, height=0.2,
                                     segments=40), "materials/PlanetRing", rot=(-70, 0, 20),
             shadows=False),
    ])
    dome = mesh("Dome", (16, 0, 22), make("sphere", radius=4, segments=20, rings=10),
                "materials/Dome", scale=(1, 0.6, 1), components=far(0.02))
    return obj("Space", children=[ground("materials/Regolith"), sky("materials/SkySpace"), planet,
                                  dome] + rocks + craters)


def cactus(name, x, z, s):
    return obj(name, pos=(x, 0, z), scale=s, children=[
        mesh("Stem", (0, 1.0, 0), make("cylinder", radius=0.22, height=2.0, segments=10),
             "materials/Cactus"),
        mesh("Arm", (0.38, 1.2, 0), make("cylinder", radius=0.13, height=0.9, segments=8),
             "materials/Cactus"),
    ])


def canyon():
    mesas = [mesh("Mesa%d" % i, (x, h / 2 - 1, z), make("cylinder", radius=r, height=h, segments=9),
                  "materials/Mesa", shadows=False, components=far())
             for i, (x, z, r, h) in enumerate([(-38, 70, 10, 18), (-8, 88, 14, 24), (30, 66, 9, 14),
                                               (58, 90, 16, 28)])]
    spots = scattered(24, 14, (-22, 22), (3, 24))
    cacti = [cactus("Cactus%d" % i, x, z, s) for i, (x, z, s) in enumerate(spots[:8])]
    boulders = [mesh("Boulder%d" % i, (x, 0.3 * s, z), make("sphere", radius=0.7 * s, segments=8,
                                                            rings=6), "materials/Mesa")
                for i, (x, z, s) in enumerate(spots[8:])]
    return obj("Canyon", children=[ground("materials/RedRock"), sky("materials/SkyCanyon")] +
               mesas + cacti + boulders)


THEMES = {"Forest": forest, "Beach": beach, "City": city, "Jungle": jungle, "Hills": hills,
          "Space": space, "Canyon": canyon}
