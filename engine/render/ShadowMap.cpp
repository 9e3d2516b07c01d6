/*
 * Owns a depth texture and the framebuffer that renders into it, and computes the matrix that fits
 * a light's shadow bounds into it. Preparing either keeps the present map or replaces it whole.
 * The matrix maps depth to -1..1, which the standard shader rescales to 0..1 before comparing.
 */
#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
    // Zeroed names make a second release harmless, and a zero resolution keeps a failed map from
    // passing as ready.
    _framebuffer = _texture = 0;
    _resolution = 0;
}

Result<void> ShadowMap::Prepare(int resolution) {
    // The texture is tested too, because Abandon clears the names but not the resolution. This
    // early return binds nothing, whereas a rebuild leaves the new framebuffer bound.
    if (resolution == _resolution && _texture) return {};
    Release();
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparing depth texture blends the four nearest comparisons: with
    // the shader's four taps that softens the edge over about two texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return Result<void>::Fail(
            fmt::format("shadow map of {0}x{0}: the driver refuses its framebuffer (0x{1:x})",
                        resolution, status));
    }
    _resolution = resolution;
    return {};
}

Mat4 ShadowMap::LightViewProjection(const DirectionalLight& light) {
    const Vec3 forward = Normalized(light.direction);
    // Within about 8 degrees of vertical, the usual up vector is too nearly parallel to the light
    // to fix a rotation.
    const Vec3 up = std::abs(forward.y) > 0.99f ? vec3::Forward : vec3::Up;
    const Bounds& b = light.shadowBounds;
    const Mat4 view = glm::inverse(TRS(b.center, LookRotation(forward, up), vec3::One));
    Vec3 lo{INFINITY}, hi{-INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks a side on one axis: corner 5 is (+1, -1, +1).
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                        corner & 4 ? 1.0f : -1.0f};
        const Vec3 p = Vec3(view * Vec4(b.center + sign * b.extents, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    hi = glm::max(hi, lo + Vec3(1e-3f));  // a flat or empty box still gets a volume
    // Widens the depth range at both ends, so casters on the box's faces are not clipped: a depth
    // of 10 gets 0.11 each way.
    const float margin = 0.01f * (hi.z - lo.z) + 0.01f;
    return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z - margin, hi.z + margin) * view;
}

}  // namespace engine
