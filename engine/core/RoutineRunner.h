#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Time;
class PlatformLog;

// Runs routines. Each has an optional owner: a routine with an owner stops when the owner is
// destroyed or deactivated; one without runs until it ends or is stopped.
class RoutineRunner {
public:
    RoutineRunner(const Time& time, PlatformLog& log) : _time(time), _log(log) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Routine routine, Object* owner = nullptr);
    // False when the routine had already ended.
    bool Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Object* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // The frame loop's side: routines waiting for a frame, for time or for a condition; then,
    // after rendering, those waiting for the end of the frame.
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

private:
    struct Slot {
        Routine::Handle root;
        std::unique_ptr<WaitState> state;
        Ref<Object> owner;
        bool hasOwner = false;
        uint32_t generation = 1;
        bool running = false;
        bool stopRequested = false;
    };
    bool IsDue(const Slot& slot, bool endOfFrame) const;
    void Resume(uint32_t index);
    void Finish(uint32_t index);

    const Time& _time;
    PlatformLog& _log;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    bool _inEndOfFrame = false;
};

}  // namespace engine
