#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

class RectTransform;

// The root of a UI tree drawn over the scene (a screen-space overlay). Its rect is sized to the
// screen in canvas units and scaled so that world units under it are screen pixels, origin at
// the bottom left. Canvases draw in ascending sort order (equal orders in the order they were
// enabled); a canvas inside another one draws as part of it.
class Canvas : public Component {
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

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortOrder = 0;
    CanvasScaler _scaler;
    float _scaleFactor = 1;
};

}  // namespace engine
