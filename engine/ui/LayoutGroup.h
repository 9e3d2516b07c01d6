#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LinearLayout.h"

namespace engine {

class RectTransform;

// Places its object's active children in a row or a column (see LinearLayout). The UI runs
// Apply for every active group once a frame, parents before children, before drawing.
class LayoutGroup : public Component {
public:
    void Reflect(FieldVisitor& v) override;

    const LinearLayoutSettings& Settings() const { return _settings; }
    // The axis is the group's own and stays.
    void SetSettings(const LinearLayoutSettings& settings);
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit LayoutGroup(RectAxis axis) { _settings.axis = axis; }

private:
    LinearLayoutSettings _settings;
    std::vector<RectTransform*> _children;
    std::vector<Vec2> _sizes;
    std::vector<Rect> _rects;
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LayoutGroup(RectAxis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LayoutGroup(RectAxis::Vertical) {}
};

}  // namespace engine
