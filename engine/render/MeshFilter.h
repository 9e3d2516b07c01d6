#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Which mesh its object's MeshRenderer draws.
class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    void Reflect(FieldVisitor& v) override;
    // A copy shares the mesh, owned or not: as a copy through Reflect.
    void CopyDataFrom(const MeshFilter& from, const ObjectRemap& remap);

    Mesh* SharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    // A mesh made for this object alone (procedural); kept alive by the filter.
    Mesh* SetOwnedMesh(std::unique_ptr<Mesh> mesh);

private:
    Ref<Mesh> _mesh;
    std::unique_ptr<Mesh> _owned;
};

}  // namespace engine
