// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions the
// toolchain's own headers declare and its library links directly. Used by the web build only.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
// WebGL2 is OpenGL ES 3.0 (epoxy's version form: major * 10 + minor).
inline int epoxy_gl_version() {
    return 30;
}
