/*
 * Keeps coroutines in reusable slots and resumes each when the wait it last suspended on is over.
 * Start fills a slot and runs the routine at once up to its first suspension; from then on the two
 * frame passes scan the slots, ask IsDue and call Resume, which hands ended or stopped routines to
 * Finish. A handle pairs a slot index with a generation that Finish advances, so old handles stop
 * matching. Routine code may call back in and grow _slots, so slots are looked up again after a
 * resume.
 */
#include "engine/core/RoutineRunner.h"

#include <fmt/format.h>

#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
double ScaledNow(const Time* time) {
    return time ? time->Now() : 0;
}
double RealNow(const Time* time) {
    return time ? time->UnscaledNow() : 0;
}
}  // namespace detail

RoutineRunner::~RoutineRunner() {
    for (auto& slot : _slots)
        if (slot.root) slot.root.destroy();
}

RoutineHandle RoutineRunner::Start(Routine routine, Object* owner) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.root = root;
    slot.state = std::make_unique<WaitState>();
    slot.state->time = &_time;
    slot.state->leaf = root;
    slot.owner = owner;
    slot.hasOwner = owner != nullptr;
    root.promise().state = slot.state.get();
    // Taken before the first resume: a routine that ends without suspending is finished inside
    // Resume, which advances the generation. The caller then gets a handle for which IsRunning is
    // already false.
    const RoutineHandle handle{index, slot.generation};
    Resume(index);
    return handle;
}

bool RoutineRunner::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return false;
    Slot& slot = _slots[handle.index];
    // A coroutine may be destroyed only while suspended, so one that is stopped from within its
    // own run is just marked, and Resume finishes it. IsRunning reads false from then on, so a
    // second Stop returns false.
    if (slot.running) {
        slot.stopRequested = true;  // it is on the stack right now; end it when it suspends
    } else {
        Finish(handle.index);
    }
    return true;
}

void RoutineRunner::StopAllOwnedBy(const Object* owner) {
    if (!owner) return;
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (slot.root && slot.hasOwner && slot.owner.LifeBlock() == owner->Life())
            Stop(RoutineHandle{i, slot.generation});
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return !handle.IsNull() && handle.index < _slots.size() && _slots[handle.index].root &&
           _slots[handle.index].generation == handle.generation &&
           !_slots[handle.index].stopRequested;
}

size_t RoutineRunner::RunningCount() const {
    size_t n = 0;
    for (const auto& slot : _slots)
        if (slot.root && !slot.stopRequested) ++n;
    return n;
}

bool RoutineRunner::IsDue(const Slot& slot, bool endOfFrame) const {
    const WaitState& s = *slot.state;
    const uint64_t frame = _time.FrameCount();
    if (endOfFrame) {
        // A wait set earlier in this frame is due at its end; one set during the end-of-frame pass
        // is not. So a routine started by another in that pass of frame 10, in a slot the scan has
        // yet to reach, goes on in frame 11.
        return s.kind == WaitKind::EndOfFrame && (s.setInFrame < frame || !s.setAtEndOfFrame);
    }
    // Waits handled below last at least one frame, even one of zero seconds: set in frame 7, it is
    // first looked at in frame 8.
    if (s.setInFrame >= frame) return false;
    switch (s.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return _time.Now() >= s.until;
        case WaitKind::RealSeconds:
            return _time.UnscaledNow() >= s.until;
        case WaitKind::Until:
            return s.condition && s.condition();
        default:
            return false;
    }
}

void RoutineRunner::ResumeFrameWaits() {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].root || _slots[i].running) continue;
        // The reference is empty both for a destroyed owner and for a routine that never had one;
        // hasOwner tells them apart, and only the first case ends here.
        if (_slots[i].hasOwner && !_slots[i].owner) {
            Finish(i);
            continue;
        }
        if (IsDue(_slots[i], false)) Resume(i);
    }
}

void RoutineRunner::ResumeEndOfFrameWaits() {
    _inEndOfFrame = true;
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].root || _slots[i].running) continue;
        if (_slots[i].hasOwner && !_slots[i].owner) {
            Finish(i);
            continue;
        }
        if (IsDue(_slots[i], true)) Resume(i);
    }
    _inEndOfFrame = false;
}

void RoutineRunner::Resume(uint32_t index) {
    std::coroutine_handle<> leaf = _slots[index].state->leaf;
    _slots[index].state->kind = WaitKind::None;
    _slots[index].running = true;
    leaf.resume();  // may start or stop other routines: re-read the slot afterwards
    Slot& slot = _slots[index];
    slot.running = false;
    slot.state->setInFrame = _time.FrameCount();
    slot.state->setAtEndOfFrame = _inEndOfFrame;
    if (slot.root.done()) {
        if (auto error = slot.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                _log.Write(LogType::Exception, fmt::format("a routine failed: {}", e.what()));
            } catch (...) {
                _log.Write(LogType::Exception, "a routine failed with an unknown exception");
            }
        }
        Finish(index);
    } else if (slot.stopRequested) {
        Finish(index);
    }
}

void RoutineRunner::Finish(uint32_t index) {
    Slot& slot = _slots[index];
    Routine::Handle root = std::exchange(slot.root, {});
    // Held in a local until the function returns, so it outlives the frames destroyed below, whose
    // promise points at it.
    std::unique_ptr<WaitState> state = std::move(slot.state);
    slot.owner = nullptr;
    slot.hasOwner = false;
    slot.stopRequested = false;
    if (++slot.generation == 0) slot.generation = 1;
    // Destroying the frames runs destructors of locals, which may start or stop routines: the
    // slot is already empty, and it is only reused afterwards.
    root.destroy();
    _free.push_back(index);
}

}  // namespace engine
