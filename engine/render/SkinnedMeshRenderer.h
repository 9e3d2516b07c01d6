#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Transform;

// A mesh whose vertices each follow one bone (vertex.bone indexes Bones()): for jointed
// figures. The bind poses say where each bone stood when the mesh was made, relative to this
// renderer's object; left empty, the figure is bound as it stands when first drawn.
class SkinnedMeshRenderer final : public RenderComponent {
    ENGINE_COMPONENT(SkinnedMeshRenderer)
public:
    void Reflect(FieldVisitor& v) override;

    Mesh* SharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    const std::vector<Ref<Transform>>& Bones() const { return _bones; }
    void SetBones(const std::vector<Transform*>& bones);
    // One matrix per bone: the inverse of the bone's pose in this object's space at binding.
    void SetBindPoses(std::vector<Mat4> bindPoses) { _bindPoses = std::move(bindPoses); }
    // Binds the figure as it stands now.
    void RebindPose();
    // Each vertex already lies in its own bone's space (a figure of rigid pieces): no binding.
    bool MeshInBoneSpace() const { return _meshInBoneSpace; }
    void SetMeshInBoneSpace(bool inBoneSpace) { _meshInBoneSpace = inBoneSpace; }

    void Gather(DrawList& list) override;

private:
    Ref<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    std::vector<Mat4> _bindPoses;
    bool _meshInBoneSpace = false;
    std::vector<Mat4> _boneMatrices;  // this frame's, borrowed by the draw list
};

}  // namespace engine
