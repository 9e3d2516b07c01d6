# What every test binary gets: tests/ on the include path and the test environment.
function(ch_test_support target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  # Absolute folders: ccache's base_dir makes __FILE__ relative to the build folder.
  target_compile_definitions(${target} PRIVATE CRANEHOUSE_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                               CRANEHOUSE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# Modules whose tests make GL contexts.
set(CRANEHOUSE_GL_MODULES engine_render engine_ui engine_app)

# ch_module(<target> [DEPS ...] [PRIVATE_DEPS ...])
# One static library from every .cpp in the calling folder, and, when tests/<same path> holds
# .cpp files, one GoogleTest binary `test_<target>` registered with ctest.
function(ch_module target)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # In the browser build a platform file in web/ takes the place of the native file of its name.
  if(EMSCRIPTEN)
    file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
    foreach(web_src ${web_srcs})
      get_filename_component(web_name ${web_src} NAME)
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${web_name})
    endforeach()
    list(APPEND srcs ${web_srcs})
  endif()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  add_dependencies(${target} architecture)
  set_property(GLOBAL APPEND PROPERTY CRANEHOUSE_MODULES ${target})

  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*.cpp)
  if(tests AND NOT EMSCRIPTEN)
    add_executable(test_${target} ${tests})
    ch_test_support(test_${target})
    target_link_libraries(test_${target} PRIVATE ${target} ${M_TEST_DEPS} GTest::gtest_main GTest::gmock)
    if(CRANEHOUSE_SANITIZE AND target IN_LIST CRANEHOUSE_GL_MODULES)
      target_sources(test_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
    endif()
    gtest_discover_tests(test_${target}
      TEST_PREFIX "${target}:"
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
