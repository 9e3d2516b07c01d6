#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

union SDL_Event;

namespace engine {

enum class Key : uint8_t { Unknown, Space, Escape, Enter, F11, Left, Right, Up, Down, P, R, Count };

// The primary pointer (left mouse button, or the first touch) and a few keys, sampled once per
// frame. Positions are screen pixels, origin bottom left. Space counts as a tap, for desktop
// players; a lost window focus releases a held pointer.
class Input final : public WorldModule {
public:
    explicit Input(World& world) : WorldModule(world) {}
    int Order() const override { return -100; }  // before the UI routes the pointer

    // What happened this frame.
    bool PointerDown() const { return _down; }
    bool PointerHeld() const { return _held; }
    bool PointerUp() const { return _up; }
    Vec2 PointerPosition() const { return _position; }
    bool KeyDown(Key key) const { return _keyDown[Index(key)]; }
    bool KeyHeld(Key key) const { return _keyHeld[Index(key)]; }

    // Feeding: from the window's events, or from code (tests, the player stand-in).
    void HandleEvent(const SDL_Event& event);
    void InjectPointer(bool pressed, Vec2 position);
    void InjectPointerMove(Vec2 position);
    void InjectKey(Key key, bool pressed);
    void LoseFocus();
    void SetScreenSize(int width, int height) { _screenHeight = height, _screenWidth = width; }
    Vec2i ScreenSize() const { return {_screenWidth, _screenHeight}; }

    void OnInput() override;

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    enum class Kind : uint8_t { PointerPress, PointerRelease, PointerMove, KeyPress, KeyRelease };
    struct Pending {
        Kind kind;
        Key key;
        Vec2 position;
    };

    std::vector<Pending> _pending;
    bool _down = false, _held = false, _up = false;
    bool _pointerPressed = false;  // the device state, between frames
    bool _spaceTap = false;
    Vec2 _position{0};
    std::array<bool, static_cast<size_t>(Key::Count)> _keyDown{}, _keyHeld{};
    int _screenWidth = 540, _screenHeight = 960;
    int64_t _touchId = -1;  // the finger that is the primary pointer
};

}  // namespace engine
