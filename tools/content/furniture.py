"""Furniture sets for the rooms of the newer structure types: big, medium and small round
storeys, triangle rooms, and more rooms and garages. A set is laid out about its origin, 0.1
above the floor, facing the front (-z); each piece carries an overlap box (and a trigger
collider on the "Furniture" layer) so that wall fitting and overlap removal can place it.
Pieces with no box (rugs) always show. The first sets of rooms, garages and round towers are
the hand-made files beside these; the people are added afterwards by characters.py."""

from scenefile import asset, comp, make, obj, write_json

M = "materials/furniture/"
FLOOR = -0.1  # the floor, from a set's origin
TRIGGER_INSET = 0.04  # see piece(): a trigger stops this much short of its box, across


def part(name, pos, mesh, material, rot=None):
    return obj(name, pos=pos, rot=rot, components=[
        comp("MeshFilter", mesh=mesh), comp("MeshRenderer", materials=[asset(M + material)])])


def box(name, pos, size, material):
    return part(name, pos, make("box", size=list(size)), material)


def piece(name, x, z, parts, overlap, yaw=180, extra=()):
    """A piece standing on the floor at (x, z); `overlap` is its box, or None for one that takes
    no part in fitting (a rug). Turned half about like the hand-made sets: wall fitting adds the
    piece's forward direction to its extent."""
    size = list(overlap) if overlap else [0, 0, 0]
    components = [comp("Furniture", _sizeOverlap=size, _sizeMultuplayer=1,
                       _offsetOverlap=[0, round(size[1] / 2, 4), 0])]
    if overlap:
        # The trigger stops short of the box's sides: a piece fitted flush against a wall does
        # not lie in the wall's collider, where it would keep the wall from ever coming to rest.
        trigger = [round(size[0] - TRIGGER_INSET, 4), size[1], round(size[2] - TRIGGER_INSET, 4)]
        components += [comp("Rigidbody", mass=1, isKinematic=True),
                       comp("BoxCollider", isTrigger=True, center=[0, round(size[1] / 2, 4), 0],
                            size=trigger)]
    return obj(name, layer="Furniture", pos=(x, FLOOR, z), rot=(0, yaw, 0) if yaw else None,
               components=components + list(extra), children=parts)


# Pieces, by what they are; sizes scale with the room.
def rug(x, z, w, d, material="Rug"):
    return piece("Rug", x, z, [box("Cloth", (0, 0.01, 0), (w, 0.02, d), material)], None)


def bed(x, z, w=0.7, d=1.0, name="Bed"):
    return piece(name, x, z, [
        box("Frame", (0, 0.1, 0), (w, 0.2, d), "Wood"),
        box("Mattress", (0, 0.24, 0), (w - 0.06, 0.08, d - 0.06), "Sheet"),
        box("Pillow", (0, 0.31, d / 2 - 0.14), (w - 0.2, 0.06, 0.16), "Cushion"),
        box("Headboard", (0, 0.3, d / 2 - 0.02), (w, 0.6, 0.04), "DarkWood"),
    ], (w, 0.6, d))


def table(x, z, w=0.6, d=0.4, h=0.36, name="Table", top="Wood"):
    legs = [box("Leg%d" % i, (sx * (w / 2 - 0.04), h / 2, sz * (d / 2 - 0.04)), (0.04, h, 0.04),
                "DarkWood") for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    return piece(name, x, z, legs + [box("Top", (0, h, 0), (w, 0.04, d), top)], (w, h + 0.02, d))


def chair(x, z, name="Chair", yaw=180):
    return piece(name, x, z, [
        box("Seat", (0, 0.2, 0), (0.24, 0.04, 0.24), "Wood"),
        box("Back", (0, 0.34, 0.1), (0.24, 0.26, 0.04), "Wood"),
        box("Legs", (0, 0.1, 0), (0.2, 0.2, 0.2), "DarkWood"),
    ], (0.26, 0.48, 0.26), yaw=yaw)


def sofa(x, z, w=0.9, name="Sofa"):
    return piece(name, x, z, [
        box("Base", (0, 0.12, 0), (w, 0.24, 0.38), "Fabric"),
        box("Back", (0, 0.3, 0.15), (w, 0.3, 0.08), "Fabric"),
        box("Cushions", (0, 0.26, -0.03), (w - 0.1, 0.06, 0.3), "Cushion"),
    ], (w, 0.45, 0.4))


def shelf(x, z, w=0.6, h=0.7, name="Shelf", goods="Cardboard"):
    parts = [box("Frame", (0, h / 2, 0), (w, h, 0.22), "Wood")]
    for i in range(3):
        parts.append(box("Goods%d" % i, (0, 0.12 + i * h / 3.2, -0.02), (w - 0.1, 0.1, 0.16), goods))
    return piece(name, x, z, parts, (w, h, 0.24))


def plant(x, z, s=1.0, name="Plant"):
    return piece(name, x, z, [
        part("Pot", (0, 0.08 * s, 0), make("cylinder", radius=0.08 * s, height=0.16 * s,
                                           segments=10), "Pot"),
        part("Leaves", (0, 0.28 * s, 0), make("sphere", radius=0.15 * s), "Leaf"),
    ], (0.3 * s, 0.42 * s, 0.3 * s))


def lamp(x, z, h=0.6, name="Lamp"):
    return piece(name, x, z, [
        part("Stand", (0, h / 2, 0), make("cylinder", radius=0.02, height=h, segments=6), "Metal"),
        part("Shade", (0, h, 0), make("cone", radius=0.1, height=0.12, segments=10), "Shade"),
    ], (0.22, h + 0.06, 0.22))


def desk(x, z, w=0.7, name="Desk"):
    return piece(name, x, z, [
        box("Top", (0, 0.36, 0), (w, 0.04, 0.36), "Wood"),
        box("Drawers", (w / 2 - 0.12, 0.17, 0), (0.2, 0.34, 0.32), "DarkWood"),
        box("Screen", (0, 0.48, 0.08), (0.3, 0.2, 0.03), "Screen"),
    ], (w, 0.6, 0.38))


def counter(x, z, w=0.9, name="Counter"):
    return piece(name, x, z, [
        box("Cabinet", (0, 0.2, 0), (w, 0.4, 0.32), "Counter"),
        box("Worktop", (0, 0.41, 0), (w + 0.02, 0.03, 0.34), "Metal"),
        box("Sink", (-w / 4, 0.43, 0), (0.2, 0.02, 0.16), "Glass"),
    ], (w, 0.44, 0.34))


def cot(x, z, name="Cot"):
    bars = [box("Bar%d" % i, (-0.24 + i * 0.08, 0.25, -0.15), (0.02, 0.2, 0.02), "Wood")
            for i in range(7)]
    return piece(name, x, z, [box("Base", (0, 0.12, 0), (0.52, 0.12, 0.32), "Wood"),
                              box("Sheet", (0, 0.19, 0), (0.48, 0.03, 0.28), "Sheet")] + bars,
                 (0.54, 0.36, 0.34))


def toybox(x, z, name="Toys"):
    return piece(name, x, z, [box("Box", (0, 0.08, 0), (0.26, 0.16, 0.18), "CarRed"),
                              part("Ball", (0.02, 0.2, 0), make("sphere", radius=0.05), "CarBlue")],
                 (0.26, 0.25, 0.18))


def telescope(x, z, name="Telescope"):
    return piece(name, x, z, [
        part("Legs", (0, 0.15, 0), make("cone", radius=0.1, height=0.3, segments=3), "Metal"),
        part("Tube", (0, 0.34, 0), make("cylinder", radius=0.035, height=0.3, segments=8), "DarkWood",
             rot=(60, 0, 0)),
    ], (0.22, 0.48, 0.22))


def stool(x, z, name="Stool"):
    return piece(name, x, z, [part("Seat", (0, 0.2, 0), make("cylinder", radius=0.1, height=0.04,
                                                           segments=10), "Wood"),
                              part("Leg", (0, 0.1, 0), make("cylinder", radius=0.025, height=0.2,
                                                          segments=6), "Metal")], (0.2, 0.22, 0.2))


def workbench(x, z, w=0.9, name="Workbench"):
    return piece(name, x, z, [
        box("Top", (0, 0.38, 0), (w, 0.05, 0.34), "Wood"),
        box("Frame", (0, 0.18, 0), (w - 0.08, 0.36, 0.3), "Metal"),
        box("Vice", (w / 2 - 0.1, 0.44, -0.1), (0.1, 0.07, 0.08), "Metal"),
    ], (w, 0.48, 0.36))


def boxes(x, z, name="Boxes"):
    return piece(name, x, z, [box("Low", (0, 0.1, 0), (0.3, 0.2, 0.28), "Cardboard"),
                              box("High", (0.02, 0.28, 0.01), (0.24, 0.16, 0.22), "Cardboard")],
                 (0.3, 0.36, 0.28))


def car(name, material, length=1.5, body_h=0.26, cabin=0.5):
    parts = [box("Body", (0, 0.2, 0), (0.7, body_h, length), material),
             box("Cabin", (0, 0.2 + body_h / 2 + 0.1, -0.05), (0.62, 0.2, length * cabin), "Glass")]
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(part("Tyre%d" % i, (sx * 0.33, 0.1, sz * length * 0.32),
                          make("cylinder", radius=0.1, height=0.08, segments=12), "Tyre",
                          rot=(0, 0, 90)))
    node = piece(name, 0, -0.1, parts, (0.72, 0.5, length), yaw=0)
    node["active"] = False  # the garage picks one
    return node


def controller(name, pieces, delay=0.06):
    return obj(name, components=[comp("FurnituresController", _delayBetweenSpawn=delay)],
               children=pieces)


def garage_set(name, pieces, cars):
    return obj(name, components=[comp("GarageFurnitureController", _delayBetweenSpawn=0.06,
                                      carVariations=[{"ref": c["name"]} for c in cars],
                                      carMinAngle=-10, carMaxAngle=10)],
               children=pieces + cars)


# The sets, by structure type. Interior half sizes: rooms 1.4, garages 1.1 by 1.3, big round
# storeys about 1.1, medium 0.5, small 0.35, triangle rooms an inscribed circle of 0.85 and 0.5.
SETS = {
    "Room": [
        controller("Study", [rug(0, 0, 1.1, 0.8), desk(0.55, 0.95), chair(0.45, 0.55),
                             shelf(-0.9, 0.95, 0.7), lamp(-1.0, -0.9), plant(0.95, -0.9),
                             sofa(-0.5, -0.2, 0.8)]),
        controller("Nursery", [rug(0, 0, 1.0, 1.0, "Sheet"), cot(-0.6, 0.9), toybox(0.6, 0.9),
                               bed(0.85, -0.3, 0.6, 0.9), shelf(-0.95, -0.7, 0.5, 0.55),
                               plant(-1.0, 0.2, 0.8), chair(0.1, -0.8)]),
    ],
    "Garage": [
        garage_set("GarageWorkshop", [workbench(0.2, 1.05), shelf(-0.75, 1.05, 0.5, 0.6, "ToolShelf",
                                                                  "Metal"), stool(0.7, 0.7)],
                   [car("CarHatch", "CarGreen", 1.3), car("CarCoupe", "CarRed", 1.45, 0.22, 0.4)]),
        garage_set("GarageStorage", [boxes(-0.8, 1.0), boxes(0.8, 1.0, "MoreBoxes"),
                                     shelf(0, 1.1, 0.6, 0.6, "Shelf", "Cardboard"),
                                     plant(0.85, -0.9, 0.8)],
                   [car("CarEstate", "CarBlue", 1.6), car("CarMini", "CarGreen", 1.1, 0.24, 0.55)]),
    ],
    "Rounded": [
        controller("TowerLibrary", [rug(0, 0, 0.7, 0.7), shelf(0, 0.55, 0.6, 0.65),
                                    chair(-0.35, -0.2), lamp(0.4, -0.35, 0.5)]),
    ],
    "BigCircle": [
        controller("BigLounge", [rug(0, 0, 1.4, 1.0), sofa(0, 0.7, 1.0), table(0, 0.1, 0.5, 0.3, 0.22),
                                 sofa(-0.8, -0.1, 0.6, "Armchair"), lamp(0.85, 0.5), plant(0.8, -0.6),
                                 shelf(-0.2, -0.9, 0.5, 0.5)]),
        controller("BigDining", [table(0, 0, 0.8, 0.5, 0.34), chair(-0.62, 0, "ChairWest", 90),
                                 chair(0.62, 0, "ChairEast", 270), chair(0, 0.45, "ChairBack"),
                                 chair(0, -0.45, "ChairFront", 0), counter(0, 1.0, 0.7),
                                 plant(-0.85, 0.55), plant(0.85, -0.55, 0.9, "PlantFront")]),
        controller("BigGallery", [rug(0, 0, 1.2, 1.2, "Sheet"), telescope(0.6, 0.6),
                                  desk(-0.3, 0.9, 0.6), chair(-0.3, 0.5), shelf(0.9, -0.3, 0.5, 0.6),
                                  lamp(-0.9, -0.4), plant(0.1, -0.9)]),
    ],
    "MediumCircle": [
        controller("MediumReading", [rug(0, 0, 0.6, 0.6), chair(-0.3, 0.3), lamp(0.32, 0.32, 0.5)]),
        controller("MediumPlants", [plant(-0.3, 0.3), plant(0.3, 0.3, 0.9, "Fern"),
                                    stool(0.32, -0.32)]),
        controller("MediumBedroom", [bed(-0.18, 0.18, 0.45, 0.6), lamp(0.35, 0.35, 0.4)]),
    ],
    # Small rooms keep their pieces to the back, leaving the front free for a person to walk.
    "SmallCircle": [
        controller("SmallLamp", [rug(0, 0, 0.4, 0.4), lamp(0.2, 0.22, 0.45), stool(-0.2, 0.2)]),
        controller("SmallPlants", [plant(-0.2, 0.2, 0.8), plant(0.2, 0.22, 0.7, "Sprout")]),
        controller("SmallLookout", [telescope(0.15, 0.2), stool(-0.2, 0.2)]),
    ],
    "TriangleRoom": [
        controller("TriBedroom", [bed(0, 0.05, 0.6, 0.8), lamp(0.45, -0.5, 0.45),
                                  plant(-0.45, -0.5, 0.8)]),
        controller("TriKitchen", [counter(0, -0.6, 0.8), table(0, 0.1, 0.4, 0.4, 0.3),
                                  chair(0, 0.5), plant(0.5, -0.15, 0.7)]),
        controller("TriStudy", [desk(0, -0.55, 0.6), chair(0, -0.15), shelf(0, 0.55, 0.4, 0.5),
                                lamp(-0.5, -0.45, 0.45)]),
    ],
    "SmallTriangleRoom": [
        controller("SmallTriNook", [chair(0.12, 0.15), plant(-0.22, 0.18, 0.6)]),
        controller("SmallTriPlants", [plant(-0.2, 0.15, 0.8), plant(0.2, 0.15, 0.6, "Sprout"),
                                      plant(0, 0.45, 0.7, "Fern")]),
        controller("SmallTriShelf", [shelf(-0.3, -0.3, 0.35, 0.45), stool(0, 0.3)]),
    ],
}


def inset_triggers(set_doc):
    """The hand-made sets' pieces, with triggers inset from their boxes as piece() makes them."""
    for child in set_doc.get("children", []):
        furniture = next((c for c in child.get("components", []) if c["type"] == "Furniture"), None)
        collider = next((c for c in child.get("components", []) if c["type"] == "BoxCollider"
                         and c.get("isTrigger")), None)
        if not furniture or not collider or not any(furniture["_sizeOverlap"]):
            continue
        x, y, z = furniture["_sizeOverlap"]
        collider["size"] = [round(x - TRIGGER_INSET, 4), y, round(z - TRIGGER_INSET, 4)]
    return set_doc


HAND_MADE = ["Bedroom", "Kitchen", "LivingRoom", "GarageCars", "TowerBedroom", "TowerStudy"]


def write_all(root):
    import json
    import os
    made = [write_json(root, "templates/furniture/%s.json" % s["name"], s)
            for sets in SETS.values() for s in sets]
    for name in HAND_MADE:
        path = os.path.join(root, "templates/furniture/%s.json" % name)
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        made.append(write_json(root, "templates/furniture/%s.json" % name, inset_triggers(document)))
    return made
