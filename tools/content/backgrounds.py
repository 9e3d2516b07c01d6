"""The scenery themes: names, the looks they give the block materials, and sky colours. The
Game scene and the block icons both read these."""

from materials import BLOCK_FLOOR, BLOCK_ROOF, BLOCK_TOWER, BLOCK_TRIM, BLOCK_WALL

BACKGROUNDS = [
    {
        "Name": "Forest",
        "textures": {BLOCK_WALL: "textures/Brick", BLOCK_FLOOR: "textures/Planks",
                     BLOCK_ROOF: "textures/RoofTiles", BLOCK_TOWER: "textures/Stone"},
        "colors": {BLOCK_WALL: (0.95, 0.86, 0.78), BLOCK_FLOOR: (0.74, 0.55, 0.38),
                   BLOCK_ROOF: (0.8, 0.3, 0.22), BLOCK_TOWER: (0.86, 0.84, 0.8),
                   BLOCK_TRIM: (0.3, 0.55, 0.35)},
        "clear": (0.62, 0.8, 0.95),
    },
    {
        "Name": "Beach",
        "textures": {BLOCK_WALL: "textures/Plaster", BLOCK_FLOOR: "textures/Planks",
                     BLOCK_ROOF: "textures/RoofTiles", BLOCK_TOWER: "textures/Plaster"},
        "colors": {BLOCK_WALL: (0.98, 0.96, 0.92), BLOCK_FLOOR: (0.9, 0.8, 0.62),
                   BLOCK_ROOF: (0.2, 0.55, 0.75), BLOCK_TOWER: (0.98, 0.9, 0.76),
                   BLOCK_TRIM: (0.95, 0.55, 0.3)},
        "clear": (0.55, 0.8, 0.95),
    },
    {
        "Name": "City",
        "textures": {BLOCK_WALL: "textures/Concrete", BLOCK_FLOOR: "textures/Concrete",
                     BLOCK_ROOF: "textures/Planks", BLOCK_TOWER: "textures/Brick"},
        "colors": {BLOCK_WALL: (0.82, 0.84, 0.9), BLOCK_FLOOR: (0.6, 0.6, 0.62),
                   BLOCK_ROOF: (0.32, 0.34, 0.4), BLOCK_TOWER: (0.76, 0.46, 0.38),
                   BLOCK_TRIM: (0.85, 0.75, 0.2)},
        "clear": (0.7, 0.66, 0.8),
    },
]

NAMES = [b["Name"] for b in BACKGROUNDS]
