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


# Structure environments, by name; positions are in level space.
def porch():
    return [
        piece("DoorStep", (0, 0, -2.15), [((0, 0.1, 0), make("box", size=[1.0, 0.2, 0.5]),
                                          "materials/Foundation")], (1.0, 0.2, 0.5)),
        piece("Door", (0, 0.4, -1.62), [((0, 0.4, 0), make("box", size=[0.5, 0.8, 0.04]),
                                        "materials/BlockTrim")], (0.5, 0.8, 0.04)),
        piece("WindowLeft", (-0.95, 0.7, -1.62), [((0, 0.22, 0), make("box", size=[0.45, 0.45, 0.04]),
                                                  "materials/WindowGlow")], (0.45, 0.45, 0.04)),
        piece("WindowRight", (0.95, 0.7, -1.62), [((0, 0.22, 0), make("box", size=[0.45, 0.45, 0.04]),
                                                  "materials/WindowGlow")], (0.45, 0.45, 0.04)),
    ]


def chimney():
    return [piece("Chimney", (1.0, 2.8, 0.7), [((0, 0.6, 0), make("box", size=[0.35, 1.2, 0.35]),
                                               "materials/Foundation")], (0.35, 1.2, 0.35))]


def driveway():
    return [piece("Driveway", (-1.9, 0, -2.6), [((0, 0.01, 0), make("box", size=[2.2, 0.02, 1.4]),
                                               "materials/Asphalt")], (2.2, 0.3, 1.4)),
            piece("GarageLamp", (-0.55, 0.9, -1.55), [((0, 0.1, 0), make("sphere", radius=0.1),
                                                      "materials/WindowGlow")], (0.2, 0.2, 0.2))]


ENVIRONMENTS = {"Porch": porch, "Chimney": chimney, "Driveway": driveway}


def structure_environment(name):
    return obj(name, components=[comp("FurnituresController", _delayBetweenSpawn=0.08)],
               children=ENVIRONMENTS[name]())
