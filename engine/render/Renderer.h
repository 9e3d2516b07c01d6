#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"
#include "engine/render/FramePlan.h"
#include "engine/render/GpuOwner.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderWarnings.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TransientGeometry.h"

namespace engine {

class GraphicsContext;
class RenderTarget;

// Draws one camera's DrawList at a time into the screen or a render target.
//
// Order: the light's shadow map; clear; opaque items (queue <= 2500) sorted by queue, shader,
// material and mesh, with runs of one mesh and one material drawn as one instanced call;
// projectors onto the opaque items they reach; then transparent items (queue > 2500), lines,
// particles and sprites back to front by queue and distance. Lines, particles and sprites are
// drawn without face culling.
class Renderer {
public:
    // Fails when the context cannot build the engine's shaders.
    static Result<std::unique_ptr<Renderer>> Create(GraphicsContext& context);
    // Deletes its GL objects in its context, if that is still alive.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Fails (drawing nothing) when the camera's target cannot be drawn into. Problems with single
    // items (a missing mesh, a bad blend factor, too many bones) skip or fix that item and are
    // reported once through TakeWarnings.
    Result<void> Render(const DrawList& list);

    // Draws screen-space triangles over what the target holds: alpha-blended, no depth, in
    // batch order. Fails (drawing nothing) when an index or batch is out of range.
    Result<void> DrawOverlay(std::span<const OverlayVertex> vertices,
                             std::span<const uint32_t> indices,
                             std::span<const OverlayBatch> batches, RenderTarget* target = nullptr);

    // The pixels of a render target, or of the screen with nullptr, row 0 at the bottom.
    Result<Image> ReadPixels(RenderTarget* target);

    const RenderStats& Stats() const { return _stats; }
    void ResetStats() { _stats = {}; }
    // Problems found since the last call, each reported once per renderer.
    std::vector<std::string> TakeWarnings();

    GraphicsContext& Context() const { return _context; }
    // Unlit and alpha-blended: used by lines, particles and sprites that name no material.
    Material& DefaultTransparentMaterial() { return *_defaultTransparent; }

private:
    using Batch = FramePlan::Batch;

    explicit Renderer(GraphicsContext& context);
    Result<void> CreateGpuObjects();
    // The framebuffer and pixel size of a render target, or of the screen for nullptr.
    Result<std::pair<uint32_t, Vec2i>> ResolveTarget(RenderTarget* target);
    void UploadFrameBuffers(std::span<const FramePlan::Instance> instances,
                            const TransientGeometry& geometry);

    void DrawShadowMap(const DirectionalLight& light);
    void DrawProjectors(const DrawList& list, const Mat4& viewProjection);
    void DrawBatches(const DrawList& list, const std::vector<Batch>& batches,
                     const Mat4& viewProjection);
    bool UseProgram(ProgramKind kind, uint32_t variant, const DrawList& list,
                    const Mat4& viewProjection);
    void ApplyMaterial(const Material& material, const Texture* mainTexture, bool worldGeometry);
    void DrawBatch(const Batch& batch);
    void SetInstanceAttributes(uint32_t firstInstance);

    GraphicsContext& _context;
    GpuOwner _gpu;
    ShaderCache _shaders;
    ShadowMap _shadowMap;
    std::unique_ptr<Material> _defaultTransparent;
    RenderStats _stats;
    RenderWarnings _warnings;
    FramePlan _plan;

    // GL objects of the renderer's own.
    uint32_t _instanceBuffer = 0;
    uint32_t _transientArray = 0, _transientVertices = 0, _transientIndices = 0;
    uint32_t _whiteTexture = 0;

    // Overlay staging, kept for its capacity.
    std::vector<Vertex> _overlayVertices;
    std::vector<FramePlan::Instance> _overlayInstance;
    TransientGeometry _overlayGeometry;

    // Draw state within one Render call.
    ShaderProgram* _program = nullptr;
    const Material* _appliedMaterial = nullptr;
    const Texture* _appliedMainTexture = nullptr;
    bool _appliedWorldGeometry = false;
    bool _shadowsOn = false;
};

}  // namespace engine
