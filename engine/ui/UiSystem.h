#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasMeshSink.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiParts.h"

namespace engine {

class ComponentRegistry;
class Graphic;
class Renderer;
class UiRenderer;

// Lets scene files name the UI's component types.
void RegisterUiComponents(World& world);

// What the canvas groups and masks above an object say about it.
struct UiNodeState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;              // screen pixels, when clipped
    float canvasScale = 1;  // screen pixels per unit of the root canvas
};

// The world's UI: the screen and its safe area, the fonts, the canvases. Each frame, after the
// late update, it fits the canvases to the screen and runs the layout groups; at render time
// it builds the draw list of every canvas, in sort order and sibling order. A canvas in which
// nothing changed since its last build (see Canvas::MarkChanged) keeps its layout and its
// triangles, and a frame in which no canvas changed keeps the whole list.
class UiSystem final : public WorldModule {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    int Order() const override { return 900; }  // after everything else has moved things

    // The screen in pixels: the Graphics module's, when there is one (read each frame), else
    // what was set here.
    Vec2i ScreenSize() const { return _screen; }
    void SetScreenSize(const Vec2i& size) { _screen = size; }
    // Pixels a notch or rounded corners take from the top and bottom of the screen.
    Result<void> SetSafeAreaInsets(int top, int bottom);
    // The screen rect free of notches, in pixels from the bottom left; all of it by default.
    Rect SafeArea() const;

    // An installed font by family and style, opened once. The error names what is missing.
    Result<Font*> GetFont(std::string_view family, FontStyle style = FontStyle::Regular);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void SortCanvases();
    // Enabled canvases in draw order (root canvases only draw).
    const std::vector<Ref<Canvas>>& Canvases() const { return _canvases; }

    // Fits the canvases to the screen, brings rects in line with their anchors and runs the
    // layout groups.
    void UpdateLayout();
    // Sets controls' tints and builds the draw list.
    const UiDrawList& BuildDrawList();
    const UiDrawList& DrawList() const { return _drawList; }
    // The top-most graphic that takes raycasts at a screen point, or nullptr.
    Graphic* Raycast(const Vec2& screenPoint);

    void OnLateUpdate() override { UpdateLayout(); }
    // Builds the draw list; the Graphics module, when there is one, has it drawn over the
    // scene once the cameras are done.
    void OnRender() override;

    // Calls visit(object, parts, state) for every active object under the root canvases, in
    // draw order.
    template <class Visit>
    void Walk(Visit&& visit) {
        for (const Ref<Canvas>& canvas : _canvases)
            if (canvas && canvas->IsRoot() && canvas->GetRectTransform())
                WalkCanvas(*canvas, visit);
    }

private:
    template <class Visit>
    void WalkCanvas(Canvas& canvas, Visit& visit) {
        UiNodeState root;
        root.canvasScale = canvas.ScaleFactor();
        WalkFrom(canvas.GetTransform(), root, visit);
    }
    void BuildCanvas(Canvas& canvas);
    void ChangeAllCanvases();
    template <class Visit>
    void WalkFrom(Transform& t, UiNodeState state, Visit& visit);
    void RunLayoutGroups(Transform& t);

    Vec2i _screen{540, 960};
    int _safeTop = 0, _safeBottom = 0;
    std::vector<Ref<Canvas>> _canvases;

    struct FontEntry {
        std::unique_ptr<Font> font;
        std::string error;
    };
    std::unique_ptr<FontLibrary> _fontLibrary;
    std::string _fontLibraryError;
    std::map<std::string, FontEntry, std::less<>> _fonts;

    UiPartFinder _parts;
    UiDrawList _drawList;
    bool _drawListStale = true;  // a canvas came, went or moved in the order
    CanvasMeshSink _sink{_drawList};
    void DrawOver(Renderer& renderer);
    std::unique_ptr<UiRenderer> _uiRenderer;
    std::string _lastDrawError;
    bool _listening = false;
    // The Graphics module may outlive this one: its listener checks this first.
    std::shared_ptr<UiSystem*> _self = std::make_shared<UiSystem*>(this);
};

template <class Visit>
void UiSystem::WalkFrom(Transform& t, UiNodeState state, Visit& visit) {
    SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy()) return;
    const UiParts parts = _parts.Find(object);
    if (const CanvasGroup* group = parts.group; group && group->Enabled()) {
        state.alpha *= group->EffectiveAlpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
    visit(object, parts, state);
    if (const Mask* mask = parts.mask; mask && mask->Enabled()) {
        if (auto* rect = RectTransform::Of(&t)) {
            const Rect r = rect->WorldRect();
            if (state.clipped) {
                const float xMin = std::max(r.XMin(), state.clip.XMin());
                const float yMin = std::max(r.YMin(), state.clip.YMin());
                const float xMax = std::min(r.XMax(), state.clip.XMax());
                const float yMax = std::min(r.YMax(), state.clip.YMax());
                state.clip = {xMin, yMin, std::max(0.0f, xMax - xMin), std::max(0.0f, yMax - yMin)};
            } else {
                state.clip = r;
            }
            state.clipped = true;
        }
    }
    for (Transform* child : t.Children()) WalkFrom(*child, state, visit);
}

}  // namespace engine
