/*
 * Forwards calls on a tween handle to the pool that stores the tween. A handle is a manager
 * reference plus a slot index and a generation; LivePool checks them before a call and returns
 * null when the manager is gone or the slot has moved on to another generation. The option setters
 * then skip the work and still return the handle, so a chain on an ended tween runs through
 * without effect.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/internal/TweenPool.h"

namespace engine {

using detail::TweenPool;

Tween::Tween(TweenManager* manager, uint32_t index, uint32_t generation)
    : _manager(manager), _handle{index, generation} {}

TweenManager* Tween::Manager() const {
    return _manager.Get();
}

bool Tween::IsActive() const {
    return LivePool() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenManager* manager = Manager();
    // A tween still waiting out its delay counts as playing, since only the paused flag is tested.
    const auto* h = manager ? manager->_pool->Find(_handle.index, _handle.generation) : nullptr;
    return h && !(h->flags & TweenPool::kPaused);
}

// Looks the tween up anew on each call and keeps no pointer, because a callback in between may
// have ended it.
TweenPool* Tween::LivePool() const {
    TweenManager* manager = Manager();
    return manager && manager->_pool->IsLive(_handle.index, _handle.generation)
               ? manager->_pool.get()
               : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenPool* pool = LivePool()) pool->SetEase(_handle.index, ease, nullptr);
    return *this;
}

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    if (TweenPool* pool = LivePool()) pool->SetEase(_handle.index, ease, &params);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenPool* pool = LivePool()) pool->SetLoops(_handle.index, count, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenPool* pool = LivePool()) pool->SetDelay(_handle.index, seconds);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool unscaled) {
    if (TweenPool* pool = LivePool()) pool->SetUpdate(_handle.index, type, unscaled);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    TweenManager* manager = Manager();
    // The pool sets phase and clock together, so the tween's present phase is read first and
    // passed back unchanged.
    if (const auto* h = manager ? manager->_pool->Find(_handle.index, _handle.generation) : nullptr)
        manager->_pool->SetUpdate(_handle.index, h->updateType, unscaled);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenPool* pool = LivePool()) pool->SetRelative(_handle.index, relative);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenPool* pool = LivePool()) pool->SetTarget(_handle.index, target);
    return *this;
}

// On an ended tween the callback is not stored; it is destroyed with the parameter.
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenPool* pool = LivePool())
        pool->SetHook(_handle.index, TweenPool::Hook::Update, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenPool* pool = LivePool())
        pool->SetHook(_handle.index, TweenPool::Hook::Complete, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    if (TweenPool* pool = LivePool())
        pool->SetHook(_handle.index, TweenPool::Hook::Kill, std::move(callback));
    return *this;
}

// Ending the tween changes its slot's generation, so a second Kill through this handle or a copy
// of it finds no live pool.
void Tween::Kill(bool complete) {
    if (TweenPool* pool = LivePool()) pool->Kill(_handle.index, complete);
}

void Tween::Pause() {
    if (TweenPool* pool = LivePool()) pool->SetPaused(_handle.index, true);
}

void Tween::Play() {
    if (TweenPool* pool = LivePool()) pool->SetPaused(_handle.index, false);
}

}  // namespace engine
