/*
 * Holds a point cloud, saves and copies it, and describes it as a convex hull.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    Field(v, "points", _points);
}

void MeshCollider::CopyDataFrom(const MeshCollider& from, const ObjectRemap& remap) {
    Collider::CopyDataFrom(from, remap);
    _points = from._points;
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    _points = std::move(points);
    // Must follow the assignment, so that whoever responds to the change reads the new points.
    ShapeChanged();
}

void MeshCollider::Describe(ColliderDesc& desc) const {
    desc.type = ShapeType::ConvexHull;
    desc.points = _points;
    desc.center = Center();
}

}  // namespace engine
