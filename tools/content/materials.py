"""The shared materials. Every block of one kind names the same file, so the backgrounds can
find a block's materials by identity and recolour or retexture them."""

from scenefile import asset, hex_color, write_json

# Blend settings of the standard shader's fade mode, for see-through materials.
FADE = {"floats": {"_Mode": 2, "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0},
        "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3000}


def material(shader, rgb, alpha=1.0, texture=None, tiling=None, **extra):
    m = {"shader": shader, "color": hex_color(rgb, alpha)}
    if texture:
        m["mainTexture"] = asset(texture)
    if tiling:
        m["mainTextureScale"] = list(tiling)
    m.update(extra)
    return m


# Block materials: the backgrounds give them their colours and textures.
BLOCK_WALL = "materials/BlockWall"
BLOCK_FLOOR = "materials/BlockFloor"
BLOCK_ROOF = "materials/BlockRoof"
BLOCK_TOWER = "materials/BlockTower"
BLOCK_TRIM = "materials/BlockTrim"
BLOCK_DOOR = "materials/BlockDoor"
BLOCK_GLASS = "materials/BlockGlass"
HOLDER = "materials/Holder"
ZONE = "materials/Zone"

MATERIALS = {
    BLOCK_WALL: material("Standard", (0.96, 0.93, 0.88), texture="textures/Brick"),
    BLOCK_FLOOR: material("Standard", (0.78, 0.6, 0.42), texture="textures/Planks"),
    BLOCK_ROOF: material("Standard", (0.78, 0.28, 0.2), texture="textures/RoofTiles"),
    BLOCK_TOWER: material("Standard", (0.9, 0.88, 0.84), texture="textures/Stone"),
    BLOCK_TRIM: material("Standard", (0.35, 0.55, 0.8)),
    BLOCK_DOOR: material("Standard", (0.55, 0.36, 0.24), texture="textures/Planks"),
    BLOCK_GLASS: material("Standard", (0.62, 0.8, 0.92)),
    HOLDER: material("Standard", (0.25, 0.25, 0.28)),
    ZONE: material("Unlit", (1, 0, 0), 1.0, **FADE),  # the sprite brings the picture
    "materials/Foundation": material("Standard", (0.72, 0.72, 0.7), texture="textures/Concrete"),
    "materials/Turntable": material("Standard", (0.3, 0.32, 0.36)),
    "materials/CraneYellow": material("Standard", (0.98, 0.74, 0.12)),
    "materials/CraneDark": material("Standard", (0.2, 0.2, 0.22)),
    "materials/Rope": material("Unlit", (0.12, 0.12, 0.12)),
    "materials/Dust": material("Unlit", (0.9, 0.86, 0.78), 0.8, **FADE),
    "materials/Grass": material("Standard", (1, 1, 1), texture="textures/Grass", tiling=(12, 12)),
    "materials/Sand": material("Standard", (1, 1, 1), texture="textures/Sand", tiling=(12, 12)),
    "materials/Asphalt": material("Standard", (1, 1, 1), texture="textures/Asphalt",
                                  tiling=(12, 12)),
    "materials/Water": material("Standard", (0.2, 0.55, 0.8), 0.9, **FADE),
    "materials/Leaves": material("Standard", (0.28, 0.6, 0.3)),
    "materials/DarkLeaves": material("Standard", (0.18, 0.45, 0.25)),
    "materials/Trunk": material("Standard", (0.45, 0.3, 0.2)),
    "materials/Rock": material("Standard", (0.62, 0.6, 0.56)),
    "materials/Hill": material("Standard", (0.42, 0.66, 0.38)),
    "materials/Dune": material("Standard", (0.9, 0.8, 0.56)),
    "materials/Palm": material("Standard", (0.3, 0.68, 0.36)),
    "materials/TowerBlockA": material("Standard", (0.62, 0.64, 0.72)),
    "materials/TowerBlockB": material("Standard", (0.76, 0.7, 0.64)),
    "materials/WindowGlow": material("Standard", (1.0, 0.9, 0.6)),
    "materials/Fence": material("Standard", (0.95, 0.95, 0.92)),
    "materials/Flower": material("Standard", (0.95, 0.45, 0.55)),
    "materials/Path": material("Standard", (0.8, 0.76, 0.7), texture="textures/Stone"),
    "materials/SkyForest": material("Unlit", (1, 1, 1), texture="textures/SkyForest"),
    "materials/SkyBeach": material("Unlit", (1, 1, 1), texture="textures/SkyBeach"),
    "materials/SkyCity": material("Unlit", (1, 1, 1), texture="textures/SkyCity"),
    "materials/SkyJungle": material("Unlit", (1, 1, 1), texture="textures/SkyJungle"),
    "materials/SkyHills": material("Unlit", (1, 1, 1), texture="textures/SkyHills"),
    "materials/SkySpace": material("Unlit", (1, 1, 1), texture="textures/SkySpace"),
    "materials/SkyCanyon": material("Unlit", (1, 1, 1), texture="textures/SkyCanyon"),
    "materials/JungleGround": material("Standard", (0.55, 0.72, 0.45), texture="textures/Grass",
                                       tiling=(12, 12)),
    "materials/Meadow": material("Standard", (1.0, 1.0, 0.8), texture="textures/Grass",
                                 tiling=(12, 12)),
    "materials/Regolith": material("Standard", (1, 1, 1), texture="textures/Regolith",
                                   tiling=(10, 10)),
    "materials/RedRock": material("Standard", (1, 1, 1), texture="textures/RedRock",
                                  tiling=(10, 10)),
    "materials/JungleLeaves": material("Standard", (0.16, 0.5, 0.22)),
    "materials/Fern": material("Standard", (0.3, 0.62, 0.25)),
    "materials/Mountain": material("Standard", (0.3, 0.5, 0.4)),
    "materials/Windmill": material("Standard", (0.94, 0.92, 0.88)),
    "materials/Sheep": material("Standard", (0.98, 0.98, 0.96)),
    "materials/MoonRock": material("Standard", (0.5, 0.5, 0.55)),
    "materials/Planet": material("Standard", (0.85, 0.55, 0.4)),
    "materials/PlanetRing": material("Standard", (0.85, 0.8, 0.66)),
    "materials/Dome": material("Standard", (0.7, 0.85, 0.95), 0.75, **FADE),
    "materials/Mesa": material("Standard", (0.78, 0.42, 0.26), texture="textures/RedRock"),
    "materials/Cactus": material("Standard", (0.3, 0.55, 0.3)),
}


def write_all(root):
    for name, document in MATERIALS.items():
        write_json(root, name + ".mat.json", document)
    return sorted(MATERIALS)
