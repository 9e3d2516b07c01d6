#!/usr/bin/env python3
"""Writes the game's content under assets/: textures, materials, block icons, block and level
templates, and the Game scene. Run from anywhere:

    python3 tools/content/generate.py [--install-scene] [assets dir]

The scene goes to tools/content/Game.json, and with --install-scene to assets/scenes/Game.json
(where it replaces the start-up stand-in). The output is committed; edit the tables here and run
again to change a level."""

import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import blocks  # noqa: E402
import characters  # noqa: E402
import furniture  # noqa: E402
import game_scene  # noqa: E402
import levels  # noqa: E402
import materials  # noqa: E402
import textures  # noqa: E402
from scenefile import write_json  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in sys.argv[1:] if a != "--install-scene"]
    install = len(args) != len(sys.argv) - 1
    redraw = "--redraw-icons" in args
    args = [a for a in args if a != "--redraw-icons"]
    root = os.path.normpath(args[0] if args else os.path.join(here, "..", "..", "assets"))
    # Icons are drawn only where none exists yet: `cranehouse --offscreen --capture-icons`
    # renders the real ones over these drawings. Pass --redraw-icons to start them afresh.
    if redraw:
        shutil.rmtree(os.path.join(root, "textures", "icons"), ignore_errors=True)
    made = textures.write_all(root)
    made += materials.write_all(root)
    made += blocks.write_all(root)
    made += levels.write_all(root)
    made += furniture.write_all(root)
    made += characters.write_all(root)  # after the furniture sets: it adds their people
    scene = game_scene.game_scene()
    scene_path = write_json(root if install else here, "scenes/Game.json" if install else "Game.json",
                            scene)
    print("wrote %d assets under %s and the scene to %s" % (len(made), root, scene_path))


if __name__ == "__main__":
    main()
