"""Scenery that belongs to a level: the building environment (fence, bushes, flowers, a path),
revealed a share per landed block, and the structure environments (porch, windows, chimney,
driveway) that appear when their structure is finished. Every piece carries a trigger collider
so the overlap tests can see it without it pushing the blocks."""

from scenefile import asset, comp, make, obj


def piece(name, pos, parts, overlap, layer=None, rot=None):
    """A furniture piece: `parts` are (offset, mesh, material) visuals; `overlap` its box size."""
    visuals = [obj("Part%d" % i, pos=offset, components=[
        comp("MeshFilter", mesh=mesh),
        comp("MeshRenderer", materials=[asset(material)]),
    ]) for i, (offset, mesh, material) in enumerate(parts)]
    half_height = overlap[1] / 2
    return obj(name, layer=layer, pos=pos, rot=rot, components=[
        comp("Furniture", _sizeOverlap=list(overlap), _sizeMultuplayer=1,
             _offsetOverlap=[0, half_height, 0]),
        comp("BoxCollider", isTrigger=True, center=[0, half_height, 0], size=list(overlap)),
    ], children=visuals)


def bush(name, pos, size=0.55):
    return piece(name, pos, [((0, size * 0.45, 0), make("sphere", radius=size / 2), "materials/Leaves")],
                 (size, size * 0.9, size), layer="BuildEnv")


def flower_bed(name, pos, width):
    parts = [((0, 0.05, 0), make("box", size=[width, 0.1, 0.35]), "materials/Trunk")]
    for i in range(3):
        x = (i - 1) * width / 3
        parts.append(((x, 0.16, 0), make("sphere", radius=0.09), "materials/Flower"))
    return piece(name, pos, parts, (width, 0.25, 0.35), layer="BuildEnv")


def fence(name, pos, length, along_x):
    size = [length, 0.06, 0.05] if along_x else [0.05, 0.06, length]
    parts = [((0, 0.32, 0), make("box", size=size), "materials/Fence"),
             ((0, 0.16, 0), make("box", size=size), "materials/Fence")]
    for i in range(3):
        t = (i - 1) * length * 0.45
        offset = (t, 0.2, 0) if along_x else (0, 0.2, t)
        parts.append((offset, make("box", size=[0.08, 0.4, 0.08]), "materials/Fence"))
    overlap = (length, 0.4, 0.1) if along_x else (0.1, 0.4, length)
    return piece(name, pos, parts, overlap, layer="BuildEnv")


def stone(name, pos):
    return piece(name, pos, [((0, 0.02, 0), make("cylinder", radius=0.22, height=0.04, segments=12),
                              "materials/Path")], (0.44, 0.05, 0.44), layer="BuildEnv")


def lamp(name, pos):
    return piece(name, pos, [((0, 0.35, 0), make("cylinder", radius=0.03, height=0.7, segments=8),
                              "materials/CraneDark"),
                             ((0, 0.74, 0), make("sphere", radius=0.09), "materials/WindowGlow")],
                 (0.2, 0.84, 0.2), layer="BuildEnv")


def tree(name, pos, height=1.6):
    return piece(name, pos, [((0, height * 0.3, 0), make("cylinder", radius=0.08, height=height * 0.6,
                                                          segments=8), "materials/Trunk"),
                             ((0, height * 0.75, 0), make("cone", radius=0.5, height=height * 0.7,
                                                          segments=12), "materials/DarkLeaves")],
                 (0.9, height, 0.9), layer="BuildEnv")


def building_environment(level_name, foundation_size):
    fw, _, fd = foundation_size
    x_edge, z_edge = fw / 2 + 0.5, fd / 2 + 0.5
    pieces = [
        stone("PathStone1", (0, 0, -z_edge)),
        stone("PathStone2", (0.15, 0, -z_edge - 0.55)),
        stone("PathStone3", (-0.1, 0, -z_edge - 1.1)),
        bush("BushLeft", (-x_edge, 0, -z_edge + 0.2)),
        bush("BushRight", (x_edge, 0, -z_edge + 0.2)),
        flower_bed("FlowersLeft", (-fw / 4 - 0.3, 0, -z_edge), fw / 4),
        flower_bed("FlowersRight", (fw / 4 + 0.3, 0, -z_edge), fw / 4),
        fence("FenceBack", (0, 0, z_edge + 0.4), fw + 1.2, True),
        fence("FenceLeft", (-x_edge - 0.3, 0, 0.2), fd + 0.6, False),
        fence("FenceRight", (x_edge + 0.3, 0, 0.2), fd + 0.6, False),
        tree("TreeBackLeft", (-x_edge - 0.9, 0, z_edge + 1.2)),
        tree("TreeBackRight", (x_edge + 1.0, 0, z_edge + 0.9), 1.9),
        lamp("LampLeft", (-x_edge + 0.1, 0, -z_edge - 0.6)),
        lamp("LampRight", (x_edge - 0.1, 0, -z_edge - 0.6)),
        bush("BushBack", (x_edge - 0.6, 0, z_edge + 0.9), 0.7),
    ]
    return obj("BuildingEnvironment", components=[
        comp("FurnituresController", _delayBetweenSpawn=0.05),
    ], children=pieces)


# Structure environments, by kind. Each is built about its structure: (0, 0, 0) is the point
# named where the level places it (the ground under a ground floor, a storey's floor, the top
# of the walls under a roof); `size` is the structure's half depth or radius, so that pieces
# sit just outside its front.
def glow(name, pos, radius=0.08):
    return piece(name, pos, [((0, 0, 0), make("sphere", radius=radius), "materials/WindowGlow")],
                 (2 * radius, 2 * radius, 2 * radius))


def pot(name, pos):
    return piece(name, pos, [((0, 0.12, 0), make("cylinder", radius=0.14, height=0.24, segments=10),
                              "materials/Trunk"),
                             ((0, 0.34, 0), make("sphere", radius=0.18), "materials/Leaves")],
                 (0.36, 0.5, 0.36))


def porch(size, door_x=None):
    door_x = door_x or 0.0
    front = -size
    return [
        piece("DoorStep", (door_x, 0, front - 0.25), [((0, 0.1, 0), make("box", size=[1.0, 0.2, 0.5]),
                                                      "materials/Foundation")], (1.0, 0.2, 0.5)),
        pot("PotLeft", (door_x - 0.75, 0, front - 0.3)),
        pot("PotRight", (door_x + 0.75, 0, front - 0.3)),
        glow("DoorLamp", (door_x + 0.55, 0.95, front - 0.06)),
    ]


def balcony(size, _=None):
    front = -size
    parts = [((0, 0.05, 0), make("box", size=[1.6, 0.1, 0.6]), "materials/Foundation"),
             ((0, 0.5, -0.27), make("box", size=[1.6, 0.05, 0.05]), "materials/Fence")]
    for i in range(5):
        parts.append((((i - 2) * 0.38, 0.28, -0.27), make("box", size=[0.04, 0.42, 0.04]),
                      "materials/Fence"))
    return [piece("Balcony", (0, 0, front - 0.3), parts, (1.6, 0.55, 0.6)),
            pot("BalconyPot", (0.55, 0.1, front - 0.2))]


def chimney(size, _=None):
    return [piece("Chimney", (size * 0.6, 0, size * 0.45),
                  [((0, 0.6, 0), make("box", size=[0.35, 1.2, 0.35]), "materials/Foundation"),
                   ((0, 1.23, 0), make("box", size=[0.45, 0.06, 0.45]), "materials/CraneDark")],
                  (0.35, 1.2, 0.35))]


def driveway(size, _=None):
    return [piece("Driveway", (0, 0, -size - 0.75), [((0, 0.01, 0), make("box", size=[2.2, 0.02, 1.4]),
                                                     "materials/Asphalt")], (2.2, 0.3, 1.4)),
            glow("GarageLamp", (1.35, 0.9, -size + 0.05), 0.1),
            pot("GaragePlant", (-1.55, 0, -size - 0.2))]


def steps(size, _=None):
    """Steps up to a round storey's door, and two lanterns."""
    return [piece("Steps", (0, 0, -size - 0.3), [((0, 0.06, 0), make("box", size=[0.9, 0.12, 0.5]),
                                                 "materials/Path"),
                                                ((0, 0.15, 0.1), make("box", size=[0.9, 0.06, 0.3]),
                                                 "materials/Path")], (0.9, 0.2, 0.5)),
            piece("LanternLeft", (-0.65, 0, -size - 0.35),
                  [((0, 0.3, 0), make("cylinder", radius=0.03, height=0.6, segments=6),
                    "materials/CraneDark"), ((0, 0.64, 0), make("sphere", radius=0.08),
                                             "materials/WindowGlow")], (0.18, 0.72, 0.18)),
            piece("LanternRight", (0.65, 0, -size - 0.35),
                  [((0, 0.3, 0), make("cylinder", radius=0.03, height=0.6, segments=6),
                    "materials/CraneDark"), ((0, 0.64, 0), make("sphere", radius=0.08),
                                             "materials/WindowGlow")], (0.18, 0.72, 0.18))]


def ivy(size, _=None):
    """Climbers and a window box on the front of an upper round storey."""
    return [piece("Ivy%d" % i, (x, 0.15, -size - 0.04),
                  [((0, 0.35, 0), make("box", size=[0.28, 0.7, 0.06]), "materials/DarkLeaves")],
                  (0.28, 0.7, 0.06)) for i, x in enumerate((-0.45, 0.45))] + [
        piece("WindowBox", (0, 0.55, -size - 0.1),
              [((0, 0.06, 0), make("box", size=[0.5, 0.12, 0.16]), "materials/Trunk"),
               ((0, 0.16, 0), make("sphere", radius=0.1), "materials/Flower")], (0.5, 0.26, 0.16))]


def flag(size, _=None):
    """A flag on a pole over a cone or a triangle roof; `size` is the roof's height."""
    return [piece("FlagPole", (0, size, 0),
                  [((0, 0.4, 0), make("cylinder", radius=0.025, height=0.8, segments=6),
                    "materials/CraneDark"),
                   ((0.2, 0.68, 0), make("box", size=[0.36, 0.22, 0.02]), "materials/Flower")],
                  (0.4, 0.8, 0.05))]


def deck(size, _=None):
    """A wooden deck in front of a triangle room, with planters."""
    return [piece("Deck", (0, 0, -size - 0.35), [((0, 0.04, 0), make("box", size=[1.4, 0.08, 0.6]),
                                                "materials/Trunk")], (1.4, 0.1, 0.6)),
            pot("DeckPotLeft", (-0.55, 0.08, -size - 0.4)),
            pot("DeckPotRight", (0.55, 0.08, -size - 0.4))]


ENVIRONMENTS = {"Porch": porch, "Balcony": balcony, "Chimney": chimney, "Driveway": driveway,
                "Steps": steps, "Ivy": ivy, "Flag": flag, "Deck": deck}


def structure_environment(name, kind, origin, size, extra=None):
    return obj(name, pos=origin, components=[comp("FurnituresController", _delayBetweenSpawn=0.08)],
               children=ENVIRONMENTS[kind](size, extra))
