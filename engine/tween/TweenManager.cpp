/*
 * Puts a non-template layer between TweenManager's templates and the pool that holds the tweens. A
 * start runs in two steps: a Start method takes a slot and returns the room in its record, then
 * Install builds the setter there and SetterBuilt or InstallWide registers it and makes the
 * handle. Delayed calls have no setter and get their handle at once. The remaining methods mostly
 * pass straight through to the pool.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/internal/TweenPool.h"

namespace engine {

using detail::TweenPool;

TweenManager::TweenManager() : Object("TweenManager"), _pool(std::make_unique<TweenPool>()) {}

TweenManager::~TweenManager() {
    // Before the tweens' callbacks are destroyed, so that nothing they hold can reach us.
    SeverHandles();
    _pool.reset();
}

// Rotations get a kind of their own because they are slerped; floats and vectors share Linear,
// where `scalar` marks the single floats. `where` names the public method in warnings.
TweenManager::Slot TweenManager::StartValue(bool rotation, bool scalar, Getter&& getter,
                                            const TweenValue& end, float duration,
                                            const char* where) {
    const uint32_t index =
        _pool->StartValue(rotation ? TweenPool::Kind::Rotation : TweenPool::Kind::Linear, scalar,
                          std::move(getter), end, duration, where);
    return {index, _pool->SetterRoom(index)};
}

TweenManager::Slot TweenManager::StartEuler(Getter&& getter, const Vec3& endDegrees,
                                            float duration, RotateMode mode) {
    const uint32_t index = _pool->StartEuler(std::move(getter), endDegrees, duration, mode);
    return {index, _pool->SetterRoom(index)};
}

TweenManager::Slot TweenManager::StartPath(Getter&& getter, std::span<const Vec3> waypoints,
                                           float duration, int resolution) {
    const uint32_t index = _pool->StartPath(std::move(getter), waypoints, duration, resolution);
    return {index, _pool->SetterRoom(index)};
}

TweenManager::Slot TweenManager::StartVirtualFloat(float from, float to, float duration) {
    const uint32_t index = _pool->StartVirtualFloat(from, to, duration);
    return {index, _pool->SetterRoom(index)};
}

// The generation is read after the slot was taken, so the handle matches this tween and goes stale
// when the tween ends and the pool raises it.
Tween TweenManager::SetterBuilt(uint32_t index, SetterCall call, SetterDrop drop) {
    _pool->SetterBuilt(index, call, drop);
    return Tween(this, index, _pool->GenerationOf(index));
}

// Install comes here for setters over 16 bytes or with a stricter alignment than the record's
// room.
Tween TweenManager::InstallWide(uint32_t index, WideSetter setter) {
    _pool->InstallWide(index, std::move(setter));
    return Tween(this, index, _pool->GenerationOf(index));
}

Tween TweenManager::DelayedCall(float seconds, TweenCallback callback, bool unscaled) {
    // The handle returned here has no manager, so options chained to it do nothing.
    if (!callback) {
        Warn("TweenManager::DelayedCall", "no callback was given; nothing scheduled");
        return {};
    }
    const uint32_t index = _pool->StartCall(seconds, std::move(callback), unscaled);
    return Tween(this, index, _pool->GenerationOf(index));
}

void TweenManager::Update(UpdateType type, float scaledDelta, float unscaledDelta) {
    _pool->Update(type, scaledDelta, unscaledDelta);
}

int TweenManager::KillAll(const Object& target, bool complete) {
    return _pool->KillAll(target, complete);
}

int TweenManager::KillAll(bool complete) {
    return _pool->KillAll(complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    return _pool->IsTweening(target);
}

size_t TweenManager::ActiveCount() const {
    return _pool->ActiveCount();
}

void TweenManager::SetWarningSink(WarningSink sink) {
    _pool->SetWarningSink(std::move(sink));
}

void TweenManager::Reserve(size_t count) {
    _pool->Reserve(count);
}

void TweenManager::Warn(std::string_view where, const std::string& what) {
    _pool->Warn(where, what);
}

}  // namespace engine
