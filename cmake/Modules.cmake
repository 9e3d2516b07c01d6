# Modules whose tests make GL contexts.
set(CRANEHOUSE_GL_MODULES engine_render engine_ui engine_app)

# ch_module(<target> [DEPS ...] [PRIVATE_DEPS ...])
# One static library from every .cpp in the calling folder, and, when tests/<same path> holds
# .cpp files, one GoogleTest binary `test_<target>` registered with ctest.
function(ch_module target)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CRANEHOUSE_MODULES ${target})

  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*.cpp)
  if(tests)
    add_executable(test_${target} ${tests})
    target_include_directories(test_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(test_${target} PRIVATE ${target} ${M_TEST_DEPS} GTest::gtest_main GTest::gmock)
    set(test_env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2;CRANEHOUSE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
    list(APPEND test_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp")
    if(CRANEHOUSE_SANITIZE AND target IN_LIST CRANEHOUSE_GL_MODULES)
      # The GL driver is unloaded before the leak check, so its own leaks cannot be told from
      # ours by name: leak checks stay off where a GL context is made.
      list(APPEND test_env "ASAN_OPTIONS=detect_leaks=0")
    endif()
    gtest_discover_tests(test_${target}
      TEST_PREFIX "${target}:"
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${test_env}")
  endif()
endfunction()
