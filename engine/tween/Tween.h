#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class TweenManager;
namespace detail {
class TweenPool;
}
// Names a tween's slot in its manager.
using TweenHandle = Handle<struct TweenTag>;

// Callbacks of tweens and delayed calls; captures of a few pointers are stored without
// allocating.
using TweenCallback = InlineFunction<void()>;

// A handle to a tween or delayed call. It stays safe to use after the tween has ended, been
// killed or been recycled for another tween: it then reads as inactive and every call on it
// does nothing. Setters return the handle so that options chain.
class Tween {
public:
    Tween() = default;

    // Not yet ended: waiting out its delay, running or paused.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, const EaseParams& params);
    // count: passes in all (1 plays once, -1 repeats without end).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Only before the tween has begun; the delay runs once, before the first pass.
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(UpdateType type, bool unscaled = false);
    // Unscaled tweens run on real time, also while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    // The end value counts from the start value. Only before the tween has begun.
    Tween& SetRelative(bool relative = true);
    // Kill-by-target key and liveness: once the target is destroyed the tween ends silently.
    Tween& SetTarget(Object* target);

    Tween& OnUpdate(TweenCallback callback);    // after every change of the value
    Tween& OnComplete(TweenCallback callback);  // once, when the last pass ends or on Complete
    Tween& OnKill(TweenCallback callback);      // once, whenever it ends (after OnComplete)

    // Ends the tween where it is; with complete, it first jumps to its end (the end of the last
    // pass, or of the current one when it loops without end) and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool operator==(const Tween& other) const {
        return _manager == other._manager && _handle == other._handle;
    }

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation);
    TweenManager* Manager() const;
    // The manager's storage while this handle's tween lives; every option goes through it, so
    // that a handle whose tween has ended changes nothing.
    detail::TweenPool* LivePool() const;

    Ref<TweenManager> _manager;  // empty once the manager is gone
    TweenHandle _handle;
};

}  // namespace engine
