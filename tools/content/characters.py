"""The people who live in the houses: one humanoid rig of rigid limb pieces, its looks, an idle
and a walk clip with the state machine that switches them, and the people placed in every
furniture set with paths that keep them inside the room and clear of the furniture.

The rig is a tree of bones (scene objects) under the character's root. Each bone carries a
kinematic rigidbody, one collider and a joint to its parent: while the person is animated the
bodies follow the bones; when a falling block touches it in a lost level they turn dynamic and
the joints hold the limp body together. The mesh is one skinned mesh of rigid pieces, each
following one bone; its colours come from a small palette texture, one per look."""

import json
import math
import os
import random

from pngfile import Canvas, write_png
from scenefile import asset, comp, include, make, obj, ref, vec, write_json

TEMPLATE = "templates/characters/Person"
CONTROLLER = "animations/Person"
IDLE = "animations/PersonIdle"
WALK = "animations/PersonWalk"
LAYER = "Character"
SCALE = 1.15  # the rig below is drawn 0.63 high; people stand about 0.72 in rooms 1.0 high
WALK_SPEED = 0.35  # units per second along a path

# Palette cells: (u of the cell's centre) in a 10 x 2 texture of five 2-pixel cells.
SKIN, SHIRT, TROUSERS, HAIR, SHOES = range(5)


def cell(index):
    return [(2 * index + 1) / 10.0, 0.5]


# Looks: skin, shirt, trousers, hair, shoes.
LOOKS = [
    ((0.96, 0.80, 0.66), (0.85, 0.25, 0.22), (0.20, 0.25, 0.45), (0.30, 0.18, 0.10), (0.15, 0.12, 0.10)),
    ((0.55, 0.38, 0.26), (0.95, 0.80, 0.25), (0.25, 0.25, 0.28), (0.08, 0.06, 0.05), (0.85, 0.85, 0.85)),
    ((0.88, 0.68, 0.52), (0.25, 0.55, 0.80), (0.55, 0.45, 0.30), (0.85, 0.70, 0.35), (0.30, 0.20, 0.15)),
    ((0.40, 0.27, 0.19), (0.30, 0.65, 0.40), (0.15, 0.15, 0.18), (0.10, 0.08, 0.08), (0.60, 0.20, 0.20)),
    ((0.98, 0.86, 0.76), (0.60, 0.35, 0.70), (0.30, 0.35, 0.40), (0.70, 0.30, 0.15), (0.20, 0.20, 0.25)),
    ((0.75, 0.56, 0.42), (0.95, 0.95, 0.92), (0.35, 0.50, 0.30), (0.35, 0.35, 0.38), (0.45, 0.30, 0.20)),
    ((0.64, 0.46, 0.34), (0.95, 0.55, 0.20), (0.22, 0.30, 0.55), (0.05, 0.05, 0.05), (0.15, 0.15, 0.15)),
    ((0.92, 0.74, 0.60), (0.20, 0.20, 0.24), (0.65, 0.20, 0.25), (0.55, 0.40, 0.25), (0.90, 0.90, 0.90)),
]


def look_names():
    return ["materials/characters/Look%d" % i for i in range(len(LOOKS))]


# The bones, parents first: name, parent index, offset from the parent, collider, mass, joint,
# joint axis, limits (swing1, swing2, twist) or (low, high) for hinges. Sizes before SCALE.
# Colliders: ("box", size, centre), ("capsule", radius, height, centre), ("sphere", radius, centre).
BONES = [
    ("Pelvis", -1, (0, 0.30, 0), ("box", (0.16, 0.08, 0.09), (0, 0, 0)), 3.0, None, None, None),
    ("Chest", 0, (0, 0.04, 0), ("box", (0.17, 0.14, 0.09), (0, 0.08, 0)), 3.0,
     "ConeTwist", (0, 1, 0), (25, 25, 20)),
    ("Head", 1, (0, 0.17, 0), ("sphere", 0.055, (0, 0.06, 0)), 1.0,
     "ConeTwist", (0, 1, 0), (35, 35, 30)),
    ("UpperArmL", 1, (-0.105, 0.13, 0), ("capsule", 0.025, 0.12, (0, -0.06, 0)), 0.5,
     "ConeTwist", (0, -1, 0), (80, 80, 30)),
    ("LowerArmL", 3, (0, -0.12, 0), ("capsule", 0.022, 0.11, (0, -0.055, 0)), 0.4,
     "Hinge", (1, 0, 0), (-130, 0)),
    ("UpperArmR", 1, (0.105, 0.13, 0), ("capsule", 0.025, 0.12, (0, -0.06, 0)), 0.5,
     "ConeTwist", (0, -1, 0), (80, 80, 30)),
    ("LowerArmR", 5, (0, -0.12, 0), ("capsule", 0.022, 0.11, (0, -0.055, 0)), 0.4,
     "Hinge", (1, 0, 0), (-130, 0)),
    ("UpperLegL", 0, (-0.045, -0.04, 0), ("capsule", 0.03, 0.14, (0, -0.07, 0)), 1.0,
     "ConeTwist", (0, -1, 0), (60, 30, 15)),
    ("LowerLegL", 7, (0, -0.14, 0), ("capsule", 0.027, 0.13, (0, -0.065, 0)), 0.8,
     "Hinge", (1, 0, 0), (0, 130)),
    ("UpperLegR", 0, (0.045, -0.04, 0), ("capsule", 0.03, 0.14, (0, -0.07, 0)), 1.0,
     "ConeTwist", (0, -1, 0), (60, 30, 15)),
    ("LowerLegR", 9, (0, -0.14, 0), ("capsule", 0.027, 0.13, (0, -0.065, 0)), 0.8,
     "Hinge", (1, 0, 0), (0, 130)),
]

# The visible pieces per bone (in the bone's space, before SCALE): shape, sizes, position, colour.
PIECES = {
    "Pelvis": [("box", (0.16, 0.09, 0.095), (0, -0.005, 0), TROUSERS)],
    "Chest": [("box", (0.17, 0.15, 0.095), (0, 0.08, 0), SHIRT),
              ("capsule", (0.022, 0.06), (0, 0.16, 0), SKIN)],
    "Head": [("sphere", 0.056, (0, 0.06, 0), SKIN),
             ("box", (0.11, 0.04, 0.11), (0, 0.105, -0.005), HAIR),
             ("box", (0.11, 0.06, 0.03), (0, 0.075, -0.045), HAIR)],
    "UpperArmL": [("capsule", (0.027, 0.13), (0, -0.06, 0), SHIRT)],
    "LowerArmL": [("capsule", (0.022, 0.12), (0, -0.055, 0), SKIN)],
    "UpperArmR": [("capsule", (0.027, 0.13), (0, -0.06, 0), SHIRT)],
    "LowerArmR": [("capsule", (0.022, 0.12), (0, -0.055, 0), SKIN)],
    "UpperLegL": [("capsule", (0.032, 0.15), (0, -0.07, 0), TROUSERS)],
    "LowerLegL": [("capsule", (0.028, 0.13), (0, -0.06, 0), TROUSERS),
                  ("box", (0.05, 0.03, 0.08), (0, -0.125, 0.015), SHOES)],
    "UpperLegR": [("capsule", (0.032, 0.15), (0, -0.07, 0), TROUSERS)],
    "LowerLegR": [("capsule", (0.028, 0.13), (0, -0.06, 0), TROUSERS),
                  ("box", (0.05, 0.03, 0.08), (0, -0.125, 0.015), SHOES)],
}

OVERLAP = (0.23, 0.63, 0.23)  # the person's box for fitting, overlap removal and the collapse check


def s(v):
    return [round(x * SCALE, 4) for x in v]


def bone_path(index):
    names = []
    while index >= 0:
        names.append(BONES[index][0])
        index = BONES[index][1]
    return "/".join(reversed(names))


def palette(look):
    canvas = Canvas(10, 2)
    for i, rgb in enumerate(look):
        canvas.fill_rect(2 * i, 0, 2 * i + 2, 2, [round(c * 255) for c in rgb] + [255])
    return canvas


def limb_mesh():
    parts = []
    for index, bone in enumerate(BONES):
        for shape, size, pos, colour in PIECES[bone[0]]:
            part = {"shape": shape.capitalize(), "position": s(pos), "uv": cell(colour), "bone": index}
            if shape == "box":
                part["size"] = s(size)
            elif shape == "capsule":
                part["radius"] = round(size[0] * SCALE, 4)
                part["height"] = round(size[1] * SCALE, 4)
            else:
                part["radius"] = round(size * SCALE, 4)
            parts.append(part)
    return make("limbs", parts=parts)


def collider(shape):
    kind = shape[0]
    if kind == "box":
        return comp("BoxCollider", size=s(shape[1]), center=s(shape[2]))
    if kind == "capsule":
        return comp("CapsuleCollider", radius=round(shape[1] * SCALE, 4),
                    height=round(shape[2] * SCALE, 4), center=s(shape[3]))
    return comp("SphereCollider", radius=round(shape[1] * SCALE, 4), center=s(shape[2]))


def bone_node(index):
    name, parent, offset, shape, mass, joint, axis, limits = BONES[index]
    components = [
        comp("Rigidbody", mass=mass, drag=0.05, angularDrag=0.4, isKinematic=True,
             detectCollisions=False),
        collider(shape),
    ]
    if joint:
        fields = {"jointType": joint, "connectedBody": ref(bone_path(parent), "Rigidbody"),
                  "axis": list(axis), "secondaryAxis": [1, 0, 0] if joint == "ConeTwist" else [0, -1, 0]}
        if joint == "ConeTwist":
            fields.update(swing1=limits[0], swing2=limits[1], twist=limits[2])
        else:
            fields.update(lowAngle=limits[0], highAngle=limits[1])
        components.append(comp("Joint", **fields))
    children = [bone_node(i) for i, b in enumerate(BONES) if b[1] == index]
    return obj(name, layer=LAYER, pos=s(offset), components=components, children=children or None)


def person_template():
    looks = [asset(n) for n in look_names()]
    body = obj("Body", layer=LAYER, components=[
        comp("SkinnedMeshRenderer", materials=[looks[0]], mesh=limb_mesh(),
             bones=[ref(bone_path(i)) for i in range(len(BONES))], meshInBoneSpace=True),
    ])
    return obj("Person", layer=LAYER, components=[
        comp("CharacterFurniture", _sizeOverlap=s(OVERLAP), _sizeMultuplayer=1,
             _offsetOverlap=s((0, OVERLAP[1] / 2, 0)), anim=ref(".", "Animator"),
             randMaterials=looks, paths=[], mr=ref("Body", "SkinnedMeshRenderer"), speed=4,
             rb=ref(".", "Rigidbody")),
        comp("Rigidbody", mass=10, isKinematic=True),
        comp("Animator", controller=asset(CONTROLLER)),
    ], children=[body, bone_node(0)])


# --- Clips. Angles in degrees; a leg or arm hanging down swings forward with a negative turn
# about x, a knee bends with a positive one, an elbow with a negative one.

def curve(bone, prop, keys, smooth=True):
    return {"bone": bone, "property": prop, "interpolation": "Smooth" if smooth else "Linear",
            "keys": [{"time": round(t, 4), "value": vec(v)} for t, v in keys]}


def pelvis_height():
    return BONES[0][2][1] * SCALE


def idle_clip():
    length = 3.0
    h = pelvis_height()
    arm = lambda side: [(0, (0, 0, -4 * side)), (1.5, (2, 0, -7 * side)), (3, (0, 0, -4 * side))]
    curves = [
        curve("Pelvis", "Position", [(0, (0, h, 0)), (1.5, (0, h + 0.004, 0)), (3, (0, h, 0))]),
        curve("Pelvis", "Rotation", [(0, (0, 0, -1.5)), (1.5, (0, 0, 1.5)), (3, (0, 0, -1.5))]),
        curve(bone_path(1), "Rotation", [(0, (0, 0, 0)), (0.75, (-3, 0, 0)), (1.5, (0, 0, 0)),
                                         (2.25, (-3, 0, 0)), (3, (0, 0, 0))]),
        curve(bone_path(2), "Rotation", [(0, (0, 0, 0)), (1.2, (0, 10, 0)), (2.2, (3, -6, 0)), (3, (0, 0, 0))]),
        curve(bone_path(3), "Rotation", arm(1)),
        curve(bone_path(5), "Rotation", arm(-1)),
        curve(bone_path(4), "Rotation", [(0, (-10, 0, 0)), (1.5, (-14, 0, 0)), (3, (-10, 0, 0))]),
        curve(bone_path(6), "Rotation", [(0, (-10, 0, 0)), (1.5, (-14, 0, 0)), (3, (-10, 0, 0))]),
    ]
    return {"length": length, "wrap": "Loop", "curves": curves}


def walk_clip():
    t = [0, 0.2, 0.4, 0.6, 0.8]
    h = pelvis_height()
    seq = lambda values, axis=0, extra=None: [
        (t[i], tuple(values[i] if a == axis else (extra[a] if extra else 0) for a in range(3)))
        for i in range(5)]
    curves = [
        curve("Pelvis", "Position", [(t[i], (0, h + (0.012 if i % 2 else 0), 0)) for i in range(5)]),
        curve(bone_path(1), "Rotation", seq([4, 0, -4, 0, 4], axis=1)),
        curve(bone_path(7), "Rotation", seq([-25, 0, 25, 0, -25])),
        curve(bone_path(9), "Rotation", seq([25, 0, -25, 0, 25])),
        curve(bone_path(8), "Rotation", seq([5, 5, 5, 40, 5])),
        curve(bone_path(10), "Rotation", seq([5, 40, 5, 5, 5])),
        curve(bone_path(3), "Rotation", seq([20, 0, -20, 0, 20], extra=(0, 0, -5))),
        curve(bone_path(5), "Rotation", seq([-20, 0, 20, 0, -20], extra=(0, 0, 5))),
        curve(bone_path(4), "Rotation", seq([-20, -15, -25, -15, -20])),
        curve(bone_path(6), "Rotation", seq([-25, -15, -20, -15, -25])),
    ]
    return {"length": t[-1], "wrap": "Loop", "curves": curves}


def controller():
    return {
        "parameters": [{"name": "Move", "type": "Bool"}],
        "states": [{"name": "Idle", "clip": asset(IDLE)}, {"name": "Walk", "clip": asset(WALK)}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Walk", "duration": 0.25,
             "conditions": [{"parameter": "Move", "mode": "If"}]},
            {"from": "Walk", "to": "Idle", "duration": 0.25,
             "conditions": [{"parameter": "Move", "mode": "IfNot"}]},
        ],
    }


# --- People in the furniture sets.

# The free floor of each kind of room around its set's origin, as a test of a point (x, z) that
# a person may stand on: the inner wall faces less the person's half width and a margin.
# Half a person's box and a little air. Paths run along x or z only, so the box, which turns with
# the person, always lies square to the room.
CLEARANCE = 0.165


def square_room(x, z):
    return abs(x) <= 1.4 - CLEARANCE and abs(z) <= 1.4 - CLEARANCE


def garage(x, z):
    return abs(x) <= 1.1 - CLEARANCE and -1.25 <= z <= 1.3 - CLEARANCE


def round_tower(x, z):
    # The quarters' colliders are hulls: inside, they meet as the chords of their arcs.
    return abs(x) <= 0.742 - CLEARANCE and abs(z) <= 0.742 - CLEARANCE


def round_storey(inner):
    # The wall pieces' colliders are hulls: inside, they meet as the chords of their arcs.
    half = inner * 0.7071 - CLEARANCE
    return lambda x, z: abs(x) <= half and abs(z) <= half


def triangle(inradius):
    # Inside all three inner wall faces: the front (-z) and those facing 60 and 300 degrees. The
    # box stands square to the front wall, so a corner of it reaches furthest towards the others.
    half = OVERLAP[0] * SCALE / 2
    front = inradius - CLEARANCE
    slanted = inradius - CLEARANCE - half * (0.866 + 0.5 - 1)
    return lambda x, z: (-z <= front and 0.866 * x + 0.5 * z <= slanted and
                         -0.866 * x + 0.5 * z <= slanted)


# Room shape, people per set, shortest path. People draw from their own random source, so that
# adding them does not change the rest of a seeded run.
ROOMS = {"Room": (square_room, 2, 0.45), "Garage": (garage, 1, 0.45),
         "Rounded": (round_tower, 1, 0.3), "BigCircle": (round_storey(1.62), 2, 0.45),
         "MediumCircle": (round_storey(0.76), 1, 0.3), "SmallCircle": (round_storey(0.52), 1, 0.3),
         "TriangleRoom": (triangle(0.85), 2, 0.45), "SmallTriangleRoom": (triangle(0.5), 1, 0.3)}


def footprints(set_doc):
    """(x0, z0, x1, z1) of every piece with an overlap box, widened for the turns a garage's car
    may take."""
    controller_fields = next(c for c in set_doc["components"] if c["type"].endswith("FurnitureController") or c["type"] == "FurnituresController")
    turn = max(abs(controller_fields.get("carMinAngle", 0)), abs(controller_fields.get("carMaxAngle", 0)))
    boxes = []
    for child in set_doc.get("children", []):
        piece = next((c for c in child.get("components", []) if c["type"] == "Furniture"), None)
        if not piece or not any(piece["_sizeOverlap"]):
            continue
        pos = child.get("transform", {}).get("position", [0, 0, 0])
        size = [v * piece.get("_sizeMultuplayer", 1) for v in piece["_sizeOverlap"]]
        angle = math.radians(turn if child["name"].startswith("Car") else 0)
        hx = size[0] / 2 * math.cos(angle) + size[2] / 2 * math.sin(angle)
        hz = size[0] / 2 * math.sin(angle) + size[2] / 2 * math.cos(angle)
        boxes.append((pos[0] - hx, pos[2] - hz, pos[0] + hx, pos[2] + hz))
    return boxes


def free(x, z, inside, boxes):
    if not inside(x, z):
        return False
    return all(x < x0 - CLEARANCE or x > x1 + CLEARANCE or z < z0 - CLEARANCE or z > z1 + CLEARANCE
               for x0, z0, x1, z1 in boxes)


def clear_segment(a, b, inside, boxes):
    if a[0] != b[0] and a[1] != b[1]:
        return False
    steps = max(2, int(math.dist(a, b) / 0.04))
    return all(free(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps, inside, boxes)
               for i in range(steps + 1))


def plan_people(name, set_doc, inside, count, shortest):
    """Start points and paths (lists of waypoints) for up to `count` people, the same on every run."""
    boxes = footprints(set_doc)
    grid = [(round(x * 0.05, 3), round(z * 0.05, 3)) for x in range(-30, 31) for z in range(-30, 31)]
    spots = [p for p in grid if free(p[0], p[1], inside, boxes)]
    rng = random.Random(name)
    rng.shuffle(spots)
    people = []
    for start in spots:
        if len(people) == count:
            break
        if any(math.dist(start, other[0]) < 0.4 for other in people):
            continue
        ends = [p for p in spots if shortest <= math.dist(start, p) <= 1.3 and clear_segment(start, p, inside, boxes)]
        if not ends:
            continue
        rng.shuffle(ends)
        paths = []
        for end in ends:
            if len(paths) == 2:
                break
            if any(math.dist(end, p[0]) < 0.35 for p in paths):
                continue
            route = [end]
            turns = [p for p in spots if 0.3 <= math.dist(end, p) <= 0.8 and clear_segment(end, p, inside, boxes)]
            if turns and len(paths) == 1:
                route.append(turns[rng.randrange(len(turns))])
            paths.append(route)
        people.append((start, paths))
    return people


def route_length(start, route):
    points = [start] + route
    return sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))


def is_generated(node):
    return node.get("template") == TEMPLATE or node.get("name") == "PeoplePaths"


def furnish(name, set_doc, inside, count, shortest):
    """The set with its people and their paths in place of any it had."""
    set_doc["children"] = [c for c in set_doc.get("children", []) if not is_generated(c)]
    people = plan_people(name, set_doc, inside, count, shortest)
    if not people:
        raise SystemExit("characters: no free floor for a person in " + name)
    floor = -0.1  # a set's origin is 0.1 above the floor
    path_nodes, person_nodes = [], []
    for i, (start, routes) in enumerate(people):
        refs = []
        for j, route in enumerate(routes):
            path_name = "Person%dPath%d" % (i, j)
            path_nodes.append(obj(path_name, children=[
                obj("Point%d" % k, pos=(p[0], floor, p[1])) for k, p in enumerate(route)]))
            refs.append(ref("PeoplePaths/" + path_name))
        length = sum(route_length(start, r) for r in routes) / max(1, len(routes))
        # Turned about like the furniture, so that wall fitting (whose extent adds the piece's
        # forward direction) leaves a person where it stands; it faces its way once shown.
        person_nodes.append(include(TEMPLATE, "Person%d" % i, pos=(start[0], floor, start[1]),
                                    rot=(0, 180, 0),
                                    overrides={".": {"CharacterFurniture": {
                                        "paths": refs, "speed": round(max(1.5, length / WALK_SPEED), 2)}}}))
    set_doc["children"] += person_nodes + [obj("PeoplePaths", children=path_nodes)]
    return set_doc


def furnished_sets():
    """(set name, structure type) of every furniture set the game places."""
    import game_scene  # the scene lists which sets each kind of structure takes
    return [(n, t) for _, t, names in game_scene.FURNITURE_DATAS for n in names]


def write_all(root):
    made = []
    for i, look in enumerate(LOOKS):
        made.append(write_png(root, "textures/characters/Look%d.png" % i, palette(look)))
        made.append(write_json(root, look_names()[i] + ".mat.json",
                               {"shader": "Standard", "color": "#FFFFFFFF",
                                "mainTexture": asset("textures/characters/Look%d" % i)}))
    made.append(write_json(root, IDLE + ".anim.json", idle_clip()))
    made.append(write_json(root, WALK + ".anim.json", walk_clip()))
    made.append(write_json(root, CONTROLLER + ".animator.json", controller()))
    made.append(write_json(root, TEMPLATE + ".json", person_template()))
    for name, struct_type in furnished_sets():
        path = os.path.join(root, "templates/furniture/%s.json" % name)
        if struct_type not in ROOMS:
            raise SystemExit("characters: no room shape for structure type " + struct_type)
        inside, count, shortest = ROOMS[struct_type]
        if count == 0:
            continue
        with open(path, encoding="utf-8") as f:
            set_doc = json.load(f)
        made.append(write_json(root, "templates/furniture/%s.json" % name,
                               furnish(name, set_doc, inside, count, shortest)))
    return made
