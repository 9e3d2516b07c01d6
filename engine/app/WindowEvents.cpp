/*
 * Drains SDL's event queue once per call, acts on quit and F11 itself, and passes every event on
 * to Input. The screen size is handed over after the queue is empty, so it reflects what the
 * drained events changed.
 */
#include "engine/app/WindowEvents.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

namespace engine {

void WindowEvents::OnInput() {
    World& world = GetWorld();
    Input& input = world.Module<Input>();
    Graphics* graphics = world.FindModule<Graphics>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                if (auto* app = world.FindModule<Application>()) app->RequestQuit(0);
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding F11 down toggles once.
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat && graphics &&
                    graphics->Context()) {
                    _fullscreen = !_fullscreen;
                    if (auto done = graphics->Context()->SetFullscreen(_fullscreen); !done)
                        world.Log().Warning(done.ErrorMessage());
                }
                break;
            default:
                break;
        }
        // Reached for the events handled above as well, so Input also sees F11 and the quit event.
        input.HandleEvent(event);
    }
    if (graphics) {
        const Vec2i size = graphics->ScreenSize();
        input.SetScreenSize(size.x, size.y);
    }
}

}  // namespace engine
