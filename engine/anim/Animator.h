#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;

// Plays a state machine of clips on the bones below its object. Each frame, in the animation
// phase (after the routines, before the late ticks), the world's Animations module advances it
// by the frame's game time and writes the bones' local poses. A disabled animator leaves the
// bones where it last put them.
class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    void Reflect(FieldVisitor& v) override;

    AnimatorController* Controller() const { return _controller.Get(); }
    // Starts again from the default state with the parameters at their defaults.
    void SetController(AnimatorController* controller);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // By parameter name; a name the state machine lacks, or of the other type, is a warning
    // and reads as false or 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The state playing (the one being faded into, during a cross-fade); -1 without a controller.
    int CurrentState() const;
    std::string_view CurrentStateName() const;
    bool InTransition() const { return _next >= 0; }

    // Moves the machine on by `deltaTime` seconds of game time and poses the bones.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    // A bone property some state's clip animates, and its pose while no clip does.
    struct Channel {
        Ref<Transform> bone;
        CurveProperty property;
        Vec3 restVector{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 vector[2];
        Quat rotation[2];
    };

    void Bind();
    int ParameterIndex(std::string_view name, ParameterType type) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void CheckTransitions();
    void Sample(int state, float time, int slot);
    void Write(float weight);

    Ref<AnimatorController> _controller;
    float _speed = 1;

    bool _bound = false;
    std::vector<Channel> _channels;
    std::vector<std::vector<int>> _curveChannels;  // per state, per curve of its clip
    std::vector<float> _values;                    // per parameter; bools as 0 or 1
    int _current = -1;
    float _time = 0;
    int _next = -1;  // the state faded into, or -1
    float _nextTime = 0;
    float _fade = 0;
    float _fadeDuration = 0;
    int _moduleSlot = -1;
    friend class Animations;
};

}  // namespace engine
