/*
 * Keeps references to the registered render components and turns them into frames. OnRender opens
 * a pending context if something needs the screen, orders the cameras, gathers one draw list for
 * all of them, and draws each through Draw, which changes only the list's camera. Overlays, a
 * requested capture and the statistics follow, in that order, and OnEndOfFrame swaps only if
 * OnRender marked the frame as shown. RenderCamera takes the same Gather and Draw path outside
 * that sequence. The draw list is shared state, so Gather must run before Draw.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    // Sweeps out references that have gone null along with the item.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// Enabled components of objects that are active in the scene (the lists hold only enabled
// ones, but an object can be deactivated above them without disabling them first).
template <class T>
bool Shows(const Ref<T>& ref) {
    return ref && ref->IsActiveAndEnabled();
}

}  // namespace

Graphics::Graphics(World& world) : WorldModule(world) {}

Graphics::~Graphics() {
    // The renderer's GL objects go before the context that holds them.
    _renderer.reset();
    _context.reset();
}

Result<void> Graphics::AttachContext(std::unique_ptr<GraphicsContext> context) {
    // The old renderer must go first, while its context still exists: the assignment below
    // destroys that context.
    _renderer.reset();
    _context = std::move(context);
    // Passing null detaches: it succeeds and leaves neither context nor renderer.
    if (!_context) return {};
    auto renderer = Renderer::Create(*_context);
    // On failure the context stays attached without a renderer, so ScreenSize() follows its
    // drawable while OnRender draws nothing.
    if (!renderer) return Result<void>::Fail(renderer.ErrorMessage());
    _renderer = std::move(renderer).Value();
    return {};
}

void Graphics::OpenContextWhenNeeded(std::function<bool()> ready, std::function<void()> open) {
    _contextReady = std::move(ready);
    _openContext = std::move(open);
}

void Graphics::OpenPendingContext() const {
    if (!_openContext) return;
    // Taken first: the opener attaches through this module.
    auto open = std::move(_openContext);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Otherwise
    // an opener that calls Context() or GetRenderer() could start opening again.
    _openContext = nullptr;
    open();
}

void Graphics::OpenContextIfReady() {
    if (_openContext && _contextReady && _contextReady()) OpenPendingContext();
}

GraphicsContext* Graphics::Context() const {
    OpenPendingContext();
    return _context.get();
}

Renderer* Graphics::GetRenderer() const {
    OpenPendingContext();
    return _renderer.get();
}

bool Graphics::WantsScreen() const {
    return _screenRequested || !_capturePath.empty() ||
           std::any_of(_cameras.begin(), _cameras.end(),
                       [](const Ref<Camera>& c) { return Shows(c); });
}

Vec2i Graphics::ScreenSize() const {
    // Reads the member instead of calling Context(), so that asking for the size never opens a
    // pending context.
    return _context ? _context->DrawableSize() : _screenSize;
}

Camera* Graphics::MainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& camera : _cameras) {
        if (!Shows(camera)) continue;
        if (camera->Owner().CompareTag("MainCamera")) return camera.Get();
        // Remembers the first shown camera as the fallback while the search for a tagged one goes
        // on.
        if (!first) first = camera.Get();
    }
    return first;
}

// A level starts and hides hundreds of renderers at once: each one knows its slot, a removal
// leaves a hole, and the holes close in order (the draw order stays as added).
bool Graphics::Registered(const RenderComponent& renderer) const {
    const auto slot = static_cast<size_t>(renderer._drawSlot);
    // The slot counts only if the entry there points back at this renderer; the sign test comes
    // first because -1 cast to size_t would be a huge index.
    return renderer._drawSlot >= 0 && slot < _renderers.size() &&
           _renderers[slot].Get() == &renderer;
}

void Graphics::CloseRendererHoles() {
    // Erasing keeps the remaining order but shifts positions, so every surviving renderer gets its
    // slot rewritten.
    std::erase_if(_renderers, [](const Ref<RenderComponent>& r) { return !r; });
    for (size_t i = 0; i < _renderers.size(); ++i)
        _renderers[i]->_drawSlot = static_cast<int32_t>(i);
    _rendererHoles = 0;
}

void Graphics::AddRenderer(RenderComponent& renderer) {
    if (Registered(renderer)) return;
    // Must precede taking the size as the new slot. With 10 entries, 6 holes trigger closing (6 >
    // 5) and the newcomer gets slot 4; with 5 holes it is simply appended at 10.
    if (_rendererHoles > _renderers.size() / 2) CloseRendererHoles();
    renderer._drawSlot = static_cast<int32_t>(_renderers.size());
    _renderers.emplace_back(&renderer);
}
void Graphics::RemoveRenderer(RenderComponent& renderer) {
    if (!Registered(renderer)) return;
    // Nulling the entry instead of erasing it keeps the other renderers' slots valid.
    _renderers[static_cast<size_t>(renderer._drawSlot)] = nullptr;
    renderer._drawSlot = -1;
    ++_rendererHoles;
}
void Graphics::AddCamera(Camera& camera) {
    AddOnce(_cameras, camera);
}
void Graphics::RemoveCamera(Camera& camera) {
    RemoveFrom(_cameras, camera);
}
void Graphics::AddLight(Light& light) {
    AddOnce(_lights, light);
}
void Graphics::RemoveLight(Light& light) {
    RemoveFrom(_lights, light);
}
void Graphics::AddProjector(Projector& projector) {
    AddOnce(_projectors, projector);
}
void Graphics::RemoveProjector(Projector& projector) {
    RemoveFrom(_projectors, projector);
}

void Graphics::Gather() {
    _list.Clear();
    if (_rendererHoles > 0) CloseRendererHoles();
    for (const Ref<RenderComponent>& renderer : _renderers)
        if (Shows(renderer)) renderer->Gather(_list);
    for (const Ref<Projector>& projector : _projectors) {
        ProjectorItem item;
        // Describe fills the item and can decline, in which case the projector is left out of this
        // list.
        if (Shows(projector) && projector->Describe(item)) _list.projectors.push_back(item);
    }
    _list.ambient = _ambient;
    _list.light.reset();
    // Only the first shown light is described, hence the break at the end. It comes after the
    // renderers have gathered because its box is measured from their items.
    for (const Ref<Light>& light : _lights) {
        if (!Shows(light)) continue;
        // The casters' box, for a light that leaves its shadow area to fit them.
        Bounds casters;
        // The first caster's box is assigned and later ones are merged into it, so the default box
        // does not stretch the result. With no casters the light receives that default box.
        bool any = false;
        for (const DrawItem& item : _list.items) {
            if (!item.castShadows || !item.mesh) continue;
            const Bounds b = TransformBounds(item.mesh->GetBounds(), item.world);
            if (any) {
                casters.Encapsulate(b);
            } else {
                casters = b;
                any = true;
            }
        }
        _list.light = light->Describe(casters);
        break;
    }
}

void Graphics::ReportWarnings() {
    if (!_renderer) return;
    for (std::string& warning : _renderer->TakeWarnings()) GetWorld().Log().Warning(warning);
}

Result<void> Graphics::Draw(Camera& camera) {
    // Expects a gathered list and an existing renderer; both callers see to that first.
    _list.camera = camera.View();
    auto drawn = _renderer->Render(_list);
    if (!drawn)
        GetWorld().Log().Error("Camera '" + camera.Owner().Name() + "': " + drawn.ErrorMessage());
    return drawn;
}

void Graphics::OnRender() {
    // Cleared up front so that the early returns below leave a frame that OnEndOfFrame will not
    // swap.
    _showsThisFrame = false;
    // Evaluated before the request is cleared, since WantsScreen() reads it; an overlay's request
    // thus lasts for one frame.
    const bool wanted = _openContext && WantsScreen();
    _screenRequested = false;
    if (wanted) {
        // Taken before opening: with no context yet this is the set size, say 540x960. If the new
        // drawable is 1080x1920, the frame is skipped and a requested capture stays pending for a
        // later one.
        const Vec2i laidOutFor = ScreenSize();
        OpenPendingContext();
        // A window whose drawable is not the size the frame was laid out for (high DPI) shows
        // its first frame once the layout has followed.
        if (_context && ScreenSize() != laidOutFor) return;
    }
    if (!_renderer || (_drawOnlyCaptures && _capturePath.empty())) return;
    _renderer->ResetStats();
    std::erase_if(_cameras, [](const Ref<Camera>& c) { return !c; });
    _order.clear();
    for (const Ref<Camera>& camera : _cameras)
        if (Shows(camera)) _order.push_back(camera.Get());
    Camera* main = MainCamera();
    // Target textures first; then the screen, by depth, the main camera last.
    std::stable_sort(_order.begin(), _order.end(), [main](Camera* a, Camera* b) {
        // False sorts before true. A texture camera gives (false, false, 5), a screen camera
        // (true, false, 2) and the main camera (true, true, -1), which comes last despite its
        // lower depth. Equal keys keep the order of registration.
        auto key = [main](Camera* c) {
            return std::tuple(c->TargetTexture() == nullptr, c == main, c->Depth());
        };
        return key(a) < key(b);
    });
    Gather();
    bool onScreen = false;
    // A camera that fails is logged in Draw and does not stop the others.
    for (Camera* camera : _order) {
        (void)Draw(*camera);
        onScreen = onScreen || camera->TargetTexture() == nullptr;
    }
    // Overlays have no flag of their own, so a rise in the draw call count, such as from 12 to 15,
    // shows that one drew.
    const int callsBeforeOverlays = _renderer->Stats().drawCalls;
    _onScreenDrawn.Raise(*_renderer);
    onScreen = onScreen || _renderer->Stats().drawCalls > callsBeforeOverlays;
    if (!_capturePath.empty()) {
        _lastCapture = WriteScreenshot(_capturePath);
        if (*_lastCapture)
            GetWorld().Log().Info("Screenshot written to " + _capturePath.string());
        else
            GetWorld().Log().Error(_lastCapture->ErrorMessage());
        // Cleared after failure as well as success, so one request makes one attempt.
        _capturePath.clear();
    }
    // A copy, so a RenderCamera() call later in the frame does not change the reported figures.
    _stats = _renderer->Stats();
    _showsThisFrame = onScreen;
    ReportWarnings();
}

void Graphics::OnEndOfFrame() {
    if (_context && _showsThisFrame && _autoSwap) _context->Swap();
}

void Graphics::WaitUntilDrawn() {
    if (_context) _context->WaitUntilDrawn();
}

Result<void> Graphics::RenderCamera(Camera& camera) {
    // GetRenderer() opens a pending context first, so this fails only if there is still no
    // renderer afterwards.
    if (!GetRenderer())
        return Result<void>::Fail("Camera '" + camera.Owner().Name() +
                                  "': nothing to draw with (no graphics context)");
    Gather();
    auto drawn = Draw(camera);
    ReportWarnings();
    return drawn;
}

Result<Image> Graphics::Screenshot() {
    if (!GetRenderer()) return Result<Image>::Fail("no screenshot: there is no graphics context");
    return _renderer->ReadPixels(nullptr);
}

Result<void> Graphics::WriteScreenshot(const std::filesystem::path& path) {
    auto image = Screenshot();
    if (!image) return Result<void>::Fail(image.ErrorMessage());
    return WritePng(path, image.Value());
}

void RegisterRenderComponents(World& world) {
    ComponentRegistry& registry = world.Components();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<LineRenderer>();
    registry.Register<Projector>();
    registry.Register<ParticleSystem>();
}

}  // namespace engine
