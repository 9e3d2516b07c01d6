# The browser build (emcmake cmake ...): the libraries come from the prefix that
# scripts/web/build-deps fills from Debian's source packages, the header-only ones from the
# host's Debian packages through that prefix, and the few C++20 headers the toolchain's old C++
# library lacks from cmake/web/include. No tests and no tools: those run natively.
set(CRANEHOUSE_WEB_DEPS "$ENV{HOME}/.cache/cranehouse/web-deps/prefix" CACHE PATH
    "Where scripts/web/build-deps installed the browser build's libraries")
if(NOT EXISTS "${CRANEHOUSE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${CRANEHOUSE_WEB_DEPS}: run scripts/web/build-deps")
endif()
set(web_prefix "${CRANEHOUSE_WEB_DEPS}")

include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/include" "${web_prefix}/include")
# Coroutines hand over with tail calls (the wasm tail-call feature, in browsers since 2023).
add_compile_options(-pthread -fexceptions -mtail-call)
# The experimental coroutines are the only ones this library has (cmake/web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions -mtail-call)

function(ch_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${L_LIBS})
    list(APPEND libs "${web_prefix}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                             INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

ch_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${web_prefix}/include/SDL2")
ch_web_library(PkgConfig::BULLET
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES "${web_prefix}/include/bullet")
ch_web_library(Freetype::Freetype LIBS libfreetype.a libz.a
  INCLUDES "${web_prefix}/include/freetype2")
ch_web_library(PNG::PNG LIBS libpng16.a libz.a)
ch_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
ch_web_library(glm::glm)
ch_web_library(nlohmann_json::nlohmann_json)
ch_web_library(CLI11::CLI11)
ch_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
# Native only: the browser build has its own platform files for these (see ch_module).
ch_web_library(Fontconfig::Fontconfig)
ch_web_library(PkgConfig::EPOXY)
ch_web_library(Threads::Threads)

# The packages above are provided here; asking for them again finds these targets.
set(CRANEHOUSE_WEB_PROVIDED SDL2 Freetype PNG SQLite3 glm nlohmann_json CLI11 fmt Fontconfig
    Threads PkgConfig GTest benchmark)
macro(find_package name)
  if(NOT "${name}" IN_LIST CRANEHOUSE_WEB_PROVIDED)
    _find_package(${ARGV})
  endif()
endmacro()
macro(pkg_check_modules prefix)
  set(${prefix}_FOUND TRUE)
endmacro()
macro(enable_testing)
endmacro()
macro(gtest_discover_tests)
endmacro()

# WebGL2 is OpenGL ES 3.0. Saves live in IndexedDB through IDBFS; the pages' threads come
# from a small pool started with the page.
# SDL's Web Audio code calls two library functions the linker does not keep by itself.
# Memory must grow with threads: the warning that the JS side then reads the heap more slowly
# is known and weighed (the game's hot paths are all in wasm).
add_link_options(-Wno-pthreads-mem-growth)
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
                 -sPTHREAD_POOL_SIZE=4 -sFORCE_FILESYSTEM=1 -lidbfs.js
                 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library-functions.json)

# The program as a page: the game's assets and fonts packed beside it, read from /assets and
# /fonts. The fonts are the host's Debian ones, copied at build time.
function(ch_web_page target)
  set(fonts)
  foreach(font DejaVuSans DejaVuSans-Bold)
    list(APPEND fonts "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/${font}.ttf@/fonts/${font}.ttf")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  # Debian's emscripten cannot minify the page (its htmlmin call is broken).
  target_link_options(${target} PRIVATE -sMINIFY_HTML=0
                      "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/cmake/web/shell.html")
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" ${fonts})
  # The page is packed at link time: a changed asset or page relinks it.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/web/shell.html ${assets})
endfunction()
