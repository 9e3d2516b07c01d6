#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace detail {
class TweenPool;
}

// Owns every tween and delayed call, in pooled storage: after warm-up, starting a tween and
// running a frame allocate nothing (as long as callbacks capture no more than a few pointers).
// Tweens start from the value the getter reads when their delay has run out, and reach the end
// value through the setter. Main thread only.
class TweenManager : public Object {
public:
    using WarningSink = std::function<void(std::string_view)>;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // From the getter's value to `end` over `duration` seconds. Quaternions turn the short way.
    template <Tweenable V, class Get, class Set>
    Tween To(Get&& getter, Set&& setter, const V& end, float duration);
    // A rotation to Euler angles (degrees), each axis interpolated.
    template <class Get, class Set>
    Tween ToEuler(Get&& getter, Set&& setter, const Vec3& endDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest);
    // Along straight segments from the getter's position through the waypoints, at constant
    // speed. `resolution` (at least 1) is the sampling of curved paths; straight segments are
    // exact and do not use it.
    template <class Get, class Set>
    Tween ToPath(Get&& getter, Set&& setter, std::span<const Vec3> waypoints, float duration,
                 int resolution = 10);
    // A bare float from `from` to `to`, reported to onValue at every update.
    template <class OnValue>
    Tween VirtualFloat(float from, float to, float duration, OnValue&& onValue);
    // Runs the callback after `seconds` (each pass, when it loops).
    Tween DelayedCall(float seconds, TweenCallback callback, bool unscaled = false);

    // Advances the tweens of one phase. Tweens started during the call first run in the next
    // call of their phase; completions run in the order the tweens were started.
    void Update(UpdateType type, float scaledDelta, float unscaledDelta);

    // Every tween whose target is `target`; returns how many were ended.
    int KillAll(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    size_t ActiveCount() const;

    // Bad arguments (negative durations, NaN values...) are reported here and replaced by safe
    // values. By default they go to stderr.
    void SetWarningSink(WarningSink sink);
    // Room for this many tweens at once, so that the first frames do not allocate.
    void Reserve(size_t count);

private:
    friend class Tween;
    friend class detail::TweenPool;
    using Getter = InlineFunction<TweenValue()>;
    using WideSetter = InlineFunction<void(TweenValue)>;
    // By value: four floats travel in registers. A tween's record has room for a setter that
    // captures two pointers; larger setters live elsewhere and are reached through a hop.
    using SetterCall = void (*)(void* setter, TweenValue value);
    using SetterDrop = void (*)(void* setter);
    static constexpr size_t kSetterRoom = 16;
    static constexpr size_t kSetterAlign = 16;

    // A new tween's slot and the room in its record where Install builds the setter.
    struct Slot {
        uint32_t index;
        void* setterRoom;
    };
    // The templates' non-template halves: they check the arguments and take a slot.
    Slot StartValue(bool rotation, bool scalar, Getter&& getter, const TweenValue& end,
                    float duration, const char* where);
    Slot StartEuler(Getter&& getter, const Vec3& endDegrees, float duration, RotateMode mode);
    Slot StartPath(Getter&& getter, std::span<const Vec3> waypoints, float duration,
                   int resolution);
    Slot StartVirtualFloat(float from, float to, float duration);
    template <class F>
    Tween Install(Slot slot, F&& setter);
    Tween SetterBuilt(uint32_t index, SetterCall call, SetterDrop drop);
    Tween InstallWide(uint32_t index, WideSetter setter);
    void Warn(std::string_view where, const std::string& what);

    std::unique_ptr<detail::TweenPool> _pool;
};

template <class F>
bool IsEmptyCallable(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>)
        return !static_cast<bool>(f);
    else
        return false;
}

template <Tweenable V, class Get, class Set>
Tween TweenManager::To(Get&& getter, Set&& setter, const V& end, float duration) {
    if (IsEmptyCallable(getter) || IsEmptyCallable(setter)) {
        Warn("TweenManager::To", "no getter or no setter was given; no tween started");
        return {};
    }
    const Slot slot = StartValue(
        std::is_same_v<V, Quat>, std::is_same_v<V, float>,
        Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::Of<V>(g()); }),
        TweenValue::Of<V>(end), duration, "TweenManager::To");
    return Install(slot, [s = std::forward<Set>(setter)](TweenValue v) mutable { s(v.As<V>()); });
}

template <class Get, class Set>
Tween TweenManager::ToEuler(Get&& getter, Set&& setter, const Vec3& endDegrees, float duration,
                            RotateMode mode) {
    if (IsEmptyCallable(getter) || IsEmptyCallable(setter)) {
        Warn("TweenManager::ToEuler", "no getter or no setter was given; no tween started");
        return {};
    }
    const Slot slot = StartEuler(
        Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::OfQuat(g()); }),
        endDegrees, duration, mode);
    return Install(slot,
                   [s = std::forward<Set>(setter)](TweenValue v) mutable { s(Euler(v.AsVec3())); });
}

template <class Get, class Set>
Tween TweenManager::ToPath(Get&& getter, Set&& setter, std::span<const Vec3> waypoints,
                           float duration, int resolution) {
    if (IsEmptyCallable(getter) || IsEmptyCallable(setter)) {
        Warn("TweenManager::ToPath", "no getter or no setter was given; no tween started");
        return {};
    }
    const Slot slot = StartPath(
        Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::OfVec3(g()); }),
        waypoints, duration, resolution);
    return Install(slot, [s = std::forward<Set>(setter)](TweenValue v) mutable { s(v.AsVec3()); });
}

template <class OnValue>
Tween TweenManager::VirtualFloat(float from, float to, float duration, OnValue&& onValue) {
    if (IsEmptyCallable(onValue)) {
        Warn("TweenManager::VirtualFloat", "no value callback was given; no tween started");
        return {};
    }
    const Slot slot = StartVirtualFloat(from, to, duration);
    return Install(slot, [f = std::forward<OnValue>(onValue)](TweenValue v) mutable { f(v.v[0]); });
}

template <class F>
Tween TweenManager::Install(Slot slot, F&& setter) {
    using Fn = std::remove_cvref_t<F>;
    if constexpr (sizeof(Fn) <= kSetterRoom && alignof(Fn) <= kSetterAlign) {
        ::new (slot.setterRoom) Fn(std::forward<F>(setter));
        SetterDrop drop = nullptr;
        if constexpr (!std::is_trivially_destructible_v<Fn>)
            drop = [](void* self) { std::launder(static_cast<Fn*>(self))->~Fn(); };
        return SetterBuilt(
            slot.index,
            [](void* self, TweenValue v) { (*std::launder(static_cast<Fn*>(self)))(v); }, drop);
    } else {
        return InstallWide(slot.index, WideSetter(std::forward<F>(setter)));
    }
}

}  // namespace engine
