/*
 * Queries the current context and turns a missing version string, desktop GL or a version below
 * 3.0 into a failure that names the caller's context.
 */
#include "engine/render/GlesRequirement.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {

Result<void> RequireGles3(std::string_view where) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        return Result<void>::Fail(fmt::format("{}: the context reports no GL version", where));
    if (epoxy_is_desktop_gl())
        return Result<void>::Fail(
            fmt::format("{}: got desktop OpenGL ({}), OpenGL ES 3.0 is required", where, version));
    // epoxy reports major times 10 plus minor, so 3.0 is 30.
    if (epoxy_gl_version() < 30)
        return Result<void>::Fail(
            fmt::format("{}: got {}, OpenGL ES 3.0 or newer is required", where, version));
    return {};
}

}  // namespace engine
