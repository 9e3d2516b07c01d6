// gles3-check: 3.1
#include "engine/render/ResolveDraw.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <array>

#include "engine/render/ShaderProgram.h"

namespace engine {

// WebGL 2 is OpenGL ES 3.0: the blit resolves there.
#ifndef __EMSCRIPTEN__
namespace {

// Builds one triangle from the vertex number alone: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), which covers the whole viewport without a vertex buffer.
constexpr const char* kVertex =
    "#version 310 es\n"
    "void main() {\n"
    "    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
    "    gl_Position = vec4(corner, 0.0, 1.0);\n"
    "}\n";

// The sum is divided once, as a resolve does: the result rounds to the same 8-bit value.
std::string FragmentSource(int samples) {
    // The sample count is written into the source: 4 loops over samples 0 to 3 and divides by 4.0.
    // Doubled braces are how fmt prints a single one.
    return fmt::format(
        "#version 310 es\n"
        "precision highp float;\n"
        "precision highp sampler2DMS;\n"
        "uniform sampler2DMS u_samples;\n"
        "out vec4 o_color;\n"
        "void main() {{\n"
        "    ivec2 at = ivec2(gl_FragCoord.xy);\n"
        "    vec4 sum = vec4(0.0);\n"
        "    for (int i = 0; i < {0}; ++i) sum += texelFetch(u_samples, at, i);\n"
        "    o_color = sum / {0}.0;\n"
        "}}\n",
        samples);
}

// Capabilities the draw turns off for itself and puts back.
constexpr std::array<GLenum, 5> kSwitches = {GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE,
                                             GL_DITHER};

}  // namespace

// Needs a current context. Builds a program for exactly this sample count, so textures given to
// Draw must have the same count.
Result<std::unique_ptr<ResolveDraw>> ResolveDraw::Create(int samples) {
    using R = Result<std::unique_ptr<ResolveDraw>>;
    // epoxy gives the version as ten times major plus minor, so 31 is 3.1.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 31)
        return R::Fail(fmt::format("OpenGL ES {}.{} has no multisampled textures (3.1 has)",
                                   epoxy_gl_version() / 10, epoxy_gl_version() % 10));
    auto program = ShaderProgram::Build(fmt::format("MultisampleResolve{}x", samples), kVertex,
                                        FragmentSource(samples));
    if (!program) return R::Fail(program.ErrorMessage());
    std::unique_ptr<ResolveDraw> draw(new ResolveDraw());
    draw->_program = std::move(program).Value();
    // Stays empty, since the vertex shader reads no attributes.
    glGenVertexArrays(1, &draw->_vertexArray);
    // The sampler is set once, to the unit Draw uses, and the caller's program is put back.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(draw->_program->Name());
    glUniform1i(draw->_program->Location("u_samples"), 0);
    glUseProgram(static_cast<GLuint>(current));
    return draw;
}

// Attaches a new texture to the framebuffer now bound and returns its name, which the caller must
// delete as no copy is kept here. Returns 0, with nothing attached, when the driver allows fewer
// samples.
uint32_t ResolveDraw::AttachColorTexture(int samples, Vec2i size) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &most);
    if (samples > most) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // Fixed sample positions: the depth renderbuffer beside it requires them.
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, size.x, size.y,
                              GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture,
                           0);
    return texture;
}

ResolveDraw::~ResolveDraw() {
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

// Averages the samples of texture into target. Saves the state it changes and puts it back, except
// the framebuffer binding: target stays bound.
void ResolveDraw::Draw(uint32_t texture, uint32_t target, Vec2i size) {
    std::array<GLboolean, kSwitches.size()> wasOn{};
    for (size_t i = 0; i < kSwitches.size(); ++i) wasOn[i] = glIsEnabled(kSwitches[i]);
    GLint viewport[4] = {}, program = 0, vertexArray = 0, unit = 0, bound = 0;
    GLboolean mask[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // The active unit is read before this switch and the texture binding after it, because each
    // unit has a binding of its own.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &bound);

    // Any of these could drop pixels or change the averaged colour.
    for (GLenum capability : kSwitches) glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    glUseProgram(_program->Name());
    glBindVertexArray(_vertexArray);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Rebound while unit 0 is still active; restoring the unit first would put this texture on the
    // wrong one.
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(unit));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glUseProgram(static_cast<GLuint>(program));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    // All were turned off above, so only those that were on need a call.
    for (size_t i = 0; i < kSwitches.size(); ++i)
        if (wasOn[i]) glEnable(kSwitches[i]);
}

#else
// Create fails and AttachColorTexture returns 0, the same answers as a context without support
// gives.
Result<std::unique_ptr<ResolveDraw>> ResolveDraw::Create(int) {
    return Result<std::unique_ptr<ResolveDraw>>::Fail("WebGL 2 has no multisampled textures");
}
uint32_t ResolveDraw::AttachColorTexture(int, Vec2i) {
    return 0;
}
ResolveDraw::~ResolveDraw() = default;
void ResolveDraw::Draw(uint32_t, uint32_t, Vec2i) {}
#endif

}  // namespace engine
