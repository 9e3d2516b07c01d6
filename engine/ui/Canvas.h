#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RectTransform;
class Transform;

// The root of a UI tree drawn over the scene (a screen-space overlay). Its rect is sized to the
// screen in canvas units and scaled so that world units under it are screen pixels, origin at
// the bottom left. Canvases draw in ascending sort order (equal orders in the order they were
// enabled); a canvas inside another one draws as part of it.
class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    void Reflect(FieldVisitor& v) override;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);
    CanvasScaler& Scaler() { return _scaler; }
    const CanvasScaler& Scaler() const { return _scaler; }
    // Screen pixels per canvas unit, as of the last fit.
    float ScaleFactor() const { return _scaleFactor; }
    // The canvas's own rect transform; nullptr when the object has a plain transform.
    RectTransform* GetRectTransform() const;
    // Whether this canvas is a root: no canvas above it.
    bool IsRoot() const;

    // Sizes and places the canvas's rect for a screen; cheap when nothing changed.
    void FitToScreen(const Vec2& screenSize);

    // Something under the canvas changed: it lays out and builds its draw list again in the
    // next frame. A canvas in which nothing changed does neither.
    void MarkChanged() { _changed = true; }
    bool Changed() const { return _changed; }
    // How often it has laid itself out and built its draw list.
    uint64_t LayoutPasses() const { return _layoutPasses; }
    uint64_t DrawListBuilds() const { return _drawListBuilds; }
    // Its own triangles as of its last build (a root canvas's, nested canvases included).
    const UiDrawList& OwnDrawList() const { return _drawList; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int _sortOrder = 0;
    bool _changed = true;
    uint64_t _layoutPasses = 0;
    uint64_t _drawListBuilds = 0;
    UiDrawList _drawList;
    CanvasScaler _scaler;
    float _scaleFactor = 1;
};

// The root canvas that draws `t`, or nullptr when it is under none.
Canvas* RootCanvasOf(const Transform& t);
// Marks the root canvas above the component's object changed.
void MarkCanvasChanged(const Component& component);

}  // namespace engine
