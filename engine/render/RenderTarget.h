#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"
#include "engine/render/GpuOwner.h"

namespace engine {

class GraphicsContext;

// An offscreen colour (RGBA8) and depth buffer a camera can draw into instead of the screen.
// The GL framebuffer is made on first use.
class RenderTarget : public Object {
public:
    // depthBits: 0 (none), 16 or 24.
    static Result<std::unique_ptr<RenderTarget>> Create(int width, int height, int depthBits = 24,
                                                        std::string name = {});
    ~RenderTarget() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vec2i Size() const { return {_width, _height}; }
    int DepthBits() const { return _depthBits; }

    // The GL framebuffer in `context`; fails when the driver cannot make it complete.
    Result<uint32_t> Framebuffer(GraphicsContext& context);

private:
    RenderTarget(int width, int height, int depthBits, std::string name);
    void ReleaseGpu();

    int _width, _height, _depthBits;
    GpuOwner _gpu;
    uint32_t _framebuffer = 0, _color = 0, _depth = 0;
};

}  // namespace engine
