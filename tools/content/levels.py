"""The level templates. A level lists its structures in build order; each block lies where it
belongs, and its target point (where its top-face centre must end up) sits beside it under
"Points", since the block itself leaves with the crane."""

import math

from backgrounds import NAMES as BACKGROUND_NAMES
from blocks import KINDS, SLAB, STOREY_WALL, icon_name, write_icons
from environments import building_environment, structure_environment
from scenefile import asset, comp, include, make, obj, ref, write_json

STOREY = SLAB + STOREY_WALL
FOUNDATION_TOP = 0.2


class Structure:
    def __init__(self, name, struct_type, floor, base, room_point=None, move_camera=True):
        self.name = name
        self.struct_type = struct_type
        self.floor = floor  # name of the floor object the structure is gathered under
        self.base = base  # (x, y, z): centre of the surface the structure stands on
        self.room_points = [room_point] if room_point else []
        self.blocks = []  # (object name, kind, position, yaw, movement, perfect type or None)
        self.static_blocks = []
        self.environments = []
        self.centre_after_set = None  # block name
        self.move_camera = move_camera

    def add(self, name, kind, pos, movement, yaw=0, perfect=None):
        assert name not in [b[0] for b in self.blocks], self.name + " has two blocks " + name
        k = KINDS[kind]
        self.blocks.append((name, k, pos, yaw, swing_across(k, yaw, movement), perfect))


# Where each path kind starts, seen from its centre.
PATH_START = {
    "LeftToRight": (-1, 0), "RightToLeft": (1, 0), "UpToDown": (0, 1), "DownToUp": (0, -1),
    "Diagonal_LeftUpToRightDown": (-1, 1), "Diagonal_RightUpToLeftDown": (1, 1),
    "Diagonal_RightDownToLeftUp": (1, -1), "Diagonal_LeftDownToRightUp": (-1, -1),
    "LeftToCenter": (-1, 0), "RightToCenter": (1, 0), "UpToCenter": (0, 1), "DownToCenter": (0, -1),
    "Diagonal_LeftUpToCenter": (-1, 1), "Diagonal_RightUpToCenter": (1, 1),
    "Diagonal_LeftDownToCenter": (-1, -1), "Diagonal_RightDownToCenter": (1, -1),
}
PATHS = list(PATH_START)


def facing(kind, yaw):
    """The horizontal direction across a long, narrow block (a wall), or None for a block as
    wide as it is long. A hanging block tilts with the rope in the direction it swings, so its
    ends dip by its length along that direction: walls swing across themselves, never along, or
    their ends would dip onto the walls already standing at their ends."""
    w, _, d = kind.bbox
    a = math.radians(yaw)
    if kind.block_type == "Roof" and w > 1.3 * d:
        # A roof half swings along its ridge: across it, it would dip onto the other half.
        return (math.cos(a), -math.sin(a))
    if w > 1.3 * d:
        return (math.sin(a), math.cos(a))
    if d > 1.3 * w:
        return (math.cos(a), -math.sin(a))
    return None


def swing_across(kind, yaw, wanted):
    if kind.name.endswith(("TriWall", "TriRoof")) and PATHS.index(wanted) >= 8:
        # A two-point path drops the block with the rope still slanted: a triangle room's wall
        # lands on one end on its neighbour's, its roof on one corner. They sweep across their
        # place instead.
        wanted = next(p for p in PATHS[:8] if PATH_START[p] == PATH_START[wanted])
    across = facing(kind, yaw)
    if across is None:
        return wanted

    def fits(path):
        sx, sz = PATH_START[path]
        return abs(sx * across[0] + sz * across[1]) / math.hypot(sx, sz) > math.cos(math.radians(20))

    if fits(wanted):
        return wanted
    # The same rhythm (a sweep across, or in to the target) along the block's own axis.
    index = PATHS.index(wanted)
    same = [p for p in PATHS if fits(p) and (PATHS.index(p) < 8) == (index < 8)]
    return same[index % len(same)]


def moves(movements, count):
    """The swing of each block: the list as given, repeated when it is shorter."""
    return iter([movements[i % len(movements)] for i in range(count)])


def room(structure, x, z, base_y, movements, walls=("WallShort", "WallShort", "WallLong", "WallLong"),
         prefix=""):
    """A floor slab and four walls standing on it: left, right, back, front."""
    top = base_y + STOREY
    half = 1.5
    m = moves(movements, 5)
    left, right, back, front = walls
    structure.add(prefix + "Slab", "Slab", (x, base_y + SLAB, z), next(m))
    structure.add(prefix + "WallLeft", left, (x - half, top, z), next(m))
    # Side walls with windows face out: the right one is turned round.
    structure.add(prefix + "WallRight", right, (x + half, top, z), next(m),
                  yaw=180 if right != "WallShort" else 0)
    structure.add(prefix + "WallBack", back, (x, top, z + half), next(m),
                  yaw=180 if back != "WallLong" else 0)
    structure.add(prefix + "WallFront", front, (x, top, z - half), next(m))


def long_room(structure, x, z, base_y, movements, back="WallLongXLWindow", front="WallLongXLDoor",
              prefix=""):
    top = base_y + STOREY
    m = moves(movements, 5)
    structure.add(prefix + "Slab", "SlabLong", (x, base_y + SLAB, z), next(m))
    structure.add(prefix + "WallLeft", "WallShortWindow", (x - 2.1, top, z), next(m))
    structure.add(prefix + "WallRight", "WallShort", (x + 2.1, top, z), next(m))
    structure.add(prefix + "WallBack", back, (x, top, z + 1.5), next(m),
                  yaw=180 if back != "WallLongXL" else 0)
    structure.add(prefix + "WallFront", front, (x, top, z - 1.5), next(m))


ROUND = {  # family: (slab, wall piece, cone, pieces)
    "Tower": ("TowerSlab", "TowerQuarter", "TowerCone", 4),
    "Big": ("BigSlab", "BigSixth", "BigCone", 6),
    "Medium": ("MediumSlab", "MediumQuarter", "MediumCone", 4),
    "Small": ("SmallSlab", "SmallQuarter", "SmallCone", 4),
}


def round_storey(structure, x, z, base_y, movements, family="Tower", prefix="", slab=True):
    slab_kind, wall_kind, _, pieces = ROUND[family]
    ring = KINDS[wall_kind]
    top = base_y + STOREY
    m = moves(movements, pieces + 1)
    if slab:
        structure.add(prefix + "Slab", slab_kind, (x, base_y + SLAB, z), next(m))
    else:
        next(m)
        top = base_y + STOREY_WALL
    order = [0, 90, 270, 180] if pieces == 4 else [0, 60, 300, 120, 240, 180]
    for yaw in order:
        a = math.radians(yaw)
        offset = ring.ring_centre_offset
        structure.add(prefix + "Wall%d" % yaw, wall_kind,
                      (x + offset * math.sin(a), top, z + offset * math.cos(a)), next(m), yaw)


TRIANGLE = {"Tri": ("TriSlab", "TriWall", "TriRoof"),
            "SmallTri": ("SmallTriSlab", "SmallTriWall", "SmallTriRoof")}


def triangle_room(structure, x, z, base_y, movements, family="Tri", prefix=""):
    """A triangular slab and three walls meeting at 60 degrees: front, then right and left."""
    slab_kind, wall_kind, _ = TRIANGLE[family]
    wall = KINDS[wall_kind]
    top = base_y + STOREY
    m = moves(movements, 4)
    structure.add(prefix + "Slab", slab_kind, (x, base_y + SLAB, z), next(m))
    for yaw in (180, 60, 300):
        a = math.radians(yaw)
        offset = wall.ring_centre_offset
        structure.add(prefix + "Wall%d" % yaw, wall_kind,
                      (x + offset * math.sin(a), top, z + offset * math.cos(a)), next(m), yaw)


def gable_roof(structure, x, z, base_y, movements, long=False):
    half = "RoofHalfLong" if long else "RoofHalf"
    m = moves(movements, 3)
    structure.add("Slab", "SlabLong" if long else "Slab", (x, base_y + SLAB, z), next(m))
    ridge = base_y + SLAB + KINDS[half].bbox[1]
    half_depth = KINDS[half].bbox[2] / 2
    structure.add("RoofFront", half, (x, ridge, z - half_depth), next(m), yaw=180)
    structure.add("RoofBack", half, (x, ridge, z + half_depth), next(m))


def hip_roof(structure, x, z, base_y, movements, long=False):
    m = moves(movements, 2)
    roof = "RoofHipLong" if long else "RoofHip"
    structure.add("Slab", "SlabLong" if long else "Slab", (x, base_y + SLAB, z), next(m))
    structure.add("Roof", roof, (x, base_y + SLAB + KINDS[roof].bbox[1], z), next(m))


def flat_roof(structure, x, z, base_y, movements, long=False, chimney=None):
    """A flat roof on the wall tops; a chimney (never rated) may stand on it."""
    m = moves(movements, 2)
    roof = "RoofFlatLong" if long else "RoofFlat"
    top = base_y + KINDS[roof].bbox[1]
    structure.add("Roof", roof, (x, top, z), next(m))
    if chimney:
        cx, cz = chimney
        structure.add("Chimney", "Chimney", (x + cx, top + KINDS["Chimney"].bbox[1], z + cz),
                      next(m))


def cone_roof(structure, x, z, base_y, movement, family="Tower"):
    cone = ROUND[family][2]
    top = base_y + KINDS[cone].bbox[1]
    structure.add("Cone", cone, (x, top, z), movement)


def triangle_roof(structure, x, z, base_y, movement, family="Tri"):
    roof = TRIANGLE[family][2]
    structure.add("Roof", roof, (x, base_y + KINDS[roof].bbox[1], z), movement)


def garage(structure, x, z, base_y, movements):
    m = moves(movements, 5)
    g_top = base_y + SLAB + KINDS["GarageWallBack"].bbox[1]
    structure.add("Slab", "GarageSlab", (x, base_y + SLAB, z), next(m))
    structure.add("WallBack", "GarageWallBack", (x, g_top, z + 1.4), next(m))
    structure.add("WallLeft", "GarageWallSide", (x - 1.2, g_top, z - 0.1), next(m))
    structure.add("WallRight", "GarageWallSide", (x + 1.2, g_top, z - 0.1), next(m))
    structure.add("Roof", "GarageRoof", (x, g_top + KINDS["GarageRoof"].bbox[1], z), next(m))


def icon_stem(kind, yaw):
    """Blocks of one kind turned the same way share their icons."""
    return kind.name if yaw % 360 == 0 else "%sYaw%d" % (kind.name, yaw % 360)


def block_node(structure, entry, level_name):
    name, kind, pos, yaw, movement, perfect = entry
    fields = {"_blockMovement": movement,
              "_blockIcons": [asset(icon_name(icon_stem(kind, yaw), b)) for b in BACKGROUND_NAMES]}
    if perfect:
        fields["_perfectType"] = perfect
    if kind.block_type == "Floor" and pos[1] <= FOUNDATION_TOP + SLAB + 1e-6:
        # The ground floor stays put once down, whatever the landing.
        fields["_makeStaticAfterSet"] = [ref(block_path(structure, name), "Rigidbody")]
    return include(kind.template, name, pos=pos, rot=(0, yaw, 0) if yaw else None,
                   overrides={".": {"BuildBlock": fields}})


def block_path(structure, name):
    return "Structures/" + structure.name + "/" + name


def target_name(structure, name):
    return structure.name + "_" + name


def level_template(name, structures, foundation_size, turntable_radius, framing, radius):
    points = []
    containers = []
    structure_nodes = []
    floors = []
    for s in structures:
        if s.floor not in [f for f, _ in floors]:
            floors.append((s.floor, s.base))
        points.append(obj("Base_" + s.name, pos=s.base))
        for i, point in enumerate(s.room_points):
            points.append(obj("Room_%s_%d" % (s.name, i), pos=point))
        block_containers = []
        for entry in s.blocks:
            block, kind, pos, _, _, perfect = entry
            container = {"Block": ref(block_path(s, block), "BuildBlock")}
            if (perfect or kind.perfect) != "LastCenter":
                points.append(obj("Target_" + target_name(s, block), pos=pos))
                container["CraneArrowCenter"] = ref("Points/Target_" + target_name(s, block))
            else:
                container["CraneArrowCenter"] = None
            block_containers.append(container)
        structure_nodes.append(obj(s.name, components=[
            comp("BuildStruct", _buildStructType=s.struct_type, _floorParent=ref("Floors/" + s.floor),
                 _blockContainers=block_containers),
        ], children=[block_node(s, e, name) for e in s.blocks]))
        containers.append({
            "BuildStruct": ref("Structures/" + s.name, "BuildStruct"),
            "StaticBlocks": [ref(p, "Rigidbody") for p in s.static_blocks],
            "IsNeedMoveCamera": s.move_camera,
            "CentrizeAfterSetObject": ref(block_path(s, s.centre_after_set)) if s.centre_after_set else None,
            "CentrizeAfterGettingStruct": ref("Points/Base_" + s.name),
            "SpawnRoomsPoints": [ref("Points/Room_%s_%d" % (s.name, i))
                                 for i in range(len(s.room_points))],
            "EnableEnvironments": [ref("Environments/" + s.name + e[0], "FurnituresController")
                                   for e in s.environments],
        })
    fw, fh, fd = foundation_size
    environments = [structure_environment(s.name + kind, kind, origin, size, extra)
                    for s in structures for kind, origin, size, extra in s.environments]
    level = comp("Level",
                 _rotationPlatform=ref("Turntable"),
                 _structContainers=containers,
                 _buildingEnviroment=ref("BuildingEnvironment", "FurnituresController"),
                 _cameraGroupFarmingSize=framing,
                 Radius=radius)
    children = [
        obj("Turntable", pos=(0, 0.075, 0), components=[
            comp("MeshFilter", mesh=make("cylinder", radius=turntable_radius, height=0.15, segments=48)),
            comp("MeshRenderer", materials=[asset("materials/Turntable")]),
        ]),
        obj("Foundation", layer="Env", pos=(0, fh, 0), components=[
            comp("Rigidbody", mass=10, isKinematic=True),
            comp("BoxCollider", center=[0, -fh / 2, 0], size=[fw, fh, fd]),
        ], children=[obj("Visual", pos=(0, -fh / 2, 0), components=[
            comp("MeshFilter", mesh=make("box", size=[fw, fh, fd])),
            comp("MeshRenderer", materials=[asset("materials/Foundation")]),
        ])]),
        obj("Floors", children=[obj(f, pos=(0, base[1], 0)) for f, base in floors]),
        obj("Points", children=points),
        obj("Structures", children=structure_nodes),
        obj("Environments", children=environments),
        building_environment(name, foundation_size),
    ]
    return obj(name, components=[level], children=children)


class LevelSpec:
    """A level: its structures in build order, the foundation and turntable they stand on, the
    camera's framing for the win, and the spacing of its swing paths (wider swings are faster:
    a sweep takes the same time however long it is)."""

    def __init__(self, name, structures, foundation_size, turntable_radius, framing, radius):
        self.name = name
        self.structures = structures
        self.foundation_size = foundation_size
        self.turntable_radius = turntable_radius
        self.framing = framing
        self.radius = radius

    folder = "levels"

    @property
    def asset_name(self):
        return "templates/" + self.folder + "/" + self.name

    def template(self):
        names = [s.name for s in self.structures]
        assert len(set(names)) == len(names), self.name + " has two structures of one name"
        return level_template(self.name, self.structures, self.foundation_size,
                              self.turntable_radius, self.framing, self.radius)


# Swing paths, from the gentle to the tricky. Two-point paths swing to the target and back;
# three-point ones sweep across it.
ACROSS = ["LeftToRight", "RightToLeft", "UpToDown", "DownToUp"]
IN = ["LeftToCenter", "RightToCenter", "UpToCenter", "DownToCenter"]
DIAGONAL = ["Diagonal_LeftUpToRightDown", "Diagonal_RightUpToLeftDown",
            "Diagonal_RightDownToLeftUp", "Diagonal_LeftDownToRightUp"]
DIAGONAL_IN = ["Diagonal_LeftUpToCenter", "Diagonal_RightUpToCenter", "Diagonal_LeftDownToCenter",
               "Diagonal_RightDownToCenter"]


def mix(*pools):
    """One path from each pool in turn: a mixed rhythm."""
    out = []
    for i in range(max(len(p) for p in pools)):
        for p in pools:
            out.append(p[(i + len(out)) % len(p)])
    return out


G = FOUNDATION_TOP  # the ground floor's base height


def base(x, y, z):
    return (round(x, 4), round(y, 4), round(z, 4))


# Structure types that get furniture: all but roofs.
FURNISHED = {"Room", "Garage", "Rounded", "BigCircle", "MediumCircle", "SmallCircle",
             "TriangleRoom", "SmallTriangleRoom"}


class Builder:
    """Stacks structures on one foundation; each storey knows the height it stands on."""

    def __init__(self):
        self.structures = []

    def _add(self, name, struct_type, floor, at, furnished, move_camera):
        x, y, z = at
        furnished = furnished and struct_type in FURNISHED
        s = Structure(name, struct_type, floor, base(x, y, z),
                      room_point=base(x, y + SLAB, z) if furnished else None,
                      move_camera=move_camera)
        if not self.structures:
            s.static_blocks.append("Foundation")
        self.structures.append(s)
        return s

    def room(self, name, at, movements, walls=("WallShortWindow", "WallShortWindow", "WallWindow",
                                               "WallDoor"), floor=None, move_camera=True, env=None):
        x, y, z = at
        s = self._add(name, "Room", floor or "Floor_" + name, at, True, move_camera)
        room(s, x, z, y, movements, walls)
        if env == "Porch":
            s.environments.append(("Porch", (x, 0, z), 1.6, None))
        elif env == "Balcony":
            s.environments.append(("Balcony", (x, y + SLAB, z), 1.6, None))
        return s

    def long_room(self, name, at, movements, front="WallLongXLDoor", back="WallLongXLWindow",
                  move_camera=True, env=None):
        x, y, z = at
        s = self._add(name, "Room", "Floor_" + name, at, True, move_camera)
        long_room(s, x, z, y, movements, back=back, front=front)
        if env == "Porch":
            s.environments.append(("Porch", (x, 0, z), 1.6, -0.9))
        elif env == "Balcony":
            s.environments.append(("Balcony", (x, y + SLAB, z), 1.6, None))
        return s

    def round(self, name, at, movements, family="Tower", struct_type=None, move_camera=True,
              env=None, storeys=1):
        """A round storey; with storeys > 1, one structure of several, whose upper slabs are
        aimed at the first one's point: the last of them, once down, raises crane and camera."""
        x, y, z = at
        struct_type = struct_type or {"Tower": "Rounded", "Big": "BigCircle",
                                      "Medium": "MediumCircle", "Small": "SmallCircle"}[family]
        s = self._add(name, struct_type, "Floor_" + name, at, True, move_camera)
        for k in range(storeys):
            round_storey(s, x, z, y + k * STOREY, movements[k * 3:] + movements[:k * 3],
                         family, prefix="S%d" % k if k else "")
        if storeys > 1:
            s.centre_after_set = "S%dSlab" % (storeys - 1)
        outer = KINDS[ROUND[family][0]].bbox[0] / 2
        if env:
            origin = (x, 0, z) if env == "Steps" else (x, y + SLAB, z)
            s.environments.append((env, origin, outer, None))
        return s

    def triangle(self, name, at, movements, family="Tri", move_camera=True, env=None, storeys=1):
        x, y, z = at
        struct_type = "TriangleRoom" if family == "Tri" else "SmallTriangleRoom"
        s = self._add(name, struct_type, "Floor_" + name, at, True, move_camera)
        for k in range(storeys):
            triangle_room(s, x, z, y + k * STOREY, movements[k * 2:] + movements[:k * 2], family,
                          prefix="S%d" % k if k else "")
        if storeys > 1:
            s.centre_after_set = "S%dSlab" % (storeys - 1)
        if env:
            inradius = KINDS[TRIANGLE[family][1]].ring_centre_offset + WALL_HALF
            s.environments.append((env, (x, 0, z), inradius, None))
        return s

    def garage(self, name, at, movements, move_camera=True):
        x, y, z = at
        s = self._add(name, "Garage", "Floor_" + name, at, True, move_camera)
        garage(s, x, z, y, movements)
        s.environments.append(("Driveway", (x, 0, z), 1.5, None))
        return s

    def roof(self, name, at, shape, movements, long=False, move_camera=True, chimney=None,
             env=True):
        x, y, z = at
        s = self._add(name, "Roof", "Floor_" + name, at, False, move_camera)
        m = movements if isinstance(movements, list) else [movements]
        if shape == "gable":
            gable_roof(s, x, z, y, m, long)
        elif shape == "hip":
            hip_roof(s, x, z, y, m, long)
        elif shape == "flat":
            flat_roof(s, x, z, y, m, long, chimney)
        elif shape == "deck":
            s.add("Deck", "BigSlab", (x, y + SLAB, z), m[0])
        elif shape in ROUND:
            cone_roof(s, x, z, y, m[0], shape)
        else:
            triangle_roof(s, x, z, y, m[0], shape)
        if env and shape in ("gable", "hip"):
            s.environments.append(("Chimney", (x, y + SLAB, z), 1.6, None))
        elif env and (shape in ROUND or shape in TRIANGLE):
            height = KINDS[ROUND[shape][2] if shape in ROUND else TRIANGLE[shape][2]].bbox[1]
            s.environments.append(("Flag", (x, y, z), height, None))
        return s


WALL_HALF = 0.1


def storey(k):
    return G + k * STOREY


def level(name, builder, foundation, turntable, framing, radius):
    return LevelSpec(name, builder.structures, (foundation[0], FOUNDATION_TOP, foundation[1]),
                     turntable, framing, radius)


# The career, easiest first. --------------------------------------------------------------------

def first_house():
    b = Builder()
    b.room("GroundFloor", (0, G, 0), ["LeftToRight", "LeftToCenter", "RightToCenter", "UpToCenter",
                                      "RightToLeft"], env="Porch")
    b.roof("Roof", (0, storey(1), 0), "gable", ["RightToLeft", "LeftToCenter", "RightToCenter"])
    return level("FirstHouse", b, (3.8, 3.8), 3.0, 0.8, 0.9)


def hip_cottage():
    b = Builder()
    b.room("GroundFloor", (0, G, 0), ["RightToLeft", "UpToCenter", "DownToCenter", "LeftToRight",
                                      "DownToUp"], env="Porch")
    b.roof("Roof", (0, storey(1), 0), "hip", ["LeftToRight", "DownToCenter"])
    return level("HipCottage", b, (3.8, 3.8), 3.0, 0.8, 0.9)


def little_tower():
    b = Builder()
    b.round("Tower", (0, G, 0), ["LeftToRight", "UpToCenter", "RightToCenter", "LeftToCenter",
                                 "DownToCenter"], env="Steps")
    b.roof("Cone", (0, storey(1), 0), "Tower", "UpToCenter")
    return level("LittleTower", b, (3.4, 3.4), 2.6, 0.8, 1.0)


def two_storey():
    b = Builder()
    b.room("GroundFloor", (0, G, 0), ACROSS + IN, env="Porch")
    b.room("UpperFloor", (0, storey(1), 0), IN + ACROSS,
           walls=("WallShort", "WallShortWindow", "WallWindow", "WallWindow"), env="Balcony")
    b.roof("Roof", (0, storey(2), 0), "gable", ["LeftToRight", "RightToCenter", "LeftToCenter"])
    return level("TwoStorey", b, (3.8, 3.8), 3.0, 0.75, 1.05)


def garage_house():
    b = Builder()
    b.room("House", (-1.5, G, 0), mix(ACROSS, IN), env="Porch")
    b.garage("Garage", (1.55, G, 0), mix(IN, ACROSS), move_camera=False)
    b.roof("Roof", (-1.5, storey(1), 0), "flat", ["DownToCenter", "LeftToCenter"],
           chimney=(0.9, 0.8))
    return level("GarageHouse", b, (6.6, 3.8), 3.9, 0.72, 1.1)


def triangle_cabin():
    b = Builder()
    b.triangle("Cabin", (0, G, 0), ["LeftToRight", "UpToDown", "RightToCenter", "LeftToCenter"],
               env="Deck")
    b.triangle("Loft", (0, storey(1), 0), ["DownToUp", "LeftToCenter", "UpToCenter",
                                           "RightToLeft"])
    b.roof("Roof", (0, storey(2), 0), "Tri", "DownToCenter")
    return level("TriangleCabin", b, (4.2, 4.0), 3.0, 0.78, 1.1)


def long_house():
    b = Builder()
    b.long_room("Hall", (0, G, 0), mix(ACROSS, IN), env="Porch")
    b.roof("Roof", (0, storey(1), 0), "hip", ["RightToLeft", "Diagonal_RightDownToCenter"],
           long=True)
    return level("LongHouse", b, (5.0, 3.8), 3.4, 0.78, 1.15)


def medium_tower():
    b = Builder()
    b.round("Tower", (0, G, 0), mix(IN, DIAGONAL_IN), family="Medium", env="Steps")
    b.round("TowerTop", (0, storey(1), 0), mix(DIAGONAL_IN, ACROSS), family="Medium", env="Ivy")
    b.roof("Cone", (0, storey(2), 0), "Medium", "Diagonal_LeftUpToCenter")
    return level("MediumTower", b, (3.0, 3.0), 2.2, 0.78, 1.2)


def flat_top():
    b = Builder()
    b.room("GroundFloor", (0, G, 0), mix(ACROSS, DIAGONAL_IN), env="Porch")
    b.room("UpperFloor", (0, storey(1), 0), mix(DIAGONAL_IN, IN), env="Balcony")
    b.roof("Roof", (0, storey(2), 0), "flat", ["UpToCenter", "RightToCenter"], chimney=(-0.9, 0.8))
    return level("FlatTop", b, (3.8, 3.8), 3.0, 0.75, 1.2)


def big_round():
    b = Builder()
    b.round("Rotunda", (0, G, 0), mix(ACROSS, IN), family="Big", env="Steps")
    b.roof("Cone", (0, storey(1), 0), "Big", "Diagonal_RightUpToCenter")
    return level("BigRound", b, (4.6, 4.6), 3.2, 0.78, 1.25)


def tower_house():
    b = Builder()
    b.room("House", (-1.45, G, 0), mix(ACROSS, DIAGONAL_IN), env="Porch")
    b.round("Tower", (1.6, G, 0), mix(IN, DIAGONAL), move_camera=False, env="Steps")
    b.round("TowerTop", (1.6, storey(1), 0), mix(DIAGONAL_IN, ACROSS), env="Ivy")
    b.roof("Roof", (-1.45, storey(1), 0), "gable", ["Diagonal_LeftDownToRightUp", "LeftToCenter",
                                                    "RightToCenter"], move_camera=False)
    b.roof("Cone", (1.6, storey(2), 0), "Tower", "UpToCenter")
    return level("TowerHouse", b, (6.6, 3.8), 3.9, 0.7, 1.3)


def twin_towers():
    b = Builder()
    b.round("LeftTower", (-1.0, G, 0), mix(ACROSS, IN), family="Small", env="Steps")
    b.round("RightTower", (1.0, G, 0), mix(IN, DIAGONAL_IN), family="Small", move_camera=False,
            env="Steps")
    b.round("LeftTop", (-1.0, storey(1), 0), mix(DIAGONAL, IN), family="Small")
    b.round("RightTop", (1.0, storey(1), 0), mix(DIAGONAL_IN, ACROSS), family="Small",
            move_camera=False)
    b.roof("LeftCone", (-1.0, storey(2), 0), "Small", "LeftToCenter")
    b.roof("RightCone", (1.0, storey(2), 0), "Small", "RightToCenter", move_camera=False)
    return level("TwinTowers", b, (4.0, 2.4), 2.8, 0.75, 1.3)


def triangle_annex():
    b = Builder()
    b.long_room("Hall", (-0.9, G, 0.3), mix(ACROSS, DIAGONAL_IN), env="Porch")
    b.triangle("Annex", (2.8, G, 0), mix(IN, DIAGONAL), family="SmallTri", move_camera=False,
               env="Deck")
    b.roof("Roof", (-0.9, storey(1), 0.3), "gable", ["Diagonal_RightUpToLeftDown", "UpToCenter",
                                                     "DownToCenter"], long=True)
    b.roof("AnnexRoof", (2.8, storey(1), 0), "SmallTri", "Diagonal_RightUpToCenter",
           move_camera=False)
    return level("TriangleAnnex", b, (7.8, 4.0), 4.4, 0.7, 1.35)


def round_tower():
    b = Builder()
    b.round("Tower", (0, G, 0), mix(ACROSS, IN, DIAGONAL_IN), env="Steps", storeys=2)
    b.round("TowerTop", (0, storey(2), 0), mix(DIAGONAL, IN), env="Ivy")
    b.roof("Cone", (0, storey(3), 0), "Tower", "Diagonal_LeftDownToCenter")
    return level("RoundTower", b, (3.4, 3.4), 2.6, 0.7, 1.35)


def house_garage_tower():
    b = Builder()
    b.room("House", (0, G, 0), mix(ACROSS, IN), env="Porch")
    b.garage("Garage", (-3.1, G, 0), mix(DIAGONAL_IN, ACROSS), move_camera=False)
    b.round("Tower", (3.3, G, 0), mix(IN, DIAGONAL), move_camera=False, env="Steps")
    b.room("UpperFloor", (0, storey(1), 0), mix(DIAGONAL, IN),
           walls=("WallShortWindow", "WallShort", "WallWindow", "WallWindow"), env="Balcony")
    b.round("TowerTop", (3.3, storey(1), 0), mix(ACROSS, DIAGONAL_IN), move_camera=False)
    b.roof("Roof", (0, storey(2), 0), "gable", ["DownToUp", "Diagonal_LeftUpToCenter",
                                                "Diagonal_RightUpToCenter"])
    b.roof("Cone", (3.3, storey(2), 0), "Tower", "RightToCenter", move_camera=False)
    return level("HouseGarageTower", b, (9.6, 3.8), 5.1, 0.62, 1.4)


def round_stack():
    b = Builder()
    b.round("Rotunda", (0, G, 0), mix(ACROSS, DIAGONAL_IN), family="Big", env="Steps")
    b.round("RotundaTop", (0, storey(1), 0), mix(DIAGONAL, IN), family="Big")
    b.roof("Deck", (0, storey(2), 0), "deck", "LeftToRight")
    b.round("Lantern", (0, storey(2) + SLAB, 0), mix(IN, DIAGONAL_IN), family="Medium", env="Ivy")
    b.roof("Cone", (0, storey(3) + SLAB, 0), "Medium", "Diagonal_RightDownToCenter")
    return level("RoundStack", b, (4.6, 4.6), 3.2, 0.7, 1.4)


def long_two():
    b = Builder()
    b.long_room("Hall", (0.9, G, 0), mix(ACROSS, IN), env="Porch")
    b.garage("Garage", (-2.85, G, 0), mix(IN, DIAGONAL), move_camera=False)
    b.long_room("Upper", (0.9, storey(1), 0), mix(DIAGONAL, DIAGONAL_IN), front="WallLongXLWindow",
                env="Balcony")
    b.roof("Roof", (0.9, storey(2), 0), "gable", ["LeftToRight", "Diagonal_LeftDownToCenter",
                                                  "Diagonal_RightDownToCenter"], long=True)
    return level("LongTwo", b, (8.2, 3.8), 4.5, 0.66, 1.45)


def triangle_tower():
    b = Builder()
    b.triangle("Tower", (0, G, 0), mix(ACROSS, DIAGONAL_IN), env="Deck", storeys=2)
    # Each wall sweeps in from its own outside: the right one, swung in from the left, crossed
    # the front wall's corner and shook the tower below it (the front wall fell on arm64).
    b.triangle("TowerTop", (0, storey(2), 0), ["Diagonal_LeftUpToRightDown", "DownToUp",
                                               "Diagonal_RightUpToLeftDown",
                                               "Diagonal_LeftUpToRightDown"])
    # In over the right wall's outside: swung across from the left, with this level's wide swing,
    # its rim dipped onto the top storey's left wall, the last one down, and left it leaning.
    b.roof("Roof", (0, storey(3), 0), "Tri", "Diagonal_RightUpToCenter")
    return level("TriangleTower", b, (4.2, 4.0), 3.0, 0.7, 1.45)


def villa():
    b = Builder()
    b.long_room("Hall", (-0.8, G, 0), mix(DIAGONAL, IN), env="Porch")
    b.round("Tower", (2.55, G, 0), mix(ACROSS, DIAGONAL_IN), family="Medium", move_camera=False,
            env="Steps")
    b.room("Study", (-0.8, storey(1), 0), mix(IN, DIAGONAL),
           walls=("WallShortWindow", "WallShortWindow", "WallWindow", "WallWindow"), env="Balcony")
    b.round("TowerTop", (2.55, storey(1), 0), mix(DIAGONAL_IN, ACROSS), family="Medium",
            move_camera=False)
    b.roof("Roof", (-0.8, storey(2), 0), "hip", ["Diagonal_RightUpToLeftDown", "UpToCenter"])
    b.roof("Cone", (2.55, storey(2), 0), "Medium", "LeftToCenter", move_camera=False)
    return level("Villa", b, (7.4, 3.8), 4.2, 0.66, 1.5)


def castle():
    b = Builder()
    b.room("Keep", (0, G, 0), mix(ACROSS, DIAGONAL_IN), env="Porch")
    b.round("WestTower", (-3.15, G, 0), mix(IN, DIAGONAL), family="Medium", move_camera=False,
            env="Steps")
    b.round("EastTower", (3.15, G, 0), mix(DIAGONAL, IN), family="Medium", move_camera=False,
            env="Steps")
    b.room("Hall", (0, storey(1), 0), mix(DIAGONAL_IN, ACROSS),
           walls=("WallShort", "WallShort", "WallWindow", "WallWindow"), env="Balcony")
    b.round("WestTop", (-3.15, storey(1), 0), mix(ACROSS, DIAGONAL_IN), family="Medium",
            move_camera=False)
    b.round("EastTop", (3.15, storey(1), 0), mix(DIAGONAL_IN, ACROSS), family="Medium",
            move_camera=False)
    b.roof("Roof", (0, storey(2), 0), "flat", ["Diagonal_LeftUpToCenter", "UpToCenter"],
           chimney=(0.9, 0.8))
    b.roof("WestCone", (-3.15, storey(2), 0), "Medium", "LeftToCenter", move_camera=False)
    b.roof("EastCone", (3.15, storey(2), 0), "Medium", "RightToCenter", move_camera=False)
    return level("Castle", b, (8.8, 3.8), 4.8, 0.64, 1.5)


def three_storey():
    b = Builder()
    b.room("GroundFloor", (-1.3, G, 0), mix(DIAGONAL, IN), env="Porch")
    b.garage("Garage", (1.85, G, 0), mix(ACROSS, DIAGONAL_IN), move_camera=False)
    b.room("FirstFloor", (-1.3, storey(1), 0), mix(DIAGONAL_IN, ACROSS), env="Balcony")
    b.room("SecondFloor", (-1.3, storey(2), 0), mix(IN, DIAGONAL),
           walls=("WallShortWindow", "WallShort", "WallWindow", "WallWindow"))
    b.roof("Roof", (-1.3, storey(3), 0), "hip", ["Diagonal_LeftDownToRightUp",
                                                 "Diagonal_LeftUpToCenter"])
    return level("ThreeStorey", b, (7.0, 3.8), 4.0, 0.62, 1.5)


def manor():
    b = Builder()
    b.long_room("Hall", (-0.6, G, 0), mix(DIAGONAL, ACROSS), env="Porch")
    b.garage("Garage", (-4.35, G, 0), mix(IN, DIAGONAL_IN), move_camera=False)
    b.round("Tower", (3.7, G, 0), mix(DIAGONAL_IN, IN), move_camera=False, env="Steps")
    b.long_room("Upper", (-0.6, storey(1), 0), mix(ACROSS, DIAGONAL), front="WallLongXLWindow",
                env="Balcony")
    b.round("TowerTop", (3.7, storey(1), 0), mix(DIAGONAL, DIAGONAL_IN), move_camera=False,
            env="Ivy")
    # The cone before the hip roof: hung from above the roof's middle it came lower than the
    # ridge, shoved the roof and racked the storey below.
    b.roof("Cone", (3.7, storey(2), 0), "Tower", "RightToCenter")
    b.roof("Roof", (-0.6, storey(2), 0), "hip", ["Diagonal_RightDownToLeftUp", "RightToCenter"],
           long=True, move_camera=False)
    return level("Manor", b, (11.2, 3.8), 5.8, 0.58, 1.55)


def lighthouse():
    b = Builder()
    b.round("Light", (0, G, 0), mix(ACROSS, DIAGONAL_IN, IN), family="Small", env="Steps")
    b.triangle("Keeper", (1.95, G, -0.1), mix(DIAGONAL, IN), family="SmallTri",
               move_camera=False, env="Deck")
    b.roof("KeeperRoof", (1.95, storey(1), -0.1), "SmallTri", "Diagonal_LeftDownToCenter",
           env=False)
    b.round("LightTop", (0, storey(1), 0), mix(DIAGONAL_IN, DIAGONAL), family="Small",
            storeys=2)
    b.round("Lamp", (0, storey(3), 0), mix(IN, ACROSS), family="Small")
    b.roof("Cone", (0, storey(4), 0), "Small", "UpToCenter")
    return level("Lighthouse", b, (4.6, 3.0), 3.0, 0.62, 1.55)


def skyline():
    b = Builder()
    b.long_room("Hall", (-0.9, G, 0), mix(DIAGONAL, IN), env="Porch")
    b.garage("Garage", (-4.65, G, 0), mix(ACROSS, DIAGONAL_IN), move_camera=False)
    b.round("Tower", (3.05, G, 0), mix(IN, DIAGONAL, ACROSS), move_camera=False, env="Steps")
    b.long_room("Upper", (-0.9, storey(1), 0), mix(DIAGONAL_IN, ACROSS), front="WallLongXLWindow",
                env="Balcony")
    b.round("TowerMiddle", (3.05, storey(1), 0), mix(ACROSS, IN), move_camera=False)
    b.room("Attic", (-0.9, storey(2), 0), mix(DIAGONAL, DIAGONAL_IN),
           walls=("WallShortWindow", "WallShortWindow", "WallWindow", "WallWindow"))
    b.round("TowerTop", (3.05, storey(2), 0), mix(DIAGONAL_IN, IN), move_camera=False, env="Ivy")
    b.roof("Roof", (-0.9, storey(3), 0), "gable", ["Diagonal_RightUpToLeftDown",
                                                   "Diagonal_LeftUpToCenter",
                                                   "Diagonal_RightUpToCenter"])
    b.roof("Cone", (3.05, storey(3), 0), "Tower", "Diagonal_LeftDownToCenter", move_camera=False)
    return level("Skyline", b, (10.6, 3.8), 5.5, 0.55, 1.6)


def grand():
    b = Builder()
    b.long_room("Hall", (-0.5, G, 0), mix(DIAGONAL, ACROSS), env="Porch")
    b.round("Rotunda", (-4.8, G, 0), mix(IN, DIAGONAL_IN), family="Big", move_camera=False,
            env="Steps")
    b.triangle("Annex", (3.55, G, -0.1), mix(DIAGONAL_IN, DIAGONAL), family="SmallTri",
               move_camera=False, env="Deck")
    b.long_room("Upper", (-0.5, storey(1), 0), mix(ACROSS, DIAGONAL_IN), front="WallLongXLWindow",
                env="Balcony")
    # One storey: a small triangle room's slab rocks on the thin walls below, and the walls of
    # a second storey landing on it fell over.
    b.roof("AnnexRoof", (3.55, storey(1), -0.1), "SmallTri", "UpToCenter", move_camera=False)
    b.round("RotundaTop", (-4.8, storey(1), 0), mix(DIAGONAL, IN), family="Big", move_camera=False)
    # A hip roof, not a gable: the second long half, swung in over the first one's ridge with
    # this level's wide swing, dipped onto it and racked the storey below.
    b.roof("Roof", (-0.5, storey(2), 0), "hip", ["Diagonal_LeftDownToRightUp", "LeftToCenter"],
           long=True)
    b.roof("Deck", (-4.8, storey(2), 0), "deck", "RightToLeft", move_camera=False)
    b.round("Lantern", (-4.8, storey(2) + SLAB, 0), mix(DIAGONAL_IN, ACROSS), family="Medium",
            env="Ivy", storeys=2)
    b.roof("Cone", (-4.8, storey(4) + SLAB, 0), "Medium", "Diagonal_RightDownToCenter")
    return level("Grand", b, (11.8, 4.2), 6.2, 0.52, 1.6)


LEVELS = [first_house, hip_cottage, little_tower, two_storey, garage_house, triangle_cabin,
          long_house, medium_tower, flat_top, big_round, tower_house, twin_towers, triangle_annex,
          round_tower, house_garage_tower, round_stack, long_two, triangle_tower, villa, castle,
          three_storey, manor, lighthouse, skyline, grand]


# Fixtures for the benchmarks, not played in the career. ---------------------------------------

def tall_terrace():
    """Sixty-odd blocks: three houses of four storeys side by side, as tall a house as the
    self-play benchmark measures."""
    b = Builder()
    pools = [mix(ACROSS, IN), mix(DIAGONAL_IN, ACROSS), mix(IN, DIAGONAL), mix(DIAGONAL, IN)]
    for k in range(4):
        for i, (name, x) in enumerate((("Middle", 0.0), ("West", -3.3), ("East", 3.3))):
            b.room(name + str(k), (x, storey(k), 0), pools[(k + i) % 4],
                   move_camera=name == "Middle", env="Porch" if k == 0 else None)
    b.roof("Roof", (0, storey(4), 0), "gable", ["LeftToRight", "LeftToCenter", "RightToCenter"])
    terrace = level("TallTerrace", b, (10.6, 3.8), 5.5, 0.5, 1.6)
    terrace.folder = "bench"
    return terrace


BENCH_LEVELS = [tall_terrace]


def write_all(root):
    """The level templates, and one icon per block kind, turn and background."""
    import glob
    import os
    names = []
    stems = {}
    for build in LEVELS:
        recipe = build()
        write_json(root, recipe.asset_name + ".json", recipe.template())
        names.append(recipe.asset_name)
        for s in recipe.structures:
            for _, kind, _, yaw, *_ in s.blocks:
                stems[icon_stem(kind, yaw)] = kind
    for build in BENCH_LEVELS:
        recipe = build()
        write_json(root, recipe.asset_name + ".json", recipe.template())
        for s in recipe.structures:
            for _, kind, _, yaw, *_ in s.blocks:
                stems[icon_stem(kind, yaw)] = kind
    # Templates of levels no longer listed would still load; they go.
    wanted = {os.path.join(root, n + ".json") for n in names}
    for path in glob.glob(os.path.join(root, "templates", "levels", "*.json")):
        if path not in wanted:
            os.remove(path)
    for stem, kind in sorted(stems.items()):
        write_icons(root, stem, kind)
    # Icons of blocks no level names any more go too.
    wanted = {os.path.join(root, icon_name(stem, b) + ".png") for stem in stems
              for b in BACKGROUND_NAMES}
    for path in glob.glob(os.path.join(root, "textures", "icons", "*.png")):
        if path not in wanted:
            os.remove(path)
    return names
