/*
 * Turns the current pose of a set of bones into one draw item. Gather multiplies each bone's world
 * matrix by its bind pose, and calls RebindPose first when the number of bind poses does not match
 * the bones. In bone-space mode the bind poses are not used.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void SkinnedMeshRenderer::Reflect(FieldVisitor& v) {
    RenderComponent::Reflect(v);
    Field(v, "mesh", _mesh);
    Field(v, "bones", _bones);
    Field(v, "meshInBoneSpace", _meshInBoneSpace);
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.assign(bones.begin(), bones.end());
    // The next Gather rebinds after this, so call SetBindPoses after SetBones, not before.
    _bindPoses.clear();
}

void SkinnedMeshRenderer::RebindPose() {
    const Mat4& toWorld = GetTransform().LocalToWorldMatrix();
    _bindPoses.clear();
    // With the object at x = 2 and a bone at x = 5 this stores a shift of -3; once the bone
    // reaches 6, Gather's product is a shift of 3, the object's 2 plus the bone's 1.
    for (const Ref<Transform>& bone : _bones)
        _bindPoses.push_back(bone ? glm::inverse(bone->LocalToWorldMatrix()) * toWorld : Mat4(1));
}

void SkinnedMeshRenderer::Gather(DrawList& list) {
    Material* material = SharedMaterial();
    if (!_mesh || !material || _bones.empty()) return;
    if (!_meshInBoneSpace && _bindPoses.size() != _bones.size()) RebindPose();
    // Vertices are in this object's space; each bone carries its vertices from the bind pose to
    // where the bone is now, in world space.
    _boneMatrices.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i)
        _boneMatrices[i] = !_bones[i]         ? GetTransform().LocalToWorldMatrix()
                           : _meshInBoneSpace ? _bones[i]->LocalToWorldMatrix()
                                              : _bones[i]->LocalToWorldMatrix() * _bindPoses[i];
    DrawItem item;
    item.mesh = _mesh.Get();
    item.material = material;
    // The bone matrices already lead to world space, so an object matrix here would be applied
    // twice.
    item.world = Mat4(1);
    item.layer = static_cast<uint32_t>(Owner().Layer());
    item.castShadows = CastShadows();
    item.bones = _boneMatrices;
    list.items.push_back(item);
}

}  // namespace engine
