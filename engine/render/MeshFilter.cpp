#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Reflect(FieldVisitor& v) {
    Field(v, "mesh", _mesh);
}

Mesh* MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> mesh) {
    _owned = std::move(mesh);
    _mesh = _owned.get();
    return _owned.get();
}

}  // namespace engine
