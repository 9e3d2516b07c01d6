/*
 * Collects SDL events and injected calls in a queue, then replays the queue in arrival order when
 * OnInput runs. HandleEvent and the Inject methods leave pointer and key state alone, so nothing
 * fed in shows through the getters until the next OnInput. The queue lets a press and release that
 * both arrive between two frames still be seen: that frame reports Down and Up together, with Held
 * false. Mouse, first finger and Space share one pointer, _pointerPressed, which carries over from
 * frame to frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

namespace {
// Keys without a case become Unknown, which InjectKey drops, so a new key needs both a Key value
// and a case here.
Key KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_p:
            return Key::P;
        case SDLK_r:
            return Key::R;
        default:
            return Key::Unknown;
    }
}
}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
    // SDL measures y down from the top edge. With a height of 960, a mouse y of 100 becomes 860.
    const float flipY = static_cast<float>(_screenHeight);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. Skipping
            // those keeps one touch from being queued twice, here and by the finger cases.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
            InjectPointer(e.type == SDL_MOUSEBUTTONDOWN,
                          {static_cast<float>(e.button.x), flipY - static_cast<float>(e.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            InjectPointerMove(
                {static_cast<float>(e.motion.x), flipY - static_cast<float>(e.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        // Finger coordinates are fractions of the window, so they are scaled as well as flipped:
        // (0.5, 0.25) on a 540 by 960 screen becomes (270, 720).
        case SDL_FINGERMOTION: {
            // Multi-touch off: only the first finger down counts until it lifts.
            const Vec2 p{e.tfinger.x * static_cast<float>(_screenWidth),
                         (1.0f - e.tfinger.y) * flipY};
            if (e.type == SDL_FINGERDOWN) {
                if (_touchId >= 0) return;
                // Finger ids may be 0, so -1 marks that no finger is tracked.
                _touchId = e.tfinger.fingerId;
                InjectPointer(true, p);
            } else if (e.tfinger.fingerId == _touchId) {
                if (e.type == SDL_FINGERUP) {
                    _touchId = -1;
                    InjectPointer(false, p);
                } else {
                    InjectPointerMove(p);
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats sent while a key stays down are not new presses.
            if (e.key.repeat) return;
            InjectKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseFocus();
            return;
        default:
            return;
    }
}

void Input::InjectPointer(bool pressed, Vec2 position) {
    _pending.push_back(
        {pressed ? Kind::PointerPress : Kind::PointerRelease, Key::Unknown, position});
}
void Input::InjectPointerMove(Vec2 position) {
    _pending.push_back({Kind::PointerMove, Key::Unknown, position});
}
void Input::InjectKey(Key key, bool pressed) {
    if (key == Key::Unknown) return;
    // The position only fills the field; OnInput does not read it for key entries.
    _pending.push_back({pressed ? Kind::KeyPress : Kind::KeyRelease, key, _position});
}
// Forgetting the finger makes its later motion and lift events fail the id match, so they are
// ignored. The releases go through the queue, so a held pointer ends with an ordinary Up in the
// next OnInput.
void Input::LoseFocus() {
    _touchId = -1;
    if (_pointerPressed) InjectPointer(false, _position);
    for (size_t k = 0; k < _keyHeld.size(); ++k)
        if (_keyHeld[k]) InjectKey(static_cast<Key>(k), false);
}

void Input::OnInput() {
    _down = _up = false;
    _keyDown.fill(false);
    for (const Pending& p : _pending) {
        switch (p.kind) {
            case Kind::PointerPress:
                _position = p.position;
                // A press while the pointer is already down, such as a click during a Space tap,
                // raises no second Down.
                if (!_pointerPressed) _down = true;
                _pointerPressed = true;
                break;
            case Kind::PointerRelease:
                _position = p.position;
                if (_pointerPressed) _up = true;
                _pointerPressed = false;
                break;
            case Kind::PointerMove:
                _position = p.position;
                break;
            case Kind::KeyPress:
                if (!_keyHeld[Index(p.key)]) _keyDown[Index(p.key)] = true;
                _keyHeld[Index(p.key)] = true;
                // Space is a tap at the pointer's place: pressed now, released on key up.
                if (p.key == Key::Space && !_pointerPressed) {
                    _down = true;
                    _pointerPressed = true;
                    // Remembers that Space began this press. When the mouse or a finger already
                    // holds the pointer, the flag stays false and letting go of Space does not
                    // release it.
                    _spaceTap = true;
                }
                break;
            case Kind::KeyRelease:
                _keyHeld[Index(p.key)] = false;
                if (p.key == Key::Space && _spaceTap) {
                    _up = true;
                    _pointerPressed = false;
                    _spaceTap = false;
                }
                break;
        }
    }
    _pending.clear();
    // Taken after the whole queue, so Held is the state at the end of the replay.
    _held = _pointerPressed;
}

}  // namespace engine
