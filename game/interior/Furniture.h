#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
}

namespace game {

// One piece of a furniture set or environment: an overlap box for wall fitting and overlap
// tests, and the grow-in / shrink-away of the piece.
class Furniture : public engine::Component {
    ENGINE_COMPONENT(Furniture)
public:
    static constexpr float kScaleDuration = 0.3f;

    void Reflect(engine::FieldVisitor& v) override;

    // The box size with the multiplier applied, in local units.
    engine::Vec3 SizeOverlap() const { return _sizeOverlap * _sizeMultuplayer; }
    engine::Vec3 OffsetOverlap() const { return _offsetOverlap; }
    // The scale the piece grows back to; empty until its first SetActiveObject.
    const std::optional<engine::Vec3>& StartScale() const { return _startScale; }
    // A zero box keeps the piece out of wall fitting and overlap tests.
    bool HasOverlapBox() const { return SizeOverlap() != engine::Vec3(0); }

    // Colliders on these layers that touch the overlap box, except those on this piece's own
    // object (colliders on its children stay in).
    std::vector<engine::Collider*> GetOverlap(uint32_t layerMask) const;
    // True when the box touches anything on the layers. Hides this piece (disableSelf) or the
    // pieces it touches; at once, or by shrinking them away.
    bool CheckEnotherFurniture(bool disableSelf, bool instantDisable, uint32_t layerMask);
    // Grows the piece from nothing to its start scale, or shrinks it away and hides it, after
    // `delay` seconds of game time. A new call replaces one still under way.
    virtual void SetActiveObject(bool active, float delay);

    void SetSizeOverlap(const engine::Vec3& size) { _sizeOverlap = size; }
    void SetSizeMultuplayer(float factor) { _sizeMultuplayer = factor; }
    void SetOffsetOverlap(const engine::Vec3& offset) { _offsetOverlap = offset; }

private:
    void BeginScaleTween(bool active);
    void EndScaleTween(bool active);

    engine::Vec3 _sizeOverlap{0};
    float _sizeMultuplayer = 1;
    engine::Vec3 _offsetOverlap{0};
    std::optional<engine::Vec3> _startScale;

    // The change under way: its delayed start and its scale tween, and the body's kinematic
    // state from before the first of a run of overlapping changes.
    engine::Tween _pendingStart;
    engine::Tween _scaleTween;
    std::optional<bool> _bodyWasKinematic;
};

}  // namespace game
