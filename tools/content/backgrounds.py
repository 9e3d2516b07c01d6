"""The scenery themes, in the order they take turns: names, the looks they give the block
materials, their ground and sky. The Game scene and the block icons both read these."""

from materials import (BLOCK_DOOR, BLOCK_FLOOR, BLOCK_GLASS, BLOCK_ROOF, BLOCK_TOWER, BLOCK_TRIM,
                       BLOCK_WALL)


def theme(name, textures, colors, clear):
    wall, floor, roof, tower = textures
    return {
        "Name": name,
        "textures": {BLOCK_WALL: wall, BLOCK_FLOOR: floor, BLOCK_ROOF: roof, BLOCK_TOWER: tower,
                     BLOCK_DOOR: "textures/Planks"},
        "colors": dict(zip([BLOCK_WALL, BLOCK_FLOOR, BLOCK_ROOF, BLOCK_TOWER, BLOCK_TRIM,
                            BLOCK_DOOR, BLOCK_GLASS], colors)),
        "clear": clear,
    }


BACKGROUNDS = [
    theme("Forest", ("textures/Brick", "textures/Planks", "textures/RoofTiles", "textures/Stone"),
          [(0.95, 0.86, 0.78), (0.74, 0.55, 0.38), (0.8, 0.3, 0.22), (0.86, 0.84, 0.8),
           (0.3, 0.55, 0.35), (0.5, 0.32, 0.2), (0.62, 0.8, 0.92)], (0.62, 0.8, 0.95)),
    theme("Beach", ("textures/Plaster", "textures/Planks", "textures/RoofTiles", "textures/Plaster"),
          [(0.98, 0.96, 0.92), (0.9, 0.8, 0.62), (0.2, 0.55, 0.75), (0.98, 0.9, 0.76),
           (0.95, 0.55, 0.3), (0.3, 0.6, 0.78), (0.7, 0.9, 0.95)], (0.55, 0.8, 0.95)),
    theme("City", ("textures/Concrete", "textures/Concrete", "textures/Planks", "textures/Brick"),
          [(0.82, 0.84, 0.9), (0.6, 0.6, 0.62), (0.32, 0.34, 0.4), (0.76, 0.46, 0.38),
           (0.85, 0.75, 0.2), (0.25, 0.27, 0.32), (0.55, 0.72, 0.85)], (0.7, 0.66, 0.8)),
    theme("Jungle", ("textures/Bamboo", "textures/Planks", "textures/Thatch", "textures/Stone"),
          [(0.86, 0.8, 0.56), (0.62, 0.45, 0.3), (0.78, 0.64, 0.36), (0.62, 0.7, 0.56),
           (0.55, 0.3, 0.18), (0.42, 0.28, 0.16), (0.6, 0.85, 0.7)], (0.5, 0.74, 0.62)),
    theme("Hills", ("textures/Stone", "textures/Planks", "textures/RoofTiles", "textures/Plaster"),
          [(0.9, 0.9, 0.86), (0.7, 0.56, 0.42), (0.36, 0.4, 0.5), (0.96, 0.93, 0.84),
           (0.95, 0.95, 0.95), (0.2, 0.42, 0.3), (0.66, 0.82, 0.95)], (0.7, 0.84, 0.96)),
    theme("Space", ("textures/Metal", "textures/Metal", "textures/Metal", "textures/Metal"),
          [(0.88, 0.9, 0.94), (0.52, 0.55, 0.6), (0.3, 0.4, 0.62), (0.94, 0.94, 0.96),
           (0.95, 0.55, 0.15), (0.4, 0.44, 0.5), (0.45, 0.85, 1.0)], (0.05, 0.06, 0.12)),
    theme("Canyon", ("textures/Adobe", "textures/Planks", "textures/RoofTiles", "textures/Adobe"),
          [(0.92, 0.7, 0.52), (0.66, 0.46, 0.3), (0.72, 0.32, 0.2), (0.95, 0.8, 0.62),
           (0.3, 0.5, 0.6), (0.5, 0.3, 0.18), (0.7, 0.86, 0.9)], (0.95, 0.72, 0.5)),
]

NAMES = [b["Name"] for b in BACKGROUNDS]
