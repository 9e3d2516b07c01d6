/*
 * Turns a DrawList into OpenGL calls, and also draws overlays and reads pixels back. Render checks
 * the camera, lets the frame plan sort the items into batches, uploads instances and transient
 * geometry once, then runs the shadow, opaque, projector and transparent passes from those
 * buffers. In each pass UseProgram comes first, ApplyMaterial (where the pass has materials)
 * second and DrawBatch last, since uniforms go to the program in use. The cached program and
 * material skip repeated GL state, so they must be reset wherever that state may have changed.
 * DrawOverlay shares the same buffers and cache, and uploads its own data over the last frame's.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/VertexLayout.h"

namespace engine {

namespace {

// The first unit past the material textures, so ApplyMaterial cannot replace the shadow map that
// Render binds once before its main passes.
constexpr int kShadowUnit = 7;
constexpr int kMaterialUnits = 7;  // units 0..6 carry material textures

// Indexed by a material's _SrcBlend and _DstBlend numbers, so the order must not change: 5 and 10
// select GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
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

// With an element buffer bound, GL reads the index pointer as a byte offset: first index 6 becomes
// 24. The cast comes before the multiplication so that it is done in pointer width.
const void* IndexOffset(uint32_t firstIndex) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t));
}

}  // namespace

// The GL names stay 0 here. CreateGpuObjects makes them, because a constructor could not return a
// Result.
Renderer::Renderer(GraphicsContext& context)
    : _context(context), _defaultTransparent(MakeDefaultTransparentMaterial()) {}

Result<std::unique_ptr<Renderer>> Renderer::Create(GraphicsContext& context) {
    // The constructor is private, so make_unique cannot reach it. If CreateGpuObjects fails, the
    // unique_ptr runs the destructor on a half-built renderer, which works because glDelete calls
    // ignore the name 0.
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
    // The instance buffer belongs to no vertex array of its own; SetInstanceAttributes points
    // whichever array is bound at it.
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_transientArray);
    glGenBuffers(1, &_transientVertices);
    glGenBuffers(1, &_transientIndices);
    // A vertex array records its element buffer binding, so the index buffer is bound while the
    // array is bound and the array is released before anything else binds one.
    glBindVertexArray(_transientArray);
    glBindBuffer(GL_ARRAY_BUFFER, _transientVertices);
    BindVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _transientIndices);
    glBindVertexArray(0);

    // Stands in for a material texture that is null; it samples as 1 in all four channels.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A smallest map is made at once because Render binds a shadow texture even when the camera
    // has no shadows.
    return _shadowMap.Prepare(1);
}

// When Release returns false, the shader cache and shadow map are told to abandon their objects
// and no delete call is made here, as the names mean nothing outside their context.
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

std::vector<std::string> Renderer::TakeWarnings() {
    return _warnings.Take();
}

// Replaces the contents of the shared buffers, so all draws that use the earlier contents must
// have been issued before this is called. New storage on each call spares the driver from waiting
// for draws still reading the old one.
void Renderer::UploadFrameBuffers(std::span<const FramePlan::Instance> instances,
                                  const TransientGeometry& geometry) {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(FramePlan::Instance)),
                 instances.data(), GL_STREAM_DRAW);
    // The old transient contents stay in place here, which does no harm as no batch then has
    // transient indices to draw.
    if (geometry.Indices().empty()) return;
    // The element buffer is reached through this vertex array; without the bind, the
    // GL_ELEMENT_ARRAY_BUFFER upload below would have no buffer to fill.
    glBindVertexArray(_transientArray);
    glBindBuffer(GL_ARRAY_BUFFER, _transientVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.Vertices().size() * sizeof(Vertex)),
                 geometry.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(geometry.Indices().size() * sizeof(uint32_t)),
                 geometry.Indices().data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

Result<void> Renderer::Render(const DrawList& list) {
    _context.MakeCurrent();
    // A copy, because the real target size is filled in below and the caller's list is const.
    RenderCamera camera = list.camera;
    auto resolved = ResolveTarget(camera.target);
    if (!resolved) return Result<void>::Fail(resolved.ErrorMessage());
    const uint32_t framebuffer = resolved.Value().first;
    camera.targetSize = resolved.Value().second;
    const Rect pixels = camera.PixelRect();
    if (pixels.width < 1 || pixels.height < 1) return {};  // nothing of the target to draw on
    const bool perspective = camera.projection == CameraProjection::Perspective;
    // The tests are written as negated comparisons so that NaN fails them too. An infinite far
    // clip passes the comparison and needs its own check. Near clip must be positive for
    // orthographic cameras as well.
    if (!(camera.nearClip > 0 && camera.farClip > camera.nearClip &&
          std::isfinite(camera.farClip)) ||
        (perspective && !(camera.fieldOfView > 0 && camera.fieldOfView < 180)) ||
        (!perspective && !(camera.orthographicSize > 0)))
        return Result<void>::Fail(fmt::format(
            "camera cannot project: clip {}..{}, field of view {}, orthographic size {}",
            camera.nearClip, camera.farClip, camera.fieldOfView, camera.orthographicSize));

    const Mat4 viewProjection = camera.ViewProjection();
    // The batches read by every later pass come from this call, and items the plan rejects are
    // reported through the same warnings.
    _plan.Build(list, camera, _warnings);
    _stats.itemsDrawn += _plan.ItemsDrawn();
    _stats.itemsCulled += _plan.ItemsCulled();
    UploadFrameBuffers(_plan.Instances(), _plan.Transient());
    // Only the starting value: DrawShadowMap clears it when the map cannot be made, and UseProgram
    // reads it in the main pass.
    _shadowsOn = _plan.Shadows();

    // An overlay or other code may have changed the GL state since the last call, and a material
    // may hold new values at the same address, so nothing cached is kept.
    _program = nullptr;
    _appliedMaterial = nullptr;
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn a second time is not rejected by its own depth.
    glDepthFunc(GL_LEQUAL);
    // The plan must report shadows only for a list that has a light, since the light is
    // dereferenced here.
    if (_shadowsOn) DrawShadowMap(*list.light);

    // Bound after the shadow pass, which sets a framebuffer and viewport of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLint x = static_cast<GLint>(std::lround(pixels.x));
    const GLint y = static_cast<GLint>(std::lround(pixels.y));
    const GLsizei width = static_cast<GLsizei>(std::lround(pixels.width));
    const GLsizei height = static_cast<GLsizei>(std::lround(pixels.height));
    glViewport(x, y, width, height);
    if (camera.clearFlags != ClearFlags::Nothing) {
        // glClear ignores the viewport but obeys the scissor and the write masks. The scissor
        // keeps the clear inside this camera's rectangle, and a mask left off would silently keep
        // old depth or colour.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Depth is cleared for every flag but Nothing; colour only for SolidColor.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clearFlags == ClearFlags::SolidColor) {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    // Fetched after DrawShadowMap, whose Prepare call may have changed the map.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());

    // Projectors come between the two so that their marks lie on opaque surfaces and transparent
    // items still blend over them.
    DrawBatches(list, _plan.OpaqueBatches(), viewProjection);
    DrawProjectors(list, viewProjection);
    DrawBatches(list, _plan.TransparentBatches(), viewProjection);

    // With no vertex array bound, a later index buffer bind cannot alter the last mesh's array.
    // The depth mask goes back on because transparent materials may have turned it off.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++_stats.cameras;
    return {};
}

// Fills the depth map from the light's view using the plan's caster batches. No failure here stops
// the frame: a bad resolution is replaced and a map that cannot be made turns shadows off.
void Renderer::DrawShadowMap(const DirectionalLight& light) {
    int resolution = light.shadowResolution;
    // Both ends are allowed: 16 and 8192 are kept, while 8 gives a warning and a 1024 map.
    if (resolution < 16 || resolution > 8192) {
        _warnings.Warn(
            fmt::format("shadow resolution {} is outside 16..8192; 1024 is used", resolution));
        resolution = 1024;
    }
    if (auto prepared = _shadowMap.Prepare(resolution); !prepared) {
        _warnings.Warn(prepared.ErrorMessage() + "; drawing without shadows");
        // UseProgram then sends shadow strength 0. The map is prepared again at size 1 so that
        // there is still something to bind to the shadow unit.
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
    // Pushes stored depth away from the light, more on slopes, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 4.0f);
    // UseProgram wants a list but reads its light and ambient only for the Standard program, so an
    // empty one will do.
    const DrawList none;
    for (const Batch& batch : _plan.CasterBatches()) {
        // Materials are not applied in this pass; cull, blend and depth state were set once above
        // for all casters.
        if (!UseProgram(ProgramKind::ShadowDepth, batch.packet->variant, none, _plan.LightMatrix()))
            continue;
        DrawBatch(batch);
        ++_stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    _program = nullptr;  // the frame uniforms differ in the main pass
}

// Draws the receivers of each projector again with the projector's own material. A projector with
// the wrong shader, or whose program is not available, is skipped and the others still draw.
void Renderer::DrawProjectors(const DrawList& list, const Mat4& viewProjection) {
    if (_plan.Projectors().empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the second drawing towards the camera, so it wins the depth test
    // against the same surface.
    glPolygonOffset(-1.0f, -2.0f);  // the mark sits on the surface it was drawn over
    for (const FramePlan::ProjectorPass& pass : _plan.Projectors()) {
        const Material& material = *pass.projector->material;
        if (material.Shader() != ShaderKind::Projector) {
            _warnings.Warn(fmt::format("projector material '{}' uses the {} shader, not Projector",
                                       material.Name(), ShaderName(material.Shader())));
            continue;
        }
        if (!UseProgram(ProgramKind::Projector, FramePlan::VariantOf(material, false), list,
                        viewProjection))
            continue;
        const Vec3 direction = pass.projector->rotation * vec3::Forward;
        // These are set for each pass and not in UseProgram, which returns early when two
        // projectors in a row share a program.
        glUniformMatrix4fv(_program->Location("u_projector"), 1, GL_FALSE,
                           glm::value_ptr(pass.matrix));
        glUniform3fv(_program->Location("u_projectorDir"), 1, glm::value_ptr(direction));
        ApplyMaterial(material, nullptr, false);
        // A pass owns a run of the receiver list: first batch 4 with count 3 draws batches 4, 5
        // and 6.
        for (uint32_t b = 0; b < pass.batchCount; ++b) {
            DrawBatch(_plan.ReceiverBatches()[pass.firstBatch + b]);
            ++_stats.projectorDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Serves both the opaque and the transparent pass and keeps the order of the plan, which blending
// depends on.
void Renderer::DrawBatches(const DrawList& list, const std::vector<Batch>& batches,
                           const Mat4& viewProjection) {
    for (const Batch& batch : batches) {
        const FramePlan::Packet& p = *batch.packet;
        // Lines, particles and sprites read their vertices from the transient buffers, meshes from
        // their own vertex array.
        const bool worldGeometry = p.kind != FramePlan::Kind::Mesh;
        if (worldGeometry && batch.range.indexCount == 0) continue;
        // A shader that fails to build costs only the batches that need it.
        if (!UseProgram(p.program, p.variant, list, viewProjection)) continue;
        ApplyMaterial(p.material ? *p.material : *_defaultTransparent, p.mainTexture,
                      worldGeometry);
        DrawBatch(batch);
    }
}

// Makes the program current and, only when it changes, sends the uniforms that hold for the whole
// pass. Returns false after a warning if the program cannot be had, and the caller must then skip
// its draw.
bool Renderer::UseProgram(ProgramKind kind, uint32_t variant, const DrawList& list,
                          const Mat4& viewProjection) {
    auto got = _shaders.Get(kind, variant);
    if (!got) {
        _warnings.Warn(got.ErrorMessage());
        return false;
    }
    ShaderProgram* program = got.Value();
    // Assumes the matrix and list are those of the previous call. A caller that starts a pass with
    // others must set _program to null first, or the old view would stay in the program.
    if (program == _program) return true;
    _program = program;
    _appliedMaterial = nullptr;  // uniforms belong to the program
    glUseProgram(program->Name());
    glUniformMatrix4fv(program->Location("u_viewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    if (kind != ProgramKind::Standard) return true;

    const DirectionalLight* light = list.light ? &*list.light : nullptr;
    // Without a light the direction is still a unit vector, pointing down, and the black colour
    // makes its contribution zero.
    const Vec3 direction = light ? Normalized(light->direction) : -vec3::Up;
    const Color c = light ? light->color : Color::Black();
    const float intensity = light ? light->intensity : 0;
    // Intensity is folded into the colour: 0.5 at intensity 2 is sent as 1.0.
    const Vec3 lightColor{c.r * intensity, c.g * intensity, c.b * intensity};
    const Vec3 ambient{list.ambient.r, list.ambient.g, list.ambient.b};
    glUniform3fv(program->Location("u_lightDir"), 1, glm::value_ptr(direction));
    glUniform3fv(program->Location("u_lightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(program->Location("u_ambient"), 1, glm::value_ptr(ambient));
    glUniform1i(program->Location("u_shadowMap"), kShadowUnit);
    // Always sent, because a program keeps its uniforms between frames and would otherwise go on
    // using an earlier strength. The light is not null when _shadowsOn is set; a strength of 1.5
    // becomes 1.
    glUniform1f(program->Location("u_shadowStrength"),
                _shadowsOn ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    if (_shadowsOn) {
        glUniformMatrix4fv(program->Location("u_shadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(_plan.LightMatrix()));
        glUniform1f(program->Location("u_shadowBias"), light->shadowBias);
        // The size of one map texel in texture coordinates: 1/1024 for a 1024 map.
        const float texel = 1.0f / static_cast<float>(_shadowMap.Resolution());
        glUniform2f(program->Location("u_shadowTexel"), texel, texel);
    }
    return true;
}

// Sets blend, depth write and cull state, then copies the material's properties into the current
// program. UseProgram must have succeeded before, as the uniform locations come from _program.
void Renderer::ApplyMaterial(const Material& material, const Texture* mainTexture,
                             bool worldGeometry) {
    // The material is known by address only, so changes made to it are seen once the cache is
    // reset. Texture and geometry kind are compared too, since sprites can share a material but
    // not a texture.
    if (_appliedMaterial == &material && _appliedMainTexture == mainTexture &&
        _appliedWorldGeometry == worldGeometry)
        return;
    _appliedMaterial = &material;
    _appliedMainTexture = mainTexture;
    _appliedWorldGeometry = worldGeometry;

    int src = material.GetInt("_SrcBlend"), dst = material.GetInt("_DstBlend");
    // Checked before the numbers index kBlendFactors; one bad factor replaces both, as a
    // half-valid pair would blend unpredictably.
    if (src < 0 || src >= kBlendFactorCount || dst < 0 || dst >= kBlendFactorCount) {
        _warnings.Warn(
            fmt::format("material '{}': blend factors {}/{} are outside 0..{}; drawn opaque",
                        material.Name(), src, dst, kBlendFactorCount - 1));
        src = static_cast<int>(BlendFactor::One);
        dst = static_cast<int>(BlendFactor::Zero);
    }
    // Source times one plus target times zero is a plain overwrite, so blending can be off.
    if (src == static_cast<int>(BlendFactor::One) && dst == static_cast<int>(BlendFactor::Zero)) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(kBlendFactors[src], kBlendFactors[dst]);
    }
    glDepthMask(material.GetInt("_ZWrite") != 0 ? GL_TRUE : GL_FALSE);
    // World geometry ignores the material's _Cull and shows both sides; values other than Front
    // and Back also turn culling off.
    const int cull = worldGeometry ? static_cast<int>(CullMode::Off) : material.GetInt("_Cull");
    if (cull == static_cast<int>(CullMode::Front) || cull == static_cast<int>(CullMode::Back)) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == static_cast<int>(CullMode::Front) ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }

    // Counts only textures that the program uses, so unused properties take up no unit.
    int unit = 0;
    for (const MaterialProperty& property : material.Properties()) {
        const int location = _program->Location(property.name);
        if (location < 0) continue;
        if (const float* f = std::get_if<float>(&property.value)) {
            glUniform1f(location, *f);
        } else if (const Vec4* v = std::get_if<Vec4>(&property.value)) {
            glUniform4fv(location, 1, glm::value_ptr(*v));
        } else if (const auto* ref = std::get_if<Ref<Texture>>(&property.value)) {
            // The eighth texture would land on the shadow unit. The loop goes on, so later numbers
            // and vectors are still set.
            if (unit >= kMaterialUnits) {
                _warnings.Warn(
                    fmt::format("material '{}' has more than {} textures; '{}' is not bound",
                                material.Name(), kMaterialUnits, property.name));
                continue;
            }
            // A batch's own texture replaces _MainTex alone; the other textures still come from
            // the material.
            const Texture* texture =
                mainTexture && property.name == "_MainTex" ? mainTexture : ref->Get();
            // Selected before GpuName, so that any binding made during an upload falls on this
            // unit and not on the shadow map's.
            glActiveTexture(GL_TEXTURE0 + unit);
            const uint32_t name = texture ? texture->GpuName(_context) : _whiteTexture;
            if (texture && !texture->DecodeError().empty())
                _warnings.Warn(texture->DecodeError() + "; drawn in the error colour");
            glBindTexture(GL_TEXTURE_2D, name);
            glUniform1i(location, unit);
            ++unit;
        }
    }
}

void Renderer::SetInstanceAttributes(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    using Instance = FramePlan::Instance;
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = size_t(firstInstance) * sizeof(Instance);
    // A matrix attribute fills four slots, one per column: column 2 starts 32 bytes into the
    // instance. This needs the matrix to be the first member of Instance.
    for (uint32_t column = 0; column < 4; ++column) {
        const uint32_t slot = kAttrInstanceMatrix + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(Vec4)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, 1);
    }
    glEnableVertexAttribArray(kAttrInstanceColor);
    glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(kAttrInstanceColor, 1);
}

// Issues one instanced draw and counts it. The program and material must already be set; the
// vertex array is chosen here.
void Renderer::DrawBatch(const Batch& batch) {
    const FramePlan::Packet& p = *batch.packet;
    if (p.kind != FramePlan::Kind::Mesh) {
        glBindVertexArray(_transientArray);
        // World geometry takes its matrix and tint from instance 0 of the uploaded buffer, so that
        // entry must suit it; DrawOverlay puts an identity matrix and white there.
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
    // Bone matrices of all instances lie one after another: 30 bones and 4 instances send 120
    // matrices, and the stride of 30 tells the shader where each instance's set begins.
    if (!p.bones.empty()) {
        glUniformMatrix4fv(_program->Location("u_bones"),
                           static_cast<GLsizei>(p.bones.size() * batch.instanceCount), GL_FALSE,
                           glm::value_ptr(_plan.Bones()[batch.firstBone]));
        glUniform1i(_program->Location("u_boneStride"), static_cast<GLint>(p.bones.size()));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            IndexOffset(sub.firstIndex), static_cast<GLsizei>(batch.instanceCount));
    ++_stats.drawCalls;
    // 36 indices drawn for 10 instances count as 120 triangles.
    _stats.triangles += static_cast<int>(sub.indexCount / 3 * batch.instanceCount);
}

// Copies the target's pixels to memory as 8-bit RGBA. It leaves the framebuffer it read from
// bound, which Render and DrawOverlay allow for by binding their own.
Result<Image> Renderer::ReadPixels(RenderTarget* target) {
    _context.MakeCurrent();
    auto resolved = ResolveTarget(target);
    if (!resolved) return Result<Image>::Fail(resolved.ErrorMessage());
    auto [framebuffer, size] = resolved.Value();
    // glReadPixels cannot read a multisampled framebuffer, so the screen is read from its resolved
    // one and not from the one that is drawn into.
    if (!target) framebuffer = _context.ResolvedScreenFramebuffer();
    if (size.x <= 0 || size.y <= 0)
        return Result<Image>::Fail(
            fmt::format("cannot read pixels: the drawable is {}x{}", size.x, size.y));
    Image image(size.x, size.y);
    // glGetError hands out one recorded error at a time, so it is called until none is left.
    while (glGetError() != GL_NO_ERROR) {
    }  // only this read's errors count
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return Result<Image>::Fail(fmt::format("cannot read pixels: GL error 0x{:x}", error));
    return image;
}

// The screen case cannot fail; a render target can, when it has no usable framebuffer in this
// context.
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
    // All checks run before the first GL call, so rejected input leaves the target untouched.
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
    _overlayGeometry.Clear();
    const TransientGeometry::Range all = _overlayGeometry.AddTriangles(_overlayVertices, indices);
    // Positions are already in pixels and colours are final, so the single instance changes
    // neither.
    _overlayInstance.assign(1, {Mat4(1), Vec4(1)});
    UploadFrameBuffers(_overlayInstance, _overlayGeometry);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    // With the depth test off GL writes no depth either, whatever the material's _ZWrite says.
    glDisable(GL_DEPTH_TEST);
    const DrawList none;
    _program = nullptr;
    _appliedMaterial = nullptr;
    // Maps pixels to clip space with y up from the bottom edge: on a target 800 wide, x 400
    // becomes 0.
    if (!UseProgram(ProgramKind::Unlit, 0, none,
                    glm::orthoLH_NO(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f)))
        return Result<void>::Fail("overlay: the unlit shader is not available");
    FramePlan::Packet packet{};
    // Any kind but Mesh makes DrawBatch read the transient buffers; Sprite serves for that.
    packet.kind = FramePlan::Kind::Sprite;
    for (const OverlayBatch& batch : batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor raises an error for negative sizes, so these become 0 and the batch draws
            // nothing.
            glScissor(GLint(std::floor(batch.clip.x)), GLint(std::floor(batch.clip.y)),
                      GLsizei(std::max(0.0f, std::ceil(batch.clip.width))),
                      GLsizei(std::max(0.0f, std::ceil(batch.clip.height))));
        } else {
            // Lifts the clip of the batch before.
            glDisable(GL_SCISSOR_TEST);
        }
        ApplyMaterial(*_defaultTransparent, batch.texture, true);
        // Batch ranges count from the caller's first index, so they are shifted by where
        // AddTriangles put the triangles.
        DrawBatch({&packet, 1, 0, 1, {all.firstIndex + batch.firstIndex, batch.indexCount}});
    }
    // A scissor left on would also cut the shadow map's clear in the next Render call.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return {};
}

}  // namespace engine
