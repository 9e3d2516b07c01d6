#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

namespace engine {

class ShaderProgram;

// Averages a multisampled colour texture into a framebuffer by drawing one screen-covering
// triangle whose fragments fetch and average every sample. Does what a resolve blit does, but
// under a software driver costs far fewer pipeline compiles at the first frame. Needs
// multisampled textures (OpenGL ES 3.1); made and used with its context current.
class ResolveDraw {
public:
    // Fails, naming why, on a context without ES 3.1 or a driver that refuses the program.
    static Result<std::unique_ptr<ResolveDraw>> Create(int samples);
    ~ResolveDraw();
    ResolveDraw(const ResolveDraw&) = delete;
    ResolveDraw& operator=(const ResolveDraw&) = delete;

    // Makes a multisampled RGBA8 texture of `size` and attaches it as the colour of the bound
    // framebuffer; 0 when the context cannot have one with `samples`.
    static uint32_t AttachColorTexture(int samples, Vec2i size);

    // Draws the average of `texture`'s samples into `target`'s colour at `size`; the GL state it
    // touches is put back as it was, so the renderer's next frame starts as it left off.
    void Draw(uint32_t texture, uint32_t target, Vec2i size);

private:
    ResolveDraw() = default;

    std::unique_ptr<ShaderProgram> _program;
    uint32_t _vertexArray = 0;
};

}  // namespace engine
