/*
 * Serves its mesh through one reference, which SetOwnedMesh points at the mesh it keeps; a copy
 * takes only the reference.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Reflect(FieldVisitor& v) {
    Field(v, "mesh", _mesh);
}

void MeshFilter::CopyDataFrom(const MeshFilter& from, const ObjectRemap& remap) {
    CopyRef(from._mesh, _mesh, remap);
}

Mesh* MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> mesh) {
    _owned = std::move(mesh);
    _mesh = _owned.get();
    return _owned.get();
}

}  // namespace engine
