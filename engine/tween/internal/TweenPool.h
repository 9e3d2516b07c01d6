#pragma once
// The tween manager's storage and its update: the records' layout, kept out of the public face
// so that includers neither see nor depend on it.
#include <array>
#include <cstdint>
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
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

class TweenPool {
public:
    using Getter = TweenManager::Getter;
    using WideSetter = TweenManager::WideSetter;
    using SetterCall = TweenManager::SetterCall;
    using SetterDrop = TweenManager::SetterDrop;
    static constexpr size_t kSetterRoom = TweenManager::kSetterRoom;
    static constexpr size_t kSetterAlign = TweenManager::kSetterAlign;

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
        SetterDrop dropSetter = nullptr;  // none for trivial setters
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

    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // The manager's face, one for one.
    uint32_t StartValue(Kind kind, bool scalar, Getter&& getter, const TweenValue& end,
                        float duration, const char* where) {
        return Create(kind, scalar, std::move(getter), end, duration, where);
    }
    uint32_t StartEuler(Getter&& getter, const Vec3& endDegrees, float duration, RotateMode mode);
    uint32_t StartPath(Getter&& getter, std::span<const Vec3> waypoints, float duration,
                       int resolution);
    uint32_t StartVirtualFloat(float from, float to, float duration);
    uint32_t StartCall(float seconds, TweenCallback&& callback, bool unscaled);
    void* SetterRoom(uint32_t index) { return HotAt(index).setter; }
    void SetterBuilt(uint32_t index, SetterCall call, SetterDrop drop) {
        HotAt(index).set = call;
        ColdAt(index).dropSetter = drop;
    }
    void InstallWide(uint32_t index, WideSetter setter);
    uint32_t GenerationOf(uint32_t index) const { return ColdAt(index).generation; }
    void Update(UpdateType type, float scaledDelta, float unscaledDelta);
    int KillAll(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    size_t ActiveCount() const { return _activeCount; }
    void SetWarningSink(TweenManager::WarningSink sink) { _warn = std::move(sink); }
    void Reserve(size_t count);
    void Warn(std::string_view where, const std::string& what);

    // Through handles.
    bool IsLive(uint32_t index, uint32_t generation) const;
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

private:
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
    uint32_t Create(Kind kind, bool scalar, Getter&& getter, const TweenValue& end,
                    float duration, const char* where);
    uint32_t Allocate();
    void Free(uint32_t index);
    void DropSetter(uint32_t index);
    void AddChunk();
    std::string Describe(uint32_t index) const;
    float CheckedSeconds(float seconds, const char* where, const char* what);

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
    using PlainRun = size_t (*)(TweenPool& self, Walk& walk, size_t i);
    template <Ease E>
    static size_t RunPlain(TweenPool& self, Walk& walk, size_t i);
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
    TweenManager::WarningSink _warn;
};

}  // namespace engine::detail
