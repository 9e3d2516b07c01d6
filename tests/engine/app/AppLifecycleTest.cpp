// The system's lifecycle events, fed through SDL's own queue as the system would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Listens from the constructor on and keeps what was raised in seen, in order, so a test can
// compare the list with what it pushed.
class Lifecycle : public enginetest::WorldFixture {
protected:
    Lifecycle() {
        lifecycle.OnLifecycleEvent().Add([this](AppLifecycleEvent e) { seen.push_back(e); });
    }
    AppLifecycle& lifecycle = world.AddModule<AppLifecycle>();
    std::vector<AppLifecycleEvent> seen;
};

SDL_Event AppEvent(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// The kind of window event sits in a field of its own; the type only says that it is a window
// event. The other fields stay zero.
SDL_Event WindowEvent(uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

struct Case {
    SDL_Event sent;
    AppLifecycleEvent raised;
};

const std::vector<Case> kCases = {
    {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppLifecycleEvent::WillEnterBackground},
    {AppEvent(SDL_APP_DIDENTERBACKGROUND), AppLifecycleEvent::DidEnterBackground},
    {AppEvent(SDL_APP_WILLENTERFOREGROUND), AppLifecycleEvent::WillEnterForeground},
    {AppEvent(SDL_APP_DIDENTERFOREGROUND), AppLifecycleEvent::DidEnterForeground},
    {AppEvent(SDL_APP_TERMINATING), AppLifecycleEvent::Terminating},
    {AppEvent(SDL_APP_LOWMEMORY), AppLifecycleEvent::LowMemory},
    {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppLifecycleEvent::FocusLost},
    {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), AppLifecycleEvent::FocusGained},
    {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppLifecycleEvent::Minimized},
    {WindowEvent(SDL_WINDOWEVENT_RESTORED), AppLifecycleEvent::Restored},
};

TEST_F(Lifecycle, EachSystemEventIsRaisedOnceTheMomentItIsSent) {
    ASSERT_TRUE(lifecycle.IsListening());
    for (const Case& c : kCases) {
        SCOPED_TRACE(EnumToString(c.raised));
        seen.clear();
        // SDL_PushEvent takes a pointer to non-const and writes a timestamp into the event, so a
        // copy is sent and the shared table stays as it is.
        SDL_Event sent = c.sent;
        ASSERT_EQ(SDL_PushEvent(&sent), 1) << SDL_GetError();
        // Before any frame: a phone may stop the thread before the next one.
        EXPECT_EQ(seen, std::vector<AppLifecycleEvent>{c.raised});
        world.Step(1.0f / 60);  // the frame empties the queue without raising it again
        EXPECT_EQ(seen, std::vector<AppLifecycleEvent>{c.raised});
    }
}

// Resized and moved share SDL_WINDOWEVENT with the focus events, so the type alone must not
// decide. The step gives anything raised late a chance to show.
TEST_F(Lifecycle, OtherWindowEventsAndInputRaiseNothing) {
    for (SDL_Event sent : {WindowEvent(SDL_WINDOWEVENT_RESIZED), WindowEvent(SDL_WINDOWEVENT_MOVED),
                           AppEvent(SDL_MOUSEBUTTONDOWN), AppEvent(SDL_KEYDOWN)})
        SDL_PushEvent(&sent);
    world.Step(1.0f / 60);
    EXPECT_TRUE(seen.empty());
}

// Pushed from the main thread, an event is raised at once; from another thread it stays queued
// until Step, which raises both in the order sent and on the thread that calls it.
TEST_F(Lifecycle, EventsSentFromAnotherThreadWaitForTheNextFrameOnTheMainThread) {
    std::thread::id raisedOn;
    lifecycle.OnLifecycleEvent().Add(
        [&](AppLifecycleEvent) { raisedOn = std::this_thread::get_id(); });
    std::thread system([] {
        for (SDL_Event sent : {AppEvent(SDL_APP_TERMINATING), AppEvent(SDL_APP_LOWMEMORY)})
            SDL_PushEvent(&sent);
    });
    system.join();
    EXPECT_TRUE(seen.empty());
    world.Step(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<AppLifecycleEvent>{AppLifecycleEvent::Terminating,
                                                    AppLifecycleEvent::LowMemory}));
    // A default thread id equals no running thread's, so this fails as well if the listener was
    // not called.
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

// The quit is taken from the queue during Step and only recorded on the Application. Asked for
// this way it counts as a normal end, with code 0.
TEST_F(Lifecycle, WithoutAWindowAQuitRequestEndsTheRun) {
    Application& app = world.AddModule<Application>(AppOptions{});
    SDL_Event quit = AppEvent(SDL_QUIT);
    SDL_PushEvent(&quit);
    world.Step(1.0f / 60);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.ExitCode(), 0);
}

}  // namespace
