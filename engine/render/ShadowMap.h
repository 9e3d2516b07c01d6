#pragma once
#include <cstdint>

#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/DirectionalLight.h"

namespace engine {

// The directional light's depth map: a depth texture with comparison on, and its framebuffer.
// Lives in the renderer's context; the renderer deletes it with that context current.
class ShadowMap {
public:
    ~ShadowMap();
    // Makes the map `resolution` pixels square (re-made only when the size changes).
    Result<void> Prepare(int resolution);
    void Abandon() { _texture = _framebuffer = 0; }

    uint32_t Texture() const { return _texture; }
    uint32_t Framebuffer() const { return _framebuffer; }
    int Resolution() const { return _resolution; }

    // World to the light's clip space: an orthographic box along the light that holds the
    // light's shadow bounds.
    static Mat4 LightViewProjection(const DirectionalLight& light);

private:
    void Release();

    uint32_t _texture = 0, _framebuffer = 0;
    int _resolution = 0;
};

}  // namespace engine
