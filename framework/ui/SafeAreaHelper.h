#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace dravent {

// Fits a panel between the screen's safe-area edges once, at start, then removes itself: the
// panel is anchored to its parent's bottom edge, above the bottom inset and as high as the safe
// area, in the helper's own UI units. Its horizontal extent is left alone.
class SafeAreaHelper : public engine::Component {
    ENGINE_COMPONENT(SafeAreaHelper)
public:
    void Reflect(engine::FieldVisitor& v) override;

    void SetScreenRect(engine::RectTransform* rect) { _screenRect = rect; }
    // Refits when the screen size differs from the one last used.
    void CheckScreenSize();

    void OnCreate() override;
    void OnStart() override;

private:
    void Recalculate(const engine::Vec2i& screen, const engine::Rect& safeArea);

    engine::Ref<engine::RectTransform> _screenRect;
    engine::Ref<engine::RectTransform> _rt;
    engine::Vec2i _lastScreenSize{0, 0};
};

}  // namespace dravent
