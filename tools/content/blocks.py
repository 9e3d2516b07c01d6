"""The block templates: one per kind of piece. A block's pivot is the centre of its top face, so
it hangs from the crane head by its top and its target point is where that top belongs.

Families, by the structure they build: rooms (slabs, plain walls, walls with a door or a window
set into them), roofs (gable halves, hip, flat with a parapet, cones), garages, round storeys of
four sizes (a disc slab, a ring cut in quarters or sixths, a cone cap) and triangle rooms
(a triangular slab, walls whose ends are cut so that they meet at 60 degrees, a three-sided
roof)."""

import math

import icons
from backgrounds import BACKGROUNDS
from materials import (BLOCK_DOOR, BLOCK_FLOOR, BLOCK_GLASS, BLOCK_ROOF, BLOCK_TOWER,
                       BLOCK_TRIM, BLOCK_WALL, ZONE)
from scenefile import asset, comp, make, obj, ref, write_json

IGNORE_PROJECTOR_MASK = 1 << 8  # the layer "IgnoreProjector"
ZONE_SPRITE_SIZE = 0.64  # world units of a 64-pixel zone sprite at 100 pixels per unit


def zone_sprite(kind_name):
    return "textures/sprites/zones/" + kind_name


def hit_point_material(kind_name):
    return "materials/hitpoints/" + kind_name


class Kind:
    def __init__(self, name, block_type, perfect, parts, bbox, mass, icon, collider, footprint,
                 movement="LeftToRight"):
        self.name = name
        self.block_type = block_type
        self.perfect = perfect
        # (name, offset from the bbox's top centre, rotation, mesh, material)
        self.parts = parts
        self.bbox = bbox  # size of the shape's bounding box
        self.mass = mass
        self.icon = icon
        self.collider = collider
        # The piece's outline seen from above, (x, z) about the pivot: the landing zone and the
        # hit-point mark take this shape.
        self.footprint = footprint
        self.movement = movement

    @property
    def template(self):
        return "templates/blocks/" + self.name

    @property
    def material(self):
        """The material that gives the piece its colour in flat icons."""
        return self.parts[0][4]


def icon_name(stem, background):
    """Where a block's icon for a background lies: named as the icon capture tool names its
    files, stem then background name, so that a capture can replace it."""
    return "textures/icons/" + stem + background


def write_icons(root, stem, kind):
    for background in BACKGROUNDS:
        rgb = background["colors"][kind.material]
        icons.write(root, icon_name(stem, background["Name"]), kind.icon, rgb)


def box_collider(size):
    return comp("BoxCollider", center=[0, -size[1] / 2, 0], size=list(size))


def hull_collider(points):
    return comp("MeshCollider", points=[[round(c, 4) for c in p] for p in points])


def rect_footprint(w, d):
    return [(-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2), (-w / 2, d / 2)]


def circle_footprint(r, steps=32):
    return [(r * math.sin(2 * math.pi * i / steps), r * math.cos(2 * math.pi * i / steps))
            for i in range(steps)]


def part(name, offset, mesh, material, rot=None):
    return (name, offset, rot, mesh, material)


# Walls meet end to face at the corners. Their colliders stop this short of each end, so a
# neighbour landing a hair off true sits beside the wall instead of shoving it over.
WALL_END_GAP = 0.02
STOREY_WALL = 1.0
SLAB = 0.2
WALL_THICKNESS = 0.2


def box_kind(name, block_type, perfect, size, material, mass, movement="LeftToRight"):
    collider_size = list(size)
    if block_type == "Wall":
        long_axis = 0 if size[0] >= size[2] else 2
        collider_size[long_axis] -= 2 * WALL_END_GAP
    return Kind(name, block_type, perfect,
                [part("Visual", (0, -size[1] / 2, 0), make("box", size=list(size)), material)],
                size, mass, icons.oblique_box(size[0], size[1], size[2]),
                box_collider(collider_size), rect_footprint(size[0], size[2]), movement=movement)


def opening_wall_parts(length, openings, height=STOREY_WALL, thickness=WALL_THICKNESS):
    """A wall along x with rectangular openings, each (kind, centre x, width, bottom, top):
    the wall around them as boxes, a frame that stands proud of both faces, and what fills the
    opening (a door leaf set back into it, or a pane with a sill). Offsets are from the wall's
    top centre."""
    parts = []
    edges = [-length / 2]
    for _, cx, w, _, _ in openings:
        edges += [cx - w / 2, cx + w / 2]
    edges.append(length / 2)
    # Full-height pieces between the openings.
    for i in range(0, len(edges), 2):
        x0, x1 = edges[i], edges[i + 1]
        if x1 - x0 > 1e-3:
            parts.append(part("Pier%d" % (i // 2), ((x0 + x1) / 2, -height / 2, 0),
                              make("box", size=[round(x1 - x0, 4), height, thickness]), BLOCK_WALL))
    frame_w, frame_d = 0.06, thickness + 0.06
    for i, (what, cx, w, bottom, top) in enumerate(openings):
        if top < height:
            parts.append(part("Lintel%d" % i, (cx, -(height - top) / 2, 0),
                              make("box", size=[w, round(height - top, 4), thickness]), BLOCK_WALL))
        if bottom > 0:
            parts.append(part("Under%d" % i, (cx, -height + bottom / 2, 0),
                              make("box", size=[w, bottom, thickness]), BLOCK_WALL))
        y_mid = -height + (bottom + top) / 2
        for side in (-1, 1):
            parts.append(part("Jamb%d%s" % (i, "L" if side < 0 else "R"),
                              (cx + side * (w / 2 - frame_w / 2), y_mid, 0),
                              make("box", size=[frame_w, round(top - bottom, 4), frame_d]),
                              BLOCK_TRIM))
        parts.append(part("Head%d" % i, (cx, -height + top - frame_w / 2, 0),
                          make("box", size=[w, frame_w, frame_d]), BLOCK_TRIM))
        inner_w = round(w - 2 * frame_w, 4)
        if what == "door":
            leaf_h = round(top - bottom - frame_w, 4)
            parts.append(part("Door%d" % i, (cx, -height + bottom + leaf_h / 2, -0.03),
                              make("box", size=[inner_w, leaf_h, 0.05]), BLOCK_DOOR))
            parts.append(part("Knob%d" % i, (cx + inner_w * 0.32, -height + bottom + leaf_h * 0.45,
                                             -0.07), make("box", size=[0.05, 0.05, 0.04]),
                              BLOCK_TRIM))
        else:
            parts.append(part("Sill%d" % i, (cx, -height + bottom + frame_w / 2, -0.02),
                              make("box", size=[w + 0.08, frame_w, frame_d + 0.06]), BLOCK_TRIM))
            pane_h = round(top - bottom - 2 * frame_w, 4)
            parts.append(part("Pane%d" % i, (cx, y_mid, 0),
                              make("box", size=[inner_w, pane_h, 0.04]), BLOCK_GLASS))
            parts.append(part("Mullion%d" % i, (cx, y_mid, 0),
                              make("box", size=[0.035, pane_h, 0.06]), BLOCK_TRIM))
    return parts


def opening_wall_kind(name, length, openings, along_x, mass, movement):
    """A wall with doors or windows that are part of it; collides as the plain wall it is."""
    parts = opening_wall_parts(length, openings)
    if not along_x:
        # Turned a quarter about y, so that the outer face (-z along x) faces -x. Every part is
        # a box: swapping its x and z turns it.
        turned = []
        for n, (x, y, z), r, mesh, material in parts:
            sx, sy, sz = mesh["size"]
            turned.append((n, (z, y, -x), r, dict(mesh, size=[sz, sy, sx]), material))
        parts = turned
    size = (length, STOREY_WALL, WALL_THICKNESS) if along_x else (WALL_THICKNESS, STOREY_WALL, length)
    collider = list(size)
    collider[0 if along_x else 2] -= 2 * WALL_END_GAP
    icon = icons.oblique_box(size[0], size[1], size[2])
    return Kind(name, "Wall", "Pivot", parts, size, mass, icon, box_collider(collider),
                rect_footprint(size[0], size[2]), movement=movement)


def wedge_kind(name, size, front_height, mass, movement="LeftToCenter"):
    w, h, d = size
    # Two halves meet back to back at the ridge: the collider's back stops short of it, so the
    # second half landing a hair off true sits beside the first instead of shoving it.
    back = -d / 2 + WALL_END_GAP
    pts = []
    for x in (-w / 2, w / 2):
        pts += [(x, -h, back), (x, -h, d / 2), (x, 0, back), (x, -h + front_height, d / 2)]
    return Kind(name, "Roof", "PivotWithoutZ",
                [part("Visual", (0, -h / 2, 0), make("wedge", size=list(size),
                                                     frontHeight=front_height), BLOCK_ROOF)],
                size, mass, icons.wedge_profile(d, h, front_height), hull_collider(pts),
                rect_footprint(w, d), movement=movement)


def hip_kind(name, size, mass, movement):
    """A four-sided roof rising to a point over a square or long room."""
    w, h, d = size
    pts = [(0, 0, 0)] + [(sx * w / 2, -h, sz * d / 2) for sx in (-1, 1) for sz in (-1, 1)]
    return Kind(name, "Roof", "PivotWithoutZ",
                [part("Visual", (0, -h / 2, 0), make("pyramid", size=list(size)), BLOCK_ROOF)],
                size, mass, icons.cone(w / 2, h), hull_collider(pts), rect_footprint(w, d),
                movement=movement)


def flat_roof_kind(name, size, mass, movement):
    """A flat roof slab with a low parapet round its edge."""
    w, h, d = size
    rim, rim_h = 0.12, 0.22
    parts = [part("Visual", (0, -h / 2, 0), make("box", size=[w, h, d]), BLOCK_ROOF)]
    for i, (x, z, sx, sz) in enumerate([(0, d / 2 - rim / 2, w, rim), (0, -d / 2 + rim / 2, w, rim),
                                        (w / 2 - rim / 2, 0, rim, d - 2 * rim),
                                        (-w / 2 + rim / 2, 0, rim, d - 2 * rim)]):
        parts.append(part("Parapet%d" % i, (x, rim_h / 2, z),
                          make("box", size=[round(sx, 4), rim_h, round(sz, 4)]), BLOCK_TRIM))
    return Kind(name, "Roof", "PivotWithoutZ", parts, size, mass, icons.oblique_box(w, h + rim_h, d),
                box_collider(size), rect_footprint(w, d), movement=movement)


def ring_kind(name, inner, outer, height, half_angle, mass, segments=8, movement="DownToCenter",
              block_type="Wall", end_gap=WALL_END_GAP * 1.5):
    """A piece of a round (or, with one segment, straight-sided) wall: the part of a ring
    between -half_angle and +half_angle about +z, faceted in `segments` steps."""
    h = math.radians(half_angle)
    angles = [-h + 2 * h * i / segments for i in range(segments + 1)]
    outer_pts = [(outer * math.sin(a), outer * math.cos(a)) for a in angles]
    inner_pts = [(inner * math.sin(a), inner * math.cos(a)) for a in angles]
    z_min = min(z for _, z in inner_pts)
    z_max = max(z for _, z in outer_pts)
    x_half = max(abs(x) for x, _ in outer_pts)
    depth = z_max - z_min
    centre_z = (z_min + z_max) / 2

    def shrink(pts):
        # The collider stops a little short of the piece's ends, so neighbours that land true
        # sit side by side instead of shoving each other over.
        out = list(pts)
        for end, towards in ((0, 1), (len(pts) - 1, len(pts) - 2)):
            (x0, z0), (x1, z1) = pts[end], pts[towards]
            t = min(0.5, end_gap / max(1e-6, math.hypot(x1 - x0, z1 - z0)))
            out[end] = (x0 + (x1 - x0) * t, z0 + (z1 - z0) * t)
        return out

    outline = shrink(outer_pts) + shrink(inner_pts)[::-1]
    pts = [(x, y, z - centre_z) for y in (-height, 0) for x, z in outline]
    mesh = make("ring", innerRadius=inner, outerRadius=outer, height=height,
                startAngle=-half_angle, endAngle=half_angle, segments=segments)
    # Ring meshes are built around the ring's own axis, which lies behind the piece's middle.
    footprint = [(x, z - centre_z) for x, z in outer_pts + inner_pts[::-1]]
    kind = Kind(name, block_type, "Pivot",
                [part("Visual", (0, -height / 2, -centre_z), mesh, BLOCK_TOWER)],
                (2 * x_half, height, depth), mass, icons.arc_band(inner, outer, height, half_angle),
                hull_collider(pts), footprint, movement=movement)
    kind.ring_centre_offset = centre_z
    return kind


def disc_kind(name, radius, height, mass, movement="RightToLeft"):
    pts = [(x, y, z) for y in (-height, 0) for x, z in circle_footprint(radius, 16)]
    return Kind(name, "Floor", "LastCenter",
                [part("Visual", (0, -height / 2, 0),
                      make("cylinder", radius=radius, height=height, segments=32), BLOCK_FLOOR)],
                (2 * radius, height, 2 * radius), mass, icons.disc(radius, height),
                hull_collider(pts), circle_footprint(radius), movement=movement)


def cone_kind(name, radius, height, mass, movement="UpToCenter"):
    pts = [(0, 0, 0)] + [(x, -height, z) for x, z in circle_footprint(radius, 16)]
    return Kind(name, "Roof", "PivotWithoutZ",
                [part("Visual", (0, -height / 2, 0),
                      make("cone", radius=radius, height=height, segments=32), BLOCK_ROOF)],
                (2 * radius, height, 2 * radius), mass, icons.cone(radius, height),
                hull_collider(pts), circle_footprint(radius), movement=movement)


# Triangle rooms are equilateral, one side facing the front (-z), the opposite corner at the
# back. A triangle of inradius r has its corners 2r from its centre.
def triangle_points(inradius, turn=0.0):
    """Corners at 60 + 120k degrees from +z (plus `turn`): the sides face 0, 120 and 240."""
    return [(2 * inradius * math.sin(math.radians(60 + 120 * k + turn)),
             2 * inradius * math.cos(math.radians(60 + 120 * k + turn))) for k in range(3)]


def triangle_kind(name, inradius, height, mass, movement, roof):
    """A triangular slab, or with `roof` a three-sided roof rising to a point. A side at the
    front, a corner at the back: where a three-sided cylinder or cone has its corners (0, 120
    and 240 degrees). The pivot is the triangle's centre, not its bbox's."""
    corners = triangle_points(inradius, 180)
    if roof:
        pts = [(0, 0, 0)] + [(x, -height, z) for x, z in corners]
    else:
        pts = [(x, y, z) for y in (-height, 0) for x, z in corners]
    xs = [x for x, _ in corners]
    zs = [z for _, z in corners]
    w, d = max(xs) - min(xs), max(zs) - min(zs)
    mesh = make("cone" if roof else "cylinder", radius=round(2 * inradius, 4), height=height,
                segments=3)
    icon = icons.cone(max(xs), height) if roof else icons.oblique_box(w, height, d)
    return Kind(name, "Roof" if roof else "Floor", "PivotWithoutZ" if roof else "LastCenter",
                [part("Visual", (0, -height / 2, 0), mesh, BLOCK_ROOF if roof else BLOCK_FLOOR)],
                (w, height, d), mass, icon, hull_collider(pts), corners, movement=movement)


def triangle_wall_kind(name, inradius, mass, movement):
    """One side of a triangle room: a straight wall whose ends are cut along the lines from the
    room's centre through its corners, so that three of them close at 60 degrees. The wall's
    inner face lies `inradius` - thickness from the centre."""
    inner = (inradius - WALL_THICKNESS) / math.cos(math.radians(60))
    outer = inradius / math.cos(math.radians(60))
    kind = ring_kind(name, round(inner, 4), round(outer, 4), STOREY_WALL, 60, mass, segments=1,
                     movement=movement)
    # It collides as a plain box as long as its inner face: a hull's rounded margin would make
    # a thin straight wall rock on its bottom edge, and without the mitred tips the third wall
    # of a room drops between the other two without catching on their ends.
    inner_length = 2 * inner * math.sin(math.radians(60)) - 2 * WALL_END_GAP
    kind.collider = box_collider((round(inner_length, 4), STOREY_WALL, WALL_THICKNESS))
    return kind


# Room sizes: the square room is 3.2 wide outside, the long room 4.4 by 3.2.
ROOM = 3.2
LONG_ROOM = 4.4
SIDE_WALL = ROOM - 2 * WALL_THICKNESS  # end walls stand between the long walls

DOOR = ("door", 0.0, 0.72, 0.0, 0.8)
WINDOW = ("window", 0.0, 0.8, 0.35, 0.8)


def shifted(opening, x):
    what, _, w, bottom, top = opening
    return (what, x, w, bottom, top)


def round_kinds(prefix, slab_radius, inner, outer, pieces, cone_radius, cone_height, masses):
    """A round storey's slab and wall piece and its cone cap."""
    half = 180 / pieces
    slab_mass, wall_mass, cone_mass = masses
    return [
        disc_kind(prefix + "Slab", slab_radius, SLAB, slab_mass),
        ring_kind(prefix + ("Quarter" if pieces == 4 else "Sixth"), inner, outer, STOREY_WALL,
                  half, wall_mass, segments=8 if pieces == 4 else 6),
        cone_kind(prefix + "Cone", cone_radius, cone_height, cone_mass),
    ]


KINDS = {k.name: k for k in [
    # Rooms.
    box_kind("Slab", "Floor", "LastCenter", (ROOM, SLAB, ROOM), BLOCK_FLOOR, 3.0),
    box_kind("WallLong", "Wall", "Pivot", (ROOM, STOREY_WALL, WALL_THICKNESS), BLOCK_WALL, 1.5),
    box_kind("WallShort", "Wall", "Pivot", (WALL_THICKNESS, STOREY_WALL, SIDE_WALL), BLOCK_WALL, 1.3,
             movement="UpToDown"),
    opening_wall_kind("WallDoor", ROOM, [DOOR], True, 1.5, "LeftToRight"),
    opening_wall_kind("WallWindow", ROOM, [shifted(WINDOW, -0.7), shifted(WINDOW, 0.7)], True,
                      1.4, "RightToLeft"),
    opening_wall_kind("WallShortWindow", SIDE_WALL, [WINDOW], False, 1.2, "UpToDown"),
    box_kind("SlabLong", "Floor", "LastCenter", (LONG_ROOM, SLAB, ROOM), BLOCK_FLOOR, 3.6),
    box_kind("WallLongXL", "Wall", "Pivot", (LONG_ROOM, STOREY_WALL, WALL_THICKNESS), BLOCK_WALL,
             1.9),
    opening_wall_kind("WallLongXLDoor", LONG_ROOM, [shifted(DOOR, -0.9), shifted(WINDOW, 0.9)],
                      True, 1.8, "LeftToRight"),
    opening_wall_kind("WallLongXLWindow", LONG_ROOM,
                      [shifted(WINDOW, -1.3), shifted(WINDOW, 0), shifted(WINDOW, 1.3)], True, 1.7,
                      "RightToLeft"),
    # Roofs over rooms.
    wedge_kind("RoofHalf", (3.6, 0.9, 1.8), 0.08, 1.5),
    wedge_kind("RoofHalfLong", (4.8, 0.9, 1.8), 0.08, 1.9),
    hip_kind("RoofHip", (3.6, 1.1, 3.6), 2.2, "Diagonal_LeftDownToCenter"),
    hip_kind("RoofHipLong", (4.8, 1.1, 3.6), 2.6, "Diagonal_RightDownToCenter"),
    flat_roof_kind("RoofFlat", (3.4, 0.16, 3.4), 2.4, "DownToCenter"),
    flat_roof_kind("RoofFlatLong", (4.6, 0.16, 3.4), 2.8, "UpToCenter"),
    box_kind("Chimney", "Roof", "Nan", (0.4, 0.7, 0.4), BLOCK_WALL, 0.6, movement="LeftToCenter"),
    # Garages.
    box_kind("GarageSlab", "Floor", "LastCenter", (2.6, SLAB, 3.0), BLOCK_FLOOR, 2.5),
    box_kind("GarageWallBack", "Wall", "Pivot", (2.6, 0.9, 0.2), BLOCK_WALL, 1.2),
    box_kind("GarageWallSide", "Wall", "Pivot", (0.2, 0.9, 2.8), BLOCK_WALL, 1.2,
             movement="DownToUp"),
    box_kind("GarageRoof", "Roof", "PivotWithoutZ", (2.9, 0.16, 3.2), BLOCK_ROOF, 2.0,
             movement="RightToCenter"),
    # Round storeys: the tower of the first levels, then a big, a medium and a small one.
    disc_kind("TowerSlab", 1.35, SLAB, 2.5),
    ring_kind("TowerQuarter", 1.05, 1.27, STOREY_WALL, 45, 1.2),
    cone_kind("TowerCone", 1.55, 1.3, 1.5),
    *round_kinds("Big", 1.95, 1.62, 1.84, 6, 2.15, 1.25, (3.2, 1.2, 2.2)),
    *round_kinds("Medium", 1.05, 0.76, 0.96, 4, 1.22, 1.2, (2.0, 0.9, 1.1)),
    *round_kinds("Small", 0.78, 0.52, 0.7, 4, 0.92, 1.0, (1.5, 0.7, 0.8)),
    # Triangle rooms.
    triangle_kind("TriSlab", 1.15, SLAB, 2.6, "LeftToRight", roof=False),
    triangle_wall_kind("TriWall", 1.05, 1.5, "LeftToRight"),
    triangle_kind("TriRoof", 1.2, 1.0, 1.6, "UpToCenter", roof=True),
    triangle_kind("SmallTriSlab", 0.8, SLAB, 1.8, "LeftToRight", roof=False),
    triangle_wall_kind("SmallTriWall", 0.7, 1.0, "RightToLeft"),
    triangle_kind("SmallTriRoof", 0.85, 0.8, 1.1, "UpToCenter", roof=True),
]}


def block_template(kind):
    w, h, d = kind.bbox
    xs = [x for x, _ in kind.footprint]
    zs = [z for _, z in kind.footprint]
    fw, fd = max(xs) - min(xs), max(zs) - min(zs)
    fx, fz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    footprint = max(fw, fd)
    visuals = ["Visual"] + ["Visual/" + p[0] for p in kind.parts[1:]]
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
        _blockIcons=[],  # given per block by the level
        _blockMovement=kind.movement,
        _hitPointProjectors=[ref("HitPoint", "Projector")],
        _visualForProjector=[ref(v) for v in visuals],
        _zones=[ref("Zone", "SpriteRenderer")],
        _makeStaticAfterSet=[],
    )
    # The first part is the visual; the others hang under it, placed from the block's pivot.
    name, offset, rot, mesh, material = kind.parts[0]
    ox, oy, oz = offset
    extra = [obj(n, pos=(x - ox, y - oy, z - oz), rot=r, components=[
        comp("MeshFilter", mesh=m), comp("MeshRenderer", materials=[asset(mat)])])
        for n, (x, y, z), r, m, mat in kind.parts[1:]]
    children = [
        obj("Visual", pos=offset, rot=rot, components=[
            comp("MeshFilter", mesh=mesh),
            comp("MeshRenderer", materials=[asset(material)]),
        ], children=extra or None),
        # The mark and the zone cover the piece's outline, seen from above.
        obj("HitPoint", pos=(fx, -h, fz), rot=(90, 0, 0), components=[
            comp("Projector", nearClipPlane=0.02, farClipPlane=10,
                 orthographicSize=round(fd / 2, 3), aspectRatio=round(fw / fd, 4),
                 ignoreLayers=IGNORE_PROJECTOR_MASK, material=asset(hit_point_material(kind.name))),
        ]),
        obj("Zone", pos=(fx, -h - 0.01, fz), rot=(90, 0, 0),
            scale=(round(fw / ZONE_SPRITE_SIZE, 3), round(fd / ZONE_SPRITE_SIZE, 3), 1),
            components=[comp("SpriteRenderer", sprite=asset(zone_sprite(kind.name)),
                             materials=[asset(ZONE)], castShadows=False)]),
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


def footprint_box(kind):
    xs = [x for x, _ in kind.footprint]
    zs = [z for _, z in kind.footprint]
    return min(xs), max(xs), min(zs), max(zs)


def write_all(root):
    import textures
    made = []
    for kind in KINDS.values():
        made.append(write_json(root, kind.template + ".json", block_template(kind)))
        x0, x1, z0, z1 = footprint_box(kind)
        made += textures.write_footprint(root, zone_sprite(kind.name), kind.footprint,
                                         (x0, x1, z0, z1), "zone")
        texture = "textures/hitpoints/" + kind.name
        made += textures.write_footprint(root, texture, kind.footprint, (x0, x1, z0, z1), "mark")
        made.append(write_json(root, hit_point_material(kind.name) + ".mat.json",
                               dict(HIT_POINT_MATERIAL, mainTexture=asset(texture))))
    return made


HIT_POINT_MATERIAL = {"shader": "Projector", "color": "#FFFFFFD9"}
