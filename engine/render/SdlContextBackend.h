#pragma once
#include <memory>
#include <string>

#include "engine/render/ContextBackend.h"

namespace engine {

struct WindowSettings;

// A GL ES 3 context on an SDL window. With `offscreen` the window is hidden and SDL's offscreen
// video driver is preferred (unless SDL_VIDEODRIVER names another).
class SdlContextBackend final : public ContextBackend {
public:
    static Result<std::unique_ptr<ContextBackend>> Create(const WindowSettings& settings,
                                                          bool offscreen);
    ~SdlContextBackend() override;

    std::string Describe() const override;
    Vec2i DrawableSize() const override;
    void MakeCurrent() override;
    bool IsCurrent() const override;
    void Swap() override;
    SDL_Window* NativeWindow() const override { return _window; }
    Result<void> SetFullscreen(bool fullscreen) override;
    Result<void> SetVsync(bool on) override;

private:
    SdlContextBackend() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _videoInit = false;
    bool _offscreen = false;
};

}  // namespace engine
