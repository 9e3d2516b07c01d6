#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class Level;

// Keeps the current level's footprint in the game camera's framed group, so a wide level is in
// view whole however high the crane has climbed: a flat member on the level's turntable, as
// wide as the turntable (the widest part of a level) plus a margin. In play the margin may be
// negative, for the house and its garden stand well inside the rim; at a win the whole turntable
// is framed. Runs in the late phase, before the virtual camera places itself.
class CameraFraming : public engine::Component {
    ENGINE_COMPONENT(CameraFraming)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnLateTick() override;
    void OnDisable() override;

    // How far the footprint reaches from the level's centre in play or at a win; 0 for a level
    // without a turntable.
    float FootprintRadius(const Level& level, bool won) const;

private:
    void Forget();

    engine::Ref<engine::VirtualCamera> _virtualCamera;
    float _playMargin = -0.4f;
    float _winMargin = 0.25f;
    float _footprintHeight = 0.3f;  // the member's vertical half extent: the ground, not a cube
    engine::Ref<engine::Transform> _footprint;  // the member this component added
};

}  // namespace game
