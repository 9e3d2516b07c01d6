#pragma once
#include "engine/math/Math.h"

namespace engine {

// The six planes of a view volume, for culling boxes against it.
class Frustum {
public:
    // From a GL view-projection matrix (clip z from -1 to 1).
    explicit Frustum(const Mat4& viewProjection);
    // Conservative: true for every box that touches the volume (and a few near its corners).
    bool Intersects(const Bounds& box) const;

private:
    Vec4 _planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
};

// The world box around a local box moved by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

}  // namespace engine
