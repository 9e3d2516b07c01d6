#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a mesh's vertices. Whoever owns the mesh hands over its vertex positions.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const MeshCollider& from, const ObjectRemap& remap);
    const std::vector<Vec3>& Points() const { return _points; }
    void SetPoints(std::vector<Vec3> points);
    void Describe(ColliderDesc& desc) const override;

private:
    std::vector<Vec3> _points;
};

}  // namespace engine
