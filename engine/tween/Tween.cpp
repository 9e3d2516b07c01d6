#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager* manager, uint32_t index, uint32_t generation)
    : _manager(manager), _handle{index, generation} {}

TweenManager* Tween::Manager() const {
    return _manager.Get();
}

bool Tween::IsActive() const {
    const TweenManager* manager = Manager();
    return manager && manager->IsLive(_handle.index, _handle.generation);
}

bool Tween::IsPlaying() const {
    const TweenManager* manager = Manager();
    const auto* h = manager ? manager->Find(_handle.index, _handle.generation) : nullptr;
    return h && !(h->flags & TweenManager::kPaused);
}

TweenManager* Tween::LiveManager() const {
    TweenManager* manager = Manager();
    return manager && manager->IsLive(_handle.index, _handle.generation) ? manager : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* manager = LiveManager()) manager->SetEase(_handle.index, ease, nullptr);
    return *this;
}

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    if (TweenManager* manager = LiveManager()) manager->SetEase(_handle.index, ease, &params);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenManager* manager = LiveManager()) manager->SetLoops(_handle.index, count, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenManager* manager = LiveManager()) manager->SetDelay(_handle.index, seconds);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool unscaled) {
    if (TweenManager* manager = LiveManager()) manager->SetUpdate(_handle.index, type, unscaled);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    TweenManager* manager = Manager();
    if (const auto* h = manager ? manager->Find(_handle.index, _handle.generation) : nullptr)
        manager->SetUpdate(_handle.index, h->updateType, unscaled);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenManager* manager = LiveManager()) manager->SetRelative(_handle.index, relative);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenManager* manager = LiveManager()) manager->SetTarget(_handle.index, target);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenManager* manager = LiveManager())
        manager->SetHook(_handle.index, TweenManager::Hook::Update, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenManager* manager = LiveManager())
        manager->SetHook(_handle.index, TweenManager::Hook::Complete, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    if (TweenManager* manager = LiveManager())
        manager->SetHook(_handle.index, TweenManager::Hook::Kill, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenManager* manager = LiveManager()) manager->Kill(_handle.index, complete);
}

void Tween::Pause() {
    if (TweenManager* manager = LiveManager()) manager->SetPaused(_handle.index, true);
}

void Tween::Play() {
    if (TweenManager* manager = LiveManager()) manager->SetPaused(_handle.index, false);
}

}  // namespace engine
