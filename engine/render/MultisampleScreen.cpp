/*
 * Draws a frame into a multisampled framebuffer of its own and averages it into a target the
 * caller names. Create settles the sample count and the way to resolve first, because Allocate
 * picks the colour storage by it: a texture for the draw, a renderbuffer for the blit.
 * `_resolveDraw` is the switch the other methods test; once it is null, later Resize calls stay
 * with the blit. Release and Allocate work as a pair, so the GL names are either zero or belong to
 * one framebuffer. The context must be current for every call that touches GL, destruction
 * included.
 */
#include "engine/render/MultisampleScreen.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/render/ResolveDraw.h"

namespace engine {

Result<std::unique_ptr<MultisampleScreen>> MultisampleScreen::Create(int samples, Vec2i size,
                                                                     MultisampleResolve wanted) {
    using R = Result<std::unique_ptr<MultisampleScreen>>;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A single sample averages nothing, so a maximum below 2 counts as no multisampling.
    if (most < 2)
        return R::Fail(
            fmt::format("the context offers no multisampling (at most {} sample)", most));
    std::unique_ptr<MultisampleScreen> screen(new MultisampleScreen());
    // Asking for 8 where the driver's maximum is 4 gives 4, and Samples() then reports 4.
    screen->_samples = std::min(samples, static_cast<int>(most));
    screen->_size = size;
    if (wanted == MultisampleResolve::Blit) {
        screen->UseBlit("asked for");
    } else if (auto draw = ResolveDraw::Create(screen->_samples); !draw) {
        screen->UseBlit(draw.ErrorMessage());
    } else {
        screen->_resolveDraw = std::move(draw).Value();
        screen->_resolveText = "by a draw";
    }
    if (auto made = screen->Allocate(); !made) return R::Fail(made.ErrorMessage());
    return screen;
}

// Defined here, where ResolveDraw is a complete type: the header only declares it, and the
// unique_ptr member needs its destructor.
MultisampleScreen::MultisampleScreen() = default;

MultisampleScreen::~MultisampleScreen() {
    Release();
}

// Dropping the draw object is what selects the blit; the text only records the reason for logs.
void MultisampleScreen::UseBlit(const std::string& why) {
    _resolveDraw.reset();
    _resolveText = "by a blit (" + why + ")";
}

// Zeroing the names makes a second call harmless: a failed Allocate releases, and the destructor
// then releases again.
void MultisampleScreen::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _colorBuffer = _colorTexture = _depth = 0;
}

// Expects all names to be zero, as after construction or Release, else the old objects would leak.
// On success the new framebuffer is left bound.
Result<void> MultisampleScreen::Allocate() {
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // Uses the same sample count as the colour, since a framebuffer with mixed counts is
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, _size.x,
                                     _size.y);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (_resolveDraw) {
        _colorTexture = ResolveDraw::AttachColorTexture(_samples, _size);
        // A texture may be created and still be refused as an attachment, so completeness is
        // tested here, while the renderbuffer can still replace it.
        if (!_colorTexture || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (_colorTexture) glDeleteTextures(1, &_colorTexture);
            // Cleared so that Release does not delete the name a second time.
            _colorTexture = 0;
            UseBlit(fmt::format("no {}x multisampled colour texture", _samples));
        }
    }
    // A second test rather than an else: the block above may just have given up the draw, and the
    // colour renderbuffer is then needed after all.
    if (!_resolveDraw) {
        glGenRenderbuffers(1, &_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _size.x, _size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _colorBuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return Result<void>::Fail(
            fmt::format("the driver refuses a {}x multisampled {}x{} framebuffer (status 0x{:x})",
                        _samples, _size.x, _size.y, status));
    }
    return {};
}

Result<void> MultisampleScreen::Resize(Vec2i size) {
    if (size == _size) return {};
    Release();
    _size = size;
    return Allocate();
}

Result<void> MultisampleScreen::ResolveInto(uint32_t target) {
    // Errors left by earlier GL calls would otherwise be reported as a failed resolve.
    while (glGetError() != GL_NO_ERROR) {
    }  // only the resolve's errors count
    if (_resolveDraw) {
        _resolveDraw->Draw(_colorTexture, target, _size);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        // Source and destination rectangles are identical because ES allows no scaling or offset
        // when the source is multisampled. Only colour is copied; depth stays behind.
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // Read and draw were bound apart for the blit; both now point at the target, so later
        // drawing and reading use the resolved image.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return Result<void>::Fail(fmt::format(
            "resolving the {}x multisampled screen failed (GL error 0x{:x})", _samples, error));
    return {};
}

namespace {
// Compile errors are not checked here: a shader that failed to compile makes the link fail, which
// the caller tests.
GLuint CompileProbeShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
}  // namespace

// Draws a white triangle on black and reads it back: a grey pixel proves averaging. Returns false
// too when the program does not link. The framebuffer stays bound, with a 16x16 viewport, a black
// clear colour and depth test, blending and culling off, so the caller sets its own state
// afterwards.
bool MultisampleScreen::DrawsMultisampled(uint32_t framebuffer) {
    constexpr int kSide = 16;
    static const char* kVertex =
        "#version 300 es\n"
        "void main() {\n"
        "    vec2 p[3] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -0.4), vec2(-0.3, 1.0));\n"
        "    gl_Position = vec4(p[gl_VertexID], 0.0, 1.0);\n"
        "}\n";
    static const char* kFragment =
        "#version 300 es\n"
        "precision mediump float;\n"
        "out vec4 o_color;\n"
        "void main() { o_color = vec4(1.0); }\n";
    const GLuint vertex = CompileProbeShader(GL_VERTEX_SHADER, kVertex);
    const GLuint fragment = CompileProbeShader(GL_FRAGMENT_SHADER, kFragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    GLuint vertexArray = 0;
    // Holds no attributes: the shader takes its three corners from gl_VertexID.
    glGenVertexArrays(1, &vertexArray);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear ignores the viewport; the scissor is what confines it to the corner.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    bool blended = false;
    if (linked) {
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::array<uint8_t, kSide * kSide * 4> pixels{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Red alone is enough, as the colours are black and white. With 4 samples, a pixel half
        // covered reads about 128, while without averaging each pixel is 0 or 255. The array
        // starts zeroed, so a read that fails counts as not blended.
        for (size_t i = 0; i < pixels.size() && !blended; i += 4)
            blended = pixels[i] > 16 && pixels[i] < 240;
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return blended;
}

}  // namespace engine
