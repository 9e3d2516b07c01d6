/*
 * Stores tweens in chunks of records addressed by index and advances them one frame phase at a
 * time. Create takes a slot, which waits in the pending list until FlushPending moves it to its
 * phase's list; Begin reads the start value in its first step. Update walks that list, sending
 * plain mid-pass tweens through RunPlain and others through Step, and then keeps, moves or frees
 * each slot. Ending a tween only marks it dead and raises its generation; the slot is freed when
 * an update next reaches it, so callbacks may end tweens during the walk.
 */
#include "engine/tween/internal/TweenPool.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/tween/EaseCurves.h"

namespace engine::detail {

namespace {

constexpr int32_t kParityWrap = 1 << 30;  // even, so wrapping keeps a yoyo's direction

// Returns a + b * scale. A scale of -1 gives a difference, and a pass count moves a value on by
// that many passes.
TweenValue Plus(const TweenValue& a, const TweenValue& b, float scale) {
    TweenValue out;
    out.v = a.v + b.v * scale;
    return out;
}

// Keeps the start angles of incremental loops from growing without end, which would cost float
// precision. A start of 350 with a change of 30 goes on at 20 instead of 380, the same rotation
// once turned into a quaternion.
Vec3 WrapDegrees(const Vec3& angles) {
    return {Repeat(angles.x, 360), Repeat(angles.y, 360), Repeat(angles.z, 360)};
}

}  // namespace

TweenPool::TweenPool()
    : _warn([](std::string_view message) {
          // A string_view need not end in a null character, so the length is passed along with the
          // data.
          std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
      }) {}

TweenPool::~TweenPool() {
    // Setters are built by placement new in raw room, so their destructors run only through
    // DropSetter. All slots are visited, whatever their state; those without a drop function are
    // only reset.
    for (uint32_t index = 0; index < _chunks.size() * kChunkSize; ++index) DropSetter(index);
}

// The drop pointer is taken out before it is called, so a second call for the same slot finds null
// and the setter is destroyed once only.
void TweenPool::DropSetter(uint32_t index) {
    Hot& h = HotAt(index);
    h.set = nullptr;
    if (auto drop = std::exchange(ColdAt(index).dropSetter, nullptr)) drop(h.setter);
}

void TweenPool::Reserve(size_t count) {
    while (_chunks.size() * kChunkSize < count) AddChunk();
}

void TweenPool::AddChunk() {
    const auto base = static_cast<uint32_t>(_chunks.size() * kChunkSize);
    // Each chunk is an allocation of its own, so records stay put when the pool grows. References
    // such as `Hot& h` therefore remain valid across a callback that starts more tweens.
    _chunks.push_back(std::make_unique<Chunk>());
    _cold.push_back(std::make_unique<Cold[]>(kChunkSize));
    // Every list holds each slot at most once, so reserving for all of them now means the
    // update never allocates.
    const size_t capacity = base + kChunkSize;
    _free.reserve(capacity);
    _pending.reserve(capacity);
    // Except the list the update is walking (a setter can start tweens): it must not move, and
    // never grows during the walk; the update reserves it once the walk is done.
    for (auto& list : _lists)
        if (&list != _walked) list.reserve(capacity);
    // Low indices first, under the ones still free: tweens started together then lie side by
    // side in memory, in the order the update walks them.
    _free.insert(_free.begin(), kChunkSize, 0);
    // Allocate takes from the back, hence the descending order: if a chunk held four slots, the
    // first would be stored as 3, 2, 1, 0 and slot 0 handed out first.
    for (uint32_t i = 0; i < kChunkSize; ++i) _free[i] = base + kChunkSize - 1 - i;
}

// Resets the plain data of a slot and leaves its callbacks alone, which Free has already emptied.
// The generation is not reset either: End raised it, and starting over would let handles to the
// slot's former tween match again.
uint32_t TweenPool::Allocate() {
    if (_free.empty()) AddChunk();
    const uint32_t index = _free.back();
    _free.pop_back();
    Hot& h = HotAt(index);
    h.scalar = false;
    ClockAt(index) = {};
    ValuesAt(index) = {};
    h.state = State::Pending;
    h.kind = Kind::Call;
    h.ease = kDefaultEase;
    h.loopType = LoopType::Restart;
    h.updateType = UpdateType::Normal;
    h.flags = 0;
    h.lane = 0;
    Cold& c = ColdAt(index);
    c.easeParams = {};
    c.end = {};
    c.delayLeft = 0;
    c.loops = 1;
    c.pass = 0;
    c.startFlags = 0;
    ++_activeCount;
    // New slots join the pending list even during an update, so the list being walked does not
    // grow.
    _pending.push_back(index);
    return index;
}

void TweenPool::Free(uint32_t index) {
    Hot& h = HotAt(index);
    Cold& c = ColdAt(index);
    h.state = State::Free;
    h.lane = 0;
    DropSetter(index);
    c.wideSetter.Reset();
    c.target.Reset();
    c.getter.Reset();
    c.onUpdate.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    c.call.Reset();
    c.path.Clear();
    // Comes last: destroying the captures above can run foreign code, and if that starts a tween
    // it must not be given this half-cleared slot.
    _free.push_back(index);
}

void TweenPool::Warn(std::string_view where, const std::string& what) {
    if (_warn) _warn(std::string(where) + ": " + what);
}

std::string TweenPool::Describe(uint32_t index) const {
    // Indexed by Kind, so the names must stay in the order of that enum. Both ways of turning, by
    // quaternion and by Euler angles, read the same in messages.
    static constexpr const char* kKinds[] = {"delayed call", "tween", "rotation tween",
                                             "rotation tween", "path tween"};
    std::string text = kKinds[static_cast<int>(HotAt(index).kind)];
    if (const Object* target = ColdAt(index).target.Get()) text += " of '" + target->Name() + "'";
    return text;
}

// NaN and infinity fail the first test, negative numbers the second. A duration replaced by 0
// gives a tween that ends its pass in its first step.
float TweenPool::CheckedSeconds(float seconds, const char* where, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Warn(where, std::string(what) + " " + std::to_string(seconds) +
                    " s is negative or not a finite number; using 0");
    return 0;
}

// The common start of every kind: checks the duration and end value, takes a slot and stores what
// Begin needs. The callers add the settings of their kind afterwards, since Allocate clears the
// record.
uint32_t TweenPool::Create(Kind kind, bool scalar, Getter&& getter, const TweenValue& end,
                              float duration, const char* where) {
    duration = CheckedSeconds(duration, where, "duration");
    TweenValue target = end;
    bool relative = false;
    if (!target.IsFinite()) {
        Warn(where, "the end value is not a finite number; the value stays where it is");
        // A relative change of nothing: zero for values, the identity for rotations. Begin adds it
        // to whatever the getter reads, so the value holds still while the callbacks keep their
        // timing.
        target = kind == Kind::Rotation ? TweenValue::OfQuat(kIdentity) : TweenValue{};
        relative = true;
    } else if (kind == Kind::Rotation) {
        target = TweenValue::OfQuat(Normalize(target.AsQuat()));
    }
    const uint32_t index = Allocate();
    Hot& h = HotAt(index);
    h.kind = kind;
    h.scalar = scalar;
    // Until Begin runs, the change field holds the requested end value; Begin turns it into a
    // difference where the kind needs one.
    SetChange(index, target);
    // The rate is the share of a pass covered per second: 0.5 s gives 2, so a frame of 0.1 s adds
    // 0.2. Rate 0 stands for a pass without length, which would otherwise divide by zero.
    ClockAt(index).rate = duration > 0 ? 1 / duration : 0;
    if (duration > 0) h.flags |= kTimed;
    Cold& c = ColdAt(index);
    if (relative) c.startFlags |= kRelative;
    c.getter = std::move(getter);
    return index;
}

uint32_t TweenPool::StartEuler(Getter&& getter, const Vec3& endDegrees, float duration,
                              RotateMode mode) {
    const uint32_t index = Create(Kind::Euler, false, std::move(getter),
                                  TweenValue::OfVec3(endDegrees), duration, "TweenManager::ToEuler");
    if (mode == RotateMode::Literal) ColdAt(index).startFlags |= kLiteral;
    return index;
}

uint32_t TweenPool::StartPath(Getter&& getter, std::span<const Vec3> waypoints, float duration,
                             int resolution) {
    if (resolution < 1)
        Warn("TweenManager::ToPath",
             "path resolution " + std::to_string(resolution) + " is below 1; using 1");
    if (waypoints.empty())
        Warn("TweenManager::ToPath", "the path has no waypoints; the value stays where it is");
    const uint32_t index = Create(Kind::Path, false, std::move(getter), TweenValue{}, duration,
                                  "TweenManager::ToPath");
    // Stored now with a stand-in start; the real start is read when the tween begins.
    bool finite = true;
    for (const Vec3& p : waypoints) finite = finite && TweenValue::OfVec3(p).IsFinite();
    // When Build is skipped the path stays empty. Rebase then gives it the start as its only
    // point, and At returns that point for every share.
    if (finite)
        ColdAt(index).path.Build(vec3::Zero, waypoints);
    else
        Warn("TweenManager::ToPath", "a waypoint is not a finite number; the value stays put");
    return index;
}

uint32_t TweenPool::StartVirtualFloat(float from, float to, float duration) {
    if (!std::isfinite(from)) {
        Warn("TweenManager::VirtualFloat", "the start value is not a finite number; using 0");
        from = 0;
    }
    const uint32_t index = Create(Kind::Linear, true, Getter{}, TweenValue::Of(to), duration,
                                  "TweenManager::VirtualFloat");
    SetStart(index, TweenValue::Of(from));
    // Tells Begin to use the stored start. Without it Begin would call the getter, which is empty
    // here.
    ColdAt(index).startFlags |= kFixedStart;
    return index;
}

// The seconds become the length of a pass and not a delay, so loops repeat them: 2 s with three
// loops fires at 2, 4 and 6 s. A delay set on top is waited out once before that.
uint32_t TweenPool::StartCall(float seconds, TweenCallback&& callback, bool unscaled) {
    const uint32_t index =
        Create(Kind::Call, false, Getter{}, TweenValue{}, seconds, "TweenManager::DelayedCall");
    Hot& h = HotAt(index);
    h.ease = Ease::Linear;
    if (unscaled) h.flags |= kUnscaled;
    ColdAt(index).call = std::move(callback);
    return index;
}

void TweenPool::InstallWide(uint32_t index, WideSetter setter) {
    ColdAt(index).wideSetter = std::move(setter);
    // The record's setter is a hop to the wide one: a pointer and an index, so it fits.
    struct Hop {
        TweenPool* pool;
        uint32_t index;
        void operator()(TweenValue v) const { pool->ColdAt(index).wideSetter(v); }
    };
    // The hop needs no drop function because it owns nothing; the wide setter itself lives in the
    // cold record and is destroyed by Free.
    static_assert(sizeof(Hop) <= kSetterRoom && std::is_trivially_destructible_v<Hop>);
    ::new (SetterRoom(index)) Hop{this, index};
    SetterBuilt(
        index, [](void* self, TweenValue v) { (*std::launder(static_cast<Hop*>(self)))(v); },
        nullptr);
}

// Handles.

bool TweenPool::IsLive(uint32_t index, uint32_t generation) const {
    // Generation 0 belongs to empty handles, and the bounds test must come before the records are
    // touched. A handle to an ended tween already fails at the generation, which End has raised.
    if (generation == 0 || index >= _chunks.size() * kChunkSize) return false;
    if (ColdAt(index).generation != generation) return false;
    return IsAlive(HotAt(index));
}

void TweenPool::SetEase(uint32_t index, Ease ease, const EaseParams* params) {
    Hot& h = HotAt(index);
    h.ease = ease;
    Relane(h);
    // Without parameters, those set earlier and their flag stay in force. Parameters equal to the
    // defaults clear the flag, which lets the tween use the plain path again.
    if (!params) return;
    ColdAt(index).easeParams = *params;
    SetFlag(h, kCustomEase, !(*params == EaseParams{}));
}

// The lane is derived from the flags, so it has to be worked out again after each change; a stale
// lane would let RunPlain skip a pause or a hook.
void TweenPool::SetFlag(Hot& h, uint8_t flag, bool on) {
    if (on)
        h.flags |= flag;
    else
        h.flags &= ~flag;
    Relane(h);
}

// Sums up in one byte whether RunPlain may advance the tween and how, so that a single comparison
// finds tweens that can share a run. Lane 0 means that Step has to do it. It depends on state,
// flags, kind, ease, phase and scalar, so code that changes one of these on a running tween must
// call this afterwards.
void TweenPool::Relane(Hot& h) {
    constexpr uint8_t kNeedsFullStep = kPaused | kCustomEase | kHasOnUpdate | kTargeted;
    // The plain path only computes a value and calls the setter. Tweens with a target need a
    // liveness test at each step and so stay out, as do the transform tweens, which set one. The
    // ease must lie below kEaseCount because it indexes the table of runs.
    const bool plain = h.state == State::Running && (h.flags & kStarted) &&
                       !(h.flags & kNeedsFullStep) &&
                       (h.kind == Kind::Linear || h.kind == Kind::Euler) && (h.flags & kTimed) &&
                       static_cast<int>(h.ease) < kEaseCount;
    if (!plain) {
        h.lane = 0;
        return;
    }
    h.lane = kPlain;
    if (h.updateType == UpdateType::Late) h.lane |= kLaneLate;
    if (h.scalar) h.lane |= kLaneScalar;
    if (h.flags & kUnscaled) h.lane |= kLaneUnscaled;
    if (h.flags & kBackwards) h.lane |= kLaneBackwards;
}

void TweenPool::SetTarget(uint32_t index, Object* target) {
    ColdAt(index).target = target;
    // The flag records that a target was given and stays on when that object is destroyed later;
    // passing null takes it off.
    SetFlag(HotAt(index), kTargeted, target != nullptr);
}

void TweenPool::SetPaused(uint32_t index, bool paused) {
    SetFlag(HotAt(index), kPaused, paused);
}

void TweenPool::SetLoops(uint32_t index, int count, LoopType type) {
    // A count of 0 silently becomes 1, while anything below -1 warns and becomes 1.
    if (count == 0) count = 1;
    if (count < -1) {
        Warn("Tween::SetLoops",
             "loop count " + std::to_string(count) + " is below -1; playing once");
        count = 1;
    }
    Hot& h = HotAt(index);
    Cold& c = ColdAt(index);
    c.loops = count;
    h.loopType = type;
    // Passes already done count towards the direction: switching to Yoyo during the second pass
    // (c.pass is 1) turns that pass backwards at once.
    SetFlag(h, kBackwards, type == LoopType::Yoyo && (c.pass & 1));
}

void TweenPool::SetDelay(uint32_t index, float seconds) {
    Hot& h = HotAt(index);
    if (h.flags & kStarted) {
        Warn("Tween::SetDelay", "the tween has already begun; the delay is ignored");
        return;
    }
    ColdAt(index).delayLeft = CheckedSeconds(seconds, "Tween::SetDelay", "delay");
}

void TweenPool::SetUpdate(uint32_t index, UpdateType type, bool unscaled) {
    // A running tween in the other phase's list moves over at that list's next update.
    Hot& h = HotAt(index);
    // Set before SetFlag, whose Relane copies the phase into the lane.
    h.updateType = type;
    SetFlag(h, kUnscaled, unscaled);
}

void TweenPool::SetRelative(uint32_t index, bool relative) {
    if (HotAt(index).flags & kStarted) {
        Warn("Tween::SetRelative", "the tween has already begun; the setting is ignored");
        return;
    }
    uint8_t& flags = ColdAt(index).startFlags;
    flags = relative ? (flags | kRelative) : (flags & ~kRelative);
}

void TweenPool::SetHook(uint32_t index, Hook hook, TweenCallback callback) {
    Hot& h = HotAt(index);
    Cold& c = ColdAt(index);
    switch (hook) {
        case Hook::Update:
            // Has to come before the move, which would leave the callback empty and the flag off.
            // An empty callback takes the flag away.
            SetFlag(h, kHasOnUpdate, static_cast<bool>(callback));
            c.onUpdate = std::move(callback);
            break;
        case Hook::Complete:
            c.onComplete = std::move(callback);
            break;
        case Hook::Kill:
            c.onKill = std::move(callback);
            break;
    }
}

void TweenPool::Kill(uint32_t index, bool complete) {
    Hot& h = HotAt(index);
    // Hooks run after the tween is marked dead, so a Kill from its own OnComplete or OnKill stops
    // here and the hooks do not run twice.
    if (!IsAlive(h)) return;
    if (TargetGone(index, h))
        End(index, h, Ending::Silent);
    else if (complete)
        CompleteNow(index, h);
    else
        End(index, h, Ending::Killed);
}

int TweenPool::KillAll(const Object& target, bool complete) {
    const detail::LifeBlock* block = target.Life();
    int count = 0;
    // By index: completion hooks may start tweens, which only ever join the pending list.
    for (std::vector<uint32_t>* list : {&_lists[0], &_lists[1], &_pending}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const uint32_t index = (*list)[i];
            Hot& h = HotAt(index);
            // Dead slots stay in the lists until an update frees them, so they must be passed over
            // or the count would include them.
            if (IsAlive(h) && HasTarget(index, block)) {
                Kill(index, complete);
                ++count;
            }
        }
    }
    return count;
}

int TweenPool::KillAll(bool complete) {
    int count = 0;
    // The pending list comes last and its size is read at every turn, so tweens that hooks start
    // during this call are ended too.
    for (std::vector<uint32_t>* list : {&_lists[0], &_lists[1], &_pending}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const uint32_t index = (*list)[i];
            if (IsAlive(HotAt(index))) {
                Kill(index, complete);
                ++count;
            }
        }
    }
    return count;
}

bool TweenPool::IsTweening(const Object& target) const {
    const detail::LifeBlock* block = target.Life();
    for (const std::vector<uint32_t>* list : {&_lists[0], &_lists[1], &_pending})
        for (uint32_t index : *list) {
            const Hot& h = HotAt(index);
            if (IsAlive(h) && HasTarget(index, block)) return true;
        }
    return false;
}

// The update.

template <size_t... E>
constexpr std::array<TweenPool::PlainRun, sizeof...(E)> TweenPool::PlainRuns(
    std::index_sequence<E...>) {
    // One function per easing, in enum order, so that the ease's number picks its run.
    return {&RunPlain<static_cast<Ease>(E)>...};
}

void TweenPool::Update(UpdateType type, float scaledDelta, float unscaledDelta) {
    assert(!_updating && "TweenPool::Update called from inside a tween callback");
    // With asserts disabled a nested call is ignored, because a second walk would compact or free
    // entries that the outer one is still using.
    if (_updating) return;
    if (!std::isfinite(scaledDelta) || scaledDelta < 0) {
        Warn("TweenPool::Update", "scaled delta " + std::to_string(scaledDelta) +
                                         " is negative or not a finite number; using 0");
        scaledDelta = 0;
    }
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) {
        Warn("TweenPool::Update", "unscaled delta " + std::to_string(unscaledDelta) +
                                         " is negative or not a finite number; using 0");
        unscaledDelta = 0;
    }
    _updating = true;
    // Must come before the walk takes the list's address and size. Tweens that callbacks start
    // from here on wait for a later update of their phase.
    FlushPending(type);
    std::vector<uint32_t>& list = _lists[static_cast<int>(type)];
    // Callbacks never add to this list (new tweens wait in the pending one) nor move it, so it
    // can be compacted in place while it is walked.
    _walked = &list;
    // `kept` is the place where the next surviving index is written. `phase` includes kPlain, so
    // the comparison in the loop tests for a plain lane and the right phase together, and lane 0
    // never matches.
    Walk walk{
        .ids = list.data(),
        .count = list.size(),
        .kept = 0,
        .other = &_lists[1 - static_cast<int>(type)],
        .scaledDelta = scaledDelta,
        .unscaledDelta = unscaledDelta,
        .type = type,
        .phase = static_cast<uint8_t>(type == UpdateType::Late ? kPlain | kLaneLate : kPlain)};
    static constexpr auto kRuns = PlainRuns(std::make_index_sequence<kEaseCount>{});
    size_t i = 0;
    while (i < walk.count) {
        const uint32_t index = walk.ids[i];
        Hot& h = HotAt(index);
        const float delta = (h.flags & kUnscaled) ? unscaledDelta : scaledDelta;
        if ((h.lane & (kPlain | kLaneLate)) == walk.phase) {
            // Mid-pass with nothing to call but the setter: most tweens, most frames, and
            // usually many in a row with the same easing.
            const size_t next = kRuns[static_cast<int>(h.ease)](*this, walk, i);
            if (next != i) {
                i = next;
                continue;
            }
            Step(index, h, delta);  // its pass ends in this frame
        } else if (h.state == State::Running && h.updateType == type && !(h.flags & kPaused)) {
            Step(index, h, delta);
        }
        // Paused tweens and those that moved to the other phase come here without a step, since
        // every entry has to be kept, handed over or freed.
        Settle(walk, i, index, h);
        ++i;
    }
    list.resize(walk.kept);
    _walked = nullptr;
    list.reserve(_chunks.size() * kChunkSize);  // the pool may have grown during the walk
    _updating = false;
}

// Advances neighbouring tweens with the same lane and easing, with E known at compile time so that
// no easing is chosen per tween. Returns the first position it did not handle, which is `i` itself
// when the first tween's pass ends; Update relies on that to fall back to Step.
template <Ease E>
size_t TweenPool::RunPlain(TweenPool& self, Walk& walk, size_t i) {
    uint32_t* const ids = walk.ids;
    const size_t count = walk.count;
    size_t kept = walk.kept;
    // What the whole run shares.
    const uint8_t lane = self.HotAt(ids[i]).lane;
    const float delta = (lane & kLaneUnscaled) ? walk.unscaledDelta : walk.scaledDelta;
    const bool backwards = lane & kLaneBackwards;
    const bool scalar = lane & kLaneScalar;
    for (; i < count; ++i) {
        const uint32_t index = ids[i];
        Hot& h = self.HotAt(index);
        if (h.lane != lane || h.ease != E) break;
        Clock& clock = self.ClockAt(index);
        const float t = clock.share + delta * clock.rate;
        // The new share is not stored on this way out, because Step adds the same delta itself and
        // would otherwise count it twice. Written as a negation, the test also stops on NaN.
        if (!(t < 1)) break;  // the pass ends: that takes a full step
        clock.share = t;
        // No clamp needed: shares stay in [0, 1), so t does too.
        const float e = easing::CurveOf<E>(backwards ? 1 - t : t, easing::kDefaultParams);
        if (scalar) {
            h.Set(TweenValue::Of(clock.start + clock.change * e));
        } else {
            const Values& values = self.ValuesAt(index);
            h.Set(Plus(values.start, values.change, e));
        }
        // The setter is foreign code. Ending the tween sets lane 0, and pausing it, giving it a
        // target or changing its phase alters the lane as well, so this one comparison notices
        // them.
        if (h.lane == lane) {
            if (kept != i) ids[kept] = index;  // untouched while nothing before it has left
            ++kept;
        } else {  // the setter changed or ended it
            // `kept` is a local copy during the run, so it is written back before Settle uses it
            // and read again afterwards.
            walk.kept = kept;
            self.Settle(walk, i, index, h);
            kept = walk.kept;
        }
    }
    walk.kept = kept;
    return i;
}

// Decides what becomes of an entry after its turn. With ids 7, 8, 9 where 8 has ended, 7 stays,
// slot 8 is freed and 9 is written to position 1, so the start order is kept.
void TweenPool::Settle(Walk& walk, size_t i, uint32_t index, const Hot& h) {
    if (h.state != State::Running) {
        Free(index);
    } else if (h.updateType == walk.type) {
        if (walk.kept != i) walk.ids[walk.kept] = index;
        ++walk.kept;
    } else {
        // Does not allocate, because AddChunk reserved room in that list for every slot.
        walk.other->push_back(index);
    }
}

// Moves waiting tweens into their phase's list in the order they were started. Tweens that ended
// while waiting are freed here, and those of the other phase close up and go on waiting.
void TweenPool::FlushPending(UpdateType type) {
    size_t kept = 0;
    for (size_t i = 0; i < _pending.size(); ++i) {
        const uint32_t index = _pending[i];
        Hot& h = HotAt(index);
        if (h.state == State::Dead) {
            Free(index);
        } else if (h.updateType == type) {
            h.state = State::Running;
            Relane(h);
            _lists[static_cast<int>(type)].push_back(index);
        } else {
            _pending[kept++] = index;
        }
    }
    _pending.resize(kept);
}

// The full step for one tween: target check, delay, start, then the value or the end of passes.
// The getter, setter and hooks may end the tween, so each is followed by a check before the work
// goes on.
void TweenPool::Step(uint32_t index, Hot& h, float delta) {
    if (TargetGone(index, h)) {
        End(index, h, Ending::Silent);
        return;
    }
    Cold& c = ColdAt(index);
    Clock& clock = ClockAt(index);
    if (!(h.flags & kStarted)) {
        if (c.delayLeft > 0) {
            c.delayLeft -= delta;
            if (c.delayLeft > 0) return;
            // The part of the frame left after the delay counts for the first pass: a delay of 0.1
            // s in a frame of 0.25 s leaves 0.15 s.
            delta = -c.delayLeft;
            c.delayLeft = 0;
        }
        Begin(index, h);
        // Begin calls the getter, which may have ended the tween.
        if (h.state != State::Running) return;
    }
    // A pass without length is complete at once, even when the delta is 0.
    clock.share = clock.rate > 0 ? clock.share + delta * clock.rate : 1;
    if (clock.share < 1) {
        if (h.kind != Kind::Call) ApplyAndNotify(index, h, clock.share);
        return;
    }

    // One pass or more has ended.
    int32_t passes = 1;
    if (clock.rate > 0) {
        // The whole part of the share is the number of passes that ended: 2.5 means two, with the
        // next one half done. The comparison is made in double so that a huge share is capped
        // before the cast to int32_t.
        const double whole = std::floor(static_cast<double>(clock.share));
        passes = whole < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(whole)
                                                             : std::numeric_limits<int32_t>::max();
    } else if (c.loops > 0) {
        // Endless loops without length skip this and keep `passes` at 1, so they make one pass per
        // update.
        passes = c.loops - c.pass;  // zero-length passes all end at once
    }
    // With three loops and one pass done, two more passes make it the last.
    const bool last = c.loops > 0 && passes >= c.loops - c.pass;
    if (h.kind == Kind::Call) {
        // A repeating call fires at most once per update.
        if (!last) {
            // Counters are advanced before the callback runs, so they are already right if it
            // changes the loops. A 1 s call after a 2.5 s frame fires once, counts one pass and
            // goes on from a share of 0.5.
            ++c.pass;
            clock.share = clock.rate > 0 ? clock.share - std::floor(clock.share) : 0;
        }
        if (!RunHook(index, h, &Cold::call)) return;
        if (last) End(index, h, Ending::Completed);
        return;
    }
    if (last) {
        // Moves into the last pass but not past it, so that a share of 1 gives its true end: a
        // yoyo of two loops runs its last pass backwards and finishes at the start value.
        AdvancePasses(index, h, c.loops - 1 - c.pass);
        if (ApplyAndNotify(index, h, 1)) End(index, h, Ending::Completed);
        return;
    }
    AdvancePasses(index, h, passes);
    clock.share = clock.rate > 0 ? clock.share - static_cast<float>(passes) : 0;
    if (!(clock.share >= 0 && clock.share < 1)) clock.share = 0;  // rounding at the edge
    ApplyAndNotify(index, h, clock.share);
}

// Runs once, when the delay is over or the tween is completed early, and turns the requested end
// into the start and change that the steps use.
void TweenPool::Begin(uint32_t index, Hot& h) {
    h.flags |= kStarted;
    Relane(h);
    Cold& c = ColdAt(index);
    const bool relative = c.startFlags & kRelative;
    switch (h.kind) {
        case Kind::Call:
            break;
        case Kind::Linear: {
            const TweenValue change = ChangeOf(index);
            // If the getter gives no finite number, an absolute tween starts at its end value and
            // so does not move, while a relative one starts from zero.
            const TweenValue current = (c.startFlags & kFixedStart)
                                           ? StartOf(index)
                                           : ReadCurrent(index, relative ? TweenValue{} : change,
                                                         "value", "starting at the end");
            SetStart(index, current);
            // Starting from 2 with a value of 10, a relative tween ends at 12 and keeps a change
            // of 10; an absolute one ends at 10 and gets a change of 8.
            if (relative) {
                c.end = Plus(current, change, 1);
            } else {
                c.end = change;
                SetChange(index, Plus(change, current, -1));
            }
            break;
        }
        case Kind::Rotation: {
            const Quat current = Normalize(
                ReadCurrent(index, TweenValue::OfQuat(kIdentity), "rotation", "using the identity")
                    .AsQuat());
            Values& values = ValuesAt(index);
            // For rotations the change field goes on holding the end quaternion, because the slerp
            // needs both ends. A relative turn is multiplied on the right, so it is made about the
            // rotation's own axes.
            const Quat end = values.change.AsQuat();
            values.start = TweenValue::OfQuat(current);
            values.change = TweenValue::OfQuat(relative ? Normalize(current * end) : end);
            break;
        }
        case Kind::Euler: {
            const Vec3 current = EulerAngles(Normalize(
                ReadCurrent(index, TweenValue::OfQuat(kIdentity), "rotation", "using the identity")
                    .AsQuat()));
            Values& values = ValuesAt(index);
            const Vec3 target = values.change.AsVec3();
            // For a current angle of 350 and a target of 10, Shortest gives a change of +20 and
            // Literal gives -340. A relative tween takes the given angles as the change.
            Vec3 delta = target;
            if (!relative) {
                if (c.startFlags & kLiteral)
                    delta = target - current;
                else
                    delta = {DeltaAngle(current.x, target.x), DeltaAngle(current.y, target.y),
                             DeltaAngle(current.z, target.z)};
            }
            values.start = TweenValue::OfVec3(current);
            values.change = TweenValue::OfVec3(delta);
            break;
        }
        case Kind::Path:
            c.path.Rebase(ReadCurrent(index, {}, "position", "starting at zero").AsVec3(),
                          relative);
            ValuesAt(index).start = {};  // the incremental offset
            break;
    }
}

// Begin calls this at most once per tween, so later changes to the property from outside do not
// move the start.
TweenValue TweenPool::ReadCurrent(uint32_t index, const TweenValue& fallback, const char* what,
                                     const char* instead) {
    const TweenValue read = ColdAt(index).getter();
    if (read.IsFinite()) return read;
    Warn(Describe(index),
         std::string("the current ") + what + " is not a finite number; " + instead);
    return fallback;
}

void TweenPool::Apply(uint32_t index, Hot& h, float t) {
    // Mirrored before the easing, so the way back retraces the same curve: a quarter into a
    // backwards pass, the curve is read at 0.75.
    const float u = (h.flags & kBackwards) ? 1 - t : t;
    const float e = (h.flags & kCustomEase) ? Evaluate(h.ease, u, ColdAt(index).easeParams)
                                            : Evaluate(h.ease, u);
    TweenValue value;
    switch (h.kind) {
        // The stored end is that of the first pass, so incremental loops, whose start moves on,
        // have to compute theirs.
        case Kind::Linear:
            // Land exactly on the end value rather than on start + (end - start).
            if (e == 1 && h.loopType != LoopType::Incremental)
                value = ColdAt(index).end;
            else
                value = Plus(StartOf(index), ChangeOf(index), e);
            break;
        case Kind::Rotation: {
            const Values& v = ValuesAt(index);
            value =
                e == 1 ? v.change
                       : TweenValue::OfQuat(SlerpUnclamped(v.start.AsQuat(), v.change.AsQuat(), e));
            break;
        }
        case Kind::Euler:
            value = Plus(StartOf(index), ChangeOf(index), e);
            break;
        case Kind::Path:
            value = TweenValue::OfVec3(ColdAt(index).path.At(e) + StartOf(index).AsVec3());
            break;
        case Kind::Call:
            return;
    }
    h.Set(value);
}

// Returns whether the tween still lives after the setter and the update hook; callers must stop
// when it does not. The target is checked again because the setter may have destroyed it.
bool TweenPool::ApplyAndNotify(uint32_t index, Hot& h, float t) {
    Apply(index, h, t);
    if (!IsAlive(h)) return false;
    if (TargetGone(index, h)) {
        End(index, h, Ending::Silent);
        return false;
    }
    return !(h.flags & kHasOnUpdate) || RunHook(index, h, &Cold::onUpdate);
}

// Moves the tween on by whole passes without calling the setter. For endless loops the wrapped
// count keeps its parity: 2^30 - 1 plus 2 becomes 1, still odd, so a yoyo keeps its direction.
void TweenPool::AdvancePasses(uint32_t index, Hot& h, int32_t passes) {
    if (passes <= 0) return;
    Cold& c = ColdAt(index);
    // Finite loops never pass their count; endless ones only need the parity, kept in range.
    c.pass = c.loops < 0
                 ? static_cast<int32_t>((static_cast<int64_t>(c.pass) + passes) % kParityWrap)
                 : c.pass + passes;
    SetFlag(h, kBackwards, h.loopType == LoopType::Yoyo && (c.pass & 1));
    if (h.loopType != LoopType::Incremental) return;
    const float n = static_cast<float>(passes);
    Values& v = ValuesAt(index);
    switch (h.kind) {
        case Kind::Linear:
            // From 0 with a change of 10, two passes move the start to 20, so the third runs from
            // 20 to 30.
            SetStart(index, Plus(StartOf(index), ChangeOf(index), n));
            break;
        case Kind::Euler:
            v.start = TweenValue::OfVec3(WrapDegrees(v.start.AsVec3() + v.change.AsVec3() * n));
            break;
        case Kind::Rotation: {
            const Quat start = v.start.AsQuat();
            const Quat end = v.change.AsQuat();
            // The turn that leads from start to end, repeated n times and applied to both ends.
            // About one axis, 0 to 90 degrees becomes 180 to 270 after two passes.
            const Quat delta = Normalize(end * Inverse(start));
            const float degrees = glm::angle(delta) * kRad2Deg;
            const Quat turn = AngleAxis(degrees * n, glm::axis(delta));
            v.start = TweenValue::OfQuat(Normalize(turn * start));
            v.change = TweenValue::OfQuat(Normalize(turn * end));
            break;
        }
        case Kind::Path:
            // The points stay as they are and only the offset grows, which Apply adds to each
            // position.
            v.start = TweenValue::OfVec3(v.start.AsVec3() + c.path.Span() * n);
            break;
        case Kind::Call:
            break;
    }
}

// Skips the rest of the delay and jumps to the end of the last pass. Endless loops have no last
// pass, so they finish the current one. A delayed call runs its callback once, however many passes
// were left.
void TweenPool::CompleteNow(uint32_t index, Hot& h) {
    if (!(h.flags & kStarted)) {
        ColdAt(index).delayLeft = 0;
        Begin(index, h);
        if (!IsAlive(h)) return;
    }
    if (h.kind == Kind::Call) {
        if (!RunHook(index, h, &Cold::call)) return;
    } else {
        const Cold& c = ColdAt(index);
        if (c.loops > 0) AdvancePasses(index, h, c.loops - 1 - c.pass);
        if (!ApplyAndNotify(index, h, 1)) return;
    }
    End(index, h, Ending::Completed);
}

// Marks the tween as ended before any hook runs, so that its handles already read as inactive
// inside OnComplete and OnKill. The slot is not freed here: the lists still hold its index and the
// hooks still live in its record.
void TweenPool::End(uint32_t index, Hot& h, Ending ending) {
    h.state = State::Dead;
    h.lane = 0;
    uint32_t& generation = ColdAt(index).generation;
    if (++generation == 0) generation = 1;  // 0 is the empty handle's
    --_activeCount;
    if (ending == Ending::Silent) return;
    if (ending == Ending::Completed) RunHook(index, h, &Cold::onComplete);
    RunHook(index, h, &Cold::onKill);
}

// Runs one hook and returns whether the tween is alive afterwards. End also uses it on tweens
// already marked dead; `wasAlive` keeps those from being ended a second time.
bool TweenPool::RunHook(uint32_t index, Hot& h, TweenCallback Cold::*hook) {
    const auto alive = [&] { return IsAlive(h); };
    const bool wasAlive = alive();
    // Checked before each hook, so if OnComplete destroys the target, OnKill is not run.
    if (TargetGone(index, h)) {
        if (wasAlive) End(index, h, Ending::Silent);
        return false;
    }
    Cold& c = ColdAt(index);
    // Moved out while it runs, so that a callback may replace its own hook safely.
    TweenCallback callback = std::move(c.*hook);
    if (callback) {
        callback();
        // Put back because loops and updates call the same hook again, unless the callback has set
        // a new one meanwhile.
        if (!(c.*hook)) c.*hook = std::move(callback);
    }
    if (!wasAlive) return false;
    if (alive() && TargetGone(index, h)) End(index, h, Ending::Silent);
    return alive();
}

}  // namespace engine::detail
