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
LEVEL_RADIUS = 1.5  # spacing of the swing paths


class Structure:
    def __init__(self, name, struct_type, floor, base, room_point=None):
        self.name = name
        self.struct_type = struct_type
        self.floor = floor  # name of the floor object the structure is gathered under
        self.base = base  # (x, y, z): centre of the surface the structure stands on
        self.room_point = room_point
        self.blocks = []  # (object name, kind, position, yaw, movement, perfect type or None)
        self.static_blocks = []
        self.environments = []
        self.centre_after_set = None  # block name

    def add(self, name, kind, pos, movement, yaw=0, perfect=None):
        self.blocks.append((name, KINDS[kind], pos, yaw, movement, perfect))


def room(structure, x, z, base_y, movements):
    """A floor slab and four walls standing on it."""
    top = base_y + STOREY
    half = 1.5
    m = iter(movements)
    structure.add("Slab", "Slab", (x, base_y + SLAB, z), next(m))
    structure.add("WallShortLeft", "WallShort", (x - half, top, z), next(m))
    structure.add("WallShortRight", "WallShort", (x + half, top, z), next(m))
    structure.add("WallLongBack", "WallLong", (x, top, z + half), next(m))
    structure.add("WallLongFront", "WallLong", (x, top, z - half), next(m))


def tower_storey(structure, x, z, base_y, movements):
    ring = KINDS["TowerQuarter"]
    top = base_y + STOREY
    m = iter(movements)
    structure.add("TowerSlab", "TowerSlab", (x, base_y + SLAB, z), next(m))
    for name, yaw in (("TowerQuarterBack", 0), ("TowerQuarterRight", 90),
                      ("TowerQuarterLeft", 270), ("TowerQuarterFront", 180)):
        a = math.radians(yaw)
        offset = ring.ring_centre_offset
        structure.add(name, "TowerQuarter",
                      (x + offset * math.sin(a), top, z + offset * math.cos(a)), next(m), yaw)


def block_node(structure, entry, level_name):
    name, kind, pos, yaw, movement, perfect = entry
    fields = {"_blockMovement": movement,
              "_blockIcons": [asset(icon_name(name, b)) for b in BACKGROUND_NAMES]}
    if perfect:
        fields["_perfectType"] = perfect
    if structure.struct_type == "Room" and kind.name == "Slab" and structure.base[1] <= FOUNDATION_TOP:
        # The ground floor stays put once down, whatever the landing.
        fields["_makeStaticAfterSet"] = [ref(block_path(structure, name), "Rigidbody")]
    return include(kind.template, name, pos=pos, rot=(0, yaw, 0) if yaw else None,
                   overrides={".": {"BuildBlock": fields}})


def block_path(structure, name):
    return "Structures/" + structure.name + "/" + name


def target_name(structure, name):
    return structure.name + "_" + name


def level_template(name, structures, foundation_size, turntable_radius, framing):
    points = []
    containers = []
    structure_nodes = []
    floors = []
    for s in structures:
        if s.floor not in [f for f, _ in floors]:
            floors.append((s.floor, s.base))
        points.append(obj("Base_" + s.name, pos=s.base))
        if s.room_point:
            points.append(obj("Room_" + s.name, pos=s.room_point))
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
            "IsNeedMoveCamera": True,
            "CentrizeAfterSetObject": ref(block_path(s, s.centre_after_set)) if s.centre_after_set else None,
            "CentrizeAfterGettingStruct": None if s.centre_after_set else ref("Points/Base_" + s.name),
            "SpawnRoomsPoints": [ref("Points/Room_" + s.name)] if s.room_point else [],
            "EnableEnvironments": [ref("Environments/" + e, "FurnituresController") for e in s.environments],
        })
    fw, fh, fd = foundation_size
    environments = [structure_environment(e) for s in structures for e in s.environments]
    level = comp("Level",
                 _rotationPlatform=ref("Turntable"),
                 _structContainers=containers,
                 _buildingEnviroment=ref("BuildingEnvironment", "FurnituresController"),
                 _cameraGroupFarmingSize=framing,
                 Radius=LEVEL_RADIUS)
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
    def __init__(self, name, structures, foundation_size, turntable_radius, framing):
        self.name = name
        self.structures = structures
        self.foundation_size = foundation_size
        self.turntable_radius = turntable_radius
        self.framing = framing

    @property
    def asset_name(self):
        return "templates/levels/" + self.name

    def template(self):
        return level_template(self.name, self.structures, self.foundation_size,
                              self.turntable_radius, self.framing)


def cottage():
    s = Structure("GroundFloor", "Room", "Floor1", (0, FOUNDATION_TOP, 0),
                  room_point=(0, FOUNDATION_TOP + SLAB, 0))
    room(s, 0, 0, FOUNDATION_TOP, ["LeftToRight", "UpToDown", "DownToCenter", "RightToLeft",
                                   "LeftToCenter"])
    s.static_blocks.append("Foundation")
    s.environments.append("Porch")
    return LevelSpec("Cottage", [s], (3.8, FOUNDATION_TOP, 3.8), 3.0, 0.8)


def two_storey():
    ground = Structure("GroundFloor", "Room", "Floor1", (0, FOUNDATION_TOP, 0),
                       room_point=(0, FOUNDATION_TOP + SLAB, 0))
    room(ground, 0, 0, FOUNDATION_TOP, ["RightToLeft", "DownToUp", "UpToCenter", "LeftToRight",
                                        "RightToCenter"])
    ground.static_blocks.append("Foundation")
    ground.environments.append("Porch")
    upper_base = FOUNDATION_TOP + STOREY
    upper = Structure("UpperFloor", "Room", "Floor2", (0, upper_base, 0),
                      room_point=(0, upper_base + SLAB, 0))
    room(upper, 0, 0, upper_base, ["Diagonal_LeftUpToRightDown", "DownToCenter", "UpToDown",
                                   "Diagonal_RightDownToCenter", "LeftToRight"])
    roof_base = upper_base + STOREY
    roof = Structure("Roof", "Roof", "RoofFloor", (0, roof_base, 0))
    roof.add("Slab", "Slab", (0, roof_base + SLAB, 0), "LeftToRight")
    ridge = roof_base + SLAB + KINDS["RoofHalf"].bbox[1]
    half_depth = KINDS["RoofHalf"].bbox[2] / 2
    roof.add("RoofHalfFront", "RoofHalf", (0, ridge, -half_depth), "LeftToCenter", yaw=180)
    roof.add("RoofHalfBack", "RoofHalf", (0, ridge, half_depth), "RightToCenter")
    roof.environments.append("Chimney")
    return LevelSpec("TwoStorey", [ground, upper, roof], (3.8, FOUNDATION_TOP, 3.8), 3.0,
                          0.75)


def garage_and_tower():
    gx, tx = -1.9, 1.9
    garage = Structure("Garage", "Garage", "Floor1", (gx, FOUNDATION_TOP, 0),
                       room_point=(gx, FOUNDATION_TOP + SLAB, 0))
    g_top = FOUNDATION_TOP + SLAB + KINDS["GarageWallBack"].bbox[1]
    garage.add("GarageSlab", "GarageSlab", (gx, FOUNDATION_TOP + SLAB, 0), "LeftToRight")
    garage.add("GarageWallBack", "GarageWallBack", (gx, g_top, 1.4), "RightToLeft")
    garage.add("GarageWallSideLeft", "GarageWallSide", (gx - 1.2, g_top, -0.1), "DownToUp")
    garage.add("GarageWallSideRight", "GarageWallSide", (gx + 1.2, g_top, -0.1),
               "Diagonal_LeftDownToCenter")
    garage.add("GarageRoof", "GarageRoof", (gx, g_top + KINDS["GarageRoof"].bbox[1], 0),
               "RightToCenter")
    garage.static_blocks.append("Foundation")
    garage.environments.append("Driveway")
    tower1 = Structure("TowerGround", "Rounded", "Floor1", (tx, FOUNDATION_TOP, 0),
                       room_point=(tx, FOUNDATION_TOP + SLAB, 0))
    tower_storey(tower1, tx, 0, FOUNDATION_TOP, ["RightToLeft", "UpToCenter", "LeftToCenter",
                                                 "RightToCenter", "DownToCenter"])
    t2 = FOUNDATION_TOP + STOREY
    tower2 = Structure("TowerUpper", "Rounded", "Floor2", (tx, t2, 0),
                       room_point=(tx, t2 + SLAB, 0))
    tower_storey(tower2, tx, 0, t2, ["LeftToRight", "Diagonal_RightUpToCenter", "UpToDown",
                                     "Diagonal_LeftUpToCenter", "DownToUp"])
    t3 = t2 + STOREY
    cone = Structure("TowerRoof", "Roof", "RoofFloor", (tx, t3, 0))
    cone.add("TowerCone", "TowerCone", (tx, t3 + KINDS["TowerCone"].bbox[1], 0), "UpToCenter")
    return LevelSpec("GarageTower", [garage, tower1, tower2, cone],
                          (7.8, FOUNDATION_TOP, 3.8), 4.4, 0.7)


LEVELS = [cottage, two_storey, garage_and_tower]


def write_all(root):
    """The level templates, and one icon per block name and background. A block name means one
    kind of block in every level, as the icon files are named after it."""
    names = []
    kinds_by_name = {}
    for build in LEVELS:
        recipe = build()
        write_json(root, recipe.asset_name + ".json", recipe.template())
        names.append(recipe.asset_name)
        for s in recipe.structures:
            for name, kind, *_ in s.blocks:
                assert kinds_by_name.setdefault(name, kind) is kind, name + " names two kinds"
    for name, kind in sorted(kinds_by_name.items()):
        write_icons(root, name, kind)
    return names
