/*
 * Turns an object's mesh and materials into draw items, one for each submesh whose slot holds a
 * material, and appends them to the list.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::Gather(DrawList& list) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return;
    const auto& materials = SharedMaterials();
    // Submeshes without a slot and spare slots are skipped: 3 submeshes with 2 slots give items 0
    // and 1 at most.
    const size_t slots = std::min(materials.size(), mesh->SubMeshes().size());
    for (size_t i = 0; i < slots; ++i) {
        if (!materials[i]) continue;
        DrawItem item;
        item.mesh = mesh;
        item.material = materials[i].Get();
        item.world = GetTransform().LocalToWorldMatrix();
        item.subMesh = static_cast<int>(i);
        item.layer = static_cast<uint32_t>(Owner().Layer());
        item.castShadows = CastShadows();
        list.items.push_back(item);
    }
}

}  // namespace engine
