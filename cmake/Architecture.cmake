# The layer and face rules of scripts/module-graph hold before anything compiles: every build
# runs the check first, so a wrong-way include stops the build with the rule it breaks named.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CRANEHOUSE_MODULE_GRAPH ${PROJECT_SOURCE_DIR}/scripts/module-graph)
add_custom_target(architecture ALL
  COMMAND ${Python3_EXECUTABLE} ${CRANEHOUSE_MODULE_GRAPH} --quiet --root ${PROJECT_SOURCE_DIR}
  COMMENT "Checking the layer and face rules"
  VERBATIM)

# The real tree keeps the rules, and the check refuses trees that break them.
add_test(NAME architecture:module_graph
  COMMAND ${Python3_EXECUTABLE} ${CRANEHOUSE_MODULE_GRAPH} --root ${PROJECT_SOURCE_DIR})
add_test(NAME architecture:wrong_way_includes
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/module_graph_test.py
          ${CRANEHOUSE_MODULE_GRAPH})
