#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/WorldModule.h"

union SDL_Event;

namespace engine {

// What the system tells a running app about its life: sent to the background and back (phones),
// about to be ended by the system, short of memory, and the window's focus and minimising.
enum class AppLifecycleEvent : int32_t {
    WillEnterBackground = 0,
    DidEnterBackground = 1,
    WillEnterForeground = 2,
    DidEnterForeground = 3,
    Terminating = 4,
    LowMemory = 5,
    FocusLost = 6,
    FocusGained = 7,
    Minimized = 8,
    Restored = 9,
};

// Raises the system's lifecycle events to the game as they are sent. A phone may stop the app's
// thread right after sending "will enter background", before the next frame looks at its
// queue, so the events are caught as SDL adds them (an event watch): on the main thread they are
// raised at once; sent from another thread, they wait for the next frame's input step. Runs
// without a window pump SDL's queue here (a window's events module does it otherwise), and a
// quit request there (a signal) ends the run.
class AppLifecycle final : public WorldModule {
public:
    explicit AppLifecycle(World& world);
    ~AppLifecycle() override;
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    int Order() const override { return -210; }  // before the window's events module
    void OnInput() override;

    Event<AppLifecycleEvent>& OnLifecycleEvent() { return _onLifecycleEvent; }
    // Whether SDL's event queue is up; without it nothing is caught (logged at creation).
    bool IsListening() const { return _listening; }

    // The lifecycle event an SDL event stands for, if any.
    static std::optional<AppLifecycleEvent> FromSdl(const SDL_Event& event);
    // Sends the SDL event the system would send for `event` through SDL's queue (tests, tools).
    // False when SDL's queue refuses it.
    static bool SendAsTheSystem(AppLifecycleEvent event);

private:
    static int Watch(void* self, SDL_Event* event);
    void Raise(AppLifecycleEvent event);
    void RaisePendingFromOtherThreads();

    Event<AppLifecycleEvent> _onLifecycleEvent;
    std::thread::id _mainThread;
    std::atomic<uint32_t> _pending{0};  // one bit per event sent from another thread
    bool _listening = false;
};

}  // namespace engine

ENGINE_ENUM(engine::AppLifecycleEvent, (WillEnterBackground, 0), (DidEnterBackground, 1),
            (WillEnterForeground, 2), (DidEnterForeground, 3), (Terminating, 4), (LowMemory, 5),
            (FocusLost, 6), (FocusGained, 7), (Minimized, 8), (Restored, 9))
