#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

enum class ParameterType { Bool, Float };
// If / IfNot test a bool; Greater / Less compare a float with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0;
    void Reflect(FieldVisitor& v);
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    void Reflect(FieldVisitor& v);
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    void Reflect(FieldVisitor& v);
    int parameterIndex = -1;  // filled by Prepare
};

// From one state (or, with an empty `from`, from any other state) to another once every
// condition holds, cross-fading over `duration` seconds.
struct AnimatorTransition {
    std::string from;
    std::string to;
    float duration = 0.2f;
    std::vector<TransitionCondition> conditions;
    void Reflect(FieldVisitor& v);
    int fromIndex = -1;  // -1: any state; filled by Prepare
    int toIndex = -1;
};

// A state machine of clips, loaded from a ".animator.json" file and shared by the animators
// that name it.
class AnimatorController final : public Object {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : Object(std::move(name)) {}

    void Reflect(FieldVisitor& v);
    // Resolves the names of states and parameters; the fault names its JSON pointer.
    Result<void> Prepare();

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultIndex; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    void AddParameter(AnimatorParameter parameter) { _parameters.push_back(std::move(parameter)); }
    void AddState(AnimatorState state) { _states.push_back(std::move(state)); }
    void AddTransition(AnimatorTransition transition) {
        _transitions.push_back(std::move(transition));
    }
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;  // empty: the first state
    int _defaultIndex = -1;
};

}  // namespace engine

ENGINE_ENUM(engine::ParameterType, (Bool, 0), (Float, 1))
ENGINE_ENUM(engine::ConditionMode, (If, 0), (IfNot, 1), (Greater, 2), (Less, 3))
