/*
 * Plays a controller's state machine on the bones below its object. Bind resolves curves to shared
 * channels and records rest poses; it runs lazily, on the first Advance or parameter write after
 * the controller is set. Each Advance then picks a transition, moves the clocks, samples one or
 * two states into the channels' two slots and writes the blend to the bones. Parameter values,
 * channels and curve maps are indexed in step with the controller's lists, so they are only valid
 * for the controller they were bound to.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animations.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void Animator::Reflect(FieldVisitor& v) {
    Field(v, "controller", _controller);
    Field(v, "speed", _speed);
}

void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    // Parameter values, clocks and rest poses of the old controller stay until the next Bind
    // replaces them.
    _bound = false;
}

void Animator::OnEnable() {
    GetWorld().Module<Animations>().Add(*this);
}

// Only the listing ends here: the binding and clocks are kept, so enabling again resumes where
// playback stopped.
void Animator::OnDisable() {
    if (auto* module = GetWorld().FindModule<Animations>()) module->Remove(*this);
}

void Animator::Bind() {
    // Set even when there is no controller, so the attempt is not repeated every frame;
    // SetController clears it.
    _bound = true;
    _channels.clear();
    _curveChannels.clear();
    _values.clear();
    _current = -1;
    _next = -1;
    _time = 0;
    AnimatorController* controller = _controller.Get();
    if (!controller) return;
    // One float per parameter in the controller's order, with a bool held as 1 or 0.
    for (const AnimatorParameter& p : controller->Parameters())
        _values.push_back(p.type == ParameterType::Bool ? (p.defaultBool ? 1.0f : 0.0f)
                                                        : p.defaultFloat);
    Transform& root = GetTransform();
    for (const AnimatorState& state : controller->States()) {
        // A state without a clip still gets an empty map, so a state's index also finds its map.
        std::vector<int>& map = _curveChannels.emplace_back();
        if (!state.clip) continue;
        for (const BoneCurve& curve : state.clip->Curves()) {
            Transform* bone = curve.bone.empty() ? &root : root.Find(curve.bone);
            if (!bone) {
                GetWorld().Log().Warning("Animator on '" + Owner().Name() + "': clip '" +
                                         state.clip->Name() + "' animates '" + curve.bone +
                                         "', which is not below it");
                // The placeholder keeps the map in step with the clip's curves; Sample skips it.
                map.push_back(-1);
                continue;
            }
            // States that animate the same property of the same bone share one channel, which is
            // where a cross-fade blends them.
            int index = -1;
            for (size_t i = 0; i < _channels.size(); ++i)
                if (_channels[i].bone.Get() == bone && _channels[i].property == curve.property)
                    index = int(i);
            if (index < 0) {
                index = int(_channels.size());
                Channel& c = _channels.emplace_back();
                c.bone = bone;
                c.property = curve.property;
                // The rest pose is whatever the bone holds at this moment, so binding again after
                // playback records the pose reached by then.
                c.restVector = curve.property == CurveProperty::Scale ? bone->LocalScale()
                                                                      : bone->LocalPosition();
                c.restRotation = bone->LocalRotation();
            }
            map.push_back(index);
        }
    }
    _current = controller->DefaultState();
}

// A parameter of the wrong type is treated like a missing one: a warning and -1, upon which
// setters do nothing and getters return false or 0.
int Animator::ParameterIndex(std::string_view name, ParameterType type) const {
    AnimatorController* controller = _controller.Get();
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->Parameters()[size_t(index)].type != type) {
        GetWorld().Log().Warning("Animator on '" + Owner().Name() + "': no " +
                                 (type == ParameterType::Bool ? "bool" : "float") + " parameter '" +
                                 std::string(name) + "'");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Binding comes first because it fills _values with defaults; binding later would overwrite
    // the value set here.
    if (!_bound) Bind();
    if (int i = ParameterIndex(name, ParameterType::Bool); i >= 0)
        _values[size_t(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Bool);
    if (i < 0) return false;
    // A const getter cannot bind, so until then it answers with the controller's default.
    if (!_bound) return _controller->Parameters()[size_t(i)].defaultBool;
    return _values[size_t(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!_bound) Bind();
    if (int i = ParameterIndex(name, ParameterType::Float); i >= 0) _values[size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Float);
    if (i < 0) return 0;
    if (!_bound) return _controller->Parameters()[size_t(i)].defaultFloat;
    return _values[size_t(i)];
}

int Animator::CurrentState() const {
    // During a cross-fade the state being entered already counts as the current one.
    if (_next >= 0) return _next;
    if (_bound) return _current;
    return _controller ? _controller->DefaultState() : -1;
}

std::string_view Animator::CurrentStateName() const {
    const int state = CurrentState();
    if (state < 0) return {};
    return _controller->States()[size_t(state)].name;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold, so an empty list always passes.
    for (const TransitionCondition& c : transition.conditions) {
        const float value = _values[size_t(c.parameterIndex)];
        switch (c.mode) {
            case ConditionMode::If:
                if (value == 0) return false;
                break;
            case ConditionMode::IfNot:
                if (value != 0) return false;
                break;
            case ConditionMode::Greater:
                // The comparison is strict, as it is for Less: a value equal to the threshold
                // passes neither.
                if (!(value > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(value < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::CheckTransitions() {
    if (_next >= 0) return;  // a cross-fade runs to its end before the next one starts
    for (const AnimatorTransition& t : _controller->Transitions()) {
        // A negative fromIndex leaves from any state except the target itself; otherwise the
        // transition would restart its own state again and again.
        const bool leaves = t.fromIndex < 0 ? t.toIndex != _current : t.fromIndex == _current;
        if (!leaves || !ConditionsHold(t)) continue;
        if (t.duration <= 0) {
            _current = t.toIndex;
            _time = 0;
        } else {
            _next = t.toIndex;
            _nextTime = 0;
            _fade = 0;
            _fadeDuration = t.duration;
        }
        // The first match in list order wins, and at most one transition starts per frame.
        return;
    }
}

// Slot 0 takes the current state and slot 1 the one fading in. Channels this clip has no curve for
// keep what Advance put there.
void Animator::Sample(int state, float time, int slot) {
    const AnimatorState& s = _controller->States()[size_t(state)];
    if (!s.clip) return;
    const float local = s.clip->LocalTime(time);
    const std::vector<BoneCurve>& curves = s.clip->Curves();
    const std::vector<int>& map = _curveChannels[size_t(state)];
    for (size_t i = 0; i < curves.size() && i < map.size(); ++i) {
        if (map[i] < 0) continue;
        Channel& c = _channels[size_t(map[i])];
        if (curves[i].property == CurveProperty::Rotation)
            c.rotation[slot] = curves[i].SampleRotation(local);
        else
            c.vector[slot] = curves[i].SampleVector(local);
    }
}

void Animator::Write(float weight) {
    for (Channel& c : _channels) {
        Transform* bone = c.bone.Get();
        // A bone that no longer resolves is skipped while the other channels are still written.
        if (!bone) continue;
        switch (c.property) {
            case CurveProperty::Position:
                bone->SetLocalPosition(weight > 0 ? LerpUnclamped(c.vector[0], c.vector[1], weight)
                                                  : c.vector[0]);
                break;
            case CurveProperty::Scale:
                bone->SetLocalScale(weight > 0 ? LerpUnclamped(c.vector[0], c.vector[1], weight)
                                               : c.vector[0]);
                break;
            case CurveProperty::Rotation:
                bone->SetLocalRotation(weight > 0 ? Lerp(c.rotation[0], c.rotation[1], weight)
                                                  : c.rotation[0]);
                break;
        }
    }
}

void Animator::Advance(float deltaTime) {
    if (!_bound) Bind();
    if (!_controller || _current < 0) return;
    const auto& states = _controller->States();
    // Runs before the clocks move, so a new fade already receives this frame's time and may even
    // finish in it.
    CheckTransitions();
    deltaTime *= _speed;
    _time += deltaTime * states[size_t(_current)].speed;
    if (_next >= 0) {
        _nextTime += deltaTime * states[size_t(_next)].speed;
        // The fade follows the animator's speed but not the state's. With a delta of 0.1, speed 2
        // and state speed 0.5, the state's clock gains 0.1 and the fade 0.2.
        _fade += deltaTime;
        if (_fade >= _fadeDuration) {
            _current = _next;
            // The incoming state keeps the time it gathered while fading, so its motion does not
            // jump when it takes over.
            _time = _nextTime;
            _next = -1;
        }
    }
    const bool fading = _next >= 0;
    // Both slots start from the rest pose, so a property that only one state animates fades to or
    // from rest. From 2 towards a rest value of 0, weight 0.25 gives 1.5.
    for (Channel& c : _channels) {
        for (int slot = 0; slot < 2; ++slot) {
            c.vector[slot] = c.restVector;
            c.rotation[slot] = c.restRotation;
        }
    }
    Sample(_current, _time, 0);
    if (fading) Sample(_next, _nextTime, 1);
    // The divisor is above zero because CheckTransitions switches at once for other durations. A
    // fade 0.1 into 0.4 seconds gives weight 0.25.
    Write(fading ? _fade / _fadeDuration : 0);
}

}  // namespace engine
