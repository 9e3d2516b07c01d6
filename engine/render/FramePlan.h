#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TransientGeometry.h"

namespace engine {

class Frustum;
class RenderWarnings;
class Texture;

// What one camera's frame comes to before any GL call: the items it sees, sorted and grouped
// into batches, the per-instance data those batches read, the shadow casters, each projector's
// receivers, and the frame's world-space geometry (lines, particles, sprites).
//
// Opaque (queue <= 2500) sorts by queue, shader, material and mesh, so that a run of one mesh
// with one material is one batch (skinned items too, as many as their bones fit in one draw);
// transparent sorts by queue, then back to front.
class FramePlan {
public:
    enum class Kind : uint8_t { Mesh, Line, Particles, Sprite };
    struct Packet {
        Kind kind;
        ProgramKind program;
        uint32_t variant;
        int queue;
        float depth;  // along the camera's view axis
        Material* material;
        Mesh* mesh;
        const Texture* mainTexture;  // overrides the material's, for sprites
        uint32_t subMesh;
        uint32_t source;  // index into the draw list's array of its kind
        std::span<const Mat4> bones;
    };
    struct Batch {
        const Packet* packet;  // the first of packetCount adjacent packets
        uint32_t packetCount;
        uint32_t firstInstance;
        uint32_t instanceCount;
        TransientGeometry::Range range;  // for the world-space kinds
        // Skinned: instance k's bones are Bones()[firstBone + k * bones-per-instance ...].
        uint32_t firstBone = 0;
    };
    struct Instance {
        Mat4 world;
        Vec4 tint;
    };
    struct ProjectorPass {
        const ProjectorItem* projector;
        Mat4 matrix;                      // world to the projector's clip space
        uint32_t firstBatch, batchCount;  // in ReceiverBatches()
    };

    // `camera` carries the target's real size. Problems with single items go to `warnings`.
    void Build(const DrawList& list, const RenderCamera& camera, RenderWarnings& warnings);

    const std::vector<Batch>& OpaqueBatches() const { return _opaqueBatches; }
    const std::vector<Batch>& TransparentBatches() const { return _transparentBatches; }
    const std::vector<Batch>& CasterBatches() const { return _casterBatches; }
    const std::vector<Batch>& ReceiverBatches() const { return _receiverBatches; }
    const std::vector<ProjectorPass>& Projectors() const { return _projectorPasses; }
    // [0] is the identity with a white tint, for the world-space geometry.
    const std::vector<Instance>& Instances() const { return _instances; }
    // The bone matrices of the skinned batches, one instance's after another's.
    const std::vector<Mat4>& Bones() const { return _bones; }
    const TransientGeometry& Transient() const { return _transient; }
    bool Shadows() const { return _shadows; }
    const Mat4& LightMatrix() const { return _lightMatrix; }
    int ItemsDrawn() const { return _itemsDrawn; }
    int ItemsCulled() const { return _itemsCulled; }

    static uint32_t VariantOf(const Material& material, bool skinned);
    static Mat4 ProjectorMatrix(const ProjectorItem& projector);

private:
    bool MakePacket(const DrawList& list, uint32_t index, const Frustum& frustum, const Vec3& eye,
                    const Vec3& forward, Packet& out);
    void AddWorldGeometryPackets(const DrawList& list, const Vec3& eye, const Vec3& forward);
    void PlanShadows(const DrawList& list);
    void PlanProjectors(const DrawList& list);
    void Group(const DrawList& list, const std::vector<Packet>& packets,
               std::vector<Batch>& batches, bool byMaterial);
    void BuildWorldGeometry(const DrawList& list, const RenderCamera& camera);

    RenderWarnings* _warnings = nullptr;
    std::vector<Packet> _opaque, _transparent, _casters;
    std::vector<std::vector<Packet>> _receivers;  // per projector
    std::vector<Batch> _opaqueBatches, _transparentBatches, _casterBatches, _receiverBatches;
    std::vector<ProjectorPass> _projectorPasses;
    std::vector<Instance> _instances;
    std::vector<Mat4> _bones;
    TransientGeometry _transient;
    bool _shadows = false;
    Mat4 _lightMatrix{1};
    int _itemsDrawn = 0, _itemsCulled = 0;
};

}  // namespace engine
