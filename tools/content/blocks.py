"""The block templates: one per kind of piece. A block's pivot is the centre of its top face, so
it hangs from the crane head by its top and its target point is where that top belongs."""

import math

import icons
from backgrounds import BACKGROUNDS
from materials import (BLOCK_FLOOR, BLOCK_ROOF, BLOCK_TOWER, BLOCK_WALL, HIT_POINT, HOLDER,
                       ZONE)
from scenefile import asset, comp, make, obj, ref, write_json

IGNORE_PROJECTOR_MASK = 1 << 8  # the layer "IgnoreProjector"
ZONE_SPRITE = "textures/sprites/Zone"
ZONE_SPRITE_SIZE = 0.64  # world units of the 64-pixel zone sprite at 100 pixels per unit


class Kind:
    def __init__(self, name, block_type, perfect, mesh, bbox, material, mass, icon, collider,
                 visual_offset=(0, 0, 0), movement="LeftToRight"):
        self.name = name
        self.block_type = block_type
        self.perfect = perfect
        self.mesh = mesh
        self.bbox = bbox  # size of the shape's bounding box
        self.material = material
        self.mass = mass
        self.icon = icon
        self.collider = collider
        self.visual_offset = visual_offset  # the mesh's origin relative to the bbox centre
        self.movement = movement

    @property
    def template(self):
        return "templates/blocks/" + self.name


def icon_name(block_name, background):
    """Where a block's icon for a background lies: named as the icon capture tool names its
    files, block name then background name, so that a capture can replace it."""
    return "textures/icons/" + block_name + background


def write_icons(root, block_name, kind):
    for background in BACKGROUNDS:
        rgb = background["colors"][kind.material]
        icons.write(root, icon_name(block_name, background["Name"]), kind.icon, rgb)


def box_collider(size):
    return comp("BoxCollider", center=[0, -size[1] / 2, 0], size=list(size))


def hull_collider(points):
    return comp("MeshCollider", points=[[round(c, 4) for c in p] for p in points])


# Walls meet end to face at the corners. Their colliders stop this short of each end, so a
# neighbour landing a hair off true sits beside the wall instead of shoving it over.
WALL_END_GAP = 0.02


def box_kind(name, block_type, perfect, size, material, mass, movement="LeftToRight"):
    collider_size = list(size)
    if block_type == "Wall":
        long_axis = 0 if size[0] >= size[2] else 2
        collider_size[long_axis] -= 2 * WALL_END_GAP
    return Kind(name, block_type, perfect, make("box", size=list(size)), size, material, mass,
                icons.oblique_box(size[0], size[1], size[2]), box_collider(collider_size),
                movement=movement)


def wedge_kind(name, size, front_height, mass):
    w, h, d = size
    # Corners relative to the top-back edge's centre... the pivot is the bbox top centre.
    pts = []
    for x in (-w / 2, w / 2):
        pts += [(x, -h, -d / 2), (x, -h, d / 2), (x, 0, -d / 2), (x, -h + front_height, d / 2)]
    return Kind(name, "Roof", "PivotWithoutZ", make("wedge", size=list(size), frontHeight=front_height),
                size, BLOCK_ROOF, mass, icons.wedge_profile(d, h, front_height),
                hull_collider(pts), movement="LeftToCenter")


def ring_kind(name, inner, outer, height, half_angle, mass):
    a = math.radians(half_angle)
    z_min, z_max = inner * math.cos(a), outer
    x_half = outer * math.sin(a)
    depth = z_max - z_min
    centre_z = (z_min + z_max) / 2
    pts = []
    # The collider spans a little less than the piece, so neighbouring quarters that land true
    # sit side by side instead of shoving each other over.
    hull_half = half_angle * 0.94
    b = math.radians(hull_half)
    for y in (-height, 0):
        for i in range(7):
            t = math.radians(-hull_half + 2 * hull_half * i / 6)
            pts.append((outer * math.sin(t), y, outer * math.cos(t) - centre_z))
        for s in (-1, 1):
            pts.append((s * inner * math.sin(b), y, inner * math.cos(b) - centre_z))
    mesh = make("ring", innerRadius=inner, outerRadius=outer, height=height,
                startAngle=-half_angle, endAngle=half_angle, segments=8)
    # Ring meshes are built around the ring's own axis, which lies behind the piece's middle.
    kind = Kind(name, "Wall", "Pivot", mesh, (2 * x_half, height, depth), BLOCK_TOWER, mass,
                icons.arc_band(inner, outer, height, half_angle), hull_collider(pts),
                visual_offset=(0, 0, -centre_z), movement="DownToCenter")
    kind.ring_centre_offset = centre_z
    return kind


def disc_kind(name, radius, height, material, mass):
    pts = []
    for y in (-height, 0):
        for i in range(16):
            t = 2 * math.pi * i / 16
            pts.append((radius * math.sin(t), y, radius * math.cos(t)))
    return Kind(name, "Floor", "LastCenter", make("cylinder", radius=radius, height=height, segments=32),
                (2 * radius, height, 2 * radius), material, mass, icons.disc(radius, height),
                hull_collider(pts), movement="RightToLeft")


def cone_kind(name, radius, height, mass):
    pts = [(0, 0, 0)]
    for i in range(16):
        t = 2 * math.pi * i / 16
        pts.append((radius * math.sin(t), -height, radius * math.cos(t)))
    return Kind(name, "Roof", "PivotWithoutZ", make("cone", radius=radius, height=height, segments=32),
                (2 * radius, height, 2 * radius), BLOCK_ROOF, mass, icons.cone(radius, height),
                hull_collider(pts), movement="UpToCenter")


STOREY_WALL = 1.0
SLAB = 0.2

KINDS = {k.name: k for k in [
    box_kind("Slab", "Floor", "LastCenter", (3.2, SLAB, 3.2), BLOCK_FLOOR, 3.0),
    box_kind("WallLong", "Wall", "Pivot", (3.2, STOREY_WALL, 0.2), BLOCK_WALL, 1.5),
    box_kind("WallShort", "Wall", "Pivot", (0.2, STOREY_WALL, 2.8), BLOCK_WALL, 1.3,
             movement="UpToDown"),
    wedge_kind("RoofHalf", (3.6, 0.9, 1.8), 0.08, 1.5),
    box_kind("GarageSlab", "Floor", "LastCenter", (2.6, SLAB, 3.0), BLOCK_FLOOR, 2.5),
    box_kind("GarageWallBack", "Wall", "Pivot", (2.6, 0.9, 0.2), BLOCK_WALL, 1.2),
    box_kind("GarageWallSide", "Wall", "Pivot", (0.2, 0.9, 2.8), BLOCK_WALL, 1.2,
             movement="DownToUp"),
    box_kind("GarageRoof", "Roof", "PivotWithoutZ", (2.9, 0.16, 3.2), BLOCK_ROOF, 2.0,
             movement="RightToCenter"),
    disc_kind("TowerSlab", 1.35, SLAB, BLOCK_FLOOR, 2.5),
    ring_kind("TowerQuarter", 1.05, 1.27, STOREY_WALL, 45, 1.2),
    cone_kind("TowerCone", 1.55, 1.3, 1.5),
]}


def block_template(kind):
    w, h, d = kind.bbox
    ox, oy, oz = kind.visual_offset
    footprint = max(w, d)
    build_block = comp(
        "BuildBlock",
        _buildBlockType=kind.block_type,
        _isNeedXAlign=True,
        _isNeedYAlign=False,
        _isNeedZAlign=True,
        _perfectType=kind.perfect,
        _isNeedDetectDeathOnGround=True,
        _firstCollisionParticle=ref("Dust", "ParticleSystem"),
        _holder=make("box", size=[round(min(w, 1.6) * 0.5, 3), 0.12, round(min(d, 1.6) * 0.5, 3)]),
        _holderLocalPosition=[0, 0.06, 0],
        _holderLocalRotation=[0, 0, 0],
        _blockIcons=[],  # given per block by the level, after the block's name there
        _blockMovement=kind.movement,
        _hitPointProjectors=[ref("HitPoint", "Projector")],
        _visualForProjector=[ref("Visual")],
        _zones=[ref("Zone", "SpriteRenderer")],
        _makeStaticAfterSet=[],
    )
    children = [
        obj("Visual", pos=(ox, oy - h / 2, oz), components=[
            comp("MeshFilter", mesh=kind.mesh),
            comp("MeshRenderer", materials=[asset(kind.material)]),
        ]),
        obj("HitPoint", pos=(0, -h, 0), rot=(90, 0, 0), components=[
            comp("Projector", nearClipPlane=0.02, farClipPlane=10,
                 orthographicSize=round(min(0.35, footprint * 0.15), 3), aspectRatio=1,
                 ignoreLayers=IGNORE_PROJECTOR_MASK, material=asset(HIT_POINT)),
        ]),
        obj("Zone", pos=(0, -h - 0.01, 0), rot=(90, 0, 0),
            scale=(round(w / ZONE_SPRITE_SIZE, 3), round(d / ZONE_SPRITE_SIZE, 3), 1),
            components=[comp("SpriteRenderer", sprite=asset(ZONE_SPRITE), materials=[asset(ZONE)],
                             castShadows=False)]),
        obj("Dust", pos=(0, -h, 0), components=[
            comp("ParticleSystem", materials=[asset("materials/Dust")], castShadows=False,
                 playOnAwake=False, startSpeed=1.2, speedVariation=0.5, direction=[0, 1, 0],
                 coneAngle=70, gravity=1.5, lifetime=0.6, lifetimeVariation=0.2,
                 startSize=0.18, endSize=0.02, startColor="#F2EADCCC", endColor="#F2EADC00",
                 emitRadius=round(footprint * 0.4, 3), burstCount=14, maxParticles=32),
        ]),
    ]
    # Wall blocks are what furniture fits against and must not overlap.
    layer = "Wall" if kind.block_type == "Wall" else None
    return obj(kind.name, tag="BuildBlock", layer=layer, components=[
        build_block,
        comp("Rigidbody", mass=kind.mass, isKinematic=True, angularDrag=0.3),
        kind.collider,
    ], children=children)


def write_all(root):
    return [write_json(root, kind.template + ".json", block_template(kind)) for kind in KINDS.values()]
