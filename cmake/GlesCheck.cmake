# The renderer promises OpenGL ES 3.0, what the phones have; epoxy also declares desktop GL, so
# the compiler alone does not hold the promise. scripts/gles3-check does, against GLES3/gl3.h.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME render:gles3_only
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gles3-check --root ${PROJECT_SOURCE_DIR})
add_test(NAME render:gles3_check_refuses
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/gles3_check_test.py
          ${PROJECT_SOURCE_DIR}/scripts/gles3-check)
