/*
 * Turns SDL's app and window events into lifecycle events for the game. An event watch sees each
 * one as it is added: on the main thread it goes straight to the handlers, from another thread it
 * becomes a bit in _pending that the next OnInput raises. Without a WindowEvents module, OnInput
 * also drains SDL's queue.
 */
#include "engine/app/AppLifecycle.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/WindowEvents.h"
#include "engine/core/World.h"

namespace engine {

// Must be built on the main thread: the id taken here decides which events are raised at once.
AppLifecycle::AppLifecycle(World& world)
    : WorldModule(world), _mainThread(std::this_thread::get_id()) {
    // On failure _listening stays false, so the destructor undoes nothing and OnInput leaves SDL's
    // queue alone.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        world.Log().Warning(std::string("AppLifecycle: SDL's events do not start (") +
                            SDL_GetError() + "); background, focus and memory events go unseen");
        return;
    }
    SDL_AddEventWatch(&AppLifecycle::Watch, this);
    _listening = true;
}

AppLifecycle::~AppLifecycle() {
    if (!_listening) return;
    // SDL finds the watch by the same function and pointer pair it was added with. It has to go
    // before this object does, since SDL holds the raw pointer.
    SDL_DelEventWatch(&AppLifecycle::Watch, this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::optional<AppLifecycleEvent> AppLifecycle::FromSdl(const SDL_Event& event) {
    using E = AppLifecycleEvent;
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            return E::WillEnterBackground;
        case SDL_APP_DIDENTERBACKGROUND:
            return E::DidEnterBackground;
        case SDL_APP_WILLENTERFOREGROUND:
            return E::WillEnterForeground;
        case SDL_APP_DIDENTERFOREGROUND:
            return E::DidEnterForeground;
        case SDL_APP_TERMINATING:
            return E::Terminating;
        case SDL_APP_LOWMEMORY:
            return E::LowMemory;
        // Window events share one type; the kind sits in window.event.
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return E::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return E::FocusGained;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return E::Minimized;
                case SDL_WINDOWEVENT_RESTORED:
                    return E::Restored;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

// The inverse of FromSdl; a new lifecycle event needs a case in both.
bool AppLifecycle::SendAsTheSystem(AppLifecycleEvent event) {
    using E = AppLifecycleEvent;
    SDL_Event sdl{};
    auto window = [&sdl](uint8_t what) {
        sdl.type = SDL_WINDOWEVENT;
        sdl.window.event = what;
    };
    switch (event) {
        case E::WillEnterBackground:
            sdl.type = SDL_APP_WILLENTERBACKGROUND;
            break;
        case E::DidEnterBackground:
            sdl.type = SDL_APP_DIDENTERBACKGROUND;
            break;
        case E::WillEnterForeground:
            sdl.type = SDL_APP_WILLENTERFOREGROUND;
            break;
        case E::DidEnterForeground:
            sdl.type = SDL_APP_DIDENTERFOREGROUND;
            break;
        case E::Terminating:
            sdl.type = SDL_APP_TERMINATING;
            break;
        case E::LowMemory:
            sdl.type = SDL_APP_LOWMEMORY;
            break;
        case E::FocusLost:
            window(SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        case E::FocusGained:
            window(SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case E::Minimized:
            window(SDL_WINDOWEVENT_MINIMIZED);
            break;
        case E::Restored:
            window(SDL_WINDOWEVENT_RESTORED);
            break;
    }
    // SDL runs the watches inside the push, so on the main thread the handlers have run by the
    // time this returns.
    return SDL_PushEvent(&sdl) == 1;
}

int AppLifecycle::Watch(void* self, SDL_Event* event) {
    auto& lifecycle = *static_cast<AppLifecycle*>(self);
    const std::optional<AppLifecycleEvent> kind = FromSdl(*event);
    if (!kind) return 0;
    // Handlers run only on the main thread. Elsewhere the kind becomes a bit, LowMemory (5)
    // setting 32, and repeats before the next frame merge into one.
    if (std::this_thread::get_id() == lifecycle._mainThread)
        lifecycle.Raise(*kind);
    else
        lifecycle._pending.fetch_or(uint32_t(1) << static_cast<int>(*kind));
    return 0;
}

void AppLifecycle::Raise(AppLifecycleEvent event) {
    _onLifecycleEvent.Raise(event);
}

// The exchange reads and clears in one step, so a bit set during the loop waits for the next call.
// Events go out in enum order, not order of arrival: FocusLost precedes FocusGained even if it
// came second. Restored must remain the last value, as it ends the loop.
void AppLifecycle::RaisePendingFromOtherThreads() {
    const uint32_t pending = _pending.exchange(0);
    for (int kind = 0; kind <= static_cast<int>(AppLifecycleEvent::Restored); ++kind)
        if (pending & (uint32_t(1) << kind)) Raise(static_cast<AppLifecycleEvent>(kind));
}

// Pending events are raised before the early return, so they also go out when WindowEvents is
// there.
void AppLifecycle::OnInput() {
    RaisePendingFromOtherThreads();
    if (!_listening || GetWorld().FindModule<WindowEvents>()) return;
    // Nobody else empties the queue: the watch has seen every event as it came in.
    SDL_PumpEvents();
    SDL_Event event;
    // Takes every event off the queue but acts only on a quit. RequestQuit keeps the first exit
    // code, so the 0 here does not replace an earlier failure's code.
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT)
            if (auto* app = GetWorld().FindModule<Application>()) app->RequestQuit(0);
}

}  // namespace engine
