#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenValue.h"

namespace engine {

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
    size_t ActiveCount() const { return _activeCount; }

    // Bad arguments (negative durations, NaN values...) are reported here and replaced by safe
    // values. By default they go to stderr.
    void SetWarningSink(WarningSink sink) { _warn = std::move(sink); }
    // Room for this many tweens at once, so that the first frames do not allocate.
    void Reserve(size_t count);

private:
    friend class Tween;
    // By value: four floats travel in registers. The update's record has room for captures of
    // two pointers; larger setters live with the cold data and are reached through a hop.
    using SetterCall = void (*)(void* setter, TweenValue value);
    static constexpr size_t kSetterRoom = 16;
    static constexpr size_t kSetterAlign = 16;
    using WideSetter = InlineFunction<void(TweenValue)>;
    using Getter = InlineFunction<TweenValue()>;

    enum class Kind : uint8_t { Call, Linear, Rotation, Euler, Path };
    enum class State : uint8_t { Free, Pending, Running, Dead };
    // Read by the update every frame.
    enum Flag : uint8_t {
        kUnscaled = 1,
        kPaused = 2,
        kStarted = 4,
        kCustomEase = 8,
        kHasOnUpdate = 16,
        kBackwards = 32,  // this pass of a yoyo runs from the end to the start
        kTargeted = 64,
        kTimed = 128,  // passes take time (rate > 0)
    };
    // Read once, when the tween begins.
    enum StartFlag : uint8_t { kRelative = 1, kLiteral = 2, kFixedStart = 4 };
    enum class Hook : uint8_t { Update, Complete, Kill };
    // A lane names a run of tweens that a frame treats alike: kPlain while a frame needs nothing
    // but the setter (running, begun, component-wise, no hooks, target or custom easing), with
    // the phase and what such a frame reads besides; 0 otherwise.
    enum Lane : uint8_t {
        kPlain = 1,
        kLaneLate = 2,
        kLaneScalar = 4,
        kLaneUnscaled = 8,
        kLaneBackwards = 16,
    };

    // What the update reads for every tween every frame, and only reads: small, so that
    // walking many tweens streams little memory, and never written back by a plain frame.
    struct alignas(32) Hot {
        // The setter's callable, built in place: records never move, so it needs no move and
        // its clean-up (Cold::dropSetter) waits with the cold data.
        alignas(kSetterAlign) unsigned char setter[kSetterRoom];
        SetterCall set = nullptr;
        State state = State::Free;
        Kind kind = Kind::Call;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        UpdateType updateType = UpdateType::Normal;
        uint8_t flags = 0;
        uint8_t lane = 0;  // Lane flags
        // A float tween: its values are one lane, kept in the clock (the others are all 0).
        bool scalar = false;

        void Set(TweenValue value) { set(setter, value); }
    };
    static_assert(sizeof(Hot) == 32);
    // What a frame writes, and a float tween's values, which a frame reads with it.
    struct Clock {
        float share = 0;  // how much of the current pass has run, 0..1
        float rate = 0;   // 1 / the pass's duration; 0 for passes that take no time
        float start = 0;
        float change = 0;
    };
    // The values of the other tweens.
    struct Values {
        TweenValue start;   // Rotation: the start rotation; Path: the incremental offset
        TweenValue change;  // before the start: the end value as given; Rotation: the end
    };
    struct Cold {
        void (*dropSetter)(void* setter) = nullptr;  // none for trivial setters
        WideSetter wideSetter;
        Getter getter;
        TweenCallback onUpdate;
        TweenCallback onComplete;
        TweenCallback onKill;
        TweenCallback call;  // delayed calls
        EaseParams easeParams;
        TweenValue end;  // Linear: the exact end of a plain pass
        TweenPath path;
        Ref<Object> target;
        float delayLeft = 0;
        int32_t loops = 1;  // -1: without end
        int32_t pass = 0;
        uint8_t startFlags = 0;
        uint32_t generation = 1;
    };

    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    // The update's data of one chunk of slots, each kind of record packed together.
    struct Chunk {
        Hot hot[kChunkSize];
        Clock clock[kChunkSize];
        Values values[kChunkSize];
    };

    Hot& HotAt(uint32_t index) {
        return _chunks[index >> kChunkBits]->hot[index & (kChunkSize - 1)];
    }
    const Hot& HotAt(uint32_t index) const {
        return _chunks[index >> kChunkBits]->hot[index & (kChunkSize - 1)];
    }
    Clock& ClockAt(uint32_t index) {
        return _chunks[index >> kChunkBits]->clock[index & (kChunkSize - 1)];
    }
    const Clock& ClockAt(uint32_t index) const {
        return _chunks[index >> kChunkBits]->clock[index & (kChunkSize - 1)];
    }
    Values& ValuesAt(uint32_t index) {
        return _chunks[index >> kChunkBits]->values[index & (kChunkSize - 1)];
    }
    const Values& ValuesAt(uint32_t index) const {
        return _chunks[index >> kChunkBits]->values[index & (kChunkSize - 1)];
    }
    // Rotation: the start rotation; Path: the incremental offset.
    TweenValue StartOf(uint32_t index) const {
        return HotAt(index).scalar ? TweenValue::Of(ClockAt(index).start) : ValuesAt(index).start;
    }
    // Before the start: the end value as given; Rotation: the end.
    TweenValue ChangeOf(uint32_t index) const {
        return HotAt(index).scalar ? TweenValue::Of(ClockAt(index).change) : ValuesAt(index).change;
    }
    void SetStart(uint32_t index, const TweenValue& start) {
        if (HotAt(index).scalar)
            ClockAt(index).start = start.v[0];
        else
            ValuesAt(index).start = start;
    }
    void SetChange(uint32_t index, const TweenValue& change) {
        if (HotAt(index).scalar)
            ClockAt(index).change = change.v[0];
        else
            ValuesAt(index).change = change;
    }
    Cold& ColdAt(uint32_t index) { return _cold[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const Cold& ColdAt(uint32_t index) const {
        return _cold[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    // A new tween's index; the caller installs its setter.
    uint32_t Create(Kind kind, bool scalar, Getter getter, const TweenValue& end, float duration,
                    const char* where);
    template <class F>
    void Install(uint32_t index, F&& setter);
    uint32_t Allocate();
    void Free(uint32_t index);
    void DropSetter(uint32_t index);
    void AddChunk();
    Tween HandleOf(uint32_t index);
    void Warn(std::string_view where, const std::string& what);
    std::string Describe(uint32_t index) const;
    float CheckedSeconds(float seconds, const char* where, const char* what);

    // Through handles.
    bool IsLive(uint32_t index, uint32_t generation) const;
    Hot* Find(uint32_t index, uint32_t generation) {
        return IsLive(index, generation) ? &HotAt(index) : nullptr;
    }
    const Hot* Find(uint32_t index, uint32_t generation) const {
        return IsLive(index, generation) ? &HotAt(index) : nullptr;
    }
    void SetEase(uint32_t index, Ease ease, const EaseParams* params);
    void SetLoops(uint32_t index, int count, LoopType type);
    void SetDelay(uint32_t index, float seconds);
    void SetUpdate(uint32_t index, UpdateType type, bool unscaled);
    void SetRelative(uint32_t index, bool relative);
    void SetTarget(uint32_t index, Object* target);
    void SetPaused(uint32_t index, bool paused);
    void SetHook(uint32_t index, Hook hook, TweenCallback callback);
    void Kill(uint32_t index, bool complete);

    // The update.
    // One walk of a phase's list: tweens that stay are compacted in place at `kept`.
    struct Walk {
        uint32_t* ids;
        size_t count;
        size_t kept;
        std::vector<uint32_t>* other;  // the other phase's list
        float scaledDelta;
        float unscaledDelta;
        UpdateType type;
        uint8_t phase;  // kPlain and this phase's lane flag
    };
    // Plain tweens of one lane and easing in a row from position i, with the curve inlined;
    // returns the first position it left alone (another lane or easing, a slow step, the end).
    using PlainRun = size_t (*)(TweenManager& self, Walk& walk, size_t i);
    template <Ease E>
    static size_t RunPlain(TweenManager& self, Walk& walk, size_t i);
    // One run per easing, indexed by it.
    template <size_t... E>
    static constexpr std::array<PlainRun, sizeof...(E)> PlainRuns(std::index_sequence<E...>);
    // Keeps the tween at position i, hands it to the other phase, or frees it.
    void Settle(Walk& walk, size_t i, uint32_t index, const Hot& h);
    static void Relane(Hot& h);
    void SetFlag(Hot& h, uint8_t flag, bool on);
    void FlushPending(UpdateType type);
    void Step(uint32_t index, Hot& h, float delta);
    void Begin(uint32_t index, Hot& h);
    // The getter's value, or `fallback` with a warning when it is not a finite number.
    TweenValue ReadCurrent(uint32_t index, const TweenValue& fallback, const char* what,
                           const char* instead);
    void Apply(uint32_t index, Hot& h, float t);
    void AdvancePasses(uint32_t index, Hot& h, int32_t passes);
    void CompleteNow(uint32_t index, Hot& h);
    // Silent: no hooks (its target is gone). Killed: OnKill. Completed: OnComplete, OnKill.
    enum class Ending : uint8_t { Silent, Killed, Completed };
    void End(uint32_t index, Hot& h, Ending ending);
    static bool IsAlive(const Hot& h) {
        return h.state == State::Pending || h.state == State::Running;
    }
    bool TargetGone(uint32_t index, const Hot& h) const {
        return (h.flags & kTargeted) && !ColdAt(index).target.Get();
    }
    bool HasTarget(uint32_t index, const detail::LifeBlock* block) const {
        return (HotAt(index).flags & kTargeted) && ColdAt(index).target.LifeBlock() == block;
    }
    // Runs a hook; false when the tween has ended meanwhile (killed, or its target destroyed).
    bool RunHook(uint32_t index, Hot& h, TweenCallback Cold::*hook);
    // The per-value update: apply the value at t, then OnUpdate. False when the tween ended.
    bool ApplyAndNotify(uint32_t index, Hot& h, float t);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<std::unique_ptr<Cold[]>> _cold;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pending;
    std::vector<uint32_t> _lists[kUpdateTypeCount];
    size_t _activeCount = 0;
    bool _updating = false;
    const std::vector<uint32_t>* _walked = nullptr;  // the list the update is walking
    WarningSink _warn;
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
    constexpr Kind kind = std::is_same_v<V, Quat> ? Kind::Rotation : Kind::Linear;
    const uint32_t index =
        Create(kind, std::is_same_v<V, float>,
               Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::Of<V>(g()); }),
               TweenValue::Of<V>(end), duration, "TweenManager::To");
    Install(index, [s = std::forward<Set>(setter)](TweenValue v) mutable { s(v.As<V>()); });
    return HandleOf(index);
}

template <class Get, class Set>
Tween TweenManager::ToEuler(Get&& getter, Set&& setter, const Vec3& endDegrees, float duration,
                            RotateMode mode) {
    if (IsEmptyCallable(getter) || IsEmptyCallable(setter)) {
        Warn("TweenManager::ToEuler", "no getter or no setter was given; no tween started");
        return {};
    }
    const uint32_t index = Create(
        Kind::Euler, false,
        Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::OfQuat(g()); }),
        TweenValue::OfVec3(endDegrees), duration, "TweenManager::ToEuler");
    Install(index, [s = std::forward<Set>(setter)](TweenValue v) mutable { s(Euler(v.AsVec3())); });
    if (mode == RotateMode::Literal) ColdAt(index).startFlags |= kLiteral;
    return HandleOf(index);
}

template <class Get, class Set>
Tween TweenManager::ToPath(Get&& getter, Set&& setter, std::span<const Vec3> waypoints,
                           float duration, int resolution) {
    if (IsEmptyCallable(getter) || IsEmptyCallable(setter)) {
        Warn("TweenManager::ToPath", "no getter or no setter was given; no tween started");
        return {};
    }
    if (resolution < 1)
        Warn("TweenManager::ToPath",
             "path resolution " + std::to_string(resolution) + " is below 1; using 1");
    if (waypoints.empty())
        Warn("TweenManager::ToPath", "the path has no waypoints; the value stays where it is");
    const uint32_t index = Create(
        Kind::Path, false,
        Getter([g = std::forward<Get>(getter)]() mutable { return TweenValue::OfVec3(g()); }),
        TweenValue{}, duration, "TweenManager::ToPath");
    Install(index, [s = std::forward<Set>(setter)](TweenValue v) mutable { s(v.AsVec3()); });
    // Stored now with a stand-in start; the real start is read when the tween begins.
    bool finite = true;
    for (const Vec3& p : waypoints) finite = finite && TweenValue::OfVec3(p).IsFinite();
    if (finite)
        ColdAt(index).path.Build(vec3::Zero, waypoints);
    else
        Warn("TweenManager::ToPath", "a waypoint is not a finite number; the value stays put");
    return HandleOf(index);
}

template <class OnValue>
Tween TweenManager::VirtualFloat(float from, float to, float duration, OnValue&& onValue) {
    if (IsEmptyCallable(onValue)) {
        Warn("TweenManager::VirtualFloat", "no value callback was given; no tween started");
        return {};
    }
    if (!std::isfinite(from)) {
        Warn("TweenManager::VirtualFloat", "the start value is not a finite number; using 0");
        from = 0;
    }
    const uint32_t index = Create(Kind::Linear, true, Getter{}, TweenValue::Of(to), duration,
                                  "TweenManager::VirtualFloat");
    Install(index, [f = std::forward<OnValue>(onValue)](TweenValue v) mutable { f(v.v[0]); });
    SetStart(index, TweenValue::Of(from));
    ColdAt(index).startFlags |= kFixedStart;
    return HandleOf(index);
}

template <class F>
void TweenManager::Install(uint32_t index, F&& setter) {
    using Fn = std::remove_cvref_t<F>;
    if constexpr (sizeof(Fn) <= kSetterRoom && alignof(Fn) <= kSetterAlign) {
        Hot& h = HotAt(index);
        ::new (static_cast<void*>(h.setter)) Fn(std::forward<F>(setter));
        h.set = [](void* self, TweenValue v) { (*std::launder(static_cast<Fn*>(self)))(v); };
        if constexpr (!std::is_trivially_destructible_v<Fn>)
            ColdAt(index).dropSetter = [](void* self) {
                std::launder(static_cast<Fn*>(self))->~Fn();
            };
    } else {
        ColdAt(index).wideSetter = WideSetter(std::forward<F>(setter));
        Install(index, [this, index](TweenValue v) { ColdAt(index).wideSetter(v); });
    }
}

}  // namespace engine
