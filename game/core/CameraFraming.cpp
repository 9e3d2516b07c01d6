/*
 * Each late tick matches the camera group's footprint member to the current level's platform, then
 * refreshes its radius. _footprint remembers which platform was added, so a level change removes
 * the old member before adding the new one, and disabling the component removes it too.
 */
#include "game/core/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"

namespace game {

void CameraFraming::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_virtualCamera", _virtualCamera);
    engine::Field(v, "_playMargin", _playMargin);
    engine::Field(v, "_winMargin", _winMargin);
    engine::Field(v, "_footprintHeight", _footprintHeight);
}

float CameraFraming::FootprintRadius(const Level& level, bool won) const {
    const engine::Transform* platform = level.RotationPlatform();
    const auto* filter = platform ? platform->Owner().GetComponent<engine::MeshFilter>() : nullptr;
    const engine::Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return 0;
    // The mesh as the level places it: the platform's own scale grows in at the win.
    const engine::Vec3 scale = level.GetTransform().LossyScale();
    const engine::Vec3 extents = mesh->GetBounds().extents;
    const float across = std::max(std::abs(extents.x * scale.x), std::abs(extents.z * scale.z));
    // With extents x 2 and z 3 and a level scale of 0.5, across is 1.5, so the default margins
    // give 1.1 in play and 1.75 at a win. The clamp keeps a negative margin from pushing a small
    // platform's radius below zero.
    return std::max(0.0f, across + (won ? _winMargin : _playMargin));
}

void CameraFraming::Forget() {
    if (engine::VirtualCamera* camera = _virtualCamera.Get(); camera && _footprint)
        camera->RemoveGroupMember(*_footprint);
    // Cleared even if the camera is gone, so a later tick that has one adds the platform afresh.
    _footprint = nullptr;
}

void CameraFraming::OnDisable() {
    Forget();
}

void CameraFraming::OnLateTick() {
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (!camera) return;
    const Level* level = GameManager::CurrentLevel();
    engine::Transform* platform = level ? level->RotationPlatform() : nullptr;
    if (platform != _footprint.Get()) {
        Forget();
        // The radius of 0 only holds until SetGroupMemberRadius below sets the real one in the
        // same tick.
        if (platform) camera->AddGroupMember(*platform, 0, _footprintHeight);
        _footprint = platform;
    }
    if (!platform) return;
    // A current level means the game manager is there.
    const bool won = GameManager::Instance()->CurrentGameState() == Enums::GameStateType::Win;
    camera->SetGroupMemberRadius(*platform, FootprintRadius(*level, won), _footprintHeight);
}

}  // namespace game
