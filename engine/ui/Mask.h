#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Clips everything below its object to its rect (its screen bounds when rotated), for drawing
// and for the pointer alike. The object's own graphic is drawn unclipped, unless hidden.
class Mask : public Component {
    ENGINE_COMPONENT(Mask)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const Mask& from, const ObjectRemap&) {
        _showMaskGraphic = from._showMaskGraphic;
    }

    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool v) {
        if (v != _showMaskGraphic) _showMaskGraphic = v, MarkCanvasChanged(*this);
    }

    void OnEnable() override { MarkCanvasChanged(*this); }
    void OnDisable() override { MarkCanvasChanged(*this); }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
