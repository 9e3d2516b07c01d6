#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/VertexLayout.h"

namespace engine {

namespace {

constexpr int kShadowUnit = 7;
constexpr int kMaterialUnits = 7;  // units 0..6 carry material textures

constexpr GLenum kBlendFactors[kBlendFactorCount] = {GL_ZERO,
                                                     GL_ONE,
                                                     GL_DST_COLOR,
                                                     GL_SRC_COLOR,
                                                     GL_ONE_MINUS_DST_COLOR,
                                                     GL_SRC_ALPHA,
                                                     GL_ONE_MINUS_SRC_COLOR,
                                                     GL_DST_ALPHA,
                                                     GL_ONE_MINUS_DST_ALPHA,
                                                     GL_SRC_ALPHA_SATURATE,
                                                     GL_ONE_MINUS_SRC_ALPHA};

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

bool InLayer(uint32_t mask, uint32_t layer) {
    return layer < 32 && ((mask >> layer) & 1u) != 0;
}

const void* IndexOffset(uint32_t firstIndex) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t));
}

}  // namespace

Renderer::Renderer(GraphicsContext& context)
    : _context(context), _defaultTransparent(MakeDefaultTransparentMaterial()) {}

Result<std::unique_ptr<Renderer>> Renderer::Create(GraphicsContext& context) {
    std::unique_ptr<Renderer> renderer(new Renderer(context));
    if (auto made = renderer->CreateGpuObjects(); !made)
        return Result<std::unique_ptr<Renderer>>::Fail(made.ErrorMessage());
    return renderer;
}

Result<void> Renderer::CreateGpuObjects() {
    _context.MakeCurrent();
    _gpu.Adopt(_context);
    // Build the common programs now, so a driver that cannot run them is found at start-up.
    for (ProgramKind kind : {ProgramKind::Standard, ProgramKind::Unlit, ProgramKind::ShadowDepth})
        if (auto program = _shaders.Get(kind, 0); !program)
            return Result<void>::Fail(program.ErrorMessage());
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_transientArray);
    glGenBuffers(1, &_transientVertices);
    glGenBuffers(1, &_transientIndices);
    glBindVertexArray(_transientArray);
    glBindBuffer(GL_ARRAY_BUFFER, _transientVertices);
    BindVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _transientIndices);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return _shadowMap.Prepare(1);
}

Renderer::~Renderer() {
    if (!_gpu.Release()) {
        _shaders.Abandon();
        _shadowMap.Abandon();
        return;
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_transientArray);
    glDeleteBuffers(1, &_transientVertices);
    glDeleteBuffers(1, &_transientIndices);
    glDeleteTextures(1, &_whiteTexture);
}

void Renderer::Warn(std::string message) {
    if (std::find(_warned.begin(), _warned.end(), message) != _warned.end()) return;
    _warned.push_back(message);
    _warnings.push_back(std::move(message));
}

std::vector<std::string> Renderer::TakeWarnings() {
    return std::exchange(_warnings, {});
}

uint32_t Renderer::VariantOf(const Material& material, bool skinned) const {
    uint32_t variant = skinned ? uint32_t(kVariantSkinned) : 0u;
    if (material.IsKeywordEnabled(kKeywordAlphaTest)) variant |= kVariantAlphaTest;
    if (material.IsKeywordEnabled(kKeywordAlphaPremultiply)) variant |= kVariantPremultiply;
    return variant;
}

bool Renderer::MakePacket(const DrawList& list, uint32_t index, const Frustum& frustum,
                          const Vec3& eye, const Vec3& forward, Packet& out) {
    const DrawItem& item = list.items[index];
    if (!item.mesh || !item.material) {
        Warn("a draw item without a mesh or a material was skipped");
        return false;
    }
    if (item.subMesh < 0 || static_cast<size_t>(item.subMesh) >= item.mesh->SubMeshes().size()) {
        Warn(fmt::format("mesh '{}' has no submesh {}: its draw item was skipped",
                         item.mesh->Name(), item.subMesh));
        return false;
    }
    if (item.layer >= 32) {
        Warn(fmt::format("a draw item of mesh '{}' is on layer {} (0..31): skipped",
                         item.mesh->Name(), item.layer));
        return false;
    }
    if (item.bones.size() > static_cast<size_t>(kMaxBones)) {
        Warn(fmt::format("mesh '{}' is drawn with {} bones, at most {} are supported: skipped",
                         item.mesh->Name(), item.bones.size(), kMaxBones));
        return false;
    }
    if (item.material->Shader() == ShaderKind::Projector) {
        Warn(
            fmt::format("material '{}' is a projector material; it only draws through a "
                        "projector",
                        item.material->Name()));
        return false;
    }
    const bool skinned = !item.bones.empty();
    const Bounds bounds = TransformBounds(item.mesh->GetBounds(), item.world);
    // Skinned vertices go wherever their bones take them: no box to cull by.
    if (!InLayer(list.camera.cullingMask, item.layer) || (!skinned && !frustum.Intersects(bounds)))
        return false;
    out = Packet{PacketKind::Mesh,
                 ProgramFor(item.material->Shader()),
                 VariantOf(*item.material, skinned),
                 item.material->RenderQueue(),
                 glm::dot(bounds.center - eye, forward),
                 item.material,
                 item.mesh,
                 nullptr,
                 static_cast<uint32_t>(item.subMesh),
                 index};
    return true;
}

void Renderer::AddTransientPackets(const DrawList& list, const Vec3& eye, const Vec3& forward) {
    auto add = [&](PacketKind kind, Material* material, uint32_t layer, const Vec3& centre,
                   Texture* mainTexture, uint32_t index) {
        if (!InLayer(list.camera.cullingMask, layer)) return;
        Material* m = material ? material : _defaultTransparent.get();
        if (m->Shader() == ShaderKind::Projector) {
            Warn(
                fmt::format("material '{}' is a projector material; it only draws through a "
                            "projector",
                            m->Name()));
            return;
        }
        Packet p{kind,
                 ProgramFor(m->Shader()),
                 VariantOf(*m, false),
                 m->RenderQueue(),
                 glm::dot(centre - eye, forward),
                 m,
                 nullptr,
                 mainTexture,
                 0,
                 index};
        (p.queue <= kQueueAlphaTestEnd ? _opaque : _transparent).push_back(p);
    };
    for (uint32_t i = 0; i < list.lines.size(); ++i) {
        const LineItem& line = list.lines[i];
        if (line.points.size() < 2) continue;
        Vec3 centre{0};
        for (const Vec3& p : line.points) centre += p;
        add(PacketKind::Line, line.material, line.layer,
            centre / static_cast<float>(line.points.size()), nullptr, i);
    }
    for (uint32_t i = 0; i < list.particles.size(); ++i) {
        const ParticleItem& item = list.particles[i];
        if (!item.burst || !item.burst->IsAlive()) continue;
        Vec3 centre{0};
        for (const Particle& p : item.burst->Particles()) centre += p.position;
        add(PacketKind::Particles, item.material, item.layer,
            centre / static_cast<float>(item.burst->Particles().size()), nullptr, i);
    }
    for (uint32_t i = 0; i < list.sprites.size(); ++i) {
        const SpriteItem& item = list.sprites[i];
        if (!item.sprite || !item.sprite->GetTexture()) continue;
        add(PacketKind::Sprite, item.material, item.layer, Vec3(item.world[3]),
            item.sprite->GetTexture(), i);
    }
}

void Renderer::BatchMeshes(const DrawList& list, const std::vector<Packet>& packets,
                           std::vector<Batch>& batches, bool splitByMaterial) {
    for (size_t i = 0; i < packets.size();) {
        const Packet& first = packets[i];
        Batch batch{&first, 1, static_cast<uint32_t>(_instances.size()), 0, {}, false};
        if (first.kind != PacketKind::Mesh) {
            // Adjacent sprites of one texture and material share one draw.
            size_t j = i + 1;
            if (first.kind == PacketKind::Sprite)
                while (j < packets.size() && packets[j].kind == PacketKind::Sprite &&
                       packets[j].material == first.material &&
                       packets[j].mainTexture == first.mainTexture)
                    ++j;
            batch.packetCount = static_cast<uint32_t>(j - i);
            batch.instanceCount = 1;
            batch.firstInstance = 0;  // the identity instance
            batches.push_back(batch);
            i = j;
            continue;
        }
        batch.skinned = !list.items[first.source].bones.empty();
        size_t j = i;
        do {
            const DrawItem& item = list.items[packets[j].source];
            _instances.push_back({item.world, item.tint.ToVec4()});
            ++j;
        } while (!batch.skinned && j < packets.size() && packets[j].kind == PacketKind::Mesh &&
                 packets[j].mesh == first.mesh && packets[j].subMesh == first.subMesh &&
                 list.items[packets[j].source].bones.empty() &&
                 (!splitByMaterial ||
                  (packets[j].material == first.material && packets[j].variant == first.variant)));
        batch.packetCount = static_cast<uint32_t>(j - i);
        batch.instanceCount = batch.packetCount;
        batches.push_back(batch);
        i = j;
    }
}

void Renderer::BuildTransientBatches(const DrawList& list, const RenderCamera& camera) {
    const Vec3 right = camera.rotation * vec3::Right, up = camera.rotation * vec3::Up;
    for (std::vector<Batch>* batches : {&_opaqueBatches, &_transparentBatches})
        for (Batch& batch : *batches) {
            if (batch.packet->kind == PacketKind::Mesh) continue;
            batch.range.firstIndex = static_cast<uint32_t>(_transient.Indices().size());
            for (uint32_t k = 0; k < batch.packetCount; ++k) {
                const Packet& p = batch.packet[k];
                switch (p.kind) {
                    case PacketKind::Line:
                        _transient.AddLine(list.lines[p.source], camera.position);
                        break;
                    case PacketKind::Particles:
                        _transient.AddParticles(*list.particles[p.source].burst, right, up);
                        break;
                    case PacketKind::Sprite:
                        _transient.AddSprite(list.sprites[p.source]);
                        break;
                    case PacketKind::Mesh:
                        break;
                }
            }
            batch.range.indexCount =
                static_cast<uint32_t>(_transient.Indices().size()) - batch.range.firstIndex;
        }
}

void Renderer::UploadFrameBuffers() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);
    if (_transient.Indices().empty()) return;
    glBindVertexArray(_transientArray);
    glBindBuffer(GL_ARRAY_BUFFER, _transientVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_transient.Vertices().size() * sizeof(Vertex)),
                 _transient.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(_transient.Indices().size() * sizeof(uint32_t)),
                 _transient.Indices().data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

Result<void> Renderer::Render(const DrawList& list) {
    _context.MakeCurrent();
    RenderCamera camera = list.camera;
    auto resolved = ResolveTarget(camera.target);
    if (!resolved) return Result<void>::Fail(resolved.ErrorMessage());
    const uint32_t framebuffer = resolved.Value().first;
    camera.targetSize = resolved.Value().second;
    const Rect pixels = camera.PixelRect();
    if (pixels.width < 1 || pixels.height < 1) return {};  // nothing of the target to draw on
    const bool perspective = camera.projection == CameraProjection::Perspective;
    if (!(camera.nearClip > 0 && camera.farClip > camera.nearClip &&
          std::isfinite(camera.farClip)) ||
        (perspective && !(camera.fieldOfView > 0 && camera.fieldOfView < 180)) ||
        (!perspective && !(camera.orthographicSize > 0)))
        return Result<void>::Fail(fmt::format(
            "camera cannot project: clip {}..{}, field of view {}, orthographic size {}",
            camera.nearClip, camera.farClip, camera.fieldOfView, camera.orthographicSize));

    const Mat4 viewProjection = camera.ViewProjection();
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.position, forward = camera.Forward();

    // Sort what is seen into the two lists.
    _opaque.clear();
    _transparent.clear();
    for (uint32_t i = 0; i < list.items.size(); ++i) {
        Packet packet;
        if (!MakePacket(list, i, frustum, eye, forward, packet)) {
            ++_stats.itemsCulled;
            continue;
        }
        ++_stats.itemsDrawn;
        (packet.queue <= kQueueAlphaTestEnd ? _opaque : _transparent).push_back(packet);
    }
    AddTransientPackets(list, eye, forward);
    std::sort(_opaque.begin(), _opaque.end(), [](const Packet& a, const Packet& b) {
        auto key = [](const Packet& p) {
            return std::tuple(p.queue, p.kind, p.program, p.variant, p.material->InstanceId(),
                              p.mesh ? p.mesh->InstanceId() : 0, p.subMesh, p.depth);
        };
        return key(a) < key(b);
    });
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Packet& a, const Packet& b) {
                         return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
                     });

    // Instances: [0] is the identity, for the world-space transient geometry.
    _instances.clear();
    _instances.push_back({Mat4(1), Vec4(1)});
    _opaqueBatches.clear();
    _transparentBatches.clear();
    BatchMeshes(list, _opaque, _opaqueBatches, true);
    BatchMeshes(list, _transparent, _transparentBatches, true);

    // Shadow casters: every opaque item the light reaches, seen by the camera or not.
    _shadowsOn = list.light && list.light->castShadows && list.light->shadowStrength > 0;
    _casterBatches.clear();
    if (_shadowsOn) {
        _lightMatrix = ShadowMap::LightViewProjection(*list.light);
        const Frustum lightFrustum(_lightMatrix);
        _casters.clear();
        for (uint32_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& item = list.items[i];
            if (!item.castShadows || !item.mesh || !item.material || item.layer >= 32 ||
                item.subMesh < 0 || size_t(item.subMesh) >= item.mesh->SubMeshes().size() ||
                item.bones.size() > size_t(kMaxBones) ||
                item.material->Shader() == ShaderKind::Projector ||
                item.material->RenderQueue() > kQueueAlphaTestEnd ||
                !InLayer(list.camera.cullingMask, item.layer))
                continue;
            const bool skinned = !item.bones.empty();
            if (!skinned &&
                !lightFrustum.Intersects(TransformBounds(item.mesh->GetBounds(), item.world)))
                continue;
            _casters.push_back(Packet{PacketKind::Mesh, ProgramKind::ShadowDepth,
                                      skinned ? uint32_t(kVariantSkinned) : 0u, 0, 0, item.material,
                                      item.mesh, nullptr, static_cast<uint32_t>(item.subMesh), i});
        }
        std::sort(_casters.begin(), _casters.end(), [](const Packet& a, const Packet& b) {
            return std::tuple(a.variant, a.mesh->InstanceId(), a.subMesh) <
                   std::tuple(b.variant, b.mesh->InstanceId(), b.subMesh);
        });
        BatchMeshes(list, _casters, _casterBatches, false);
    }

    // Projector receivers: the opaque meshes in each projector's box, minus its ignored layers.
    _receiverBatches.clear();
    _projectorBatchStart.clear();
    for (const ProjectorItem& projector : list.projectors) {
        _projectorBatchStart.push_back(static_cast<uint32_t>(_receiverBatches.size()));
        // A box of no size, or one whose far plane has come down to the near one, casts nothing.
        if (!projector.material || !(projector.farClip > projector.nearClip) ||
            !(projector.orthographicSize > 0) || !(projector.aspectRatio > 0))
            continue;
        const float h = projector.orthographicSize, w = h * projector.aspectRatio;
        const Mat4 matrix = glm::orthoLH_NO(-w, w, -h, h, projector.nearClip, projector.farClip) *
                            glm::inverse(TRS(projector.position, projector.rotation, vec3::One));
        const Frustum box(matrix);
        _receivers.clear();
        for (const Packet& p : _opaque) {
            if (p.kind != PacketKind::Mesh) continue;
            const DrawItem& item = list.items[p.source];
            if (!item.bones.empty() || InLayer(projector.ignoreLayers, item.layer)) continue;
            if (!box.Intersects(TransformBounds(item.mesh->GetBounds(), item.world))) continue;
            _receivers.push_back(p);
        }
        std::sort(_receivers.begin(), _receivers.end(), [](const Packet& a, const Packet& b) {
            return std::tuple(a.mesh->InstanceId(), a.subMesh) <
                   std::tuple(b.mesh->InstanceId(), b.subMesh);
        });
        BatchMeshes(list, _receivers, _receiverBatches, false);
    }
    _projectorBatchStart.push_back(static_cast<uint32_t>(_receiverBatches.size()));

    _transient.Clear();
    BuildTransientBatches(list, camera);
    UploadFrameBuffers();

    _program = nullptr;
    _appliedMaterial = nullptr;
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (_shadowsOn) DrawShadowMap(list);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLint x = static_cast<GLint>(std::lround(pixels.x));
    const GLint y = static_cast<GLint>(std::lround(pixels.y));
    const GLsizei width = static_cast<GLsizei>(std::lround(pixels.width));
    const GLsizei height = static_cast<GLsizei>(std::lround(pixels.height));
    glViewport(x, y, width, height);
    if (camera.clearFlags != ClearFlags::Nothing) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clearFlags == ClearFlags::SolidColor) {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());

    DrawBatches(list, _opaqueBatches, viewProjection);
    DrawProjectors(list, viewProjection);
    DrawBatches(list, _transparentBatches, viewProjection);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++_stats.cameras;
    return {};
}

void Renderer::DrawShadowMap(const DrawList& list) {
    int resolution = list.light->shadowResolution;
    if (resolution < 16 || resolution > 8192) {
        Warn(fmt::format("shadow resolution {} is outside 16..8192; 1024 is used", resolution));
        resolution = 1024;
    }
    if (auto prepared = _shadowMap.Prepare(resolution); !prepared) {
        Warn(prepared.ErrorMessage() + "; drawing without shadows");
        _shadowsOn = false;
        (void)_shadowMap.Prepare(1);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap.Framebuffer());
    glViewport(0, 0, resolution, resolution);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    for (const Batch& batch : _casterBatches) {
        if (!UseProgram(ProgramKind::ShadowDepth, batch.packet->variant, list, _lightMatrix))
            continue;
        DrawBatch(batch, list);
        ++_stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    _program = nullptr;  // the frame uniforms differ in the main pass
}

void Renderer::DrawProjectors(const DrawList& list, const Mat4& viewProjection) {
    if (list.projectors.empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // the mark sits on the surface it was drawn over
    for (size_t i = 0; i < list.projectors.size(); ++i) {
        const ProjectorItem& projector = list.projectors[i];
        const uint32_t begin = _projectorBatchStart[i], end = _projectorBatchStart[i + 1];
        if (!projector.material || begin == end) continue;
        const Material& material = *projector.material;
        if (material.Shader() != ShaderKind::Projector) {
            Warn(fmt::format("projector material '{}' uses the {} shader, not Projector",
                             material.Name(), ShaderName(material.Shader())));
            continue;
        }
        if (!UseProgram(ProgramKind::Projector, VariantOf(material, false), list, viewProjection))
            continue;
        const float h = projector.orthographicSize, w = h * projector.aspectRatio;
        const Mat4 matrix = glm::orthoLH_NO(-w, w, -h, h, projector.nearClip, projector.farClip) *
                            glm::inverse(TRS(projector.position, projector.rotation, vec3::One));
        const Vec3 direction = projector.rotation * vec3::Forward;
        glUniformMatrix4fv(_program->Location("u_projector"), 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform3fv(_program->Location("u_projectorDir"), 1, glm::value_ptr(direction));
        ApplyMaterial(material, nullptr, false);
        for (uint32_t b = begin; b < end; ++b) {
            DrawBatch(_receiverBatches[b], list);
            ++_stats.projectorDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawBatches(const DrawList& list, const std::vector<Batch>& batches,
                           const Mat4& viewProjection) {
    for (const Batch& batch : batches) {
        const Packet& p = *batch.packet;
        const bool transient = p.kind != PacketKind::Mesh;
        if (transient && batch.range.indexCount == 0) continue;
        if (!UseProgram(p.program, p.variant, list, viewProjection)) continue;
        ApplyMaterial(*p.material, p.mainTexture, transient);
        DrawBatch(batch, list);
    }
}

bool Renderer::UseProgram(ProgramKind kind, uint32_t variant, const DrawList& list,
                          const Mat4& viewProjection) {
    auto got = _shaders.Get(kind, variant);
    if (!got) {
        Warn(got.ErrorMessage());
        return false;
    }
    ShaderProgram* program = got.Value();
    if (program == _program) return true;
    _program = program;
    _appliedMaterial = nullptr;  // uniforms belong to the program
    glUseProgram(program->Name());
    glUniformMatrix4fv(program->Location("u_viewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    if (kind != ProgramKind::Standard) return true;

    const DirectionalLight* light = list.light ? &*list.light : nullptr;
    const Vec3 direction = light ? Normalized(light->direction) : -vec3::Up;
    const Color c = light ? light->color : Color::Black();
    const float intensity = light ? light->intensity : 0;
    const Vec3 lightColor{c.r * intensity, c.g * intensity, c.b * intensity};
    const Vec3 ambient{list.ambient.r, list.ambient.g, list.ambient.b};
    glUniform3fv(program->Location("u_lightDir"), 1, glm::value_ptr(direction));
    glUniform3fv(program->Location("u_lightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(program->Location("u_ambient"), 1, glm::value_ptr(ambient));
    glUniform1i(program->Location("u_shadowMap"), kShadowUnit);
    glUniform1f(program->Location("u_shadowStrength"),
                _shadowsOn ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    if (_shadowsOn) {
        glUniformMatrix4fv(program->Location("u_shadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(_lightMatrix));
        glUniform1f(program->Location("u_shadowBias"), light->shadowBias);
        const float texel = 1.0f / static_cast<float>(_shadowMap.Resolution());
        glUniform2f(program->Location("u_shadowTexel"), texel, texel);
    }
    return true;
}

void Renderer::ApplyMaterial(const Material& material, Texture* mainTexture, bool transient) {
    if (_appliedMaterial == &material && _appliedMainTexture == mainTexture &&
        _appliedTransient == transient)
        return;
    _appliedMaterial = &material;
    _appliedMainTexture = mainTexture;
    _appliedTransient = transient;

    int src = material.GetInt("_SrcBlend"), dst = material.GetInt("_DstBlend");
    if (src < 0 || src >= kBlendFactorCount || dst < 0 || dst >= kBlendFactorCount) {
        Warn(fmt::format("material '{}': blend factors {}/{} are outside 0..{}; drawn opaque",
                         material.Name(), src, dst, kBlendFactorCount - 1));
        src = static_cast<int>(BlendFactor::One);
        dst = static_cast<int>(BlendFactor::Zero);
    }
    if (src == static_cast<int>(BlendFactor::One) && dst == static_cast<int>(BlendFactor::Zero)) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(kBlendFactors[src], kBlendFactors[dst]);
    }
    glDepthMask(material.GetInt("_ZWrite") != 0 ? GL_TRUE : GL_FALSE);
    const int cull = transient ? static_cast<int>(CullMode::Off) : material.GetInt("_Cull");
    if (cull == static_cast<int>(CullMode::Front) || cull == static_cast<int>(CullMode::Back)) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == static_cast<int>(CullMode::Front) ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }

    int unit = 0;
    for (const MaterialProperty& property : material.Properties()) {
        const int location = _program->Location(property.name);
        if (location < 0) continue;
        if (const float* f = std::get_if<float>(&property.value)) {
            glUniform1f(location, *f);
        } else if (const Vec4* v = std::get_if<Vec4>(&property.value)) {
            glUniform4fv(location, 1, glm::value_ptr(*v));
        } else if (const auto* ref = std::get_if<Ref<Texture>>(&property.value)) {
            if (unit >= kMaterialUnits) {
                Warn(fmt::format("material '{}' has more than {} textures; '{}' is not bound",
                                 material.Name(), kMaterialUnits, property.name));
                continue;
            }
            Texture* texture =
                mainTexture && property.name == "_MainTex" ? mainTexture : ref->Get();
            glActiveTexture(GL_TEXTURE0 + unit);
            const uint32_t name = texture ? texture->GpuName(_context) : _whiteTexture;
            glBindTexture(GL_TEXTURE_2D, name);
            glUniform1i(location, unit);
            ++unit;
        }
    }
}

void Renderer::SetInstanceAttributes(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = size_t(firstInstance) * sizeof(Instance);
    for (uint32_t column = 0; column < 4; ++column) {
        const uint32_t slot = kAttrInstanceMatrix + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(Vec4)));
        glVertexAttribDivisor(slot, 1);
    }
    glEnableVertexAttribArray(kAttrInstanceColor);
    glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(kAttrInstanceColor, 1);
}

void Renderer::DrawBatch(const Batch& batch, const DrawList& list) {
    const Packet& p = *batch.packet;
    if (p.kind != PacketKind::Mesh) {
        glBindVertexArray(_transientArray);
        SetInstanceAttributes(0);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.range.indexCount),
                                GL_UNSIGNED_INT, IndexOffset(batch.range.firstIndex), 1);
        ++_stats.drawCalls;
        _stats.triangles += static_cast<int>(batch.range.indexCount / 3);
        return;
    }
    const SubMesh& sub = p.mesh->SubMeshes()[p.subMesh];
    if (sub.indexCount == 0) return;
    glBindVertexArray(p.mesh->Upload(_context).vertexArray);
    SetInstanceAttributes(batch.firstInstance);
    if (batch.skinned) {
        const auto& bones = list.items[p.source].bones;
        glUniformMatrix4fv(_program->Location("u_bones"), static_cast<GLsizei>(bones.size()),
                           GL_FALSE, glm::value_ptr(bones[0]));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            IndexOffset(sub.firstIndex), static_cast<GLsizei>(batch.instanceCount));
    ++_stats.drawCalls;
    _stats.triangles += static_cast<int>(sub.indexCount / 3 * batch.instanceCount);
}

Result<Image> Renderer::ReadPixels(RenderTarget* target) {
    _context.MakeCurrent();
    auto resolved = ResolveTarget(target);
    if (!resolved) return Result<Image>::Fail(resolved.ErrorMessage());
    const auto [framebuffer, size] = resolved.Value();
    if (size.x <= 0 || size.y <= 0)
        return Result<Image>::Fail(
            fmt::format("cannot read pixels: the drawable is {}x{}", size.x, size.y));
    Image image(size.x, size.y);
    while (glGetError() != GL_NO_ERROR) {
    }  // only this read's errors count
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return Result<Image>::Fail(fmt::format("cannot read pixels: GL error 0x{:x}", error));
    return image;
}

Result<std::pair<uint32_t, Vec2i>> Renderer::ResolveTarget(RenderTarget* target) {
    using R = Result<std::pair<uint32_t, Vec2i>>;
    if (!target) return std::pair(_context.ScreenFramebuffer(), _context.DrawableSize());
    auto framebuffer = target->Framebuffer(_context);
    if (!framebuffer) return R::Fail(framebuffer.ErrorMessage());
    return std::pair(framebuffer.Value(), target->Size());
}

Result<void> Renderer::DrawOverlay(std::span<const OverlayVertex> vertices,
                                   std::span<const uint32_t> indices,
                                   std::span<const OverlayBatch> batches, RenderTarget* target) {
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return Result<void>::Fail(fmt::format("overlay: index {} at {} is past the {} vertices",
                                                  indices[i], i, vertices.size()));
    for (size_t b = 0; b < batches.size(); ++b)
        if (size_t(batches[b].firstIndex) + batches[b].indexCount > indices.size())
            return Result<void>::Fail(
                fmt::format("overlay: batch {} ({} indices from {}) leaves the {} indices", b,
                            batches[b].indexCount, batches[b].firstIndex, indices.size()));
    if (batches.empty()) return {};
    _context.MakeCurrent();
    auto resolved = ResolveTarget(target);
    if (!resolved) return Result<void>::Fail(resolved.ErrorMessage());
    const auto [framebuffer, size] = resolved.Value();

    _overlayVertices.clear();
    for (const OverlayVertex& v : vertices) {
        Vertex out;
        out.position = {v.position, 0};
        out.uv = v.uv;
        out.color = v.color;
        _overlayVertices.push_back(out);
    }
    _transient.Clear();
    const TransientGeometry::Range all = _transient.AddTriangles(_overlayVertices, indices);
    _instances.clear();
    _instances.push_back({Mat4(1), Vec4(1)});
    UploadFrameBuffers();

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    DrawList none;
    _program = nullptr;
    _appliedMaterial = nullptr;
    if (!UseProgram(ProgramKind::Unlit, 0, none,
                    glm::orthoLH_NO(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f)))
        return Result<void>::Fail("overlay: the unlit shader is not available");
    Packet packet{PacketKind::Sprite,
                  ProgramKind::Unlit,
                  0,
                  kQueueOverlay,
                  0,
                  _defaultTransparent.get(),
                  nullptr,
                  nullptr,
                  0,
                  0};
    for (const OverlayBatch& batch : batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(std::floor(batch.clip.x)), GLint(std::floor(batch.clip.y)),
                      GLsizei(std::max(0.0f, std::ceil(batch.clip.width))),
                      GLsizei(std::max(0.0f, std::ceil(batch.clip.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        packet.mainTexture = const_cast<Texture*>(batch.texture);
        ApplyMaterial(*_defaultTransparent, packet.mainTexture ? packet.mainTexture : nullptr,
                      true);
        Batch draw{&packet, 1, 0, 1, {all.firstIndex + batch.firstIndex, batch.indexCount}, false};
        DrawBatch(draw, none);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return {};
}

}  // namespace engine
