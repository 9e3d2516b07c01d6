/*
 * Derives six inward-facing planes from a matrix and tests boxes, held as centre and half-size,
 * against them; the planes stay unnormalised because only the sign of each sum matters.
 */
#include "engine/render/Frustum.h"

#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace engine {

Frustum::Frustum(const Mat4& m) {
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int axis = 0; axis < 3; ++axis) {
        _planes[axis * 2] = row[3] + row[axis];
        _planes[axis * 2 + 1] = row[3] - row[axis];
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& plane : _planes) {
        const Vec3 n{plane};
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + plane.w + reach < 0) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Mat4& matrix) {
    const Vec3 centre = Vec3(matrix * Vec4(local.center, 1));
    // Absolute values stop terms cancelling under rotation: a quarter turn about z takes extents
    // (2, 1, 1) to (1, 2, 1).
    const glm::mat3 abs{glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])),
                        glm::abs(Vec3(matrix[2]))};
    Bounds out;
    out.center = centre;
    out.extents = abs * local.extents;
    return out;
}

}  // namespace engine
