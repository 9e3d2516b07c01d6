/*
 * Turns a draw list into sorted batches, ready to draw. Build makes a packet for each visible
 * thing, sorts the opaque and transparent ones, and has Group merge neighbours into batches that
 * index the shared instance and bone arrays. Shadow casters are then planned from the whole list
 * and projector receivers from the opaque packets. Last, the vertices of lines, particles and
 * sprites are written in batch order. Batches point into the packet vectors, so these must stay
 * unchanged while the plan is in use.
 */
#include "engine/render/FramePlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderWarnings.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

ProgramKind ProgramFor(ShaderKind shader) {
    switch (shader) {
        case ShaderKind::Standard:
            return ProgramKind::Standard;
        case ShaderKind::Unlit:
            return ProgramKind::Unlit;
        case ShaderKind::Projector:
            return ProgramKind::Projector;
    }
    return ProgramKind::Unlit;
}

// A layer of 32 or more is in no mask; it is caught first, as shifting a 32-bit value that far is
// undefined. Mask 5 holds layers 0 and 2: 5 >> 2 is 1, while 5 >> 1 is 2, whose low bit is 0.
bool InLayer(uint32_t mask, uint32_t layer) {
    return layer < 32 && ((mask >> layer) & 1u) != 0;
}

std::string ProjectorOnly(const Material& material) {
    return fmt::format("material '{}' is a projector material; it only draws through a projector",
                       material.Name());
}

enum class Problem { None, NoMeshOrMaterial, NoSubMesh, BadLayer, TooManyBones, ProjectorMaterial };

// The order matters: the pointers are checked first, since later tests read through them, and a
// negative submesh before its cast to size_t, which would make it huge. MakePacket warns about the
// problem found, while PlanShadows leaves the item out silently.
Problem ProblemOf(const DrawItem& item) {
    if (!item.mesh || !item.material) return Problem::NoMeshOrMaterial;
    if (item.subMesh < 0 || size_t(item.subMesh) >= item.mesh->SubMeshes().size())
        return Problem::NoSubMesh;
    if (item.layer >= 32) return Problem::BadLayer;
    if (item.bones.size() > size_t(kMaxBones)) return Problem::TooManyBones;
    if (item.material->Shader() == ShaderKind::Projector) return Problem::ProjectorMaterial;
    return Problem::None;
}

// The mesh may be null here. The material is read only for ProjectorMaterial, which ProblemOf
// returns only after checking both pointers.
std::string Explain(Problem problem, const DrawItem& item) {
    const std::string mesh = item.mesh ? item.mesh->Name() : "";
    switch (problem) {
        case Problem::NoMeshOrMaterial:
            return "a draw item without a mesh or a material was skipped";
        case Problem::NoSubMesh:
            return fmt::format("mesh '{}' has no submesh {}: its draw item was skipped", mesh,
                               item.subMesh);
        case Problem::BadLayer:
            return fmt::format("a draw item of mesh '{}' is on layer {} (0..31): skipped", mesh,
                               item.layer);
        case Problem::TooManyBones:
            return fmt::format(
                "mesh '{}' is drawn with {} bones, at most {} are supported: skipped", mesh,
                item.bones.size(), kMaxBones);
        case Problem::ProjectorMaterial:
            return ProjectorOnly(*item.material);
        case Problem::None:
            break;
    }
    return {};
}

}  // namespace

uint32_t FramePlan::VariantOf(const Material& material, bool skinned) {
    uint32_t variant = skinned ? uint32_t(kVariantSkinned) : 0u;
    if (material.IsKeywordEnabled(kKeywordAlphaTest)) variant |= kVariantAlphaTest;
    if (material.IsKeywordEnabled(kKeywordAlphaPremultiply)) variant |= kVariantPremultiply;
    return variant;
}

// Takes world space to the projector's clip space: undo its pose, then map its box to -1..1 on
// each axis. Size 1 and aspect 2 give x from -2 to 2 and y from -1 to 1. A box with no width,
// height or depth would divide by zero, so PlanProjectors turns those away first.
Mat4 FramePlan::ProjectorMatrix(const ProjectorItem& p) {
    const float h = p.orthographicSize, w = h * p.aspectRatio;
    return glm::orthoLH_NO(-w, w, -h, h, p.nearClip, p.farClip) *
           glm::inverse(TRS(p.position, p.rotation, vec3::One));
}

// Returns false, with out untouched, for a faulty item, for one on a layer the camera leaves out
// and for one outside the frustum. Only the first of these warns.
bool FramePlan::MakePacket(const DrawList& list, uint32_t index, const Frustum& frustum,
                           const Vec3& eye, const Vec3& forward, Packet& out) {
    const DrawItem& item = list.items[index];
    if (const Problem problem = ProblemOf(item); problem != Problem::None) {
        _warnings->Warn(Explain(problem, item));
        return false;
    }
    const bool skinned = !item.bones.empty();
    const Bounds bounds = TransformBounds(item.mesh->GetBounds(), item.world);
    // Skinned vertices go wherever their bones take them: no box to cull by.
    if (!InLayer(list.camera.cullingMask, item.layer) || (!skinned && !frustum.Intersects(bounds)))
        return false;
    // Depth is measured along the view direction, not in a straight line: with the eye at the
    // origin looking along +z, a centre at (3, 0, 4) has depth 4, not 5. For a skinned item it
    // comes from the mesh's own box, which ignores the bones.
    out = Packet{Kind::Mesh,
                 ProgramFor(item.material->Shader()),
                 VariantOf(*item.material, skinned),
                 item.material->RenderQueue(),
                 glm::dot(bounds.center - eye, forward),
                 item.material,
                 item.mesh,
                 nullptr,
                 static_cast<uint32_t>(item.subMesh),
                 index,
                 item.bones};
    return true;
}

// Lines, particles and sprites become packets without a mesh. They are tested against the layer
// mask but not the frustum, and Build does not count them as drawn or culled. BuildWorldGeometry
// later finds each source again through the packet's index.
void FramePlan::AddWorldGeometryPackets(const DrawList& list, const Vec3& eye,
                                        const Vec3& forward) {
    auto add = [&](Kind kind, Material* material, uint32_t layer, const Vec3& centre,
                   Texture* mainTexture, uint32_t index) {
        if (!InLayer(list.camera.cullingMask, layer)) return;
        if (material && material->Shader() == ShaderKind::Projector) {
            _warnings->Warn(ProjectorOnly(*material));
            return;
        }
        // No material: the renderer fills in its default one when it draws.
        const int queue = material ? material->RenderQueue() : kQueueTransparent;
        Packet p{kind,
                 material ? ProgramFor(material->Shader()) : ProgramKind::Unlit,
                 material ? VariantOf(*material, false) : 0u,
                 queue,
                 glm::dot(centre - eye, forward),
                 material,
                 nullptr,
                 mainTexture,
                 0,
                 index,
                 {}};
        (queue <= kQueueAlphaTestEnd ? _opaque : _transparent).push_back(p);
    };
    for (uint32_t i = 0; i < list.lines.size(); ++i) {
        const LineItem& line = list.lines[i];
        if (line.points.size() < 2) continue;
        // The mean of the points stands for the whole line when sorting by depth.
        Vec3 centre{0};
        for (const Vec3& p : line.points) centre += p;
        add(Kind::Line, line.material, line.layer, centre / float(line.points.size()), nullptr, i);
    }
    for (uint32_t i = 0; i < list.particles.size(); ++i) {
        const ParticleItem& item = list.particles[i];
        if (!item.burst || !item.burst->IsAlive()) continue;
        Vec3 centre{0};
        for (const Particle& p : item.burst->Particles()) centre += p.position;
        add(Kind::Particles, item.material, item.layer,
            centre / float(item.burst->Particles().size()), nullptr, i);
    }
    for (uint32_t i = 0; i < list.sprites.size(); ++i) {
        const SpriteItem& item = list.sprites[i];
        if (!item.sprite || !item.sprite->GetTexture()) continue;
        add(Kind::Sprite, item.material, item.layer, Vec3(item.world[3]), item.sprite->GetTexture(),
            i);
    }
}

// Splits sorted packets into runs that one draw can cover and appends a batch for each. Only
// neighbours merge, so the order survives, and the sort before it decides how much can merge. With
// byMaterial false, as for shadows and projectors, items of different materials join too.
void FramePlan::Group(const DrawList& list, const std::vector<Packet>& packets,
                      std::vector<Batch>& batches, bool byMaterial) {
    for (size_t i = 0; i < packets.size();) {
        const Packet& first = packets[i];
        Batch batch{&first, 1, static_cast<uint32_t>(_instances.size()), 0, {}};
        size_t j = i + 1;
        if (first.kind != Kind::Mesh) {
            // Adjacent sprites of one texture and material share one draw.
            if (first.kind == Kind::Sprite)
                while (j < packets.size() && packets[j].kind == Kind::Sprite &&
                       packets[j].material == first.material &&
                       packets[j].mainTexture == first.mainTexture)
                    ++j;
            batch.firstInstance = 0;  // the identity instance
            batch.instanceCount = 1;
        } else {
            _instances.push_back(
                {list.items[first.source].world, list.items[first.source].tint.ToVec4()});
            // A run of one mesh (and material) becomes one instanced draw. Skinned items of one
            // bone count join while all their bones fit in the draw's bone array.
            const size_t bones = first.bones.size();
            batch.firstBone = static_cast<uint32_t>(_bones.size());
            _bones.insert(_bones.end(), first.bones.begin(), first.bones.end());
            // The run already holds j - i packets, so (j - i + 1) * bones is the total with this
            // one. If the limit were 64, items of 24 bones would go two to a draw: 48 fits, 72
            // does not. Equal bone counts also keep skinned and unskinned items apart when
            // variants are not compared.
            auto joins = [&](const Packet& p) {
                return p.kind == Kind::Mesh && p.mesh == first.mesh &&
                       p.subMesh == first.subMesh && p.bones.size() == bones &&
                       (bones == 0 || (j - i + 1) * bones <= size_t(kMaxBones)) &&
                       (!byMaterial || (p.material == first.material && p.variant == first.variant));
            };
            while (j < packets.size() && joins(packets[j])) {
                const DrawItem& item = list.items[packets[j].source];
                _instances.push_back({item.world, item.tint.ToVec4()});
                _bones.insert(_bones.end(), packets[j].bones.begin(), packets[j].bones.end());
                ++j;
            }
            batch.instanceCount = static_cast<uint32_t>(j - i);
        }
        // For meshes this equals the instance count, but three merged sprites are 3 packets and 1
        // instance.
        batch.packetCount = static_cast<uint32_t>(j - i);
        batches.push_back(batch);
        i = j;
    }
}

// The old batches are cleared before the early return, so that a light switched off leaves none
// behind. The camera's culling mask still applies: an item on a layer it leaves out casts no
// shadow.
void FramePlan::PlanShadows(const DrawList& list) {
    _casterBatches.clear();
    _shadows = list.light && list.light->castShadows && list.light->shadowStrength > 0;
    if (!_shadows) return;
    // Every opaque item the light reaches casts, whether the camera sees it or not.
    _lightMatrix = ShadowMap::LightViewProjection(*list.light);
    const Frustum lightFrustum(_lightMatrix);
    _casters.clear();
    for (uint32_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (!item.castShadows || ProblemOf(item) != Problem::None ||
            item.material->RenderQueue() > kQueueAlphaTestEnd ||
            !InLayer(list.camera.cullingMask, item.layer))
            continue;
        const bool skinned = !item.bones.empty();
        if (!skinned &&
            !lightFrustum.Intersects(TransformBounds(item.mesh->GetBounds(), item.world)))
            continue;
        _casters.push_back(Packet{
            Kind::Mesh, ProgramKind::ShadowDepth, skinned ? uint32_t(kVariantSkinned) : 0u, 0, 0,
            item.material, item.mesh, nullptr, static_cast<uint32_t>(item.subMesh), i, item.bones});
    }
    // Brings items of one mesh and submesh together for Group. A depth map comes out the same in
    // whatever order it is drawn, so depth is not in the key.
    std::sort(_casters.begin(), _casters.end(), [](const Packet& a, const Packet& b) {
        return std::tuple(a.variant, a.mesh->InstanceId(), a.subMesh) <
               std::tuple(b.variant, b.mesh->InstanceId(), b.subMesh);
    });
    Group(list, _casters, _casterBatches, false);
}

// Needs the opaque packets gathered, since receivers are picked from them and so have passed the
// camera's culling. Skinned items and packets without a mesh receive nothing.
void FramePlan::PlanProjectors(const DrawList& list) {
    _receiverBatches.clear();
    _projectorPasses.clear();
    // One list per projector, as batches point into them: a single shared list would be
    // overwritten by the next projector. The outer vector only grows, so the lists keep their
    // capacity.
    if (_receivers.size() < list.projectors.size()) _receivers.resize(list.projectors.size());
    for (size_t i = 0; i < list.projectors.size(); ++i) {
        const ProjectorItem& projector = list.projectors[i];
        // A box of no size, or one whose far plane has come down to the near one, casts nothing.
        if (!projector.material || !(projector.farClip > projector.nearClip) ||
            !(projector.orthographicSize > 0) || !(projector.aspectRatio > 0))
            continue;
        ProjectorPass pass{&projector, ProjectorMatrix(projector),
                           static_cast<uint32_t>(_receiverBatches.size()), 0};
        const Frustum box(pass.matrix);
        std::vector<Packet>& receivers = _receivers[i];
        receivers.clear();
        for (const Packet& p : _opaque) {
            if (p.kind != Kind::Mesh || !p.bones.empty()) continue;
            const DrawItem& item = list.items[p.source];
            if (InLayer(projector.ignoreLayers, item.layer)) continue;
            if (box.Intersects(TransformBounds(item.mesh->GetBounds(), item.world)))
                receivers.push_back(p);
        }
        std::sort(receivers.begin(), receivers.end(), [](const Packet& a, const Packet& b) {
            return std::tuple(a.mesh->InstanceId(), a.subMesh) <
                   std::tuple(b.mesh->InstanceId(), b.subMesh);
        });
        Group(list, receivers, _receiverBatches, false);
        pass.batchCount = static_cast<uint32_t>(_receiverBatches.size()) - pass.firstBatch;
        // A projector that reaches nothing has added no batches, so leaving out its pass makes no
        // gap.
        if (pass.batchCount > 0) _projectorPasses.push_back(pass);
    }
}

// Runs after Group, because it fills in the index ranges of finished batches. Writing in batch
// order keeps each batch's indices side by side, so one range covers them: with 12 indices there
// already and two sprites that add 6 each, firstIndex is 12 and indexCount is 12.
void FramePlan::BuildWorldGeometry(const DrawList& list, const RenderCamera& camera) {
    _transient.Clear();
    const Vec3 right = camera.rotation * vec3::Right, up = camera.rotation * vec3::Up;
    for (std::vector<Batch>* batches : {&_opaqueBatches, &_transparentBatches})
        for (Batch& batch : *batches) {
            if (batch.packet->kind == Kind::Mesh) continue;
            batch.range.firstIndex = static_cast<uint32_t>(_transient.Indices().size());
            for (uint32_t k = 0; k < batch.packetCount; ++k) {
                const Packet& p = batch.packet[k];
                switch (p.kind) {
                    case Kind::Line:
                        _transient.AddLine(list.lines[p.source], camera.position);
                        break;
                    case Kind::Particles:
                        _transient.AddParticles(*list.particles[p.source].burst, right, up);
                        break;
                    case Kind::Sprite:
                        _transient.AddSprite(list.sprites[p.source]);
                        break;
                    case Kind::Mesh:
                        break;
                }
            }
            batch.range.indexCount =
                static_cast<uint32_t>(_transient.Indices().size()) - batch.range.firstIndex;
        }
}

// The view comes from camera, but the culling mask is read from list.camera. Each call rebuilds
// the plan in place, so batches from the call before are no longer valid.
void FramePlan::Build(const DrawList& list, const RenderCamera& camera, RenderWarnings& warnings) {
    _warnings = &warnings;
    const Frustum frustum(camera.ViewProjection());
    const Vec3 eye = camera.position, forward = camera.Forward();

    _opaque.clear();
    _transparent.clear();
    // Faulty items and those on hidden layers count as culled too, so the two counts add up to the
    // size of list.items.
    _itemsDrawn = _itemsCulled = 0;
    for (uint32_t i = 0; i < list.items.size(); ++i) {
        Packet packet;
        if (!MakePacket(list, i, frustum, eye, forward, packet)) {
            ++_itemsCulled;
            continue;
        }
        ++_itemsDrawn;
        (packet.queue <= kQueueAlphaTestEnd ? _opaque : _transparent).push_back(packet);
    }
    AddWorldGeometryPackets(list, eye, forward);
    // Packets that can share state end up side by side, which Group needs to merge them. Depth
    // comes last, so among otherwise equal packets the nearest is first.
    std::sort(_opaque.begin(), _opaque.end(), [](const Packet& a, const Packet& b) {
        auto key = [](const Packet& p) {
            return std::tuple(p.queue, p.kind, p.program, p.variant,
                              p.material ? p.material->InstanceId() : 0,
                              p.mesh ? p.mesh->InstanceId() : 0, p.subMesh, p.depth);
        };
        return key(a) < key(b);
    });
    // Blending needs the far ones first, so within a queue depth 7 comes before depth 3. The
    // stable sort keeps equal depths in the order they were added: items, lines, particles,
    // sprites.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Packet& a, const Packet& b) {
                         return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
                     });

    _instances.clear();
    // Instance 0 is the untinted identity that batches without a mesh refer to, so it must go in
    // before the first Group call.
    _instances.push_back({Mat4(1), Vec4(1)});
    _bones.clear();
    _opaqueBatches.clear();
    _transparentBatches.clear();
    Group(list, _opaque, _opaqueBatches, true);
    Group(list, _transparent, _transparentBatches, true);
    PlanShadows(list);
    PlanProjectors(list);
    BuildWorldGeometry(list, camera);
}

}  // namespace engine
