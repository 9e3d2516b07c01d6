#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its rect (its screen bounds when rotated), for drawing
// and for the pointer alike. The object's own graphic is drawn unclipped, unless hidden.
class Mask : public Component {
    ENGINE_COMPONENT(Mask)
public:
    void Reflect(FieldVisitor& v) override;

    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool v) { _showMaskGraphic = v; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
