#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace game {

// Plays the game without a person, through the same pointer a person uses: it presses the
// buttons that come up (the ad's close, the tutorial's close, tap to start, continue, reload)
// once they have stood still on screen for a moment, and, when asked, taps the lower screen at
// random moments of game time. It never calls the game: every effect goes through
// engine::Input and the UI event system.
class PlayerStandIn final : public engine::WorldModule {
public:
    struct Settings {
        bool pressButtons = true;
        bool randomTaps = false;
        // Unscaled: how long a button must stand still before it is pressed, and how long the
        // finger stays down.
        float reactionSeconds = 0.4f;
        float holdSeconds = 0.1f;
        // Game time between random taps, drawn from the shared generator.
        float tapGapMin = 0.4f;
        float tapGapMax = 2.5f;
        // Random taps land below this share of the screen height.
        float tapAreaTop = 0.5f;
    };

    // What the stand-in looks for, in the order it looks: what lies over the others first.
    enum class Target : uint8_t { AdClose, TutorialClose, TapToStart, Continue, Reload, Count };
    // How often, at most (unscaled seconds), the scene is searched again for a missing page.
    static constexpr float kLookAroundSeconds = 1;

    PlayerStandIn(engine::World& world, Settings settings);
    explicit PlayerStandIn(engine::World& world) : PlayerStandIn(world, Settings{}) {}
    ~PlayerStandIn() override;

    // After the UI's layout of the frame, so it sees what will be drawn.
    int Order() const override { return 1000; }
    void OnLateUpdate() override;

    const Settings& GetSettings() const { return _settings; }
    void SetSettings(const Settings& settings);

    // Presses made on each target, and random taps made, since the start.
    int Presses(Target target) const { return _presses[static_cast<size_t>(target)]; }
    int Taps() const { return _taps; }

private:
    static constexpr size_t kTargets = static_cast<size_t>(Target::Count);

    engine::Button* Resolve(Target target);
    void ResolvePageButtons();
    engine::Button* AdCloseButton();
    // Watches the first pressable target and presses it once it has stood still; false when
    // none is on screen.
    bool LookForButton(float unscaledDelta);
    void RandomTap(float scaledDelta);
    void Press(engine::Vec2 point);
    void Release();
    void DrawTapGap();

    Settings _settings;
    engine::Input& _input;  // the finger's way in
    std::array<engine::Ref<engine::Button>, kTargets> _buttons;
    bool _resolved = false;
    float _sinceResolve = 0;
    uint64_t _sceneListener = 0;

    // The button being watched, where, and for how long it has stood still.
    Target _watched = Target::Count;
    engine::Rect _watchedRect;
    float _watchedFor = 0;

    bool _fingerDown = false;
    engine::Vec2 _fingerAt{0};
    float _fingerDownFor = 0;

    float _sinceTap = 0;
    float _tapGap = 0;

    std::array<int, kTargets> _presses{};
    int _taps = 0;
};

}  // namespace game

ENGINE_ENUM(game::PlayerStandIn::Target, (AdClose, 0), (TutorialClose, 1), (TapToStart, 2),
            (Continue, 3), (Reload, 4))
