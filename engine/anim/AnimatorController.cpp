/*
 * Reads a state machine's fields by name, then checks them and ties them together. The Reflect
 * methods handle what is stored; Prepare turns the names in it into vector indices. It must run
 * once the fields are filled, and again after states, parameters or transitions are added, since
 * new entries still hold -1.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

void AnimatorParameter::Reflect(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "type", type);
    Field(v, "defaultBool", defaultBool);
    Field(v, "defaultFloat", defaultFloat);
}

void AnimatorState::Reflect(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "clip", clip);
    Field(v, "speed", speed);
}

// parameterIndex stays out: Prepare derives it from the name.
void TransitionCondition::Reflect(FieldVisitor& v) {
    Field(v, "parameter", parameter);
    Field(v, "mode", mode);
    Field(v, "threshold", threshold);
}

void AnimatorTransition::Reflect(FieldVisitor& v) {
    Field(v, "from", from);
    Field(v, "to", to);
    Field(v, "duration", duration);
    Field(v, "conditions", conditions);
}

void AnimatorController::Reflect(FieldVisitor& v) {
    Field(v, "parameters", _parameters);
    Field(v, "states", _states);
    Field(v, "transitions", _transitions);
    Field(v, "defaultState", _defaultState);
}

// Exact match, first hit in list order, or -1.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return int(i);
    return -1;
}

namespace {
// Looks only at items before i, so the later one of a pair gets the blame: for "run", "idle",
// "run" it is true at 2 alone.
template <class T>
bool NamedTwice(const std::vector<T>& items, size_t i) {
    for (size_t j = 0; j < i; ++j)
        if (items[j].name == items[i].name) return true;
    return false;
}
}  // namespace

// Stops at the first fault. Indices resolved before it stay set, so after a failure the controller
// is only partly resolved.
Result<void> AnimatorController::Prepare() {
    using R = Result<void>;
    if (_states.empty()) return R::Fail("/states: a state machine needs a state");
    for (size_t i = 0; i < _parameters.size(); ++i) {
        // Names must be unique because FindParameter returns the first match and would hide a
        // second.
        if (_parameters[i].name.empty() || NamedTwice(_parameters, i))
            return R::Fail(fmt::format("/parameters/{}/name: '{}' is empty or named twice", i,
                                       _parameters[i].name));
    }
    for (size_t i = 0; i < _states.size(); ++i) {
        const AnimatorState& state = _states[i];
        if (state.name.empty() || NamedTwice(_states, i))
            return R::Fail(
                fmt::format("/states/{}/name: '{}' is empty or named twice", i, state.name));
        if (!state.clip) return R::Fail(fmt::format("/states/{}/clip: names no clip", i));
        // NaN compares false with everything, so `< 0` alone would let it through. A speed of 0 is
        // accepted.
        if (!std::isfinite(state.speed) || state.speed < 0)
            return R::Fail(
                fmt::format("/states/{}/speed: must not be negative, got {}", i, state.speed));
    }
    // Index 0 exists here, as an empty state list has already failed.
    _defaultIndex = _defaultState.empty() ? 0 : FindState(_defaultState);
    if (_defaultIndex < 0)
        return R::Fail("/defaultState: there is no state '" + _defaultState + "'");
    for (size_t i = 0; i < _transitions.size(); ++i) {
        AnimatorTransition& t = _transitions[i];
        // -1 stands both for any state and for a failed lookup, so the check below also looks at
        // the text of `from`.
        t.fromIndex = t.from.empty() ? -1 : FindState(t.from);
        if (!t.from.empty() && t.fromIndex < 0)
            return R::Fail(fmt::format("/transitions/{}/from: there is no state '{}'", i, t.from));
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0)
            return R::Fail(fmt::format("/transitions/{}/to: there is no state '{}'", i, t.to));
        if (!std::isfinite(t.duration) || t.duration < 0)
            return R::Fail(fmt::format("/transitions/{}/duration: must not be negative, got {}", i,
                                       t.duration));
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            TransitionCondition& condition = t.conditions[c];
            const std::string where = fmt::format("/transitions/{}/conditions/{}", i, c);
            condition.parameterIndex = FindParameter(condition.parameter);
            if (condition.parameterIndex < 0)
                return R::Fail(where + "/parameter: there is no parameter '" + condition.parameter +
                               "'");
            // The index was checked just above, so the cast to size_t cannot wrap a -1.
            const bool isBool =
                _parameters[size_t(condition.parameterIndex)].type == ParameterType::Bool;
            const bool wantsBool =
                condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
            // The parameter's type and the mode must agree: a Float with If gives false against
            // true and fails with "a float takes Greater or Less".
            if (isBool != wantsBool)
                return R::Fail(where + "/mode: " +
                               std::string(isBool ? "a bool takes If or IfNot"
                                                  : "a float takes Greater or Less"));
        }
    }
    return {};
}

}  // namespace engine
