#!/usr/bin/env python3
"""scripts/gles3-check on small trees: each use outside OpenGL ES 3.0 fails, named."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "gles3-check")

CLEAN = (
    '#include <epoxy/gl.h>\n'
    'void Draw() {\n'
    '    glBindVertexArray(1);\n'
    '    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 2);\n'
    '    // glBegin(GL_QUADS) in a comment is no call\n'
    '}\n'
    'const char* kShader = "#version 300 es\\nprecision highp float;\\n";\n'
)

CASES = [
    # (what, text added to the tree, the words of the fault or None when the tree stays clean)
    ("clean", "", None),
    ("a desktop call", "void F() { glBegin(GL_TRIANGLES); }\n",
     "glBegin is no OpenGL ES 3.0 function"),
    ("an ES 3.1 call", "void F() { glDispatchCompute(1, 1, 1); }\n",
     "glDispatchCompute is no OpenGL ES 3.0 function"),
    ("a desktop enum", "int mode = GL_QUADS;\n", "GL_QUADS is no OpenGL ES 3.0 enum"),
    ("an extension enum", "int e = GL_TEXTURE_MAX_ANISOTROPY_EXT;\n",
     "GL_TEXTURE_MAX_ANISOTROPY_EXT is no OpenGL ES 3.0 enum"),
    ("desktop GLSL", 'const char* s = "#version 330 core\\n";\n', "#version 330 core is not"),
    ("ES 3.1 GLSL", 'const char* s = "#version 310 es\\n";\n', "#version 310 es is not"),
    ("GLSL built-ins", 'const char* s = "gl_Position = vec4(0); gl_FragCoord;";\n', None),
    # A file that says it checks for ES 3.1 may use it, and nothing newer.
    ("ES 3.1 where the file says so",
     '// gles3-check: 3.1\nint t = GL_TEXTURE_2D_MULTISAMPLE;\n'
     'const char* s = "#version 310 es\\n";\n', None),
    ("ES 3.2 where the file allows 3.1", "void F() { glBlendBarrier(); }\n// gles3-check: 3.1\n",
     "glBlendBarrier is no OpenGL ES 3.0 function"),
    ("the words in a block comment", "/* gles3-check: 3.1 */ int t = GL_TEXTURE_2D_MULTISAMPLE;\n",
     "GL_TEXTURE_2D_MULTISAMPLE is no OpenGL ES 3.0 enum"),
]


class Gles3Check(unittest.TestCase):
    def run_on(self, extra):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine", "render"))
            with open(os.path.join(root, "engine", "render", "Draw.cpp"), "w") as f:
                f.write(CLEAN + extra)
            return subprocess.run([sys.executable, SCRIPT, "--root", root],
                                  capture_output=True, text=True)

    def test_each_case(self):
        for what, extra, fault in CASES:
            with self.subTest(what):
                done = self.run_on(extra)
                if fault is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertEqual(done.returncode, 1, done.stdout)
                    self.assertIn(fault, done.stderr)
                    self.assertIn("engine/render/Draw.cpp:8", done.stderr)


if __name__ == "__main__":
    unittest.main()
