#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/core/WorldModule.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class ComponentRegistry;
class Light;
class Projector;
class RenderComponent;

// The world's drawing. In the render phase it gathers the enabled renderers of active objects,
// the first enabled light and the projectors into one draw list, and renders every enabled
// camera: those with a target texture first, then the screen cameras by depth, the main camera
// last. Then it raises OnScreenDrawn (overlays such as the UI draw there) and, at the end of the
// frame, shows the frame, unless nothing at all was drawn on the screen: a frame with no screen
// camera and no overlay is not shown, so the first frame a player sees is a drawn one.
//
// Without a context (headless runs) nothing is drawn, but cameras still answer screen questions
// for ScreenSize() and particles still move.
class Graphics final : public WorldModule {
public:
    explicit Graphics(World& world);
    ~Graphics() override;

    int Order() const override { return 950; }  // after the UI has built its draw list

    // Takes the context (a window or offscreen) and builds the renderer on it.
    Result<void> AttachContext(std::unique_ptr<GraphicsContext> context);
    // Or a context opened when first needed: `open` (on the main thread) attaches it, or reports
    // why it cannot. Needed means: a frame with a camera or an overlay to draw, or a call to
    // Context() or GetRenderer(); also, once `ready` says it would not wait, the next frame's
    // start (OpenContextIfReady). Until then ScreenSize() is the size set.
    void OpenContextWhenNeeded(std::function<bool()> ready, std::function<void()> open);
    void OpenContextIfReady();
    // Whether there is, or will be, a context; opens nothing.
    bool HasContext() const { return _context || _openContext; }
    GraphicsContext* Context() const;
    Renderer* GetRenderer() const;
    // An overlay has something to draw this frame (the UI, before the render phase): a context
    // that opens when needed is needed now.
    void RequestScreen() { _screenRequested = true; }

    // The screen's size in pixels: the context's drawable, or the size set for headless runs.
    Vec2i ScreenSize() const;
    void SetScreenSize(const Vec2i& size) { _screenSize = size; }
    Color Ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }
    // Swap the window at the end of each frame (on by default).
    void SetAutoSwap(bool swap) { _autoSwap = swap; }
    // For tools that photograph moments: frames without a capture are not drawn at all.
    void SetDrawOnlyCaptures(bool only) { _drawOnlyCaptures = only; }

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    Camera* MainCamera() const;
    // Draws one camera now (for captures); fails without a context or when its target fails.
    Result<void> RenderCamera(Camera& camera);
    // The screen as it stands (call after the frame's render phase).
    Result<Image> Screenshot();
    Result<void> WriteScreenshot(const std::filesystem::path& path);
    // Writes the next drawn frame (UI overlays included) to a PNG before it is shown; the
    // outcome is logged and kept in LastCapture().
    void CaptureNextFrame(std::filesystem::path path) { _capturePath = std::move(path); }
    const std::optional<Result<void>>& LastCapture() const { return _lastCapture; }

    // Whether this frame drew on the screen (a screen camera or an overlay), and so is shown.
    bool ShowsThisFrame() const { return _showsThisFrame; }
    // Blocks until the frames shown so far are drawn (nothing without a context).
    void WaitUntilDrawn();
    // This frame's drawing (all cameras).
    const RenderStats& Stats() const { return _stats; }
    // Raised after the cameras have drawn to the screen, before the frame is shown.
    Event<Renderer&>& OnScreenDrawn() { return _onScreenDrawn; }

    void OnRender() override;
    void OnEndOfFrame() override;

    // Called by the components as they are enabled and disabled.
    void AddRenderer(RenderComponent& renderer);
    void RemoveRenderer(RenderComponent& renderer);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void AddProjector(Projector& projector);
    void RemoveProjector(Projector& projector);

    const std::vector<Ref<Camera>>& Cameras() const { return _cameras; }

private:
    void Gather();
    void ReportWarnings();
    Result<void> Draw(Camera& camera);

    bool WantsScreen() const;
    void OpenPendingContext() const;

    std::unique_ptr<GraphicsContext> _context;
    std::unique_ptr<Renderer> _renderer;
    // Opening on first use happens behind const accessors.
    mutable std::function<void()> _openContext;
    std::function<bool()> _contextReady;
    bool _screenRequested = false;
    Vec2i _screenSize{540, 960};
    Color _ambient{0.35f, 0.38f, 0.45f, 1};
    bool _autoSwap = true;
    bool _drawOnlyCaptures = false;
    bool _showsThisFrame = false;
    std::filesystem::path _capturePath;
    std::optional<Result<void>> _lastCapture;

    bool Registered(const RenderComponent& renderer) const;
    void CloseRendererHoles();

    std::vector<Ref<RenderComponent>> _renderers;
    size_t _rendererHoles = 0;
    std::vector<Ref<Camera>> _cameras;
    std::vector<Ref<Light>> _lights;
    std::vector<Ref<Projector>> _projectors;

    DrawList _list;
    std::vector<Camera*> _order;
    RenderStats _stats;
    Event<Renderer&> _onScreenDrawn;
};

// Lets scene files name the render components.
void RegisterRenderComponents(World& world);

}  // namespace engine
