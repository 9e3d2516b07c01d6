# The phone build links against Android's C library, which lacks most of glibc's _np extensions
# (a try-join among them); the compiler here cannot tell. scripts/android-libc-check reads what
# the game imports, and must refuse a fixture that makes such a call.
if(NOT EMSCRIPTEN)
  add_test(NAME core:no_glibc_only_calls
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android-libc-check
            --nm ${CMAKE_NM} $<TARGET_FILE:cranehouse>)
  add_executable(glibc_np_fixture ${PROJECT_SOURCE_DIR}/tests/scripts/glibc_np_fixture.cpp)
  target_link_libraries(glibc_np_fixture PRIVATE Threads::Threads)
  add_test(NAME core:glibc_only_check_refuses
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android-libc-check
            --nm ${CMAKE_NM} $<TARGET_FILE:glibc_np_fixture>)
  set_tests_properties(core:glibc_only_check_refuses PROPERTIES
    PASS_REGULAR_EXPRESSION "calls pthread_tryjoin_np, which Android")
endif()
