#!/usr/bin/env python3
"""scripts/module-graph on small trees: each wrong-way include fails with its rule named."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "module-graph")

# A tree that keeps every rule; each case adds one file to it.
BASE = {
    "engine/core/World.h": "#pragma once\n",
    "engine/physics/Body.h": '#include "engine/core/World.h"\n',
    "engine/physics/internal/Broadphase.h": '#include "engine/core/World.h"\n',
    "engine/physics/Body.cpp": '#include "engine/physics/internal/Broadphase.h"\n',
    "framework/data/Store.h": '#include "game/contracts/PrefsKey.h"\n',
    "game/contracts/PrefsKey.h": '#include "engine/core/World.h"\n',
    "game/core/Manager.h": '#include "framework/data/Store.h"\n',
    "game/screens/Page.h": '#include "game/core/Manager.h"\n',
    "game/core/Manager.cpp": '#include "game/screens/Page.h"\n',
    "tests/engine/physics/BodyTest.cpp": '#include "engine/physics/internal/Broadphase.h"\n',
}

CASES = [
    # (what, file added, its text, the rule named or None when the tree stays clean)
    ("engine includes the game", "engine/core/Log.cpp", '#include "game/core/Manager.h"',
     "engine-sees-only-engine"),
    ("engine includes the framework", "engine/physics/Step.cpp",
     '#  include <framework/data/Store.h>', "engine-sees-only-engine"),
    ("framework includes the game outside the contracts", "framework/data/Store.cpp",
     '#include "game/core/Manager.h"', "framework-sees-game-only-through-contracts"),
    ("the contracts include the framework", "game/contracts/Data.h",
     '#include "framework/data/Store.h"', "contracts-see-only-engine"),
    ("another module's internal header", "engine/core/Frame.cpp",
     '#include "engine/physics/internal/Broadphase.h"', "internal-stays-in-module"),
    ("another module's test includes an internal header", "tests/engine/core/FrameTest.cpp",
     '#include "engine/physics/internal/Broadphase.h"', "internal-stays-in-module"),
    ("a benchmark includes an internal header", "bench/physics.cpp",
     '#include "engine/physics/internal/Broadphase.h"', "internal-stays-in-module"),
    ("a public header includes its module's internal header", "engine/physics/Shape.h",
     '#include "engine/physics/internal/Broadphase.h"', "face-hides-internals"),
    ("an internal header includes another of its module", "engine/physics/internal/Pairs.h",
     '#include "engine/physics/internal/Broadphase.h"', None),
    ("a test's own header includes an internal header", "tests/engine/physics/Fixture.h",
     '#include "engine/physics/internal/Broadphase.h"', None),
    ("a framework test includes the game", "tests/framework/data/StoreTest.cpp",
     '#include "game/screens/Page.h"', "framework-sees-game-only-through-contracts"),
    ("two engine folders include each other", "engine/core/Bodies.h",
     '#include "engine/physics/Body.h"', "no-module-cycle"),
    ("a commented-out include", "engine/core/Note.h", '// #include "game/core/Manager.h"', None),
    ("the game's folders include each other", "game/screens/Page.cpp",
     '#include "game/core/Manager.h"', None),
    ("the game includes the framework and the engine", "game/screens/Score.cpp",
     '#include "framework/data/Store.h"\n#include "engine/physics/Body.h"', None),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text + "\n")
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout, done.stderr


class ModuleGraph(unittest.TestCase):
    def test_a_clean_tree_prints_its_graph(self):
        code, out, err = run(BASE)
        self.assertEqual(code, 0, err)
        self.assertRegex(out, r"\nengine/physics +-> engine/core\n")
        self.assertRegex(out, r"\ngame \(core interior screens services\) +-> framework/data\n")

    def test_each_wrong_way_include_fails_naming_its_rule(self):
        for what, path, text, rule in CASES:
            with self.subTest(what):
                code, _, err = run({**BASE, path: text})
                if rule is None:
                    self.assertEqual(code, 0, err)
                else:
                    self.assertEqual(code, 1, err)
                    self.assertIn(f"[{rule}]", err)
                    self.assertIn(path if rule != "no-module-cycle" else "engine/core", err)


if __name__ == "__main__":
    unittest.main()
